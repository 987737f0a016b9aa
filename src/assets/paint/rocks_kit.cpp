// SPDX-License-Identifier: GPL-3.0-or-later
#include "rocks_kit.h"

#include <algorithm>

namespace paint {

// Keeps every other field of the view and multiplies width, height and scale by k, so the world
// extent stays the same; k=3 turns 100x50 at scale 2 into 300x150 at scale 6.
View finerView(const View &v, int k)
{
    View f = v;
    f.width = v.width * k;
    f.height = v.height * k;
    f.scale = v.scale * k;
    return f;
}

QImage averageDown(const QImage &img, int k)
{
    // Integer division drops any leftover edge pixels: 301 wide with k=3 gives 100 columns.
    const int w = img.width() / k, h = img.height() / k;
    QImage out(w, h, QImage::Format_RGB32);
    // Turns each block's sum into its mean, 0.25 for k=2.
    const double norm = 1.0 / (k * k);
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            Rgb acc;
            for (int j = 0; j < k; ++j) {
                const auto *src = reinterpret_cast<const QRgb *>(img.constScanLine(y * k + j));
                for (int i = 0; i < k; ++i)
                    acc = acc + fromQRgb(src[x * k + i]);
            }
            line[x] = toQRgb(acc * norm);
        }
    }
    return out;
}

void dustHollows(Surface &s, Rgb dust, double radius, double depth, double strength)
{
    const int w = s.view.width, h = s.view.height;
    std::vector<float> around = s.height;
    // Blur radius in pixels is half the world radius times scale, at least 1: radius 0.5 at scale
    // 8 gives 2.
    boxBlur(around, w, h, std::max(1, static_cast<int>(radius * s.view.scale / 2)));
    for (size_t i = 0; i < around.size(); ++i) {
        // Positive where the surface sits below its blurred surroundings; ridges give k of zero
        // and keep their albedo.
        const double below = around[i] - s.height[i];
        const double k = smoothstep(0.0, depth, below) * strength;
        if (k > 0)
            s.albedo[i] = mix(s.albedo[i], dust, k);
    }
}

} // namespace paint
