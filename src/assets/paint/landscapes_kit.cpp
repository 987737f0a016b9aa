// SPDX-License-Identifier: GPL-3.0-or-later
#include "landscapes_kit.h"

#include "props.h"

#include <QPainter>

namespace paint {

// Maps the outline's world bounding box to output pixels with a 2-pixel margin and clips it to the
// view, so cover and height hold only the pixels the shape can touch, stored row by row with
// stride w.
Form rasterise(const View &v, const QPainterPath &world, double round)
{
    Form f;
    f.round = round;
    const double margin = 2;
    QRectF r = world.boundingRect();
    // Example: a left edge at world 10 with ox 0 and scale 2 gives floor(20 - 2) = 18.
    const int x0 = static_cast<int>(std::floor((r.left() - v.ox) * v.scale - margin));
    const int y0 = static_cast<int>(std::floor((r.top() - v.oy) * v.scale - margin));
    const int x1 = static_cast<int>(std::ceil((r.right() - v.ox) * v.scale + margin));
    const int y1 = static_cast<int>(std::ceil((r.bottom() - v.oy) * v.scale + margin));
    f.x0 = std::max(0, x0);
    f.y0 = std::max(0, y0);
    f.w = std::min(v.width, x1) - f.x0;
    f.h = std::min(v.height, y1) - f.y0;
    // An outline wholly off the view yields w = h = 0 and empty vectors, so paintForm's loops draw
    // nothing.
    if (f.w <= 0 || f.h <= 0) {
        f.w = f.h = 0;
        return f;
    }
    QImage m(f.w, f.h, QImage::Format_ARGB32_Premultiplied);
    m.fill(Qt::transparent);
    {
        QPainter p(&m);
        p.translate(-f.x0, -f.y0);
        setWorld(p, v);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawPath(world);
    }
    f.cover.resize(static_cast<size_t>(f.w) * f.h);
    for (int y = 0; y < f.h; ++y) {
        // The mask's alpha is the anti-aliased coverage, read here as 0..1.
        const auto *line = reinterpret_cast<const QRgb *>(m.constScanLine(y));
        for (int x = 0; x < f.w; ++x)
            f.cover[static_cast<size_t>(y) * f.w + x] = qAlpha(line[x]) / 255.0f;
    }
    if (round > 0) {
        f.height = f.cover;
        // The blur radius is half the rounding width in pixels, at least 1; round 4 at scale 2
        // gives 4.
        const int rad = std::max(1, static_cast<int>(std::lround(round * v.scale * 0.5)));
        boxBlur(f.height, f.w, f.h, rad);
        for (size_t i = 0; i < f.height.size(); ++i) {
            // Only the inside bulges; a dome profile keeps the middle broad and the rim steep.
            const double t = clamp01((f.height[i] - 0.5) * 2.0) * f.cover[i];
            // Example: blurred 0.75 with full coverage gives t = 0.5 and height sqrt(0.75) ≈ 0.87.
            f.height[i] = static_cast<float>(std::sqrt(t * (2.0 - t)));
        }
    } else {
        // Unrounded forms are flat: every height gradient is zero, so paintForm's normals face the
        // viewer.
        f.height.assign(f.cover.size(), 1.0f);
    }
    return f;
}

double brushGrain(double x, double y, double angle, double along, double across, uint32_t seed)
{
    const double c = std::cos(angle), s = std::sin(angle);
    // Rotates into the brush frame, u along the stroke and w across it; the second layer is about
    // twice as fine with its own seed, and the weights sum to 1.
    const double u = x * c + y * s, w = -x * s + y * c;
    return 0.6 * valueNoise(u * along, w * across, seed) +
           0.4 * valueNoise(u * along * 2.3, w * across * 2.1, seed + 5);
}

void canvasFinish(QImage &img, const View &v, uint32_t seed, double grain)
{
    const int w = img.width(), h = img.height();
    const double cx = w / 2.0, cy = h / 2.0;
    // Scales squared distance from the centre so that it is 1 at a corner.
    const double rr = 1.0 / (cx * cx + cy * cy);
    for (int py = 0; py < h; ++py) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(py));
        for (int px = 0; px < w; ++px) {
            Rgb c = fromQRgb(line[px]);
            const double wx = v.wx(px), wy = v.wy(py);
            // Canvas tooth: a fine weave and a few brush-width tone changes.
            const double tooth = 0.5 * valueNoise(wx * 2.6, wy * 0.9, seed) +
                                 0.5 * valueNoise(wx * 0.9, wy * 2.6, seed + 1);
            const double broad = valueNoise(wx * 0.08, wy * 0.08, seed + 2);
            const double d2 = ((px - cx) * (px - cx) + (py - cy) * (py - cy)) * rr;
            // The vignette uses d2 squared, so a corner darkens by 10% while halfway out (d2 =
            // 0.25) loses only about 0.6%.
            const double k = (1.0 + grain * tooth + 0.03 * broad) * (1.0 - 0.1 * d2 * d2);
            c = c * k;
            line[px] = toQRgb(c);
        }
    }
}

} // namespace paint
