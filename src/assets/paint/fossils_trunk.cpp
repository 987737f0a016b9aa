// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures.h"

#include <algorithm>
#include <cmath>

namespace paint {

namespace {

double speckle(double x, double y, uint32_t seed, double density)
{
    return hashUnit(static_cast<int>(std::floor(x * density)),
                    static_cast<int>(std::floor(y * density)), seed);
}

} // namespace

QImage fernTrunkSandstone(const View &v)
{
    Surface s(v);
    // The trunk's axis runs from (ax, ay) across the slab at a slight tilt.
    const double ax = -10, ay = 24, dirx = std::cos(0.16), diry = std::sin(0.16);
    const double radius = 14;
    for (int py = 0; py < v.height; ++py) {
        for (int px = 0; px < v.width; ++px) {
            const double x = v.wx(px), y = v.wy(py);
            const double broad = fbm(x * 0.03, y * 0.03, 61, 3);
            const double grain = valueNoise(x * 1.5, y * 1.5, 62) * 0.1;
            const double bedTop = 58 + 3 * fbm(x * 0.02, 0, 63, 2);
            const double bedBottom = 74 + 3 * fbm(x * 0.02, 5, 64, 2);
            const bool coal = y > bedTop && y < bedBottom;
            const double lam = std::sin(y * 1.7 + fbm(x * 0.05, y * 0.05, 65, 2) * 3);
            double hgt = broad * 0.5 + grain + (coal ? 0.2 * lam : 0.0);
            Rgb c0 = mix(Rgb{122, 132, 112}, Rgb{90, 100, 86}, clamp01(0.5 + broad));
            c0 = mix(c0, Rgb{84, 94, 80}, clamp01(0.5 + 0.5 * std::sin(y * 0.5 + broad * 4)) * 0.4);
            if (coal)
                c0 = mix(Rgb{14, 14, 16}, Rgb{34, 34, 36}, 0.5 + 0.5 * lam);
            const double sp = speckle(x, y, 66, 2.2);
            c0 = c0 * (0.95 + (sp > 0.93 ? 0.12 : 0.0) - (sp < 0.05 ? 0.12 : 0.0));
            // Trunk: a half-buried cylinder covered in oval leaf scars set in a diamond pattern.
            const double u = (x - ax) * dirx + (y - ay) * diry;
            const double w = -(x - ax) * diry + (y - ay) * dirx;
            const double r = std::fabs(w) / radius;
            if (r < 1.0) {
                const double cyl = std::sqrt(1 - r * r);
                const double arc = std::asin(std::clamp(w / radius, -1.0, 1.0)) * radius;
                const double gu = u / 21.0, gw = arc / 14.0;
                const double ru = gu + gw, rw = gu - gw; // diamond lattice
                const double fu = ru - std::floor(ru) - 0.5, fw = rw - std::floor(rw) - 0.5;
                const double du = (fu + fw) * 21.0 / 2, dw = (fu - fw) * 14.0 / 2;
                const double oval = std::hypot(du / 6.0, dw / 4.2);
                const double rim = smoothstep(0.7, 1.0, oval) * smoothstep(1.35, 1.0, oval);
                const double pit = smoothstep(0.85, 0.4, oval);
                hgt = 1.5 + cyl * radius * 0.8 + rim * 0.7 - pit * 0.5 + grain;
                Rgb bark = mix(Rgb{112, 104, 92}, Rgb{86, 80, 72}, clamp01(0.5 + broad));
                bark = mix(bark, Rgb{52, 48, 44}, pit * 0.8);
                bark = mix(bark, Rgb{138, 130, 116}, rim * 0.5);
                // Round trunk lit from the upper left: bright along its upper side.
                const double roundLight =
                    1.12 - 0.5 * (w / radius) - 0.25 * (w / radius) * (w / radius);
                c0 = bark * (roundLight * (0.95 + (sp > 0.9 ? 0.1 : 0.0)));
            }
            s.h(px, py) = static_cast<float>(hgt);
            s.a(px, py) = c0;
        }
    }
    Light light;
    light.relief = 1.0;
    light.shadowReach = 7;
    light.shadowDepth = 0.6;
    light.cavity = 0.2;
    QImage img = shade(s, light);
    finish(img, v, 67, Finish{});
    return img;
}

} // namespace paint
