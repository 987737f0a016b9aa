// SPDX-License-Identifier: GPL-3.0-or-later
// The stage windows' gradient background.
#include "pictures.h"

#include <cmath>

namespace paint {

QImage gradientBackground(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    const Rgb top{251, 251, 255}, rim{200, 200, 240};
    const double cx = w / 2.0, cy = h / 2.0;
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // Conical: the colour depends only on the direction from the centre, palest
            // straight up and reaching the lavender at the sides and below.
            const double up = -(y + 0.5 - cy) / std::hypot(x + 0.5 - cx, y + 0.5 - cy + 1e-9);
            const double t = std::pow((1.0 - up) / 2.0, 0.5);
            Rgb c = mix(top, rim, t);
            const double d = hashUnit(x, y, 5) - 0.5; // dither against banding
            c = c + Rgb{static_cast<float>(d), static_cast<float>(d), static_cast<float>(d)};
            line[x] = toQRgb(c);
        }
    }
    return img;
}

} // namespace paint
