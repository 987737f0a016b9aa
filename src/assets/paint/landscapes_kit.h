// SPDX-License-Identifier: GPL-3.0-or-later
// Tools for the painted reconstructions: shapes drawn as Bézier outlines, then modelled pixel
// by pixel as rounded forms lit from the upper left, with brush texture running along them.
#pragma once

#include "kit.h"

#include <QImage>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <vector>

namespace paint {

// Coverage of a world-space outline on the output grid, and a height that rises from 0 at the
// outline to 1 inside over `round` world units, so the shape can be lit as a rounded body.
struct Form {
    int x0 = 0, y0 = 0, w = 0, h = 0;
    double round = 0;
    std::vector<float> cover, height;
    float c(int x, int y) const { return cover[static_cast<size_t>(y) * w + x]; }
    float hgt(int x, int y) const { return height[static_cast<size_t>(y) * w + x]; }
};
Form rasterise(const View &v, const QPainterPath &world, double round);

// What a form's colour function is told about one pixel.
struct FormPixel {
    double wx = 0, wy = 0; // world position
    double nx = 0, ny = 0; // surface normal's tilt (screen axes; y down)
    double nz = 1;         //
    double inside = 0;     // the rounded height, 0 at the outline, 1 well inside
    double lambert = 0;    // light from the upper left, 0..1
    Rgb under;             // what is already painted there
};

// Lays the form over img: colourAt(const FormPixel &) gives the colour, the coverage its
// alpha (times opacity).
template <typename Fn>
void paintForm(QImage &img, const View &v, const Form &f, Fn colourAt, double opacity = 1.0)
{
    const double lx = -0.55, ly = -0.62, lz = 0.56; // upper left, a little towards the viewer
    for (int y = 0; y < f.h; ++y) {
        const int py = f.y0 + y;
        if (py < 0 || py >= img.height())
            continue;
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(py));
        for (int x = 0; x < f.w; ++x) {
            const int px = f.x0 + x;
            if (px < 0 || px >= img.width())
                continue;
            const float a = f.c(x, y);
            if (a <= 0.002f)
                continue;
            FormPixel q;
            q.wx = v.wx(px);
            q.wy = v.wy(py);
            const int xl = std::max(0, x - 1), xr = std::min(f.w - 1, x + 1);
            const int yu = std::max(0, y - 1), yd = std::min(f.h - 1, y + 1);
            const double gx = (f.hgt(xr, y) - f.hgt(xl, y)) / std::max(1, xr - xl);
            const double gy = (f.hgt(x, yd) - f.hgt(x, yu)) / std::max(1, yd - yu);
            // Slopes per world unit times the rounding width: every form bulges alike.
            const double k = v.scale * f.round * 0.7;
            const double nx = -gx * k, ny = -gy * k, nz = 1.0;
            const double nl = std::sqrt(nx * nx + ny * ny + nz * nz);
            q.nx = nx / nl;
            q.ny = ny / nl;
            q.nz = nz / nl;
            q.inside = f.hgt(x, y);
            q.lambert = std::max(0.0, q.nx * lx + q.ny * ly + q.nz * lz);
            q.under = fromQRgb(line[px]);
            const Rgb c = colourAt(q);
            line[px] = toQRgb(mix(q.under, c, a * opacity));
        }
    }
}

// Anisotropic noise: long streaks along `angle` (radians), as a loaded brush leaves.
double brushGrain(double x, double y, double angle, double along, double across, uint32_t seed);

// Painting finish in world units: a warm push, canvas tooth, a faint vignette. No blur.
void canvasFinish(QImage &img, const View &v, uint32_t seed, double grain = 0.035);

} // namespace paint

namespace paint {

// Outline of a body around a spine (sampled by arc length): up(t) world units on the left of
// the direction of travel (above, for a spine running right), down(t) on the other side.
template <typename Up, typename Down>
QPainterPath tube(const QPainterPath &spine, Up up, Down down, int samples = 72)
{
    std::vector<QPointF> a, b;
    for (int i = 0; i <= samples; ++i) {
        const double t = static_cast<double>(i) / samples;
        const QPointF p = spine.pointAtPercent(t);
        const QPointF q0 = spine.pointAtPercent(std::max(0.0, t - 0.01));
        const QPointF q1 = spine.pointAtPercent(std::min(1.0, t + 0.01));
        QPointF d = q1 - q0;
        const double l = std::hypot(d.x(), d.y()) + 1e-9;
        const QPointF n(-d.y() / l, d.x() / l);
        a.push_back(p - n * up(t));
        b.push_back(p + n * down(t));
    }
    QPainterPath path;
    path.moveTo(a.front());
    for (size_t i = 1; i < a.size(); ++i)
        path.lineTo(a[i]);
    for (size_t i = b.size(); i-- > 0;)
        path.lineTo(b[i]);
    path.closeSubpath();
    return path;
}

} // namespace paint
