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
    double crackU = 64;       // where it snapped across when the bed was compacted
    double radius(double u) const
    {
        return 15.5 - 3.0 * clamp01(u / length) + 0.8 * std::sin(u * 0.045 + 1.0);
    }
    // Position along the axis and signed distance across it.
    void local(double x, double y, double &u, double &w) const
    {
        const double ca = std::cos(angle), sa = std::sin(angle);
        u = (x - x0) * ca + (y - y0) * sa;
        w = -(x - x0) * sa + (y - y0) * ca;
        w -= 3.0 * std::sin(u * 0.018 + 0.4) + 0.6 * fbm(u * 0.05, 2, 401, 2); // gentle bend
    }
    // The jagged line of the snap, as a position along the axis for a given w.
    double crackAt(double w) const
    {
        return crackU + 2.5 * fbm(w * 0.15, 5.1, 440, 2) + 0.7 * fbm(w * 0.9, 2.7, 468, 2);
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
    static const std::vector<std::pair<double, CoalBand>> bands = [] {
        std::vector<std::pair<double, CoalBand>> out;
        Rng rng(402);
        double d = 0;
        bool bright = true;
        while (d < 40) {
            CoalBand b;
            b.parting = rng.chance(0.05);
            // Bright and dull bands mostly alternate; the bright ones are the thinner.
            if (rng.chance(0.8))
                bright = !bright;
            b.brightness = b.parting ? 0 : (bright ? rng.range(0.75, 1.0) : rng.range(0.0, 0.3));
            const double thick = b.parting ? rng.range(0.25, 0.5)
                                           : (bright ? rng.range(0.3, 1.8) : rng.range(0.6, 2.6));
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

// The cleat: near-vertical joints at uneven spacing along the seam.
const std::vector<double> &cleatLines()
{
    static const std::vector<double> lines = [] {
        std::vector<double> out;
        Rng rng(470);
        for (double x = -20; x < 200; x += rng.range(4.0, 14.0))
            out.push_back(x);
        return out;
    }();
    return lines;
}

// Bark of a scale tree: spindle-shaped leaf cushions, long along the trunk, set in a
// quincunx that spirals round it, each with a small leaf scar near its upper end.
struct Bark {
    double height = 0; // relief of the cushion pattern
    double groove = 0, scar = 0, keel = 0, crest = 0;
    double tone = 0; // -1..1, each cushion kept or worn its own way
};

Bark barkAt(double u, double arc)
{
    // The cushions shrink and grow rounder towards the crown: their length along the axis
    // falls off exponentially, so the row count is its integral.
    const double k = std::log(1.7) / 140.0;
    const double lu0 = 7.4;
    const double ls = 2.9 * std::exp(-0.55 * k * u) * (1 + 0.08 * fbm(u * 0.03, 1.9, 449, 2));
    const double lu = lu0 * std::exp(-k * u);
    const double U = (std::exp(k * u) - 1) / (lu0 * k) + 0.35 * fbm(u * 0.045, arc * 0.09, 443, 2) +
                     0.25 * fbm(u * 0.02, arc * 0.05, 447, 2);
    // The rows wind round the trunk, more steeply in places where the stem twisted.
    const double S = arc / ls + 0.45 * fbm(u * 0.04 + 3, arc * 0.1, 444, 2) +
                     0.5 * fbm(u * 0.015 + 7, arc * 0.04, 448, 2) + 0.6 * std::sin(u * 0.021 + 1.0);
    const double shear = 0.34;
    double d1 = 1e9, d2 = 1e9, bdu = 0, bds = 0, bsz = 1;
    int bm = 0, bn = 0;
    const int m0 = static_cast<int>(std::floor(U));
    for (int m = m0 - 1; m <= m0 + 2; ++m) {
        const int n0 = static_cast<int>(std::floor(S - shear * m));
        for (int n = n0 - 1; n <= n0 + 2; ++n) {
            if (((m + n) & 1) != 0)
                continue;
            const double ju = 0.24 * (hashUnit(m, n, 433) - 0.5);
            const double js = 0.3 * (hashUnit(m, n, 434) - 0.5);
            const double sz = 0.8 + 0.4 * hashUnit(m, n, 435); // each cushion its own size
            const double du = U - m - ju, ds = S - n - shear * m - js;
            // Spindles: a rhomb whose tips are drawn out, and which leans a little.
            const double lean = 0.15 + 0.25 * hashUnit(m, n, 436);
            const double dsl = ds - lean * du * std::fabs(du);
            const double d = (std::pow(std::fabs(du), 1.3) + std::fabs(dsl)) / sz;
            if (d < d1) {
                d2 = d1;
                d1 = d;
                bm = m;
                bn = n;
                bdu = du;
                bds = dsl;
                bsz = sz;
            } else if (d < d2) {
                d2 = d;
            }
        }
    }
    Bark b;
    const double unit = 0.5 * (ls + 0.35 * lu);
    const double edge = (d2 - d1) * unit; // roughly world units to the groove
    const double worn = hashUnit(bm, bn, 438);
    // Each cushion a spindle inside its cell, so its tips slide past its neighbours'.
    const double halfW =
        0.88 * std::min(bsz, 1.0) * (1 - std::pow(std::min(std::fabs(bdu) / bsz, 1.0), 1.8));
    const double body = std::min(edge, (halfW - std::fabs(bds)) * ls);
    const double gw = (0.35 + 0.5 * worn) * (0.7 + 0.3 * unit / 2.4);
    b.groove = smoothstep(gw, 0.0, body);
    b.crest = std::pow(clamp01(body / (1.3 * unit)), 0.75);
    // The scar: a small rhomb wider than long, a third of the way down from the top.
    const double scarK = 0.6 + 0.7 * hashUnit(bm, bn, 439);
    const double su = (bdu - 0.4 * bsz) / (0.17 * bsz * scarK), ss = bds / (0.45 * bsz * scarK);
    const double sd = std::fabs(su) + std::fabs(ss);
    b.scar = smoothstep(1.0, 0.7, sd) * (worn < 0.3 ? 0.15 : 0.5 + 0.5 * worn);
    b.keel = smoothstep(0.09, 0.0, std::fabs(bds)) * smoothstep(0.3, 0.1, bdu) *
             smoothstep(-0.85, -0.5, bdu);
    b.height = 0.9 * b.crest - 0.35 * b.scar + 0.1 * b.keel - 0.1 * b.groove;
    b.tone = 2 * hashUnit(bm, bn, 437) - 1;
    b.height *= (0.7 + 0.5 * worn) * (0.8 + 0.35 * b.tone);
    return b;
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
        const double yy = y - 0.07 * (x - 75) + 1.5 * fbm(x * 0.02, 0.5, 412, 2) +
                          0.4 * fbm(x * 0.1, y * 0.05, 413, 2);
        // Laminae of uneven thickness: a few crisp, most faint and fading along the bed.
        const double sets = std::sin(yy * 1.1 + 3.0 * fbm(yy * 0.15, 0.7, 482, 2));
        return 0.35 * sets * (0.4 + 0.6 * clamp01(0.5 + fbm(x * 0.03, yy * 0.1, 483, 2))) +
               0.6 * fbm(yy * 0.6, x * 0.01, 414, 2);
    });
    const SmoothField topF(v, 0.5, [](double x, double) {
        // The seam dips gently to the right and thins that way.
        return 56.0 + 0.1 * (x - 75) + 3.0 * fbm(x * 0.02, 0.3, 415, 3) +
               0.8 * fbm(x * 0.2, 1.3, 416, 2) + 0.3 * fbm(x * 0.8, 2.3, 487, 2) +
               2.2 * smoothstep(0.2, 0.5, fbm(x * 0.07, 9.1, 492, 2)); // chipped back
    });
    const SmoothField botF(v, 0.5, [](double x, double) {
        return 75.5 + 0.04 * (x - 75) + 3.5 * fbm(x * 0.025, 4.3, 417, 3) +
               0.8 * fbm(x * 0.2, 2.3, 418, 2) + 0.5 * fbm(x * 0.7, 3.3, 493, 2);
    });
    const SmoothField filmF(v, 0.5, [](double x, double y) {
        return smoothstep(-0.3, 0.0, fbm(x * 0.06, y * 0.08, 419, 4));
    });
    const SmoothField stainF(v, 1.0, [](double x, double y) {
        return smoothstep(0.1, 0.5, fbm(x * 0.05 + 20, y * 0.05, 420, 3));
    });
    // The outcrop's face is not a plane: it bulges and hollows over tens of units.
    const SmoothField swellF(v, 2.0, [](double x, double y) {
        return 5.0 * fbm(x * 0.012 + 3, y * 0.016, 496, 2) - 0.03 * y;
    });
    const std::vector<double> &cleats = cleatLines();
    for (int py = 0; py < v.height; ++py) {
        for (int px = 0; px < v.width; ++px) {
            const double x = v.wx(px), y = v.wy(py);
            const double broad = broadF.at(x, y), mid = midF.at(x, y), lam = lamF.at(x, y);
            const double fine = valueNoise(x * 1.3, y * 1.3, 421);
            const double sand = valueNoise(x * 3.1, y * 3.1, 422);
            const double rough = valueNoise(x * 0.7, y * 0.7, 484);
            const double top = topF.at(x, y), bot = botF.at(x, y);
            const double swell = swellF.at(x, y);
            double hgt = 0;
            Rgb c;
            double shine = 0;
            if (y < top) {
                // Warm grey sandstone; its laminae show in colour more than in relief.
                hgt =
                    1.6 + 0.9 * broad + swell + 0.2 * mid + 0.03 * lam + 0.06 * rough + 0.02 * sand;
                c = mix(Rgb{172, 165, 146}, Rgb{146, 141, 126}, clamp01(0.5 + 0.8 * broad));
                c = c * (0.97 + 0.03 * lam + 0.06 * mid + 0.03 * fine + 0.035 * sand);
                c = mix(c, Rgb{156, 126, 90}, 0.3 * stainF.at(x, y)); // iron staining
                // A joint runs down through the sandstone, its edges stained with rust.
                const double jx = 121 + 0.12 * (y - 20) + 2.0 * fbm(y * 0.08, 2.2, 456, 3) +
                                  0.5 * fbm(y * 0.5, 1.1, 458, 2);
                const double jd = std::fabs(x - jx);
                const double jw = 0.35 + 0.45 * clamp01(0.5 + valueNoise(y * 0.2, 4.4, 457));
                c = mix(c, Rgb{140, 104, 70}, 0.4 * smoothstep(3.5, jw, jd));
                c = mix(c, Rgb{46, 40, 34}, smoothstep(jw, jw * 0.4, jd));
                hgt -=
                    1.0 * smoothstep(jw + 0.2, jw * 0.4, jd) - 0.25 * smoothstep(jx - 1, jx + 1, x);
                // Flecks of carbonised plant debris lying along the bedding.
                const double fx = x * 0.22, fy = y * 0.9;
                const Cell fleck = voronoi(fx, fy, 451, 0.9);
                if (fleck.id % 157 == 0) {
                    const double len = 0.15 + 0.3 * hashUnit(static_cast<int>(fleck.id), 0, 452);
                    const double dd = std::hypot((fx - fleck.cx) / len, (fy - fleck.cy) / 0.3);
                    c = mix(c, Rgb{50, 44, 38}, 0.7 * smoothstep(1.0, 0.5, dd));
                }
                // The sandstone's broken edge over the coal: a lip lit from above.
                // Broken unevenly: rounded in places, sharp or chipped back in others.
                const double lipK = clamp01(0.55 + 0.8 * fbm(x * 0.09, 6.6, 486, 2));
                hgt += (0.1 + 0.3 * lipK) * smoothstep(top - 2.5, top - 0.3, y);
                c = mix(c, Rgb{120, 114, 100},
                        0.3 * (1 - lipK) * smoothstep(top - 1.5, top - 0.2, y));
            } else if (y < bot) {
                // Coal, set back under the sandstone, broken into blocks along its cleat and
                // along two partings of clay.
                const double depth = y - top;
                const double dj = depth + 0.7 * fbm(x * 0.05, y * 0.1, 423, 2) + 0.02 * (x - 75);
                const CoalBand band = coalBandAt(dj);
                const double split1 = 4.5 + 1.2 * fbm(x * 0.04, 1.1, 471, 2);
                const double split2 = 15.0 + 1.2 * fbm(x * 0.04, 2.1, 472, 2);
                const int row = depth < split1 ? 0 : (depth < split2 ? 1 : 2);
                const double rowTop = row == 0 ? 0 : (row == 1 ? split1 : split2);
                const double rowBot = row == 0 ? split1 : (row == 1 ? split2 : bot - top);
                const double cx = x + 1.4 * fbm(x * 0.05, y * 0.25, 424, 2) +
                                  0.25 * valueNoise(x * 0.4, y * 0.8, 473) - 0.12 * depth;
                // Nearest cleat to the left and right that cuts this row.
                auto cuts = [&](size_t i) { return hashUnit(static_cast<int>(i), row, 474) < 0.3; };
                size_t r = static_cast<size_t>(std::upper_bound(cleats.begin(), cleats.end(), cx) -
                                               cleats.begin());
                size_t l = r == 0 ? 0 : r - 1;
                const double nearCleat =
                    std::min(r < cleats.size() ? cleats[r] - cx : 9.0, cx - cleats[l]);
                while (l > 0 && !cuts(l))
                    --l;
                while (r + 1 < cleats.size() && !cuts(r))
                    ++r;
                const double left = cleats[l], right = cleats[std::min(r, cleats.size() - 1)];
                const int blockId = static_cast<int>(l) * 3 + row;
                const double bx = (cx - 0.5 * (left + right)), by = depth - 0.5 * (rowTop + rowBot);
                const bool openL = cuts(l) || l == 0;
                const double cleatW = 0.18 + 0.2 * hashUnit(static_cast<int>(l), row, 475);
                const double cleat = openL ? smoothstep(cleatW, 0.0, nearCleat)
                                           : 0.35 * smoothstep(0.12, 0.0, nearCleat);
                const double tiltX = -0.06 + 0.12 * hashUnit(blockId, 1, 427);
                const double tiltY = -0.03 + 0.08 * hashUnit(blockId, 2, 428);
                // Conchoidal fracture: shallow ripples round a point of each block's face.
                const double ox = (hashUnit(blockId, 3, 476) - 0.5) * (right - left);
                const double oy = (hashUnit(blockId, 4, 477) - 0.5) * 4.0;
                const double ring = std::hypot(bx - ox, (by - oy) * 1.3) * 0.45 + blockId * 0.37 +
                                    0.4 * valueNoise(bx * 0.3, by * 0.3, 489);
                const double conch =
                    (hashUnit(blockId, 8, 491) < 0.5 ? 0.1 : 0.03) *
                    (std::min(1.0, (ring - std::floor(ring)) / 0.85) * 0.85 -
                     smoothstep(0.85, 1.0, ring - std::floor(ring)) * 0.85 - 0.8 * std::sqrt(ring));
                hgt = -0.5 + swell - 0.15 * hashUnit(blockId, 5, 449) + tiltX * bx + tiltY * by +
                      conch - 0.9 * cleat + 0.02 * fine;
                const double b = band.brightness;
                c = mix(Rgb{46, 44, 41}, Rgb{12, 12, 14}, b);
                c = c * (0.82 + 0.3 * hashUnit(blockId, 7, 485) + 0.06 * fine + 0.04 * sand);
                // Glassy bands catch the light in streaks broken along the bedding.
                const double streak = smoothstep(-0.2, 0.35, valueNoise(x * 0.3, dj * 1.5, 479));
                shine = (0.02 + 0.8 * b * streak) * (0.5 + 0.8 * hashUnit(blockId, 6, 478));
                // Dull bands are matte and hold a bloom of brownish coal dust.
                const double dust = (1 - b) * smoothstep(-0.2, 0.4, fbm(x * 0.12, y * 0.3, 490, 3));
                c = mix(c, Rgb{72, 68, 62}, 0.3 * dust);
                // The face breaks into small facets; on the bright bands they glint here and there.
                hgt += 0.025 * valueNoise(x * 1.5, depth * 1.5, 494);
                if (band.parting) {
                    c = Rgb{104, 98, 88} * (0.9 + 0.1 * fine);
                    hgt -= 0.25;
                    shine = 0;
                }
                // Clay partings between the rows of blocks.
                const double part = std::min(std::fabs(depth - split1), std::fabs(depth - split2));
                if (row > 0 || depth > split1 - 0.5) {
                    const double pw = 0.6 * smoothstep(0.35, 0.05, part);
                    c = mix(c, Rgb{92, 88, 80}, pw);
                    hgt -= 0.3 * pw;
                    shine *= 1 - pw;
                }
                c = mix(c, Rgb{12, 12, 14}, 0.7 * cleat);
                shine *= 1 - cleat;
                c = mix(c, Rgb{130, 100, 66}, 0.35 * stainF.at(x, y) * smoothstep(2, 0, depth));
                // Where the sandstone lip overhangs the coal.
                hgt -= 0.7 * smoothstep(1.5, 0.0, depth);
            } else {
                // Grey seat-earth below the seam, with dark rootlet streaks.
                hgt = 0.3 + 0.3 * broad + swell + 0.06 * mid + 0.02 * fine;
                c = mix(Rgb{132, 126, 112}, Rgb{110, 106, 96}, clamp01(0.5 + broad));
                c = c * (0.97 + 0.04 * fine + 0.03 * sand);
                const double root = std::fabs(valueNoise(x * 0.25, y * 0.08, 430));
                c = mix(c, Rgb{86, 80, 70}, 0.35 * smoothstep(0.05, 0.0, root));
                hgt += 0.25 * smoothstep(bot + 1.5, bot, y);
                // Chips of coal fallen from the seam, of every size, thinning out away from it
                // and half sunk in the earth.
                const double below = y - bot;
                for (int k = 0; k < 2; ++k) {
                    const double f = k == 0 ? 0.28 : 0.65;
                    const Cell chip = voronoi(x * f + 3.1 * k, y * f, 460 + k, 0.95);
                    const int id = static_cast<int>(chip.id);
                    const double chipY = chip.cy / f;
                    const double keep = std::exp(-(chipY - bot) / (k == 0 ? 3.0 : 6.0));
                    if (hashUnit(id, 0, 461) > (k == 0 ? 0.35 : 0.3) * keep || below < 0.5)
                        continue;
                    const double size = 0.5 + 0.45 * hashUnit(id, 1, 462);
                    const double gap = 0.5 - 0.5 * size;
                    const double body = smoothstep(gap, gap + 0.08, chip.d2 - chip.d1);
                    if (body <= 0)
                        continue;
                    const double fa = hashUnit(id, 2, 463), fb = hashUnit(id, 3, 464);
                    hgt +=
                        body * ((0.5 + 0.5 * fa) / f * 0.35 + (fa - 0.3) * (x * f - chip.cx) * 1.6 +
                                (fb - 0.4) * (y * f - chip.cy) * 1.6);
                    const bool stone = hashUnit(id, 4, 465) < 0.25;
                    const Rgb chipC =
                        stone ? Rgb{120, 116, 104} : Rgb{30, 30, 32} * (0.8 + 0.4 * fb);
                    c = mix(c, chipC, body);
                    shine = stone ? 0.0 : 0.7 * body;
                }
            }

            // The trunk, pressed flat on the sandstone.
            double u, w;
            trunk.local(x, y, u, w);
            const double crackU = trunk.crackAt(w);
            const double crackD = u - crackU;
            if (crackD > 0) { // the far piece shifted a little when it snapped
                u -= 1.6;
                w += 1.1;
            }
            const double R = trunk.radius(u);
            const double breakAt = trunk.length + 5.0 * fbm(w * 0.12, 7.7, 431, 2) +
                                   3.0 * std::fabs(std::fmod(w * 0.21 + 10, 2.0) - 1.0);
            // In places the sandstone still laps over the trunk's edge in broad tongues.
            const double lap = smoothstep(0.1, 0.4, fbm(u * 0.035, w > 0 ? 2.2 : 4.6, 495, 3));
            const double edgeNoise = 1.6 * fbm(u * 0.06, w > 0 ? 3.3 : 8.1, 432, 3) +
                                     0.5 * fbm(u * 0.4, w > 0 ? 1.3 : 6.1, 446, 2) - 4.0 * lap;
            const double rel = std::fabs(w) / (R + edgeNoise);
            if (y < top && rel < 1.6 && u < breakAt + 8) {
                const double inside =
                    smoothstep(1.03, 0.95, rel) * smoothstep(breakAt + 0.4, breakAt - 0.4, u);
                // Outside, the sandstone that moulded the trunk rises gently towards it, and
                // along stretches of its upper side stands as a broken ledge above it.
                const double out = std::fabs(w) - (R + edgeNoise);
                const double hug = smoothstep(6.0, 0.5, out) * smoothstep(-0.5, 0.3, out);
                const double ledge =
                    w < 0 ? smoothstep(0.15, 0.35, fbm(u * 0.03, 5.5, 488, 2)) : 0.0;
                hgt += (0.35 + 0.4 * ledge) * hug * smoothstep(breakAt + 6, breakAt, u);
                if (inside > 0) {
                    const double r = std::min(rel, 0.999);
                    // A low cast: it meets the bed without a step.
                    const double dome = 0.25 + 3.4 * (1 - r * r);
                    // Round the trunk as arc length, so cushions crowd towards its edges.
                    const double theta = std::asin(std::clamp(w / R, -0.999, 0.999));
                    const double arc = theta * R;
                    const Bark bark = barkAt(u, arc);
                    // Patches where the bark flaked off show the smoother cast beneath.
                    const double bare =
                        smoothstep(0.5, 0.62, fbm(u * 0.05 + 9, arc * 0.06, 445, 3));
                    const double pattern = (1 - 0.5 * bare) * smoothstep(1.0, 0.8, rel);
                    double th = dome + pattern * bark.height - 0.25 * bare;
                    th += 0.05 * valueNoise(u * 0.25, w * 1.6, 439); // wrinkles of the bark
                    const double crack = smoothstep(0.55, 0.1, std::fabs(crackD));
                    th -= 1.0 * crack;
                    const double film = filmF.at(x, y) * (1 - bare);
                    // The bark is a thin skin of coal over a cast of the sandstone; it is
                    // rubbed through on the cushions' crests.
                    Rgb col = mix(Rgb{112, 102, 86}, Rgb{92, 84, 72}, clamp01(0.5 + 1.2 * broad));
                    col = col * (0.88 + 0.16 * bark.crest + 0.07 * bark.tone);
                    const Rgb coal = mix(Rgb{40, 37, 34}, Rgb{60, 55, 48}, 0.5 + 0.5 * fine);
                    col = mix(col, coal, (0.55 + 0.3 * film) * (1 - 0.55 * bark.crest));
                    col = mix(col, Rgb{30, 28, 26},
                              (0.25 + 0.35 * bark.tone * bark.tone) * bark.groove * pattern);
                    col = mix(col, Rgb{26, 23, 21}, 0.8 * bark.scar * pattern);
                    col = mix(col, Rgb{132, 120, 100}, 0.3 * bark.keel * pattern);
                    col = mix(col, Rgb{124, 112, 94}, 0.3 * bare);
                    col = mix(col, Rgb{34, 31, 28}, crack);
                    // Sandstone still clings to the bark in crusts, thickest along the
                    // trunk's flanks, and hides the cushions beneath.
                    const double coverN = fbm(x * 0.06 + 5, y * 0.06, 480, 4) +
                                          0.6 * smoothstep(0.55, 1.0, rel) - 0.15 +
                                          0.1 * valueNoise(x * 0.6, y * 0.6, 481);
                    const double cover = smoothstep(0.4, 0.62, coverN) * (1 - crack);
                    th = lerp(th, th + 0.2 + 0.2 * mid - 0.7 * pattern * bark.height, cover);
                    col = mix(col, c * (0.8 + 0.05 * sand), 0.9 * cover);
                    hgt = lerp(hgt, hgt + th - 0.3, inside);
                    c = mix(c, col, inside);
                    shine = lerp(shine, 0.04 + 0.12 * film, inside);
                }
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
            // A lustre on the bright bands' facets only; flat faces stay black.
            const double specular = (0.6 * std::pow(nh, 20.0) + 0.1 * std::pow(nh, 4.0)) * gloss[i];
            s.albedo[i] = s.albedo[i] + Rgb{120, 122, 128} * specular;
        }
    settleDust(s, Rgb{140, 132, 114}, 2.0, 0.6, 0.3);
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
    f.desaturate = 0.1;
    f.grain = 2.5;
    f.vignette = 0.2;
    f.warmth = 0.3;
    finish(img, v, 441, f);
    return img;
}

} // namespace paint
