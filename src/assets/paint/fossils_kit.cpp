// SPDX-License-Identifier: GPL-3.0-or-later
#include "fossils_kit.h"

#include <algorithm>
#include <cmath>

namespace paint {

// Paints the scene through fn at k times the view's resolution and box-averages each k x k block
// back down to one output pixel, or calls fn directly when the view is already fine enough.
QImage paintFine(const View &v, double minScale, const std::function<QImage(const View &)> &fn)
{
    // The small epsilon stops an exact ratio from rounding up a step: minScale 2.0 at scale 1.0
    // gives k = 2, not 3. Scale 0.8 gives 2.5, so k = 3.
    const int k = static_cast<int>(std::ceil(minScale / v.scale - 1e-9));
    if (k <= 1)
        return fn(v);
    // Only the size and scale grow and the origin is kept, so output pixel (x, y) covers rows y*k
    // to y*k+k-1 and columns x*k to x*k+k-1 of big.
    View fine = v;
    fine.width *= k;
    fine.height *= k;
    fine.scale *= k;
    const QImage big = fn(fine);
    // A box filter over each k x k block: exact, and the same bytes on every platform.
    QImage out(v.width, v.height, QImage::Format_RGB32);
    // The channel sums are kept in double and multiplied by norm to get the mean: for k = 2, each
    // of the four samples counts a quarter.
    const double norm = 1.0 / (k * k);
    for (int y = 0; y < v.height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < v.width; ++x) {
            double r = 0, g = 0, b = 0;
            for (int j = 0; j < k; ++j) {
                const auto *src = reinterpret_cast<const QRgb *>(big.constScanLine(y * k + j));
                for (int i = 0; i < k; ++i) {
                    const QRgb c = src[x * k + i];
                    r += qRed(c);
                    g += qGreen(c);
                    b += qBlue(c);
                }
            }
            line[x] = toQRgb(Rgb{static_cast<float>(r * norm), static_cast<float>(g * norm),
                                 static_cast<float>(b * norm)});
        }
    }
    return out;
}

double SmoothField::at(double x, double y) const
{
    // Clamping below m_w - 1 keeps i + 1 and j + 1 inside the grid, so a point outside the sampled
    // area reads the edge value.
    const double fx = std::clamp((x - m_x0) / m_spacing, 0.0, m_w - 1.001);
    const double fy = std::clamp((y - m_y0) / m_spacing, 0.0, m_h - 1.001);
    const int i = static_cast<int>(fx), j = static_cast<int>(fy);
    const double u = fx - i, t = fy - j;
    const float *row = &m_data[static_cast<size_t>(j) * m_w + i];
    // The first lerp blends across x within row j; row[m_w] starts row j + 1.
    return lerp(lerp(row[0], row[1], u), lerp(row[m_w], row[m_w + 1], u), t);
}

void settleDust(Surface &s, Rgb dust, double radius, double depthForFull, double strength)
{
    const int w = s.view.width, h = s.view.height;
    std::vector<float> blurred = s.height;
    // Radius in pixels is half of radius times scale, and at least 1: radius 2 at scale 3 blurs by
    // 3 pixels.
    boxBlur(blurred, w, h, std::max(1, static_cast<int>(radius * s.view.scale / 2)));
    for (size_t i = 0; i < blurred.size(); ++i) {
        // The depth below the blurred height decides the weight, which reaches strength once a
        // point lies depthForFull under its surroundings.
        const double below = blurred[i] - s.height[i];
        s.albedo[i] = mix(s.albedo[i], dust, strength * smoothstep(0.0, depthForFull, below));
    }
}

void lensFalloff(QImage &img, const View &v, double blur)
{
    // The blur is rounded to whole pixels: 0.35 at scale 2 gives 1, at scale 1 gives 0 and the
    // image is left untouched.
    const int radius = static_cast<int>(blur * v.scale + 0.5);
    if (radius < 1)
        return;
    const int w = img.width(), h = img.height();
    const Planes blurred = blurredPlanes(img, radius);
    // rr scales the squared distance so the centre is 0 and each corner is 1. The blend starts at
    // 0.25, half the distance from the centre to a corner.
    const double cx = w / 2.0, cy = h / 2.0, rr = 1.0 / (cx * cx + cy * cy);
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // The blurred planes are indexed row by row with the image's own width.
            const size_t i = static_cast<size_t>(y) * w + x;
            const double d2 = ((x - cx) * (x - cx) + (y - cy) * (y - cy)) * rr;
            const double t = smoothstep(0.25, 1.0, d2);
            const Rgb sharp = fromQRgb(line[x]);
            line[x] = toQRgb(mix(sharp, blurred.at(i), t));
        }
    }
}

} // namespace paint
