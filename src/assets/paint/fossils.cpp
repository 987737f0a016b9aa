// SPDX-License-Identifier: GPL-3.0-or-later
// Coral limestone: a colony of polygonal corallites weathered out of a grey limestone. The
// cracked clay with its footprint and the sandstone with its tree-fern trunk live beside it in
// fossils_track.cpp and fossils_trunk.cpp.
#include "fossils_kit.h"
#include "pictures.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace paint {

namespace {

// One corallite: its site in world units and what makes it unlike its neighbours.
struct Corallite {
    double x = 0, y = 0;
    int septa = 10;           // major septa; as many minor ones lie between them
    double phase = 0;         // rotation of the septa
    double majorReach = 0.85; // how far towards the centre major septa run (0 wall, 1 centre)
    double minorReach = 0.5;
    double wall = 0.9;  // half-thickness of the wall, world units
    double depth = 1.0; // depth of the calice below the wall tops
    double columella = 0;
    int kind = 0; // 0 whole, 1 filled with calcite, 2 broken out
    double brokenAngle = 0;
    double tone = 0;
    double weight = 0; // power-diagram weight, world units squared: big cells push their walls out
    double fillTone = 0;  // what filled the calice: -1 dark mud, 0 the rock's own, 1 pale spar
    double fillLevel = 0; // how far the fill rose: 0 an open calice, 1 flush with the wall tops
    double septThick = 1; // scales the septa's width
    bool inColony = true; // false: a site beyond the colony, where only matrix lies
    uint32_t seed = 0;
};

// The colony's outline: a lobed ellipse around (cx, cy).
struct Colony {
    double cx = 80, cy = 71, rx = 58, ry = 50;
    double radiusAt(double angle) const
    {
        const double c = std::cos(angle), s = std::sin(angle);
        return 1.0 + 0.16 * valueNoise(c * 1.3 + 4, s * 1.3 + 4, 301) +
               0.06 * valueNoise(c * 3.5 + 9, s * 3.5 + 9, 302) +
               0.03 * valueNoise(c * 9 + 2, s * 9 + 2, 304);
    }
    // 0 at the centre, 1 on the outline.
    double rho(double x, double y) const
    {
        const double dx = (x - cx) / rx, dy = (y - cy) / ry;
        return std::hypot(dx, dy) / radiusAt(std::atan2(dy, dx));
    }
};

// Sites in a unit disc, spaced more closely towards the rim, relaxed twice half-way towards
// their cells' centroids, then pushed outwards so the cells near the rim are squeezed radially.
std::vector<Corallite> growColony(const Colony &col)
{
    Rng rng(303);
    std::vector<std::pair<double, double>> pts;
    const auto spacing = [](double r) {
        return lerp(0.165, 0.085, std::pow(std::min(r, 1.0), 1.5));
    };
    for (int i = 0; i < 60000 && pts.size() < 1200; ++i) {
        const double x = rng.range(-1.08, 1.08), y = rng.range(-1.08, 1.08);
        const double r = std::hypot(x, y);
        if (r > 1.08)
            continue;
        const double s = spacing(r) * rng.range(0.8, 1.0);
        bool free = true;
        for (const auto &p : pts)
            if ((p.first - x) * (p.first - x) + (p.second - y) * (p.second - y) < s * s) {
                free = false;
                break;
            }
        if (free)
            pts.emplace_back(x, y);
    }
    for (int it = 0; it < 2; ++it) {
        std::vector<double> sx(pts.size(), 0), sy(pts.size(), 0), n(pts.size(), 0);
        const int grid = 160;
        for (int j = 0; j < grid; ++j)
            for (int i = 0; i < grid; ++i) {
                const double x = -1.08 + 2.16 * (i + 0.5) / grid;
                const double y = -1.08 + 2.16 * (j + 0.5) / grid;
                if (std::hypot(x, y) > 1.08)
                    continue;
                size_t best = 0;
                double bd = 1e9;
                for (size_t k = 0; k < pts.size(); ++k) {
                    const double d = (pts[k].first - x) * (pts[k].first - x) +
                                     (pts[k].second - y) * (pts[k].second - y);
                    if (d < bd) {
                        bd = d;
                        best = k;
                    }
                }
                sx[best] += x;
                sy[best] += y;
                n[best] += 1;
            }
        for (size_t k = 0; k < pts.size(); ++k)
            if (n[k] > 0) {
                pts[k].first = lerp(pts[k].first, sx[k] / n[k], 0.5);
                pts[k].second = lerp(pts[k].second, sy[k] / n[k], 0.5);
            }
    }
    std::vector<Corallite> cells;
    for (const auto &p : pts) {
        const double r = std::hypot(p.first, p.second), a = std::atan2(p.second, p.first);
        const double g = r * (1.2 - 0.2 * r * r); // radial squeeze towards the rim
        const double lobe = col.radiusAt(a);
        Corallite c;
        c.x = col.cx + std::cos(a) * g * lobe * col.rx;
        c.y = col.cy + std::sin(a) * g * lobe * col.ry;
        // Small corallites at the rim have fewer septa than the big ones in the middle.
        c.septa = static_cast<int>(lerp(13, 8, std::min(r, 1.0))) + rng.below(4);
        c.phase = rng.range(0, 2 * M_PI);
        c.majorReach = rng.range(0.45, 0.85);
        c.minorReach = rng.range(0.2, 0.5);
        c.wall = rng.range(0.8, 1.15) * lerp(1.0, 0.6, std::min(r, 1.0));
        c.depth = rng.range(0.55, 1.0);
        c.columella = rng.chance(0.4) ? rng.range(0.5, 0.9) : 0.0;
        const double k = rng.uniform();
        c.kind = k < 0.1 ? 1 : (k < 0.18 ? 2 : 0);
        c.brokenAngle = rng.range(0, 2 * M_PI);
        c.tone = rng.range(-1, 1);
        c.seed = static_cast<uint32_t>(rng.next() & 0xFFFFFFu);
        // Each corallite's own size: some grew large, young ones budded in between stay small.
        const double sw = spacing(r) * 0.5 * (col.rx + col.ry);
        const double grow = rng.uniform();
        c.weight = sw * sw *
                   (grow < 0.14 ? rng.range(-0.22, -0.12)
                                : rng.range(-0.06, 0.16) + 0.12 * (1 - std::min(r, 1.0)));
        const double f = rng.uniform();
        c.fillTone = f < 0.22 ? rng.range(-1.0, -0.55)
                              : (f < 0.34 ? rng.range(0.4, 0.9) : rng.range(-0.35, 0.25));
        const double lv = rng.uniform();
        c.fillLevel = lv < 0.55 ? 0.0 : (lv < 0.9 ? rng.range(0.2, 0.5) : rng.range(0.55, 0.75));
        // Septa as each corallite kept them: short worn stubs, the usual half-way blades, or
        // full blades meeting at the axis; thicker in some, finer in others.
        const int id = static_cast<int>(c.seed);
        const double style = hashUnit(id, 12, 378);
        if (style < 0.12) {
            c.majorReach = 0.3 + 0.15 * hashUnit(id, 17, 402);
            c.minorReach = c.majorReach * 0.5;
        } else if (style < 0.35) {
            c.majorReach = rng.range(0.18, 0.3) + 0.15;
            c.minorReach = c.majorReach * 0.6;
        } else if (style > 0.8) {
            c.majorReach = 1.05;
        }
        c.septThick = 0.7 + 0.7 * hashUnit(id, 14, 381);
        // The outline runs along the walls: a corallite belongs to the colony or not.
        c.inColony = g + 0.06 * (hashUnit(id, 13, 379) - 0.5) +
                         0.12 * valueNoise(c.x * 0.06, c.y * 0.06, 400) <
                     0.96;
        cells.push_back(c);
    }
    return cells;
}

// Buckets of corallites so each point is tested against its neighbours only.
struct CellGrid {
    double size = 9;
    int w = 0, h = 0;
    std::vector<std::vector<int>> bins;
    explicit CellGrid(const std::vector<Corallite> &cells)
    {
        w = static_cast<int>(200 / size) + 1;
        h = static_cast<int>(190 / size) + 1;
        bins.resize(static_cast<size_t>(w) * h);
        for (size_t i = 0; i < cells.size(); ++i) {
            const int gx = std::clamp(static_cast<int>((cells[i].x + 10) / size), 0, w - 1);
            const int gy = std::clamp(static_cast<int>((cells[i].y + 10) / size), 0, h - 1);
            bins[static_cast<size_t>(gy) * w + gx].push_back(static_cast<int>(i));
        }
    }
    template <typename Fn> void around(double x, double y, int reach, Fn fn) const
    {
        const int gx = static_cast<int>(std::floor((x + 10) / size));
        const int gy = static_cast<int>(std::floor((y + 10) / size));
        for (int j = std::max(0, gy - reach); j <= std::min(h - 1, gy + reach); ++j)
            for (int i = std::max(0, gx - reach); i <= std::min(w - 1, gx + reach); ++i)
                for (int k : bins[static_cast<size_t>(j) * w + i])
                    fn(k);
    }
};

QImage paintCoral(const View &v)
{
    const Colony col;
    // The same colony for every size: grown once.
    static const std::vector<Corallite> cells = growColony(Colony{});
    const CellGrid grid(cells);
    Surface s(v);
    const SmoothField broadF(v, 1.5,
                             [](double x, double y) { return fbm(x * 0.025, y * 0.025, 310, 4); });
    const SmoothField midF(v, 0.5,
                           [](double x, double y) { return fbm(x * 0.12, y * 0.12, 311, 3); });
    const SmoothField lichenF(v, 0.5, [](double x, double y) {
        return smoothstep(0.3, 0.5, fbm(x * 0.09, y * 0.09, 316, 4)) * 0.5;
    });
    const SmoothField ochreF(v, 0.5, [](double x, double y) {
        return smoothstep(0.35, 0.55, fbm(x * 0.11 + 40, y * 0.11, 317, 4)) * 0.35;
    });
    const SmoothField wearF(v, 1.0, [](double x, double y) {
        return smoothstep(0.0, 0.5, fbm(x * 0.05 + 13, y * 0.05, 326, 3));
    });
    const SmoothField knobF(v, 0.5, [](double x, double y) {
        return 0.14 * fbm(x * 0.3, y * 0.3, 344, 3) + 0.15 * fbm(x * 0.08, y * 0.08, 349, 2);
    });
    const SmoothField burrowF(v, 0.5, [](double x, double y) {
        const double n =
            fbm(x * 0.08 + 3, y * 0.08, 345, 3) + 0.4 * fbm(x * 0.25, y * 0.25, 350, 2);
        return smoothstep(0.12, 0.35, n) *
               smoothstep(-0.2, 0.2, fbm(x * 0.02, y * 0.02 + 5, 351, 2));
    });
    const SmoothField wallToneF(v, 1.0, [](double x, double y) {
        return std::clamp(2.4 * fbm(x * 0.07 + 21, y * 0.07, 343, 3) +
                              0.6 * fbm(x * 0.25, y * 0.25, 356, 2),
                          -1.0, 1.0);
    });
    const SmoothField colonyShade(
        v, 1.0, [](double x, double y) { return 2.0 * fbm(x * 0.03 + 17, y * 0.03, 376, 3); });
    // Where the matrix still covers the margin of the colony.
    const SmoothField buryF(v, 0.5, [](double x, double y) {
        return fbm(x * 0.05 + 11, y * 0.05, 382, 3) + 0.3 * fbm(x * 0.2, y * 0.2, 383, 2) - 0.12;
    });
    // How well the colony's surface has kept its walls.
    const SmoothField keepF(v, 1.0, [](double x, double y) {
        return smoothstep(-0.45, 0.0,
                          fbm(x * 0.035 + 5, y * 0.035, 341, 3) +
                              0.2 * fbm(x * 0.1, y * 0.1, 342, 2));
    });
    const SmoothField rhoF(v, 0.5, [&](double x, double y) {
        return col.rho(x, y) + 0.04 * fbm(x * 0.06, y * 0.06, 332, 2) +
               0.05 * fbm(x * 0.15, y * 0.15, 319, 2) + 0.05 * fbm(x * 0.5, y * 0.5, 327, 2) +
               0.03 * fbm(x * 0.035 + 3, y * 0.035, 369, 2);
    });
    const SmoothField warpX(v, 0.5, [](double x, double y) {
        return 1.4 * fbm(x * 0.09, y * 0.09, 320, 3) + 0.45 * fbm(x * 0.3, y * 0.3, 354, 2);
    });
    const SmoothField warpY(v, 0.5, [](double x, double y) {
        return 1.4 * fbm(x * 0.09 + 7, y * 0.09, 321, 3) + 0.45 * fbm(x * 0.3 + 7, y * 0.3, 355, 2);
    });
    const double colR = 0.5 * (col.rx + col.ry);
    for (int py = 0; py < v.height; ++py) {
        for (int px = 0; px < v.width; ++px) {
            const double x = v.wx(px), y = v.wy(py);
            const double broad = broadF.at(x, y);
            const double mid = midF.at(x, y);
            const double fine = valueNoise(x * 1.6, y * 1.6, 312);
            // Grey micritic matrix with broad shallow solution hollows.
            const Cell bc = voronoi(x * 0.06, y * 0.06, 361, 0.9);
            const double bigR = 0.12 + 0.2 * hashUnit(static_cast<int>(bc.id), 0, 362);
            const double bigPit =
                bc.id % 4 == 0 ? smoothstep(bigR, bigR * 0.2, bc.d1 + 0.05 * mid) : 0.0;
            // Rosettes of crustose lichen: round pale crusts with a darker rim.
            const Cell rc = voronoi(x * 0.07, y * 0.07, 364, 0.9);
            const double rosR = (0.2 + 0.25 * hashUnit(static_cast<int>(rc.id), 0, 365)) *
                                (1.0 + 0.3 * valueNoise(x * 0.5, y * 0.5, 367) +
                                 0.15 * valueNoise(x * 1.3, y * 1.3, 368));
            const double rosette = rc.id % 3 == 0 ? smoothstep(rosR, rosR * 0.85, rc.d1) : 0.0;
            const double rosRim =
                rc.id % 3 == 0 ? smoothstep(rosR * 0.8, rosR * 0.95, rc.d1) * rosette : 0.0;
            const bool rosYellow = hashUnit(static_cast<int>(rc.id), 1, 366) < 0.4;
            const double rough = valueNoise(x * 0.55, y * 0.55, 331);
            // The weathered face of the matrix: knobbly at a few units, mottled where burrowing
            // worms stirred the mud, and strewn with bioclasts: bits of shell seen as thin
            // curved sections, and the round plates of sea-lily stems.
            const double knob = knobF.at(x, y);
            const double burrow = burrowF.at(x, y);
            const Cell fc = voronoi(x * 0.14, y * 0.14, 346, 0.9);
            double shell = 0, plate = 0, lumen = 0;
            if (fc.id % 3 == 0) {
                const int fid = static_cast<int>(fc.id);
                const double ux = x - fc.cx / 0.14, uy = y - fc.cy / 0.14;
                const double size = 0.6 + 1.4 * hashUnit(fid, 2, 348);
                if (hashUnit(fid, 3, 387) < 0.6) {
                    const double fa = hashUnit(fid, 1, 347) * 2 * M_PI;
                    const double rad = 1.2 * size + 0.8;
                    const double ox = ux + std::cos(fa) * rad, oy = uy + std::sin(fa) * rad;
                    const double span = 0.25 + 0.4 * hashUnit(fid, 4, 388);
                    double da = std::atan2(oy, ox) - fa;
                    da = std::remainder(da, 2 * M_PI);
                    const double thick = 0.16 + 0.14 * hashUnit(fid, 5, 389);
                    shell = smoothstep(thick + 0.08, thick, std::fabs(std::hypot(ox, oy) - rad)) *
                            smoothstep(span, span - 0.12, std::fabs(da));
                } else {
                    const double r0 = 0.3 + 0.25 * size;
                    const double d = std::hypot(ux, uy);
                    plate = smoothstep(r0 + 0.08, r0 - 0.04, d);
                    lumen = smoothstep(0.2 * r0 + 0.06, 0.2 * r0, d);
                }
            }
            double hgt = 1.2 * broad + 0.3 * mid + 0.01 * fine + 0.03 * rough - 0.5 * bigPit -
                         knob - 0.04 * burrow + 0.04 * (shell + plate) - 0.05 * lumen;
            Rgb stone = mix(Rgb{176, 173, 166}, Rgb{128, 127, 124}, clamp01(0.5 + 1.3 * broad));
            stone = mix(stone, Rgb{164, 152, 132}, clamp01(0.5 + 1.5 * mid) * 0.28);
            stone = mix(stone, Rgb{140, 146, 150}, 0.2 * clamp01(0.5 - 1.5 * mid));
            stone = stone * (1.0 + 0.05 * rough - 0.1 * bigPit + 0.1 * knob);
            stone = mix(stone, Rgb{124, 124, 122}, 0.3 * burrow);
            stone = mix(stone, Rgb{206, 200, 186}, 0.6 * shell);
            stone = mix(stone, Rgb{194, 188, 174}, 0.55 * plate);
            stone = mix(stone, Rgb{100, 97, 92}, 0.6 * lumen);
            // The micrite's own grain, a fraction of a unit across.
            const double grit = valueNoise(x * 3.1, y * 3.1, 394);
            stone = stone * (0.97 + 0.04 * fine + 0.05 * grit);
            hgt += 0.008 * grit;
            // Scattered sand-sized grains: dark specks and pale bits of shell, each its own size.
            const Cell sg = voronoi(x * 1.1, y * 1.1, 407, 0.9);
            const double sgR = 0.05 + 0.12 * hashUnit(static_cast<int>(sg.id), 0, 408);
            const double speck = sg.id % 5 < 2 ? smoothstep(sgR, sgR * 0.5, sg.d1) : 0.0;
            stone = sg.id % 5 == 0 ? mix(stone, Rgb{96, 93, 88}, 0.45 * speck)
                                   : mix(stone, Rgb{198, 194, 182}, 0.4 * speck);
            hgt += 0.01 * speck;
            // A stylolite: a seam of dark clay left where the rock dissolved under load. It
            // wanders across the lower left corner as a soft band, thick where more clay was
            // left and thinning out to nothing, and dies out.
            double seam = 0, residue = 0;
            {
                const double fade = smoothstep(-6, 4, x) * smoothstep(50, 34, x);
                if (fade > 0) {
                    const auto course = [&](double sx) {
                        return 0.8 * sx + 93 + 2.0 * fbm(sx * 0.05, 0, 318, 3) +
                               0.5 * fbm(sx * 0.35, 1, 391, 2);
                    };
                    const double f0 = course(x);
                    const double slope = (course(x + 0.04) - course(x - 0.04)) / 0.08;
                    const double d = std::fabs(y - f0 + 0.15 * valueNoise(x * 1.2, y * 1.2, 392)) /
                                     std::sqrt(1 + slope * slope);
                    const double width =
                        (0.04 + 0.45 * smoothstep(-0.3, 0.4, valueNoise(x * 0.12, 5, 393))) * fade;
                    seam = smoothstep(width + 0.35, width * 0.4, d) * fade *
                           (0.55 + 0.45 * smoothstep(0.0, 0.3, width)) * (0.75 + 0.25 * grit);
                    residue = smoothstep(2.0 + 2.0 * width, 0.0, d) * fade;
                }
            }
            // Distance beyond the colony's rough outline, world units: negative inside. It only
            // says where to look for corallites; the outline itself runs along their walls.
            const double out = (rhoF.at(x, y) - 1.0) * colR;
            double colonyMask = 0;
            if (out < 4.0) {
                const double rho = 1.0 + out / colR;
                // Warped position: no wall quite straight.
                const double qx = x + warpX.at(x, y);
                const double qy = y + warpY.at(x, y);
                const double wear = wearF.at(x, y);
                int best = -1;
                double bd = 1e18;
                // A power diagram of the colony's corallites: each one's weight moves its walls,
                // so big and small cells sit side by side.
                grid.around(qx, qy, 1, [&](int k) {
                    const Corallite &c = cells[static_cast<size_t>(k)];
                    const double d = (c.x - qx) * (c.x - qx) + (c.y - qy) * (c.y - qy) - c.weight;
                    if (c.inColony && d < bd) {
                        bd = d;
                        best = k;
                    }
                });
                if (best >= 0) {
                    const Corallite &a = cells[static_cast<size_t>(best)];
                    // Signed distance to the nearest wall's mid-line: negative beyond a wall
                    // that faces the matrix.
                    double edge = 1e9;
                    int other = best;
                    grid.around(qx, qy, 1, [&](int k) {
                        if (k == best)
                            return;
                        const Corallite &b = cells[static_cast<size_t>(k)];
                        const double ex = b.x - a.x, ey = b.y - a.y, len = std::hypot(ex, ey);
                        const double d =
                            ((qx - b.x) * (qx - b.x) + (qy - b.y) * (qy - b.y) - b.weight - bd) /
                            (2 * len);
                        if (d < edge) {
                            edge = d;
                            other = k;
                        }
                    });
                    const Corallite &o = cells[static_cast<size_t>(other)];
                    const bool outer = !o.inColony;
                    const uint32_t pair = hash3(std::min(best, other), std::max(best, other), 323);
                    const double pairK = ((pair >> 12) % 101) / 100.0;
                    const double pairTone = ((pair >> 4) % 11) / 10.0 - 0.5;
                    // Thick walls, each its own thickness and a little uneven along its length.
                    const double wallHalf =
                        (outer ? lerp(0.45, 1.2,
                                      smoothstep(-0.3, 0.2, valueNoise(x * 0.09, y * 0.09, 373))) *
                                     a.wall
                               : 0.5 * (a.wall + o.wall) * (0.6 + 0.8 * pairK)) *
                        (0.65 + 0.7 * (0.5 + 0.5 * valueNoise(qx * 0.6, qy * 0.6, 322)));
                    // The colony ends sharply at the outer face of its outer wall, thick in places
                    // and thin in others, and along parts of the margin the matrix still covers
                    // its last corallites.
                    colonyMask = outer ? smoothstep(-wallHalf - 0.1, -wallHalf + 0.1, edge) : 1.0;
                    colonyMask *= smoothstep(0.012, -0.012, buryF.at(x, y) - 4.0 * (1.0 - rho));
                    // Weathering opened a shallow groove along the colony's edge, wider and
                    // deeper in places, where the softer mud wore back from the skeleton.
                    if (outer) {
                        const double gw =
                            0.6 + 1.4 * clamp01(0.5 + valueNoise(x * 0.15, y * 0.15, 403));
                        const double groove =
                            smoothstep(-wallHalf - gw, -wallHalf - 0.05, edge) * (1 - colonyMask);
                        hgt -= 0.1 * groove;
                        stone = stone * (1 - 0.05 * groove);
                    }
                    edge = std::fabs(edge);
                    if (colonyMask > 0) {
                        const double dc = std::hypot(qx - a.x, qy - a.y);
                        const double along = dc < 1e-6 ? 1.0 : edge / (edge + dc); // 0 wall, 1 axis
                        // The weathered face cuts the colony nearly flat: wall tops level, the
                        // calices only a fraction of a unit lower, with a sharp step between.
                        // The wall's face is ragged with the ends of its crystals.
                        const double ragged = 0.14 * valueNoise(qx * 2.6, qy * 2.6, 401);
                        const double inside =
                            smoothstep(wallHalf - 0.08, wallHalf + 0.14, edge + ragged);
                        const double cal = 0.16 + 0.2 * a.depth;
                        // Pieces broken off the wall tops: small angular scars.
                        const Cell chip = voronoi(qx * 0.75, qy * 0.75, 384, 0.9);
                        const double chipped =
                            hashUnit(static_cast<int>(chip.id), 0, 385) < 0.2
                                ? smoothstep(0.0, 0.1, chip.d2 - chip.d1) * (1 - inside)
                                : 0.0;
                        double h = -cal * inside * (0.8 + 0.2 * smoothstep(0.1, 0.8, along)) -
                                   0.09 * chipped;

                        // Septa: major and minor cycles of uneven length running from the wall
                        // towards the axis, nearly level with the face, seen by their paler
                        // calcite against the mud in the calice.
                        const double ang = std::atan2(qy - a.y, qx - a.x) + a.phase;
                        const int n = 2 * a.septa;
                        const double step = 2 * M_PI / n;
                        // In some corallites the septa curve a little as they run inwards.
                        const double twist = hashUnit(static_cast<int>(a.seed), 16, 397) - 0.5;
                        const double fi = ang / step + 0.7 * twist * along;
                        const int near = static_cast<int>(std::floor(fi + 0.5));
                        const int idx = ((near % n) + n) % n;
                        // Each septum a little off its even place, and of its own length.
                        const double shift =
                            0.3 * (hashUnit(static_cast<int>(a.seed), idx, 360) - 0.5);
                        const double lat = std::fabs(fi - near - shift) * step * dc;
                        const double jitter = hashUnit(static_cast<int>(a.seed), idx, 324);
                        const bool major = idx % 2 == 0;
                        const double reach =
                            (major ? a.majorReach : a.minorReach) * (0.75 + 0.5 * jitter);
                        const double sHalf =
                            (major ? 0.3 : 0.18) * a.septThick * (1.2 - 0.6 * along);
                        const double tip = smoothstep(reach + 0.03, reach - 0.08, along);
                        double septum = smoothstep(sHalf + 0.12, sHalf * 0.6, lat) * tip *
                                        smoothstep(wallHalf - 0.3, wallHalf + 0.1, edge);
                        if (jitter < 0.08)
                            septum = 0; // a septum lost to weathering
                        // Others broken across somewhere along their length.
                        if (hashUnit(static_cast<int>(a.seed), idx, 398) < 0.25) {
                            const double gap =
                                reach * (0.3 + 0.5 * hashUnit(static_cast<int>(a.seed), idx, 399));
                            septum *= smoothstep(0.02, 0.07, std::fabs(along - gap));
                        }
                        septum *= 1.0 - 0.6 * wear * smoothstep(0.2, 0.6, along);
                        h = lerp(h, std::max(h, -0.4 * cal), septum);
                        // A small knob at the axis in some, an open pit in the others.
                        const double knobAx = a.columella * smoothstep(0.8 * a.columella, 0.1, dc);
                        h += 0.4 * cal * knobAx;
                        const double axial = a.columella > 0 ? 0.0 : smoothstep(0.84, 0.94, along);
                        h -= 0.5 * cal * axial;

                        // Sparry calcite walls, a little paler and creamier than the rock; mud
                        // the colour of the matrix, a shade darker, filled the calices.
                        const double wt = wallToneF.at(x, y);
                        const Rgb skel = mix(stone * (1.06 + 0.03 * a.tone + 0.05 * pairTone),
                                             Rgb{204, 199, 186},
                                             clamp01(0.34 + 0.2 * wt + 0.3 * pairTone +
                                                     0.12 * valueNoise(qx * 0.45, qy * 0.45, 404)));
                        const double t = a.fillTone + 0.25 * mid;
                        Rgb fill =
                            t < 0 ? mix(stone * 0.76, Rgb{92, 89, 84}, 0.55 * std::min(1.0, -t))
                                  : mix(stone * 0.82, Rgb{150, 147, 140}, 0.5 * std::min(1.0, t));
                        fill = mix(fill, stone * 0.94, 0.5 * a.fillLevel);
                        fill = fill * (0.96 + 0.05 * rough +
                                       0.05 * valueNoise(qx * 0.7, qy * 0.7, a.seed & 0xFFFFu));
                        // Septa stand out clearly in some corallites, hardly at all where mud
                        // stained them.
                        const double septShow =
                            0.5 + 0.45 * hashUnit(static_cast<int>(a.seed), 15, 395);
                        Rgb colc =
                            mix(fill, skel, clamp01(std::max(1 - inside, septShow * septum)));
                        colc = mix(colc, skel * 1.03, 0.6 * knobAx);
                        colc = mix(colc, fill * 0.8, 0.5 * axial);
                        // A broken wall top shows the rock's grey, dusted.
                        colc = mix(colc, stone * 0.92, 0.7 * chipped);
                        // Where two corallites grew against each other a fine dark seam runs
                        // down the middle of their shared wall, sharper along some walls.
                        if (!outer)
                            colc = mix(colc, fill * 0.9,
                                       (0.25 + 0.4 * pairK) * smoothstep(0.1 + 0.06 * pairK, 0.02,
                                                                         edge - 0.5 * ragged));
                        if (a.kind == 1) {
                            // Calcite spar filling the calice: milky, coarse crystals grown in
                            // from the walls, each face its own tone.
                            const Cell xt = voronoi(qx * 0.8, qy * 0.8, a.seed, 0.9);
                            const int xid = static_cast<int>(xt.id);
                            const double facet = hashUnit(xid, 1, 325);
                            const double fillIn = smoothstep(0.05, 0.25, along);
                            const double vug =
                                hashUnit(static_cast<int>(a.seed), 9, 340) < 0.4
                                    ? smoothstep(0.8, 0.9,
                                                 along + 0.08 * valueNoise(qx * 1.5, qy * 1.5, 396))
                                    : 0.0;
                            // Each crystal's face is tilted its own way, so some catch the
                            // light and others fall dark; the septa still show through.
                            const double tx = hashUnit(xid, 2, 326) - 0.5;
                            const double ty = hashUnit(xid, 3, 327) - 0.5;
                            const double tilt =
                                0.5 * (tx * (qx * 0.8 - xt.cx) + ty * (qy * 0.8 - xt.cy));
                            const double sparIn = fillIn * (1 - 0.6 * septum);
                            h = lerp(h, -0.05 + tilt - 0.4 * cal * vug, sparIn);
                            Rgb spar = mix(Rgb{188, 184, 174}, Rgb{132, 130, 125}, facet);
                            spar = mix(spar, spar * 0.78, smoothstep(0.05, 0.0, xt.d2 - xt.d1));
                            spar = mix(spar, Rgb{104, 99, 92}, vug);
                            colc = mix(colc, spar, sparIn);
                        } else if (a.kind == 2) {
                            // Broken out: one side of the calice and its wall gone, a rough
                            // hollow with dust in it.
                            const double side =
                                std::cos(std::atan2(qy - a.y, qx - a.x) - a.brokenAngle);
                            const double gone =
                                smoothstep(-0.3, 0.0,
                                           side + 0.3 * valueNoise(qx * 0.5, qy * 0.5, 372)) *
                                smoothstep(0.03, 0.15, along);
                            const Cell grit = voronoi(qx * 0.9, qy * 0.9, a.seed + 2, 0.9);
                            const double lump = 0.1 * std::min(grit.d2 - grit.d1, 0.5);
                            h = lerp(h, -0.55 + lump, gone);
                            colc = mix(colc,
                                       Rgb{124, 117, 106} *
                                           (0.92 + 0.1 * rough +
                                            0.12 * hashUnit(static_cast<int>(grit.id), 5, 371)),
                                       gone);
                        }
                        // Worn walls: lower and taking the rock's colour.
                        const double keep = keepF.at(x, y);
                        const double wallness = 1 - inside;
                        const double wallWear =
                            (pair % 9 == 0) ? 0.06 : (pair % 4 == 0 ? 0.03 : 0.0);
                        h -= (wallWear + 0.04 * wear) * wallness;
                        colc = mix(colc, stone * (0.95 + 0.08 * pairTone),
                                   (0.35 * (1 - keep) + (pair % 9 == 0 ? 0.4 : 0.0)) * wallness);
                        colc = mix(colc, stone * 0.97, 0.25 * wear * (0.6 + 0.4 * rough));
                        // Weathering left the skeleton granular: crystals a fraction of a unit
                        // across, each catching the light its own way.
                        const Cell xs = voronoi(qx * 2.2, qy * 2.2, 374, 0.9);
                        const double crystal = hashUnit(static_cast<int>(xs.id), 0, 386) - 0.5;
                        h += 0.02 * fine + 0.02 * crystal * (1 - inside);
                        colc = colc * (0.98 + 0.03 * fine + 0.07 * crystal * (1 - inside));
                        colc = colc * (0.96 + 0.04 * colonyShade.at(x, y));
                        // Harder than the mud, the colony stands a hair proud of it.
                        const double hc = 1.2 * broad + 0.2 * mid + 0.5 * knob + 0.1 + h;
                        hgt = lerp(hgt, hc, colonyMask);
                        stone = mix(stone, colc, colonyMask);
                        seam *= 1 - colonyMask;
                        residue *= 1 - colonyMask;
                    }
                }
            }
            // Grey-green and ochre lichen crusts, pale lichen rosettes and rust stains.
            const double lichen = lichenF.at(x, y);
            const double ochre = ochreF.at(x, y);
            stone = mix(stone, Rgb{150, 156, 142}, lichen * 0.55 * (1 - colonyMask * 0.25));
            stone = mix(stone, Rgb{178, 150, 104}, ochre * 0.4 * (1 - colonyMask * 0.3));
            const double onMatrix = 1 - colonyMask;
            const Rgb crust = rosYellow ? Rgb{178, 176, 146} : Rgb{190, 190, 184};
            stone = mix(stone, crust * (0.95 + 0.08 * rough), 0.55 * rosette * onMatrix);
            stone = mix(stone, Rgb{110, 108, 100}, 0.35 * rosRim * onMatrix);
            stone = mix(stone, Rgb{130, 125, 116}, 0.35 * residue);
            stone = mix(stone, Rgb{92, 86, 78}, 0.7 * seam);
            hgt -= 0.05 * seam;
            s.h(px, py) = static_cast<float>(hgt);
            s.a(px, py) = stone;
        }
    }
    settleDust(s, Rgb{150, 136, 114}, 3.0, 0.6, 0.45);
    Light light;
    light.relief = 1.2;
    light.shadowReach = 4.0;
    light.shadowDepth = 0.6;
    light.cavity = 0.2;
    light.cavityRadius = 2.5;
    return shade(s, light);
}

} // namespace

QImage coralLimestone(const View &v)
{
    // Septa are finer than a thumbnail's pixel: paint at two pixels a unit and reduce.
    QImage img = paintFine(v, 2.0, paintCoral);
    Finish f;
    f.desaturate = 0.2;
    f.grain = 4.5;
    f.vignette = 0.2;
    finish(img, v, 330, f);
    return img;
}

} // namespace paint
