// SPDX-License-Identifier: GPL-3.0-or-later
// Swimming animals modelled as solid bodies: each is a union of tapered capsules (some of them
// flattened into fins and paddles), seen by a camera looking straight into the picture, so
// their forms are lit, shadowed and occluded as real volumes before they are painted.
#pragma once

#include "kit.h"

#include <QImage>
#include <cmath>
#include <functional>
#include <vector>

namespace paint {

struct V3 {
    double x = 0, y = 0, z = 0;
};
inline V3 operator+(V3 a, V3 b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline V3 operator-(V3 a, V3 b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline V3 operator*(V3 a, double k)
{
    return {a.x * k, a.y * k, a.z * k};
}
inline double dot(V3 a, V3 b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline V3 cross(V3 a, V3 b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double length(V3 a)
{
    return std::sqrt(dot(a, a));
}
inline V3 normalised(V3 a)
{
    return a * (1.0 / (length(a) + 1e-12));
}

// A rotation: columns are where the local x, y and z axes point.
struct Basis {
    V3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
    V3 apply(V3 p) const { return x * p.x + y * p.y + z * p.z; }
    V3 local(V3 p) const { return {dot(p, x), dot(p, y), dot(p, z)}; }
};
Basis rotX(double a);
Basis rotY(double a);
Basis rotZ(double a);
Basis operator*(const Basis &a, const Basis &b);

// One piece of a body: a capsule from a (radius ra) to b (radius rb), optionally flattened
// across `flat` by the factor `squash` (a fin or paddle), blended into the rest over `blend`.
struct Piece {
    V3 a, b;
    double ra = 1, rb = 1;
    V3 flat{0, 0, 1};
    double squash = 1;
    double blend = 0;
    int part = 0; // told to the colouring function
};

// A fin or paddle: a flat outline in the plane through `origin` spanned by `u` and `v` (the
// outline's coordinates), `thick` thick, its rim rounded, a little fuller in the middle.
struct Plate {
    V3 origin, u{1, 0, 0}, v{0, 1, 0};
    std::vector<double> outline; // u0, v0, u1, v1, ...
    double thick = 0.5;
    double blend = 0;
    int part = 0;
};

// A body in its own frame (x forward, y up, z to its right), placed in the picture: `at` is
// the world position of its origin and `pose` turns it; the camera looks along +z, y down.
struct Body {
    std::vector<Piece> pieces;
    std::vector<Plate> plates;
    // Nothing of the body below this height of its frame (the ground it grows from).
    double floor = -1e9;
    // An uneven skin over the smooth union: relief(p) pushes the surface in (positive) or out
    // (negative) by at most `reliefDepth`, so lumps and hollows cast their own shadows.
    std::function<double(V3)> relief;
    double reliefDepth = 0;
    Basis pose;
    V3 at;
    // Adds a chain of capsules through points with radii.
    void chain(const std::vector<V3> &pts, const std::vector<double> &radii, double blend, int part,
               V3 flat = {0, 0, 1}, double squash = 1);
    // The same through a smooth curve: `per` capsules between each two given points.
    void curve(const std::vector<V3> &pts, const std::vector<double> &radii, double blend, int part,
               V3 flat = {0, 0, 1}, double squash = 1, int per = 4);
};

// What the colouring function is told about one visible point of a body.
struct BodyPoint {
    V3 local, normal;     // in the body's frame
    V3 view, viewNrm;     // in the camera's frame (y down)
    int part = 0;         //
    double light = 0;     // sunlight reaching the point, with its cast shadow, 0..1
    double occlusion = 1; // 1 open, lower in creases
    double wx = 0, wy = 0;
};

// Paints the body over img; colour(const BodyPoint &) gives each visible point's colour.
void paintBody(QImage &img, const View &v, const Body &body,
               const std::function<Rgb(const BodyPoint &)> &colour);

// The world position where a point of the body's frame is seen.
V3 bodyToView(const Body &body, V3 local);

} // namespace paint
