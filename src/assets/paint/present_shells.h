// SPDX-License-Identifier: GPL-3.0-or-later
// Sea shells lying loose on a beach, each one its own: scallops with ears and squared ribs,
// inflated cockles, blue-black mussels, long razor shells, periwinkles and turret shells, and
// broken pieces, worn, bleached, tilted and partly buried in the sand.
#pragma once

#include "kit.h"

#include <algorithm>

namespace paint {

enum class BeachShellKind { Scallop, Cockle, Mussel, Razor, Turret, Periwinkle };

struct BeachShell {
    BeachShellKind kind = BeachShellKind::Cockle;
    double x = 0, y = 0;         // centre, world units
    double size = 6;             // length, world units
    double angle = 0;            // radians, direction from the hinge (or apex) to the rim
    double burial = 0;           // 0 lies on the sand, 1 half sunk
    double wear = 0;             // 0 fresh, 1 rolled smooth and bleached
    double tiltX = 0, tiltY = 0; // resting slope
    bool inside = false;         // a valve lying hollow side up
    double brokenAt = 2;         // a valve broken along a line this far from the hinge (0..1)
    double breakAngle = 0;
    int ribs = 18;
    Rgb colour, band, inner;
    uint32_t seed = 0;
};

// A beach seen obliquely: the picture's world units map onto flat ground that recedes towards
// a horizon above the picture, so things shrink and flatten towards the top. Ground units are
// picture units at row refY seen from straight above; squash flattens everything vertically.
struct GroundView {
    double horizon = -200, refY = 60, cx = 75, squash = 0.62;
    double scaleAt(double y) const { return (y - horizon) / (refY - horizon); }
    void toGround(double x, double y, double &gx, double &gy) const
    {
        const double u = y - horizon, ur = refY - horizon;
        gx = cx + (x - cx) * ur / u;
        gy = refY + (ur - ur * ur / u) / squash;
    }
    void toPicture(double gx, double gy, double &x, double &y) const
    {
        const double ur = refY - horizon;
        const double u = ur * ur / (ur - squash * (gy - refY));
        y = horizon + u;
        x = cx + (gx - cx) * u / ur;
    }
};

// Calls fn(px, py, gx, gy, k) for the output pixels showing a ground rectangle; k is the
// picture's size of one ground unit there.
template <typename Fn>
void forGroundRect(const View &v, const GroundView &g, double gx0, double gy0, double gx1,
                   double gy1, Fn fn)
{
    double ax, ay, bx, by, cx, cy, dx, dy;
    g.toPicture(gx0, gy0, ax, ay);
    g.toPicture(gx1, gy0, bx, by);
    g.toPicture(gx0, gy1, cx, cy);
    g.toPicture(gx1, gy1, dx, dy);
    forWorldRect(v, std::min(ax, cx), ay, std::max(bx, dx), cy,
                 [&](int px, int py, double wx, double wy) {
                     double gx, gy;
                     g.toGround(wx, wy, gx, gy);
                     fn(px, py, gx, gy, g.scaleAt(wy));
                 });
}

// sandLevel(x, y) is the height of the bare sand there, so a buried shell disappears under it.
// With a ground view the shell lies at ground position (x, y) and is drawn in perspective.
void stampBeachShell(Surface &s, const BeachShell &sh, double sandLevel,
                     const GroundView *ground = nullptr);

} // namespace paint
