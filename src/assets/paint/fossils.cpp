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
    uint32_t seed = 0;
};

// The colony's outline: a lobed ellipse around (cx, cy).
struct Colony {
    double cx = 86, cy = 78, rx = 68, ry = 60;
    double radiusAt(double angle) const
    {
        const double c = std::cos(angle), s = std::sin(angle);
        return 1.0 + 0.18 * valueNoise(c * 1.3 + 4, s * 1.3 + 4, 301) +
               0.1 * valueNoise(c * 3.5 + 9, s * 3.5 + 9, 302) +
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
    const auto spacing = [](double r) { return lerp(0.23, 0.1, std::pow(std::min(r, 1.0), 1.6)); };
    for (int i = 0; i < 40000 && pts.size() < 700; ++i) {
        const double x = rng.range(-1.12, 1.12), y = rng.range(-1.12, 1.12);
        const double r = std::hypot(x, y);
        if (r > 1.12)
            continue;
        const double s = spacing(r) * rng.range(0.85, 1.0);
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
                const double x = -1.12 + 2.24 * (i + 0.5) / grid;
                const double y = -1.12 + 2.24 * (j + 0.5) / grid;
                if (std::hypot(x, y) > 1.12)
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
        c.septa = 10 + rng.below(5);
        c.phase = rng.range(0, 2 * M_PI);
        c.majorReach = rng.range(0.5, 0.66);
        c.minorReach = rng.range(0.2, 0.38);
        c.wall = rng.range(1.1, 1.6) * lerp(1.0, 0.55, r);
        c.depth = rng.range(0.6, 1.3);
        c.columella = rng.chance(0.3) ? rng.range(0.4, 0.8) : 0.0;
        const double k = rng.uniform();
        c.kind = k < 0.08 ? 1 : (k < 0.16 ? 2 : 0);
        c.brokenAngle = rng.range(0, 2 * M_PI);
        c.tone = rng.range(-1, 1);
        c.seed = static_cast<uint32_t>(rng.next() & 0xFFFFFFu);
        // Drawn last so the draws above keep their values: each corallite's own size (some
        // grew large, young ones budded in between stay small) and what filled it.
        const double sw = spacing(r) * 0.5 * (col.rx + col.ry);
        const double grow = rng.uniform();
        c.weight = sw * sw * (grow < 0.18 ? rng.range(-0.32, -0.18) : rng.range(-0.05, 0.3));
        const double f = rng.uniform();
        c.fillTone = f < 0.22 ? rng.range(-1.0, -0.55)
                              : (f < 0.34 ? rng.range(0.4, 0.9) : rng.range(-0.35, 0.25));
        const double lv = rng.uniform();
        c.fillLevel = lv < 0.5 ? 0.0 : (lv < 0.85 ? rng.range(0.2, 0.6) : rng.range(0.65, 0.9));
        cells.push_back(c);
    }
    return cells;
}

// Buckets of corallites so each point is tested against its neighbours only.
struct CellGrid {
    double size = 14;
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
        return 0.3 * fbm(x * 0.3, y * 0.3, 344, 3) + 0.15 * fbm(x * 0.08, y * 0.08, 349, 2);
    });
    const SmoothField burrowF(v, 0.5, [](double x, double y) {
        const double n = fbm(x * 0.06 + 3, y * 0.06, 345, 3) + 0.4 * fbm(x * 0.2, y * 0.2, 350, 2);
        return smoothstep(0.13, 0.03, std::fabs(n)) *
               smoothstep(-0.2, 0.2, fbm(x * 0.02, y * 0.02 + 5, 351, 2));
    });
    const SmoothField buryF(
        v, 1.0, [](double x, double y) { return fbm(x * 0.07 + 11, y * 0.07, 352, 3); });
    const SmoothField wallToneF(v, 1.0, [](double x, double y) {
        return std::clamp(2.4 * fbm(x * 0.07 + 21, y * 0.07, 343, 3) +
                              0.6 * fbm(x * 0.25, y * 0.25, 356, 2),
                          -1.0, 1.0);
    });
    // How well the colony's surface has kept its relief: crisp walls where high, worn flush
    // with the mud in the calices where low.
    const SmoothField keepF(v, 1.0, [](double x, double y) {
        return smoothstep(-0.45, 0.0,
                          fbm(x * 0.035 + 5, y * 0.035, 341, 3) +
                              0.2 * fbm(x * 0.1, y * 0.1, 342, 2));
    });
    const SmoothField rhoF(v, 0.5, [&](double x, double y) {
        return col.rho(x, y) + 0.1 * fbm(x * 0.06, y * 0.06, 332, 2) +
               0.07 * fbm(x * 0.15, y * 0.15, 319, 2) + 0.05 * fbm(x * 0.5, y * 0.5, 327, 2) +
               0.1 * fbm(x * 0.035 + 3, y * 0.035, 369, 2);
    });
    const SmoothField warpX(v, 0.5, [](double x, double y) {
        return 1.4 * fbm(x * 0.09, y * 0.09, 320, 3) + 0.45 * fbm(x * 0.3, y * 0.3, 354, 2);
    });
    const SmoothField warpY(v, 0.5, [](double x, double y) {
        return 1.4 * fbm(x * 0.09 + 7, y * 0.09, 321, 3) + 0.45 * fbm(x * 0.3 + 7, y * 0.3, 355, 2);
    });
    // A calcite vein: a filled fracture that wanders, thickens and thins, throws off a short
    // branch and dies out in the matrix at both ends. Its course and width vary smoothly, so
    // both are kept on the coarse grid and only the sharp edge is computed at every pixel.
    const SmoothField veinD(v, 0.5, [](double x, double y) {
        return y - (0.42 * x + 30 + 4 * fbm(x * 0.04, 0, 318, 3) + 2.2 * fbm(x * 0.11, 1, 357, 2) +
                    1.2 * fbm(x * 0.2, y * 0.05, 328, 2));
    });
    const SmoothField veinW(v, 0.5, [](double x, double) {
        // Fades out before the colony's left edge and in the matrix past its right one.
        const double tips = smoothstep(22, 42, x) * smoothstep(150, 122, x);
        return (0.1 + 0.9 * clamp01(0.4 + 1.4 * fbm(x * 0.06, 3, 329, 2))) * tips *
               smoothstep(-0.35, 0.0, fbm(x * 0.03 + 2, 1.7, 335, 2));
    });
    // The branch leaves the vein near x 88 and runs more steeply down until it pinches out.
    const SmoothField branchD(v, 0.5, [](double x, double y) {
        const double y0 =
            0.42 * 88 + 30 + 4 * fbm(88 * 0.04, 0, 318, 3) + 2.2 * fbm(88 * 0.11, 1, 357, 2);
        return y - (y0 + 0.95 * (x - 88) + 1.5 * fbm(x * 0.15, 5, 358, 2));
    });
    const SmoothField branchW(v, 0.5, [](double x, double) {
        return 0.55 * smoothstep(86, 90, x) * smoothstep(112, 94, x) *
               (0.6 + 0.4 * clamp01(0.5 + fbm(x * 0.2, 7, 359, 2)));
    });
    for (int py = 0; py < v.height; ++py) {
        for (int px = 0; px < v.width; ++px) {
            const double x = v.wx(px), y = v.wy(py);
            const double broad = broadF.at(x, y);
            const double mid = midF.at(x, y);
            const double fine = valueNoise(x * 1.6, y * 1.6, 312);
            // Specks of shell debris: round grains, not a grid of squares.
            const double speck = 0.5 + 0.5 * valueNoise(x * 2.2, y * 2.2, 313);
            // Grey micritic matrix, pitted by weathering, with specks of shell debris.
            const Cell pc = voronoi(x * 0.2, y * 0.2, 314, 0.9);
            const double pitR = 0.08 + 0.22 * hashUnit(static_cast<int>(pc.id), 0, 315);
            const double pit = pc.id % 7 == 0 && fbm(x * 0.04, y * 0.04, 337, 2) > 0.15
                                   ? smoothstep(pitR, pitR * 0.3, pc.d1 + 0.1 * mid)
                                   : 0.0;
            // Weathering pits of other sizes: broad shallow solution hollows, and fine pin-holes
            // gathered in patches where the rock is more porous.
            const Cell bc = voronoi(x * 0.06, y * 0.06, 361, 0.9);
            const double bigR = 0.12 + 0.2 * hashUnit(static_cast<int>(bc.id), 0, 362);
            const double bigPit =
                bc.id % 4 == 0 ? smoothstep(bigR, bigR * 0.2, bc.d1 + 0.05 * mid) : 0.0;
            const Cell pin = voronoi(x * 0.7, y * 0.7, 333, 0.9);
            const double holeR = 0.06 + 0.2 * hashUnit(static_cast<int>(pin.id), 0, 334);
            const double holes = pin.id % 6 == 0 && fbm(x * 0.05 + 9, y * 0.05, 363, 2) > 0.22
                                     ? smoothstep(holeR, holeR * 0.4, pin.d1)
                                     : 0.0;
            // Rosettes of crustose lichen: round pale crusts with a darker rim, and rust stains.
            const Cell rc = voronoi(x * 0.07, y * 0.07, 364, 0.9);
            const double rosR = (0.2 + 0.25 * hashUnit(static_cast<int>(rc.id), 0, 365)) *
                                (1.0 + 0.3 * valueNoise(x * 0.5, y * 0.5, 367) +
                                 0.15 * valueNoise(x * 1.3, y * 1.3, 368));
            const double rosette = rc.id % 3 == 0 ? smoothstep(rosR, rosR * 0.85, rc.d1) : 0.0;
            const double rosRim =
                rc.id % 3 == 0 ? smoothstep(rosR * 0.8, rosR * 0.95, rc.d1) * rosette : 0.0;
            const bool rosYellow = hashUnit(static_cast<int>(rc.id), 1, 366) < 0.4;
            const double rough = valueNoise(x * 0.55, y * 0.55, 331);
            // The weathered face of the matrix: knobbly at a few units, the burrows of worms
            // that stirred the mud a darker grey and a little softer, and slivers of shell.
            const double knob = knobF.at(x, y);
            const double burrow = burrowF.at(x, y);
            const Cell fc = voronoi(x * 0.3, y * 0.3, 346, 0.9);
            double sliver = 0;
            if (fc.id % 9 == 0) {
                const double fa = hashUnit(static_cast<int>(fc.id), 1, 347) * M_PI;
                const double ux = x * 0.3 - fc.cx, uy = y * 0.3 - fc.cy;
                const double along = (ux * std::cos(fa) + uy * std::sin(fa)) / 0.3;
                const double across = (uy * std::cos(fa) - ux * std::sin(fa)) / 0.3;
                const double len = 0.5 + 0.9 * hashUnit(static_cast<int>(fc.id), 2, 348);
                sliver = smoothstep(1.0, 0.7, std::hypot(along / len, across / 0.22));
            }
            double hgt = 1.2 * broad + 0.45 * mid + 0.025 * fine + 0.07 * rough - 0.6 * pit -
                         0.5 * bigPit - 0.25 * holes + knob - 0.06 * burrow + 0.12 * sliver;
            Rgb stone = mix(Rgb{176, 173, 166}, Rgb{128, 127, 124}, clamp01(0.5 + 1.3 * broad));
            stone = mix(stone, Rgb{164, 152, 132}, clamp01(0.5 + 1.5 * mid) * 0.4);
            stone = mix(stone, Rgb{140, 146, 150}, 0.3 * clamp01(0.5 - 1.5 * mid));
            stone = stone *
                    (1.0 + 0.05 * rough - 0.15 * pit - 0.1 * bigPit - 0.08 * holes + 0.1 * knob);
            stone = mix(stone, Rgb{116, 118, 120}, 0.35 * burrow);
            stone = mix(stone, Rgb{200, 194, 180}, 0.55 * sliver);
            stone = stone * (0.96 + 0.04 * fine + 0.1 * smoothstep(0.86, 0.93, speck) -
                             0.08 * smoothstep(0.13, 0.06, speck));
            // Grey-green and ochre lichen crusts on the matrix.
            const double lichen = lichenF.at(x, y);
            const double ochre = ochreF.at(x, y);
            // The calcite vein and its branch.
            const double veinWidth = veinW.at(x, y);
            const double vd = veinD.at(x, y);
            double vein =
                veinWidth > 0.02 ? smoothstep(veinWidth + 0.3, veinWidth, std::fabs(vd)) : 0.0;
            const double branchWidth = branchW.at(x, y);
            if (branchWidth > 0.02)
                vein = std::max(
                    vein, smoothstep(branchWidth + 0.25, branchWidth, std::fabs(branchD.at(x, y))));
            // The rock below the fracture slipped a little along it as it opened: walls crossed
            // by the vein are offset, by less where the vein pinches out.
            const double slip = 1.3 * smoothstep(0.0, 0.5, veinWidth) *
                                smoothstep(-veinWidth - 0.3, veinWidth + 0.3, vd);
            const double slipX = slip * 0.92, slipY = slip * 0.39 + 0.35 * slip;

            // The colony is read at the slipped position; the matrix keeps its own.
            const double mx = x - slipX, my = y - slipY;
            double colonyMask = 0;
            {
                const double x = mx, y = my;
                const double rho = rhoF.at(x, y);
                colonyMask = smoothstep(1.05, 0.88, rho + 0.05 * mid);
                if (colonyMask > 0) {
                    // Warped position: no wall quite straight.
                    const double qx = x + warpX.at(x, y);
                    const double qy = y + warpY.at(x, y);
                    const double wear = wearF.at(x, y);
                    int best = -1;
                    double bd = 1e18;
                    // A power diagram: each corallite's weight moves its walls, so big and small
                    // cells sit side by side.
                    grid.around(qx, qy, 1, [&](int k) {
                        const Corallite &c = cells[static_cast<size_t>(k)];
                        const double d =
                            (c.x - qx) * (c.x - qx) + (c.y - qy) * (c.y - qy) - c.weight;
                        if (d < bd) {
                            bd = d;
                            best = k;
                        }
                    });
                    const Corallite &a = cells[static_cast<size_t>(best)];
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
                    // The colony's outer wall closes the cells cut by the outline.
                    const double rim = (1.0 - rho) * 0.5 * (col.rx + col.ry);
                    edge = std::min(edge, rim);
                    const double dc = std::hypot(qx - a.x, qy - a.y);
                    const double along = dc < 1e-6 ? 1.0 : edge / (edge + dc); // 0 wall, 1 centre
                    const Corallite &o = cells[static_cast<size_t>(other)];
                    const double wallHalf =
                        0.5 * (a.wall + o.wall) *
                        (0.75 + 0.5 * (0.5 + 0.5 * valueNoise(qx * 0.5, qy * 0.5, 322)));
                    // Broken walls: some pairs of neighbours lost the wall between them.
                    const uint32_t pair = hash3(std::min(best, other), std::max(best, other), 323);
                    // Each wall its own: thick or thin, a sharp crest or a broad worn one.
                    const double pairK = ((pair >> 12) % 101) / 100.0;
                    const double wallHalfP = wallHalf * (0.5 + 1.0 * pairK);
                    const double soft = 0.25 + 0.4 * (((pair >> 20) % 11) / 10.0);
                    // Thick walls with rounded crests: the calice falls away from them in a slope
                    // and then a bowl down to the axis.
                    const double wallness = smoothstep(wallHalfP + soft, wallHalfP - 0.15, edge);
                    const double crestT = clamp01(edge / (wallHalfP + soft));
                    const double crest =
                        (0.12 + 0.25 * pairK) * (1 - std::pow(crestT, 1.5 + 2.0 * (1 - pairK)));
                    const double wallWear = (pair % 9 == 0) ? 0.5 : (pair % 4 == 0 ? 0.2 : 0.0);

                    // Septa: major and minor cycles of uneven length, running straight from the
                    // wall towards the axis (measured without the warp).
                    const double sdx = x - a.x, sdy = y - a.y;
                    const double sdc = std::hypot(sdx, sdy);
                    const double ang = std::atan2(sdy, sdx) + a.phase;
                    const int n = 2 * a.septa;
                    const double step = 2 * M_PI / n;
                    const double fi = ang / step;
                    const int near = static_cast<int>(std::floor(fi + 0.5));
                    const int idx = ((near % n) + n) % n;
                    // Each septum a little off its even place, and of its own length.
                    const double shift =
                        0.28 * (hashUnit(static_cast<int>(a.seed), idx, 360) - 0.5);
                    const double lat = std::fabs(fi - near - shift) * step * sdc;
                    const double jitter = hashUnit(static_cast<int>(a.seed), idx, 324);
                    const double reach =
                        (idx % 2 == 0 ? a.majorReach : a.minorReach) * (0.45 + 0.9 * jitter);
                    const double sHalf = (idx % 2 == 0 ? 0.42 : 0.26) * (1.25 - 0.6 * along);
                    // A rounded ridge in section, tapering to its inner end.
                    const double tip = smoothstep(reach + 0.05, reach - 0.25, along);
                    double septum =
                        std::pow(smoothstep(sHalf * (0.5 + 0.5 * tip) + 0.25, 0.0, lat), 0.7) * tip;
                    if (jitter < 0.1)
                        septum = 0;                       // a septum lost to weathering
                    septum *= smoothstep(0.95, 0.8, rho); // cut cells at the margin lost theirs
                    septum *= 1.0 - 0.8 * wear * smoothstep(0.15, 0.6, along);
                    const double slope = 1 - wallness;
                    const double bowl = std::pow(smoothstep(0.1, 0.9, along), 0.9);
                    double h = crest - a.depth * slope * (0.55 + 0.45 * bowl);
                    h += (idx % 2 == 0 ? 0.5 : 0.3) * a.depth * septum * (1 - 0.6 * bowl) * slope;
                    // The central floor of the calice sits a step lower than the ring of
                    // septa round it.
                    const double tab = 0.5 + 0.15 * hashUnit(static_cast<int>(a.seed), 7, 336);
                    const double floorIn = smoothstep(tab - 0.05, tab + 0.05, along);
                    h -= 0.3 * a.depth * floorIn;
                    h += a.columella * smoothstep(0.9, 0.2, dc) * a.depth * 0.6;
                    // Without a columella the septa leave an open pit at the axis.
                    const double axial = a.columella > 0 ? 0.0 : smoothstep(0.75, 0.87, along);
                    h -= 0.35 * a.depth * axial;
                    // The skeleton is a little paler and warmer than the rock, the mud that
                    // filled the calices a little darker; both take the rock's own changes.
                    const double pairTone = ((pair >> 4) % 11) / 10.0 - 0.5;
                    // Where the skeleton recrystallised it turned as grey as the rock or darker,
                    // elsewhere it stayed pale: the walls are no even net.
                    const double wt = wallToneF.at(x, y);
                    const Rgb skel =
                        mix(stone * (0.97 + 0.1 * wt + 0.04 * a.tone + 0.16 * pairTone),
                            Rgb{200, 192, 172}, clamp01(0.06 + 0.2 * wt + 0.1 * pairTone));
                    Rgb fill = mix(stone * (0.76 + 0.06 * a.tone + 0.14 * a.fillTone),
                                   Rgb{108, 100, 90}, 0.45);
                    fill = mix(fill, Rgb{98, 92, 84}, 0.3 * smoothstep(0.55, 0.95, along));
                    fill = mix(fill, Rgb{92, 86, 78}, 0.35 * floorIn);
                    // The ring of septa is dense skeleton between thin slits of mud: seen from a
                    // step back it is a pale band round the darker floor.
                    fill =
                        mix(fill, skel * 0.92, 0.3 * (1 - floorIn) * smoothstep(0.02, 0.12, along));
                    Rgb colc = mix(fill, skel,
                                   clamp01(wallness + 0.08 * septum * (idx % 2 == 0 ? 1.0 : 0.5)));
                    // The suture where two corallites' walls meet.
                    colc =
                        mix(colc, skel * 0.7,
                            0.6 * smoothstep(0.45, 0.08, edge) * (rim > edge + 0.01 ? 1.0 : 0.0));
                    colc = mix(colc, skel * 1.04, 0.5 * a.columella * smoothstep(0.6, 0.2, dc));
                    colc = mix(colc, Rgb{66, 62, 57}, 0.7 * axial);
                    if (a.kind == 1) {
                        // Calcite spar filling the calice: flat, milky, made of small crystals.
                        // Crystals grew in from the walls: coarse, each face tilted its own way,
                        // and some calices were never quite closed in the middle.
                        const Cell xt = voronoi(qx * 0.32, qy * 0.32, a.seed, 0.9);
                        const int xid = static_cast<int>(xt.id);
                        const double facet = hashUnit(xid, 1, 325);
                        const double tilt =
                            0.5 * (hashUnit(xid, 2, 338) - 0.5) * (qx * 0.32 - xt.cx) +
                            0.5 * (hashUnit(xid, 3, 339) - 0.5) * (qy * 0.32 - xt.cy);
                        const double inner = smoothstep(0.1, 0.3, along);
                        const double vug = hashUnit(static_cast<int>(a.seed), 9, 340) < 0.5
                                               ? smoothstep(0.6, 0.85, along)
                                               : 0.0;
                        h = lerp(h, -0.3 + 0.25 * std::min(xt.d2 - xt.d1, 0.4) + tilt - 0.6 * vug,
                                 inner);
                        Rgb spar = mix(Rgb{214, 210, 200}, Rgb{150, 150, 148}, facet);
                        spar = mix(spar, Rgb{164, 162, 156}, smoothstep(0.08, 0.0, xt.d2 - xt.d1));
                        spar = mix(spar, Rgb{96, 90, 82}, vug);
                        colc = mix(colc, spar, inner);
                    } else if (a.kind == 2) {
                        // Broken out: one side of the calice gone, a rough hollow full of dust.
                        const double side =
                            std::cos(std::atan2(qy - a.y, qx - a.x) - a.brokenAngle);
                        const double gone =
                            smoothstep(-0.3, 0.2, side) * smoothstep(0.0, 0.3, along);
                        h = lerp(h, -a.depth * 1.4 + 0.3 * mid, gone);
                        colc = mix(colc, Rgb{128, 118, 104}, gone);
                    }
                    // Fine mud settled in most calices before the rock closed over them: to a
                    // level of its own in each, and up to the wall tops where weathering has worn
                    // the colony flat, so there its walls fade into the rock.
                    const double keep = keepF.at(x, y);
                    if (a.kind != 1) {
                        const double level = std::max(a.fillLevel, 0.8 * (1 - keep));
                        // The fill sagged a little as it compacted, most in the middle.
                        const double top = level < 0.01
                                               ? -1e9
                                               : -a.depth * 1.1 * (1 - level) + 0.04 * mid -
                                                     0.15 * a.depth * smoothstep(0.2, 0.9, along);
                        const double under =
                            smoothstep(-0.02, 0.08, top - h) * (a.kind == 2 ? 0.3 : 1);
                        h = lerp(h, top, under);
                        const double t = a.fillTone + 0.25 * mid;
                        Rgb sed = t < 0 ? mix(stone * 0.88, Rgb{84, 79, 72}, std::min(1.0, -t))
                                        : mix(stone * 0.97, Rgb{192, 188, 178}, std::min(1.0, t));
                        sed = sed * (0.97 + 0.04 * rough +
                                     0.05 * valueNoise(qx * 0.7, qy * 0.7, a.seed & 0xFFFFu));
                        if (t > 0.2 && under > 0) {
                            // Pale fills are spar: a mosaic of crystals with faint boundaries.
                            const Cell xt = voronoi(qx * 0.45, qy * 0.45, a.seed + 1, 0.9);
                            sed = sed * (0.95 + 0.06 * hashUnit(static_cast<int>(xt.id), 4, 353) -
                                         0.07 * smoothstep(0.08, 0.0, xt.d2 - xt.d1));
                        }
                        colc = mix(colc, sed, under);
                    }
                    // Each corallite its own shade, from the mud or spar that soaked into it.
                    colc =
                        colc * (1.0 + (a.fillTone > 0 ? 0.1 : 0.24) * a.fillTone * (1 - wallness));
                    // Worn walls: lowered towards the fill and taking the rock's colour.
                    h -= 0.25 * (1 - keep) * wallness;
                    colc =
                        mix(colc, stone * (0.93 + 0.08 * pairTone), 0.65 * (1 - keep) * wallness);
                    h -= (wallWear + 0.35 * wear + 0.3 * ((pair >> 8) % 7) / 7.0) * wallness;
                    colc = mix(colc, stone * 0.97, 0.45 * wear * (0.6 + 0.4 * rough));
                    h += 0.05 * fine;
                    const double relief =
                        0.5 + 0.5 * broad + 1.2 * smoothstep(1.0, 0.8, rho) + 8.0 * (1 - rho * rho);
                    // The colony stands proud of the matrix, a low dome with a worn step round it;
                    // towards its margin the mud still lies over it in tongues, and only the
                    // stronger walls show through.
                    const double bury = smoothstep(0.62, 0.97, rho + 0.35 * buryF.at(x, y));
                    const double hc = relief +
                                      1.0 * h * smoothstep(1.02, 0.85, rho) * (1 - 0.7 * bury) +
                                      bury * (knob - 0.06 * burrow);
                    colc = colc * (0.97 + 0.04 * fine);
                    // The skeleton took up a little iron: warmer than the blue-grey mud around it.
                    colc = Rgb{colc.r * 1.04f, colc.g * 1.0f, colc.b * 0.93f};
                    hgt = lerp(hgt, hc, colonyMask);
                    // Matrix still clings to the colony's margin: colour fades before the relief
                    // does.
                    stone = mix(stone, colc,
                                colonyMask * (1 - 0.85 * bury) *
                                    smoothstep(1.0, 0.8, rho + 0.12 * mid + 0.05 * broad));
                }
            }
            stone = mix(stone, Rgb{150, 156, 142}, lichen * 0.55 * (1 - colonyMask * 0.6));
            stone = mix(stone, Rgb{178, 150, 104}, ochre * 0.4 * (1 - colonyMask * 0.7));
            const double onMatrix = 1 - colonyMask * 0.8;
            const Rgb crust = rosYellow ? Rgb{178, 176, 146} : Rgb{190, 190, 184};
            stone = mix(stone, crust * (0.95 + 0.08 * rough), 0.55 * rosette * onMatrix);
            stone = mix(stone, Rgb{110, 108, 100}, 0.35 * rosRim * onMatrix);
            // The vein is younger than the colony: it cuts walls and calices alike.
            stone = mix(stone, Rgb{204, 200, 190} * (0.95 + 0.05 * mid), vein * 0.7);
            hgt += 0.08 * vein; // harder than the rock: it stands a hair proud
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
    lensFalloff(img, v, 0.35);
    Finish f;
    f.desaturate = 0.2;
    f.grain = 4.5;
    f.vignette = 0.2;
    finish(img, v, 330, f);
    return img;
}

} // namespace paint
