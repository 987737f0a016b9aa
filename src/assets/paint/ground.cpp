// SPDX-License-Identifier: GPL-3.0-or-later
#include "ground.h"

#include <algorithm>
#include <cmath>

namespace paint {

// Writes every pixel of the view: height is roughness times a mix of broad and fine noise, and
// colour runs from base to dark with the broad noise, then is scaled by the fine noise and the
// grain speckle.
void sandyMatrix(Surface &s, uint32_t seed, Rgb base, Rgb dark, double roughness)
{
    const View &v = s.view;
    for (int py = 0; py < v.height; ++py) {
        for (int px = 0; px < v.width; ++px) {
            const double x = v.wx(px), y = v.wy(py);
            const double broad = fbm(x * 0.04, y * 0.04, seed, 3);
            const double fine = valueNoise(x * 1.3, y * 1.3, seed + 5);
            // One hashed value per half-unit square, so each grain is 0.5 world units across.
            const double speck = hashUnit(static_cast<int>(std::floor(x * 2)),
                                          static_cast<int>(std::floor(y * 2)), seed + 9);
            s.h(px, py) = static_cast<float>(roughness * (0.5 * broad + 0.25 * fine));
            // Broad noise of 0 gives an even mix of base and dark.
            Rgb c = mix(base, dark, clamp01(0.5 + broad * 0.9));
            c = c *
                (0.93 + 0.08 * fine + (speck > 0.93 ? 0.12 : 0.0) - (speck < 0.05 ? 0.12 : 0.0));
            s.a(px, py) = c;
        }
    }
}

double rippleHeight(double x, double y, double wavelength, double angle)
{
    const double ca = std::cos(angle), sa = std::sin(angle);
    const double wx = x + 6 * fbm(x * 0.02, y * 0.02, 21, 3);
    const double wy = y + 6 * fbm(x * 0.02 + 5, y * 0.02, 22, 3);
    // Crest count along the angle's direction, measured on warped coordinates so crests curve.
    double phase = (wx * ca + wy * sa) / wavelength;
    // A pair of opposite dislocations makes one crest fork between them.
    phase += std::atan2(y - 52, x - 62) / (2 * M_PI);
    // Each atan2 term adds one whole cycle around its centre; opposite signs cancel far away.
    phase -= std::atan2(y - 70, x - 86) / (2 * M_PI);
    const double f = phase - std::floor(phase);
    // Gentle slope up, steeper slope down: the shape of a current ripple.
    const double tri = f < 0.6 ? f / 0.6 : (1.0 - f) / 0.4;
    // Cosine easing rounds the triangle: f = 0.3 gives tri 0.5, height 0.5.
    return 0.5 - 0.5 * std::cos(M_PI * tri);
}

} // namespace paint
