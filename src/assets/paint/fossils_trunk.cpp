// SPDX-License-Identifier: GPL-3.0-or-later
// Coal-bearing sandstone: a flattened, broken tree-fern trunk lying on a bedding surface of
// grey sandstone, over the coal seam that its forest became.
#include "fossils_kit.h"
#include "pictures.h"

#include <algorithm>
#include <cmath>

namespace paint {

namespace {

// The trunk's axis, slightly bent, and its half-width, which narrows towards the broken top.
struct Trunk {
    double x0 = -12, y0 = 27; // where the axis enters from beyond the left edge
    double angle = 0.075;     // general direction, radians below the horizontal
    double length = 142;      // to the broken end, along the axis
    double radius(double u) const { return 15.5 - 3.0 * clamp01(u / length); }
    // Position along the axis and signed distance across it.
    void local(double x, double y, double &u, double &w) const
    {
        const double ca = std::cos(angle), sa = std::sin(angle);
        u = (x - x0) * ca + (y - y0) * sa;
        w = -(x - x0) * sa + (y - y0) * ca;
        w -= 3.0 * std::sin(u * 0.018 + 0.4) + 0.6 * fbm(u * 0.05, 2, 401, 2); // gentle bend
    }
};

// Band pattern of the coal across the bedding: bright glassy bands, dull ones and thin grey
// partings of clay, each of its own thickness.
struct CoalBand {
    double brightness = 0; // 0 dull .. 1 glassy
    bool parting = false;
};

CoalBand coalBandAt(double depth) // depth below the seam's top, world units
{
    // Band boundaries from a fixed random walk of thicknesses.
    static const std::vector<std::pair<double, CoalBand>> bands = [] {
        std::vector<std::pair<double, CoalBand>> out;
        Rng rng(402);
        double d = 0;
        while (d < 40) {
            CoalBand b;
            const double r = rng.uniform();
            b.parting = r < 0.1;
            b.brightness = b.parting ? 0 : (r < 0.55 ? rng.range(0.7, 1.0) : rng.range(0, 0.3));
            const double thick = b.parting ? rng.range(0.25, 0.6) : rng.range(0.4, 2.6);
            d += thick;
            out.emplace_back(d, b);
        }
        return out;
    }();
    for (const auto &b : bands)
        if (depth < b.first)
            return b.second;
    return bands.back().second;
}

QImage paintTrunk(const View &v)
{
    const Trunk trunk;
    Surface s(v);
    std::vector<float> gloss(s.height.size(), 0.0f);
    const SmoothField broadF(v, 1.5,
                             [](double x, double y) { return fbm(x * 0.03, y * 0.03, 410, 4); });
    const SmoothField midF(v, 0.5,
                           [](double x, double y) { return fbm(x * 0.14, y * 0.14, 411, 3); });
    const SmoothField lamF(v, 0.4, [](double x, double y) {
        // Fine bedding: laminae a world unit or two thick, gently undulating.
        const double yy =
            y + 1.5 * fbm(x * 0.02, 0.5, 412, 2) + 0.4 * fbm(x * 0.1, y * 0.05, 413, 2);
        return std::sin(yy * 2.3 + 2.0 * std::sin(yy * 0.37)) * 0.5 +
               0.5 * fbm(yy * 0.6, x * 0.01, 414, 2);
    });
    const SmoothField topF(v, 0.5, [](double x, double) {
        return 58.0 + 3.0 * fbm(x * 0.02, 0.3, 415, 3) + 0.8 * fbm(x * 0.2, 1.3, 416, 2);
    });
    const SmoothField botF(v, 0.5, [](double x, double) {
        return 79.0 + 2.5 * fbm(x * 0.025, 4.3, 417, 3) + 0.8 * fbm(x * 0.2, 2.3, 418, 2);
    });
    const SmoothField filmF(v, 0.5, [](double x, double y) {
        return smoothstep(-0.15, 0.1, fbm(x * 0.07, y * 0.07, 419, 4));
    });
    const SmoothField stainF(v, 1.0, [](double x, double y) {
        return smoothstep(0.15, 0.5, fbm(x * 0.05 + 20, y * 0.05, 420, 3));
    });
    for (int py = 0; py < v.height; ++py) {
        for (int px = 0; px < v.width; ++px) {
            const double x = v.wx(px), y = v.wy(py);
            const double broad = broadF.at(x, y), mid = midF.at(x, y), lam = lamF.at(x, y);
            const double fine = valueNoise(x * 1.7, y * 1.7, 421);
            const double grain = hashUnit(static_cast<int>(std::floor(x * 2.5)),
                                          static_cast<int>(std::floor(y * 2.5)), 422);
            const double top = topF.at(x, y), bot = botF.at(x, y);
            double hgt = 0;
            Rgb c;
            double shine = 0;
            if (y < top) {
                // Grey-green sandstone, laminae picked out by weathering.
                hgt = 1.6 + 0.35 * broad + 0.15 * mid + 0.04 * lam + 0.05 * fine;
                c = mix(Rgb{112, 118, 104}, Rgb{90, 98, 86}, clamp01(0.5 + 0.7 * broad));
                c = c * (0.98 + 0.015 * lam + 0.05 * mid + 0.05 * fine);
                c = mix(c, Rgb{124, 110, 88}, 0.25 * stainF.at(x, y)); // iron staining
                // Coarser grains and small pits where weathering loosened them.
                const Cell sand = voronoi(x * 1.1, y * 1.1, 454, 0.9);
                const double tone = hashUnit(static_cast<int>(sand.id), 0, 455);
                c = c * (0.95 + 0.1 * tone);
                hgt += 0.12 * smoothstep(0.0, 0.3, sand.d2 - sand.d1) - (tone < 0.012 ? 0.25 : 0.0);
                // A joint runs down through the sandstone, its edges stained with rust.
                const double jx = 121 + 0.12 * (y - 20) + 2.0 * fbm(y * 0.08, 2.2, 456, 3) +
                                  0.5 * fbm(y * 0.5, 1.1, 458, 2);
                const double jd = std::fabs(x - jx);
                const double jw = 0.5 + 0.6 * clamp01(0.5 + valueNoise(y * 0.2, 4.4, 457));
                c = mix(c, Rgb{128, 100, 70}, 0.45 * smoothstep(4.0, jw, jd));
                c = mix(c, Rgb{34, 34, 32}, smoothstep(jw, jw * 0.4, jd));
                hgt -=
                    1.2 * smoothstep(jw + 0.2, jw * 0.4, jd) - 0.3 * smoothstep(jx - 1, jx + 1, x);
                // Flecks of carbonised plant debris lying along the bedding.
                const double fx = x * 0.22, fy = y * 0.9;
                const Cell fleck = voronoi(fx, fy, 451, 0.9);
                if (fleck.id % 53 == 0) {
                    const double len = 0.15 + 0.3 * hashUnit(static_cast<int>(fleck.id), 0, 452);
                    const double dd = std::hypot((fx - fleck.cx) / len, (fy - fleck.cy) / 0.3);
                    c = mix(c, Rgb{52, 50, 44}, 0.6 * smoothstep(1.0, 0.5, dd));
                }
                c = c * (1.0 + (grain > 0.95 ? 0.14 : 0.0) - (grain < 0.05 ? 0.12 : 0.0));
                // The sandstone's broken edge over the coal: a lip lit from above.
                hgt += 0.6 * smoothstep(top - 2.5, top - 0.3, y);
            } else if (y < bot) {
                // Coal, set back under the sandstone, broken into blocks along its cleat.
                const double depth = y - top;
                const CoalBand band = coalBandAt(depth + 0.3 * fbm(x * 0.1, y * 0.1, 423, 2));
                // Cleat: near-vertical fractures at uneven spacing, each running through a
                // few bands only; blocks between them break with their own facets.
                const double rowH = 7.0;
                const int row = static_cast<int>(
                    std::floor(depth / rowH + 0.6 * fbm(x * 0.03, 1.7, 425, 2) + 0.15 * mid));
                const double cleatSpace = 2.2 + 4.5 * hashUnit(row, 1, 424);
                const double cx = x + 0.8 * fbm(x * 0.05, y * 0.3, 424, 2) + 7.3 * row;
                const int col = static_cast<int>(std::floor(cx / cleatSpace));
                const double fx = cx / cleatSpace - col;
                const uint32_t block = hash3(col, row, 426);
                const double tiltX = (hashUnit(col, row, 427) - 0.5) * 0.35;
                const double tiltY = (hashUnit(col, row, 428) - 0.5) * 0.12;
                const double cleatFrom = hashUnit(col, row, 429), cleatTo = hashUnit(col, row, 447);
                const double inRow = std::fmod(depth + 100 * rowH, rowH) / rowH;
                const double cleat = (hashUnit(col, row, 459) < 0.6 && inRow > 0.6 * cleatFrom &&
                                      inRow < 0.4 + 0.6 * cleatTo)
                                         ? smoothstep(0.07, 0.0, std::min(fx, 1 - fx))
                                         : 0.0;
                hgt = -0.6 - 0.15 * (block % 5) / 5.0 + tiltX * (fx - 0.5) * cleatSpace +
                      tiltY * std::fmod(depth, rowH) - 0.8 * cleat + 0.05 * fine +
                      0.3 * valueNoise(x * 0.25, y * 1.2, 442);
                const double b = band.brightness;
                c = mix(Rgb{44, 42, 40}, Rgb{30, 31, 34}, b);
                shine = 0.25 + 0.75 * b;
                if (band.parting) {
                    c = Rgb{96, 94, 88} * (0.9 + 0.1 * fine);
                    hgt -= 0.3;
                    shine = 0;
                }
                c = mix(c, Rgb{12, 12, 14}, cleat);
                c = mix(c, Rgb{120, 98, 70}, 0.3 * stainF.at(x, y) * smoothstep(2, 0, depth));
                // Where the sandstone lip overhangs the coal.
                hgt -= 0.6 * smoothstep(1.5, 0.0, depth);
                // The face broke back unevenly: chunks stand at different depths.
                const Cell chunk = voronoi(x / 14.0 + 0.2 * mid, y / 9.0, 448, 0.9);
                hgt -= 0.9 * hashUnit(static_cast<int>(chunk.id), 2, 449);
                c = c * (0.85 + 0.3 * hashUnit(static_cast<int>(chunk.id), 3, 450));
            } else {
                // Grey seat-earth below the seam, with dark rootlet streaks.
                hgt = 0.3 + 0.3 * broad + 0.1 * mid + 0.05 * fine;
                c = mix(Rgb{112, 112, 104}, Rgb{92, 92, 86}, clamp01(0.5 + broad));
                const double root = std::fabs(valueNoise(x * 0.25, y * 0.08, 430));
                c = mix(c, Rgb{78, 76, 70}, 0.3 * smoothstep(0.05, 0.0, root));
                c = c * (1.0 + (grain > 0.96 ? 0.1 : 0.0));
                hgt += 0.5 * smoothstep(bot + 1.5, bot, y);
                // Chips of coal fallen from the seam lie along its foot.
                const Cell chip = voronoi(x * 0.45, y * 0.45, 460, 0.9);
                const double near = smoothstep(bot + 9, bot + 1, y);
                if (hashUnit(static_cast<int>(chip.id), 0, 461) < 0.3 * near) {
                    // Angular: the whole cell less a gap, each chip a tilted facet.
                    const double body = smoothstep(0.08, 0.16, chip.d2 - chip.d1);
                    if (body > 0) {
                        const double facet = hashUnit(static_cast<int>(chip.id), 2, 463);
                        hgt +=
                            body * (0.7 + 0.4 * facet + (facet - 0.5) * (x * 0.45 - chip.cx) * 2.0);
                        c = mix(c, Rgb{30, 30, 32} * (0.8 + 0.5 * facet), body);
                        shine = 0.8 * body;
                    }
                }
            }

            // The trunk, pressed flat on the sandstone.
            double u, w;
            trunk.local(x, y, u, w);
            const double R = trunk.radius(u);
            const double breakAt = trunk.length + 5.0 * fbm(w * 0.12, 7.7, 431, 2) +
                                   3.0 * std::fabs(std::fmod(w * 0.21 + 10, 2.0) - 1.0);
            const double edgeNoise = 1.0 * fbm(u * 0.1, w > 0 ? 3.3 : 8.1, 432, 3) +
                                     0.5 * fbm(u * 0.5, w > 0 ? 1.3 : 6.1, 446, 2);
            const double rel = std::fabs(w) / (R + edgeNoise);
            if (y < top && rel < 1.12 && u < breakAt + 1) {
                const double inside =
                    smoothstep(1.02, 0.95, rel) * smoothstep(breakAt + 0.4, breakAt - 0.4, u);
                const double r = std::min(rel, 0.999);
                const double dome = 0.7 + std::pow(std::sqrt(1 - r * r), 0.7) * 1.6;
                // Surface coordinates: along the axis, and round the trunk as arc length,
                // so scars shrink and crowd towards the edges as they wrap round.
                const double theta = std::asin(std::clamp(w / R, -0.999, 0.999));
                const double arc = theta * R;
                const double spacing = 1.1 - 0.35 * clamp01(u / trunk.length);
                const double lu = 12.5 * spacing, ls = 6.4 * spacing;
                // The bark's lattice, warped by compaction so no row runs quite straight.
                const double U = u / lu + 0.12 * fbm(u * 0.06, arc * 0.1, 443, 2);
                const double S =
                    arc / ls + 0.08 * u / lu + 0.15 * fbm(u * 0.05 + 3, arc * 0.08, 444, 2);
                // Nearest leaf cushions of the quincunx: lattice points with an even sum.
                int bestM = 0, bestN = 0;
                double d1 = 1e9, d2 = 1e9, bdu = 0, bds = 0;
                const int m0 = static_cast<int>(std::floor(U)),
                          n0 = static_cast<int>(std::floor(S));
                for (int m = m0 - 1; m <= m0 + 2; ++m)
                    for (int n = n0 - 1; n <= n0 + 2; ++n) {
                        if (((m + n) & 1) != 0)
                            continue;
                        const double ju = 0.14 * (hashUnit(m, n, 433) - 0.5);
                        const double js = 0.14 * (hashUnit(m, n, 434) - 0.5);
                        // Diamond metric: cushions are rhombs, long along the trunk.
                        const double du = (U - m - ju), ds = (S - n - js);
                        const double d = std::fabs(du) + std::fabs(ds);
                        if (d < d1) {
                            d2 = d1;
                            d1 = d;
                            bestM = m;
                            bestN = n;
                            bdu = du * lu;
                            bds = ds * ls;
                        } else if (d < d2) {
                            d2 = d;
                        }
                    }
                const double cushionEdge = (d2 - d1) * 0.5 * ls; // world units to the groove
                const double size = (0.8 + 0.35 * hashUnit(bestM, bestN, 435)) * spacing;
                // A small oval leaf scar just above the cushion's middle, a keel below it.
                const double eu = (bdu + 1.6 * size) / (3.8 * size);
                const double es = bds / (2.5 * size);
                const double oval = std::hypot(eu, es);
                const double worn = hashUnit(bestM, bestN, 438);
                const double scar = smoothstep(1.0, 0.75, oval) * (worn < 0.15 ? 0.35 : 1.0);
                const double scarRim =
                    smoothstep(0.8, 1.0, oval) * smoothstep(1.2, 1.0, oval) * 0.5;
                const double keel =
                    smoothstep(0.35, 0.0, std::fabs(bds)) * smoothstep(-0.5, 2.0, bdu) * (1 - scar);
                const double groove = smoothstep(0.9, 0.15, cushionEdge);
                const double cushion = std::sqrt(clamp01(cushionEdge / (1.8 * spacing)));
                // Patches where the bark flaked off show the smoother cast beneath.
                const double bare = smoothstep(0.3, 0.45, fbm(u * 0.05 + 9, arc * 0.06, 445, 3));
                const double pattern = (1 - 0.8 * bare) * (0.4 + 0.6 * (1 - worn * 0.5));
                double th = dome +
                            pattern * (0.35 * cushion - 0.5 * scar + 0.25 * scarRim + 0.12 * keel -
                                       0.2 * groove) -
                            0.3 * bare;
                // Fine longitudinal wrinkles of the flattened bark.
                th += 0.08 * valueNoise(u * 0.25, w * 1.6, 439);
                // One crack across the trunk, where it snapped when the bed was compacted.
                const double crackU = 62 + 2.5 * fbm(w * 0.2, 5.1, 440, 2);
                const double crack = smoothstep(0.7, 0.15, std::fabs(u - crackU));
                th -= 1.2 * crack;
                const double film = filmF.at(x, y);
                Rgb bark = mix(Rgb{106, 108, 94}, Rgb{82, 84, 74}, clamp01(0.5 + 1.2 * broad));
                bark = mix(bark, Rgb{46, 42, 38}, 0.75 * scar * pattern);
                bark = mix(bark, Rgb{126, 120, 106}, 0.35 * scarRim * pattern);
                bark = mix(bark, Rgb{50, 48, 44}, 0.65 * groove * pattern);
                bark = mix(bark, Rgb{116, 120, 104}, 0.4 * bare);
                // A coaly film of the bark still clings in patches and shines.
                const Rgb coal = mix(Rgb{28, 28, 28}, Rgb{46, 44, 40}, 0.5 + 0.5 * fine);
                bark = mix(bark, coal, 0.9 * film * (1 - 0.3 * scar));
                bark = mix(bark, Rgb{30, 30, 30}, crack);
                bark = bark * (0.96 + 0.05 * fine + (grain > 0.96 ? 0.08 : 0.0));
                hgt = lerp(hgt, hgt + th, inside);
                c = mix(c, bark, inside);
                shine = lerp(shine, 0.6 * film, inside);
                // Matrix laminae bend up round the trunk's edge, darkened by its outline.
                const double margin = smoothstep(1.25, 1.0, rel) * (1 - inside);
                c = mix(c, Rgb{64, 66, 58}, 0.35 * margin);
                hgt -= 0.3 * margin;
            }
            const size_t i = static_cast<size_t>(py) * v.width + px;
            s.height[i] = static_cast<float>(hgt);
            s.albedo[i] = c;
            gloss[i] = static_cast<float>(shine);
        }
    }
    // Sheen: glassy coal and the bark's film mirror the light where their facets face it.
    const int w = v.width, h = v.height;
    for (int py = 1; py + 1 < h; ++py)
        for (int px = 1; px + 1 < w; ++px) {
            const size_t i = static_cast<size_t>(py) * w + px;
            if (gloss[i] <= 0)
                continue;
            const double gx = (s.height[i + 1] - s.height[i - 1]) * v.scale * 0.5;
            const double gy = (s.height[i + w] - s.height[i - w]) * v.scale * 0.5;
            const double inv = 1.0 / std::sqrt(gx * gx + gy * gy + 1.0);
            // Half-way between the light (upper left, 38 degrees up) and the camera above.
            const double hx = -0.34, hy = -0.34, hz = 0.88;
            const double nh = std::max(0.0, (-gx * hx - gy * hy + hz) * inv);
            const double spec = std::pow(nh, 14.0) * gloss[i];
            s.albedo[i] = s.albedo[i] + Rgb{120, 124, 130} * spec;
        }
    settleDust(s, Rgb{126, 124, 110}, 2.0, 0.6, 0.3);
    Light light;
    light.relief = 1.0;
    light.shadowReach = 5;
    light.shadowDepth = 0.6;
    light.cavity = 0.3;
    return shade(s, light);
}

} // namespace

QImage fernTrunkSandstone(const View &v)
{
    QImage img = paintFine(v, 2.0, paintTrunk);
    lensFalloff(img, v, 0.35);
    Finish f;
    f.desaturate = 0.15;
    f.grain = 4.5;
    f.vignette = 0.2;
    finish(img, v, 441, f);
    return img;
}

} // namespace paint
