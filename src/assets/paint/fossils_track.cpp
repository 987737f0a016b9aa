// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures.h"
#include "props.h"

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

namespace {

// Depth of a three-toed footprint at a point, in world units; 0 outside it.
double footprint(double x, double y)
{
    const double hx = 100, hy = 66; // heel
    double depth = 0;
    const double heel = std::hypot((x - hx) / 6.5, (y - hy) / 7.0);
    depth = std::max(depth, smoothstep(1.0, 0.6, heel));
    const double toeAngle[3] = {-2.05, -1.57, -1.09};
    const double toeLen[3] = {21, 27, 21};
    for (int i = 0; i < 3; ++i) {
        const double ca = std::cos(toeAngle[i]), sa = std::sin(toeAngle[i]);
        const double dx = x - hx, dy = y - hy;
        const double u = dx * ca + dy * sa, w = -dx * sa + dy * ca;
        if (u < 0 || u > toeLen[i] + 2)
            continue;
        const double half = 3.0 * (1.0 - 0.5 * u / toeLen[i]);
        const double tip = smoothstep(toeLen[i] + 2, toeLen[i] - 1, u);
        depth = std::max(depth, smoothstep(1.0, 0.55, std::fabs(w) / half) * tip);
    }
    return depth;
}

} // namespace

QImage crackedClay(const View &v)
{
    Surface s(v);
    const double cellSize = 24;
    for (int py = 0; py < v.height; ++py) {
        for (int px = 0; px < v.width; ++px) {
            const double x = v.wx(px), y = v.wy(py);
            const double qx = x / cellSize + 0.22 * fbm(x * 0.06, y * 0.06, 51, 3);
            const double qy = y / cellSize + 0.22 * fbm(x * 0.06 + 3, y * 0.06, 52, 3);
            const Cell c = voronoi(qx, qy, 53, 0.85);
            const double edge = (c.d2 - c.d1) * cellSize;
            const double width = 1.1 + 0.9 * valueNoise(x * 0.08, y * 0.08, 54);
            const double nearFoot = smoothstep(26, 34, std::hypot(x - 100, y - 52));
            const double crack = smoothstep(width, width * 0.4, edge) * nearFoot;
            const double lip = smoothstep(width + 3.0, width, edge) * (1 - crack) * nearFoot;
            const double grain = valueNoise(x * 1.4, y * 1.4, 55) * 0.1;
            const double broad = fbm(x * 0.03, y * 0.03, 56, 3);
            const double foot = footprint(x, y);
            s.h(px, py) = static_cast<float>(2.0 - crack * 2.6 + lip * 0.35 + grain + broad * 0.4 -
                                             foot * 2.4);
            Rgb c0 = mix(Rgb{176, 104, 78}, Rgb{140, 78, 60}, clamp01(0.5 + broad));
            c0 = mix(c0, Rgb{150, 96, 76},
                     0.5 * clamp01(c.id % 5 / 5.0)); // each polygon its own tone
            c0 = mix(c0, Rgb{62, 34, 28}, crack);
            c0 = mix(c0, Rgb{104, 56, 42}, foot * 0.6);
            const double sp = speckle(x, y, 57, 2.2);
            c0 = c0 * (0.96 + (sp > 0.94 ? 0.08 : 0.0) - (sp < 0.04 ? 0.1 : 0.0));
            s.a(px, py) = c0;
        }
    }
    Light light;
    light.relief = 1.1;
    light.shadowReach = 4;
    light.shadowDepth = 0.6;
    light.cavity = 0.3;
    QImage img = shade(s, light);
    paintHammer(img, v, 22, 36, 145, 74); // handle running out at the left
    finish(img, v, 58, Finish{});
    return img;
}

} // namespace paint
