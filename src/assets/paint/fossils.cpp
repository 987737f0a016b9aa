// SPDX-License-Identifier: GPL-3.0-or-later
// The three rocks of the region's history: coral limestone, cracked clay with a footprint,
// coal-bearing sandstone with a tree-fern trunk.
#include "pictures.h"
#include "props.h"

#include <cmath>

namespace paint {

namespace {

double speckle(double x, double y, uint32_t seed, double density)
{
    return hashUnit(static_cast<int>(std::floor(x * density)),
                    static_cast<int>(std::floor(y * density)), seed);
}

} // namespace

QImage coralLimestone(const View &v)
{
    if (v.scale < 2.0) {
        // Septa are finer than a thumbnail's pixel: paint three times larger and reduce, so
        // they still show as fine radiating lines.
        View big = v;
        big.width *= 3;
        big.height *= 3;
        big.scale *= 3;
        return coralLimestone(big).scaled(v.width, v.height, Qt::IgnoreAspectRatio,
                                          Qt::SmoothTransformation);
    }
    Surface s(v);
    const double cellSize = 11.5;
    for (int py = 0; py < v.height; ++py) {
        for (int px = 0; px < v.width; ++px) {
            const double x = v.wx(px), y = v.wy(py);
            const double qx = x / cellSize + 0.35 * fbm(x * 0.02, y * 0.02, 41, 2);
            const double qy = y / cellSize + 0.35 * fbm(x * 0.02 + 9, y * 0.02, 42, 2);
            const Cell c = voronoi(qx, qy, 43, 0.55);
            const double edge = (c.d2 - c.d1) * cellSize; // world units to the wall
            const double centre = c.d1 * cellSize;        // world units to the middle
            const double th = std::atan2(qy - c.cy, qx - c.cx);
            const int septa = 9 + static_cast<int>(c.id % 4);
            const double sept = std::pow(0.5 + 0.5 * std::cos(th * septa + c.id % 7), 3.0);
            const double wall = smoothstep(1.6, 0.3, edge);
            const double bowl = smoothstep(0.0, 5.0, centre);
            const double septH = sept * smoothstep(1.0, 2.2, centre) * smoothstep(0.3, 1.6, edge);
            const double grain = valueNoise(x * 1.5, y * 1.5, 44) * 0.03;
            const double weather = fbm(x * 0.03, y * 0.03, 45, 3);
            s.h(px, py) =
                static_cast<float>(wall * 1.1 + bowl * 0.5 + septH * 0.35 + grain + weather * 0.5);
            Rgb stone = mix(Rgb{200, 198, 190}, Rgb{168, 164, 156}, clamp01(0.5 + weather));
            stone = mix(stone, Rgb{184, 176, 160}, clamp01(fbm(x * 0.08, y * 0.08, 46, 2)));
            Rgb c0 = mix(stone, Rgb{84, 80, 76}, wall * 0.9);
            c0 = mix(c0, Rgb{214, 212, 204},
                     smoothstep(1.2, 3.5, centre) * smoothstep(0.5, 2.5, edge) * 0.5);
            c0 = mix(c0, Rgb{92, 88, 82}, septH * 0.9);
            c0 = mix(c0, Rgb{96, 92, 88}, smoothstep(1.3, 0.4, centre)); // the small centre
            const double sp = speckle(x, y, 47, 2.0);
            c0 = c0 * (0.98 + (sp > 0.97 ? 0.05 : 0.0) - (sp < 0.02 ? 0.08 : 0.0));
            s.a(px, py) = c0;
        }
    }
    Light light;
    light.relief = 1.0;
    light.shadowReach = 3;
    light.shadowDepth = 0.4;
    light.cavity = 0.35;
    light.cavityRadius = 2.0;
    QImage img = shade(s, light);
    finish(img, v, 48, Finish{});
    return img;
}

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
