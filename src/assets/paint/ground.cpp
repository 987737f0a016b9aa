// SPDX-License-Identifier: GPL-3.0-or-later
#include "ground.h"

#include <algorithm>
#include <cmath>

namespace paint {

void sandyMatrix(Surface &s, uint32_t seed, Rgb base, Rgb dark, double roughness)
{
    const View &v = s.view;
    for (int py = 0; py < v.height; ++py) {
        for (int px = 0; px < v.width; ++px) {
            const double x = v.wx(px), y = v.wy(py);
            const double broad = fbm(x * 0.04, y * 0.04, seed, 3);
            const double fine = valueNoise(x * 1.3, y * 1.3, seed + 5);
            const double speck = hashUnit(static_cast<int>(std::floor(x * 2)),
                                          static_cast<int>(std::floor(y * 2)), seed + 9);
            s.h(px, py) = static_cast<float>(roughness * (0.5 * broad + 0.25 * fine));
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
    double phase = (wx * ca + wy * sa) / wavelength;
    // A pair of opposite dislocations makes one crest fork between them.
    phase += std::atan2(y - 52, x - 62) / (2 * M_PI);
    phase -= std::atan2(y - 70, x - 86) / (2 * M_PI);
    const double f = phase - std::floor(phase);
    // Gentle slope up, steeper slope down: the shape of a current ripple.
    const double tri = f < 0.6 ? f / 0.6 : (1.0 - f) / 0.4;
    return 0.5 - 0.5 * std::cos(M_PI * tri);
}

void stampPebbles(Surface &s, uint64_t seed, const PebbleField &f, const std::vector<Rgb> &palette)
{
    struct Pebble {
        double x, y, rx, ry, angle;
        Rgb colour;
        uint32_t seed;
    };
    std::vector<Pebble> pebbles;
    // Buckets of accepted stones, so each new dart is checked only against its neighbours.
    const double cell = 2 * f.rmax;
    const int gw = static_cast<int>((f.x1 - f.x0) / cell) + 1;
    const int gh = static_cast<int>((f.y1 - f.y0) / cell) + 1;
    std::vector<std::vector<int>> grid(static_cast<size_t>(gw) * gh);
    Rng rng(seed);
    const int tries = f.count * 35;
    // Dart throwing, largest first, so stones pack closely without overlapping much.
    for (int i = 0; i < tries && static_cast<int>(pebbles.size()) < f.count; ++i) {
        const double t = static_cast<double>(i) / tries;
        const double r = lerp(f.rmax, f.rmin, std::sqrt(t)) * rng.range(0.8, 1.0);
        const double x = rng.range(f.x0, f.x1), y = rng.range(f.y0, f.y1);
        if (f.density && rng.uniform() > f.density(x, y))
            continue;
        if (r > 5 && f.keepOut.contains(x, y))
            continue;
        const int gx = std::clamp(static_cast<int>((x - f.x0) / cell), 0, gw - 1);
        const int gy = std::clamp(static_cast<int>((y - f.y0) / cell), 0, gh - 1);
        bool free = true;
        for (int j = std::max(0, gy - 1); free && j <= std::min(gh - 1, gy + 1); ++j) {
            for (int i = std::max(0, gx - 1); free && i <= std::min(gw - 1, gx + 1); ++i) {
                for (int k : grid[static_cast<size_t>(j) * gw + i]) {
                    const Pebble &p = pebbles[static_cast<size_t>(k)];
                    const double reach = (std::max(p.rx, p.ry) + r) * f.packing;
                    if ((p.x - x) * (p.x - x) + (p.y - y) * (p.y - y) < reach * reach) {
                        free = false;
                        break;
                    }
                }
            }
        }
        if (!free)
            continue;
        Pebble p{x,
                 y,
                 r,
                 r * rng.range(0.6, 0.95),
                 rng.range(0, M_PI),
                 palette[static_cast<size_t>(rng.below(static_cast<int>(palette.size())))],
                 static_cast<uint32_t>(rng.next() & 0xFFFFu)};
        p.colour = p.colour * rng.range(0.85, 1.1);
        grid[static_cast<size_t>(gy) * gw + gx].push_back(static_cast<int>(pebbles.size()));
        pebbles.push_back(p);
    }
    for (const Pebble &p : pebbles) {
        const double ca = std::cos(p.angle), sa = std::sin(p.angle);
        const double r = std::max(p.rx, p.ry);
        forWorldRect(
            s.view, p.x - r, p.y - r, p.x + r, p.y + r, [&](int px, int py, double wx, double wy) {
                const double dx = wx - p.x, dy = wy - p.y;
                const double u = (dx * ca + dy * sa) / p.rx;
                const double w = (-dx * sa + dy * ca) / p.ry;
                // Worn, not machined: the outline bulges and flattens a little.
                const double ang = std::atan2(w, u);
                const double lobe =
                    1 + 0.09 * valueNoise(std::cos(ang) * 1.2 + 5, std::sin(ang) * 1.2, p.seed + 3);
                const double d = (u * u + w * w) / (lobe * lobe);
                if (d >= 1)
                    return;
                const double hgt = std::sqrt(1 - d) * p.ry * f.flatness + 0.3;
                float &cur = s.h(px, py);
                if (hgt <= cur)
                    return;
                cur = static_cast<float>(hgt);
                const double tex = fbm(wx * 0.5, wy * 0.5, p.seed, 3);
                const double speck = hashUnit(static_cast<int>(std::floor(wx * 3)),
                                              static_cast<int>(std::floor(wy * 3)), p.seed);
                s.a(px, py) = p.colour * (0.9 + 0.15 * tex - (speck < 0.05 ? 0.15 : 0));
            });
    }
}

} // namespace paint
