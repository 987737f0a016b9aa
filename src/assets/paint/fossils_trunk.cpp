// SPDX-License-Identifier: GPL-3.0-or-later
// Coal-bearing sandstone: a flattened, broken tree-fern trunk lying on a bedding surface of
// grey sandstone, over the coal seam that its forest became.
#include "fossils_kit.h"
#include "fossils_trunk_bark.h"
#include "pictures.h"

#include <algorithm>
#include <cmath>

namespace paint {

namespace {

// The trunk's axis, slightly bent, and its half-width, which narrows towards the broken top.
// Everything that varies along the stem or across it is tabulated once per picture.
struct Trunk {
    static constexpr double x0 = -14, y0 = 46; // where the axis enters from beyond the left edge
    static constexpr double angle = -0.15;     // general direction, radians below the horizontal
    static constexpr double length = 126;      // to the broken end, along the axis
    static constexpr double crackU = 70;       // where it snapped across when the bed was compacted
    const double ca = std::cos(angle), sa = std::sin(angle);
    const Curve bend{-60, 220, 0.25, [](double u) {
                         return 2.5 * std::sin(u * 0.02 + 0.4) + 1.2 * fbm(u * 0.04, 2, 401, 2);
                     }};
    const Curve radius{-60, 220, 0.25, [](double u) {
                           return 15.0 - 3.5 * clamp01(u / length) +
                                  1.2 * std::sin(u * 0.045 + 1.0) +
                                  1.5 * fbm(u * 0.03, 0.5, 403, 2);
                       }};
    // The outline, each side ragged its own way where the flattened stem split and spread.
    const Curve edgeUpper{-60, 220, 0.1, [](double u) {
                              // The rock split along this side: a broken edge, notched
                              // where pieces came away with the counterpart.
                              return 0.9 * fbm(u * 0.04, 8.1, 432, 3) +
                                     1.2 * fbm(u * 0.1, 2.6, 552, 2) +
                                     0.15 * fbm(u * 0.35, 6.1, 446, 2) -
                                     1.0 * smoothstep(0.0, 0.25, fbm(u * 0.08, 4.4, 551, 2));
                          }};
    const Curve edgeLower{-60, 220, 0.1, [](double u) {
                              return 0.9 * fbm(u * 0.04, 3.3, 432, 3) +
                                     0.25 * fbm(u * 0.25, 1.3, 446, 2);
                          }};
    // How high the cast stands out of the bed: it was squeezed flatter in some places.
    const Curve relief{-60, 220, 0.5,
                       [](double u) { return 1.7 + 0.5 * fbm(u * 0.025, 1.7, 405, 2); }};
    // The jagged line of the snap and the oblique, ragged break at the top.
    const Curve crack{-40, 40, 0.05, [](double w) {
                          return crackU + 2.5 * fbm(w * 0.15, 5.1, 440, 2) +
                                 0.3 * fbm(w * 0.9, 2.7, 468, 2);
                      }};
    const Curve breakLine{-40, 40, 0.05, [](double w) {
                              return length - 0.35 * w + 6.0 * fbm(w * 0.07, 7.7, 431, 2) +
                                     1.4 * fbm(w * 0.3, 3.1, 432, 2) +
                                     2.0 * fbm(w * 0.13, 1.9, 436, 2) +
                                     0.3 * fbm(w * 1.2, 5.3, 433, 2);
                          }};
    // Where the stem disappears into the bed, an uneven line across it.
    const Curve plunge{-40, 40, 0.05, [](double w) {
                           return 20.0 - 0.25 * w + 4.0 * fbm(w * 0.08, 0.7, 407, 2) +
                                  0.8 * fbm(w * 0.5, 3.7, 408, 2);
                       }};
    // Hairline cracks across the stem that did not part.
    const Curve hairline{-40, 200, 0.05, [](double w) {
                             return 1.5 * fbm(w * 0.2, 1.9, 434, 2) +
                                    0.6 * fbm(w * 0.8, 4.9, 435, 2) +
                                    0.25 * fbm(w * 3.0, 2.9, 437, 2);
                         }};
    // Position along the axis and signed distance across it.
    void local(double x, double y, double &u, double &w) const
    {
        u = (x - x0) * ca + (y - y0) * sa;
        w = -(x - x0) * sa + (y - y0) * ca;
        w -= bend.at(u); // gentle bend
    }
};

// Band pattern of the coal across the bedding: bright glassy bands, dull ones and thin grey
// partings of clay, each of its own thickness.
struct CoalBand {
    double brightness = 0; // 0 dull .. 1 glassy
    bool parting = false;
    int index = 0; // counted from the top of the seam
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
            b.index = static_cast<int>(out.size());
            b.parting = rng.chance(0.05);
            // Bright and dull bands mostly alternate; the bright ones are the thinner.
            if (rng.chance(0.8))
                bright = !bright;
            b.brightness = b.parting ? 0 : (bright ? rng.range(0.75, 1.0) : rng.range(0.0, 0.3));
            const double thick = b.parting ? rng.range(0.25, 0.5)
                                           : (bright ? rng.range(0.35, 1.6) : rng.range(0.4, 2.0));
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

// Fragments of fern fronds scattered on the bedding: a rachis with alternate pinnae, each
// pinna cut into rounded pinnules, left as a film of coal.
struct Frond {
    double x, y, angle, length, bend;
    uint32_t seed;
};

const Frond kFronds[] = {
    {28, 15, -0.1, 40, 0.004, 600},
    {130, 55, M_PI + 0.08, 42, -0.003, 610},
};

double frondFilm(double x, double y)
{
    double cover = 0;
    for (const Frond &f : kFronds) {
        const double dx = x - f.x, dy = y - f.y;
        if (dx * dx + dy * dy > (f.length + 8) * (f.length + 8))
            continue;
        const double ca = std::cos(f.angle), sa = std::sin(f.angle);
        const double s = dx * ca + dy * sa;
        if (s < -1 || s > f.length + 6)
            continue;
        const double t = -dx * sa + dy * ca - f.bend * s * s;
        const double along = clamp01(s / f.length);
        // The rachis, tapering to the tip.
        const double rw = 0.35 * (1 - 0.6 * along);
        double c = smoothstep(rw + 0.2, rw, std::fabs(t)) * smoothstep(f.length, f.length - 1, s);
        // Pinnae leave the rachis at 55 degrees towards the tip, alternately on each side.
        const double cot = 0.7, sinA = 0.82;
        const double side = t > 0 ? 0.5 : 0.0;
        const double sb = s - std::fabs(t) * cot;
        const double spacing = 3.4 * (1 - 0.3 * along);
        const int k = static_cast<int>(std::floor(sb / spacing - side + 0.5));
        const double across = (sb - (k + side) * spacing) * sinA;
        const double out = std::fabs(t) / sinA;
        const double sk = (k + side) * spacing;
        if (sk > 0 && sk < f.length && hashUnit(k, t > 0 ? 1 : 2, f.seed) > 0.3) {
            const double lp = (2.0 + 7.0 * std::pow(1 - sk / f.length, 0.7)) *
                              (0.8 + 0.3 * hashUnit(k, t > 0 ? 3 : 4, f.seed));
            const double lobe = 0.55 + 0.45 * std::fabs(std::cos(M_PI * out / 1.15));
            const double wid = 1.2 * std::pow(clamp01(1 - out / lp), 0.35) * lobe;
            c = std::max(c, smoothstep(wid + 0.15, wid - 0.1, std::fabs(across)) *
                                smoothstep(0.0, 0.3, out) * smoothstep(lp, lp - 0.4, out));
        }
        // The film flaked away in patches.
        cover = std::max(cover, c * smoothstep(-0.2, 0.25, fbm(x * 0.15, y * 0.15, f.seed + 1, 2)));
    }
    return cover;
}

QImage paintTrunk(const View &v)
{
    const Trunk trunk;
    Surface s(v);
    std::vector<float> gloss(s.height.size(), 0.0f);
    std::vector<float> coalMask(s.height.size(), 0.0f);
    const SmoothField broadF(v, 1.5,
                             [](double x, double y) { return fbm(x * 0.03, y * 0.03, 410, 4); });
    const SmoothField midF(v, 0.5,
                           [](double x, double y) { return fbm(x * 0.14, y * 0.14, 411, 3); });
    const SmoothField lamF(v, 0.4, [&trunk](double x, double y) {
        // Fine bedding: laminae a world unit or two thick, gently undulating, bowed round the
        // stem where the sand settled over it and was pressed down on either side.
        double u, w;
        trunk.local(x, y, u, w);
        const double drape = -1.8 * w / 15.0 * std::exp(-std::pow(std::fabs(w) / 22.0, 2.0)) *
                             smoothstep(5.0, 25.0, u) * smoothstep(150.0, 130.0, u);
        const double yy = y - 0.07 * (x - 75) + 1.5 * fbm(x * 0.02, 0.5, 412, 2) +
                          0.4 * fbm(x * 0.1, y * 0.05, 413, 2) + drape;
        // Laminae of uneven thickness: a few crisp, most faint and fading along the bed.
        const double sets = std::sin(yy * 1.1 + 3.0 * fbm(yy * 0.15, 0.7, 482, 2));
        return 0.35 * sets * (0.4 + 0.6 * clamp01(0.5 + fbm(x * 0.03, yy * 0.1, 483, 2))) +
               0.45 * fbm(yy * 0.6, x * 0.05, 414, 2);
    });
    const SmoothField topF(v, 0.5, [](double x, double) {
        // The seam dips gently to the right and thins that way.
        // The base of the sandstone is a bedding plane: it follows the coal's bands, broken
        // back only a little along the outcrop.
        return 59.5 - 0.05 * (x - 75) + 1.2 * fbm(x * 0.02, 0.3, 415, 2) +
               0.25 * fbm(x * 0.2, 1.3, 416, 2) + 0.15 * fbm(x * 0.8, 2.3, 487, 2) +
               0.3 * smoothstep(0.0, 0.3, fbm(x * 0.4, 5.7, 488, 2)) +
               0.8 * smoothstep(0.2, 0.5, fbm(x * 0.07, 9.1, 492, 2)); // chipped back
    });
    const SmoothField botF(v, 0.5, [](double x, double) {
        // The seam swells and pinches along the outcrop.
        return 76.0 - 0.03 * (x - 75) + 3.5 * fbm(x * 0.025, 4.3, 417, 3) +
               7.0 * fbm(x * 0.022, 6.1, 531, 2) + 2.2 * fbm(x * 0.06, 1.9, 532, 2) +
               0.7 * fbm(x * 0.2, 2.3, 418, 2) + 0.15 * fbm(x * 0.7, 3.3, 493, 2);
    });
    const SmoothField filmF(
        v, 0.25, [](double x, double y) { return fbm(x * 0.13, y * 0.16, 419, 4, 0.6); });
    const SmoothField bareF(v, 0.5, [](double x, double y) {
        return smoothstep(0.12, 0.4, fbm(x * 0.045 + 9, y * 0.05, 445, 3));
    });
    // Large stretches of the bark kept their skin of coal, others lost it.
    const SmoothField filmZone(v, 1.0, [](double x, double y) {
        return 0.7 * fbm(x * 0.022 + 5, y * 0.03, 427, 2) - 0.04;
    });
    // How well the bark's relief was kept: crisp in some stretches, blurred in others where
    // the stem rotted before it was buried.
    const SmoothField keptF(v, 1.0, [](double x, double y) {
        return 0.7 + 0.3 * smoothstep(-0.3, 0.1, fbm(x * 0.03 + 7, y * 0.045, 560, 2));
    });
    const SmoothField veneerF(v, 0.5, [](double x, double y) {
        return smoothstep(0.3, 0.36,
                          fbm(x * 0.05 + 2, y * 0.07, 550, 3) +
                              0.04 * valueNoise(x * 0.8, y * 0.8, 551));
    });
    const SmoothField stainF(v, 1.0, [](double x, double y) {
        return smoothstep(0.1, 0.5, fbm(x * 0.05 + 20, y * 0.05, 420, 3));
    });
    // The outcrop's face is not a plane: it bulges and hollows over tens of units.
    const SmoothField swellF(v, 2.0, [](double x, double y) {
        return 5.0 * fbm(x * 0.012 + 3, y * 0.016, 496, 2) - 0.03 * y;
    });
    const Curve bandRef(-20, 170, 0.25, [](double x) {
        return 58.5 - 0.05 * (x - 75) + 1.2 * fbm(x * 0.02, 0.3, 415, 2);
    });
    // The clay partings thin out and come back along the seam.
    const Curve partF(-20, 170, 0.25, [](double x) { return fbm(x * 0.05, 8.8, 480, 2); });
    // One sample of the outcrop: layer 0 is the sandstone, 1 the coal, 2 the earth below.
    struct Sample {
        double hgt;
        Rgb c;
        double shine, coal;
    };
    // Two laminae flaked off the sandstone: 1 on the fresher one beneath, behind its step.
    auto belowStep = [](double x, double y, int k) {
        const double line = (k == 0 ? 10.0 : 52.0) + 0.02 * (x - 75) +
                            3.0 * fbm(x * 0.03, 3.0 + k, 497, 3) +
                            0.5 * fbm(x * 0.3, 5.0 + k, 498, 2);
        // Each step dies out along the bed and comes back.
        const double there = smoothstep(-0.1, 0.2, fbm(x * 0.025 + 4 * k, 6.0, 496, 2));
        return there * smoothstep(line - 0.5, line + 0.5,
                                  y + 0.6 * valueNoise(x * 0.6, y * 0.6, 495) +
                                      0.15 * valueNoise(x * 2.1, y * 2.1, 494));
    };
    // Close up, the rock is a mosaic of grains of its own size, each its own shade, a few
    // dark or glassy: crisp detail that a smooth noise does not give.
    auto grains = [](double x, double y, double f, double relief, Rgb &c, double &hgt) {
        const Cell sg = voronoi(x * f, y * f, 574, 0.95);
        const double sgT = hashUnit(static_cast<int>(sg.id), 0, 575);
        const double sgK = smoothstep(0.0, 0.12, sg.d2 - sg.d1);
        c = c * (0.97 + 0.08 * sgT * sgK - 0.05 * (1 - sgK) - (sgT > 0.93 ? 0.25 * sgK : 0.0) +
                 (sgT < 0.05 ? 0.12 * sgK : 0.0));
        hgt += relief * sgK * (0.5 + sgT);
    };
    auto paintAt = [&](double x, double y, int layer, double top, double bot) {
        const double broad = broadF.at(x, y), mid = midF.at(x, y), lam = lamF.at(x, y);
        const double fine = valueNoise(x * 1.3, y * 1.3, 421);
        const double sand = valueNoise(x * 3.1, y * 3.1, 422);
        const double rough = valueNoise(x * 0.7, y * 0.7, 484);
        const double swell = swellF.at(x, y);
        double hgt = 0, step = 0;
        Rgb c;
        double shine = 0;
        double coal = 0;
        double fleckK = 0, onStem = 0; // plant debris on the bed, and the stem's cover
        if (layer == 0) {
            // Grey, faintly green sandstone in thin laminae; where one flaked off, the
            // fresher one beneath shows a little darker behind a ragged step.
            // The grain is coarser in some laminae and patches than in others.
            const double coarse = clamp01(0.5 + 1.6 * fbm(x * 0.05 + 11, y * 0.09, 558, 2));
            const double grit = (0.3 + 1.4 * coarse) * sand;
            hgt = 1.6 + 0.9 * broad + swell + 0.2 * mid + 0.14 * lam + 0.06 * rough + 0.02 * grit;
            c = mix(Rgb{158, 157, 144}, Rgb{124, 126, 116}, clamp01(0.5 + 0.9 * broad));
            c = c * (0.95 + 0.22 * lam + 0.07 * mid + 0.04 * fine + 0.09 * grit);
            for (int k = 0; k < 2; ++k) {
                const double below = belowStep(x, y, k);
                step -= 0.3 * below;
                c = c * (1.0 - 0.07 * below);
            }
            hgt += step;
            // Dark grains of rock and mica flakes in the sand.
            const double grain = 0.65 * valueNoise(x * 2.3, y * 2.3, 499) +
                                 0.45 * valueNoise(2.9 * x + 2.1 * y, 2.9 * y - 2.1 * x, 500);
            c = c *
                (1.0 - 0.18 * smoothstep(0.55, 0.8, grain) + 0.1 * smoothstep(-0.6, -0.8, grain));
            // Close up, the sand is a mosaic of grains, each its own shade, a few dark or glassy.
            grains(x, y, 1.7, 0.03, c, hgt);
            // Iron staining, soaked further along the more porous laminae.
            c = mix(c, Rgb{158, 122, 82}, 0.4 * stainF.at(x, y) * clamp01(0.7 + 0.8 * lam));
            // A joint runs down through the sandstone: open in places, pinched shut in others,
            // with iron stain soaked into the rock on either side to a ragged front.
            const double jx = 114 + 0.12 * (y - 20) + 2.0 * fbm(y * 0.08, 2.2, 456, 3) +
                              0.5 * fbm(y * 0.5, 1.1, 458, 2);
            const double jd = std::fabs(x - jx);
            const double jw =
                std::max(0.0, 0.1 + 0.8 * clamp01(0.5 + valueNoise(y * 0.12, 4.4, 457) +
                                                  0.6 * valueNoise(y * 0.6, 2.4, 570)));
            const double reach =
                (x > jx ? 1.5 : 1.0) *
                (1.5 + 6.0 * clamp01(0.5 + fbm(y * 0.05, 7.7, 571, 2) + 0.4 * lam));
            const double soak = jd + 1.2 * fbm(x * 0.35, y * 0.35, 572, 2);
            const double stainJ = smoothstep(reach, 0.4 * reach, soak);
            c = mix(c, Rgb{150, 108, 68}, 0.45 * stainJ);
            // The stain's front is a darker rind where the iron came out of the water.
            c = mix(c, Rgb{128, 86, 52},
                    0.3 * smoothstep(0.25, 0.0, std::fabs(soak - reach * 0.75)) *
                        clamp01(0.5 + valueNoise(y * 0.3, x * 0.1, 573)));
            c = mix(c, Rgb{140, 98, 60}, 0.45 * smoothstep(jw + 1.0, jw, jd));
            // Open only a little: its depths are in shadow, not painted black.
            c = mix(c, c * 0.55, 0.7 * smoothstep(jw, jw * 0.3, jd) * smoothstep(0.1, 0.3, jw));
            hgt -= 0.5 * smoothstep(jw + 0.25, jw * 0.4, jd) - 0.25 * smoothstep(jx - 1, jx + 1, x);
            // Flecks of carbonised plant debris lying along the bedding.
            const double fx = x * 0.22, fy = y * 0.9;
            const Cell fleck = voronoi(fx, fy, 451, 0.9);
            if (fleck.id % 157 == 0) {
                const double len = 0.15 + 0.3 * hashUnit(static_cast<int>(fleck.id), 0, 452);
                const double dd = std::hypot((fx - fleck.cx) / len, (fy - fleck.cy) / 0.3);
                fleckK = 0.7 * smoothstep(1.0, 0.5, dd);
            }
            const double frond = frondFilm(x, y);
            if (frond > 0) {
                // A thin film, blacker where it lay thicker, brown where it wore thin.
                const double thick = clamp01(0.5 + 1.2 * fbm(x * 0.12, y * 0.12, 606, 3));
                const Rgb film = mix(Rgb{104, 96, 84}, Rgb{62, 56, 48}, thick);
                c = mix(c, film * (0.9 + 0.1 * fine), (0.3 + 0.3 * thick) * frond);
                hgt += 0.06 * frond;
                shine = 0.2 * frond;
            }
            // The sandstone's broken edge over the coal: a lip lit from above.
            // Broken unevenly: rounded in places, sharp or chipped back in others.
            const double lipK = clamp01(0.55 + 0.8 * fbm(x * 0.09, 6.6, 486, 2));
            hgt -= (0.5 + 0.4 * lipK) * smoothstep(top - 3.0, top, y); // weathered back, rounded
            c = mix(c, Rgb{120, 114, 100}, 0.15 * (1 - lipK) * smoothstep(top - 1.5, top - 0.2, y));
        } else if (layer == 1) {
            // Coal, set back under the sandstone: black, banded bright and dull, split by a fine
            // cleat and broken into irregular blocky fragments.
            const double depth = y - top;
            // The bands follow the bedding, not the weathered top of the seam.
            const double dj = y - bandRef.at(x) + 0.15 * valueNoise(x * 0.3, y * 0.5, 423);
            const CoalBand band = coalBandAt(dj);
            // The bands are lenses: a bright band dulls and comes back along the seam.
            const double b =
                band.brightness * clamp01(0.75 + 1.0 * fbm(x * 0.035, dj * 0.25, 540, 2));
            // Fragments: the face broke away in blocks wider than tall, each with its own tilt,
            // their edges wandering.
            const double wx = x + 1.6 * fbm(x * 0.08, depth * 0.12, 424, 2) +
                              0.5 * fbm(x * 0.45, depth * 0.6, 553, 2);
            const double wy = depth + 0.8 * fbm(x * 0.1 + 3, depth * 0.1, 473, 2) +
                              0.35 * fbm(x * 0.5, depth * 0.5 + 7, 554, 2);
            const Cell frag = voronoi(wx * 0.085, wy * 0.15, 474, 0.95);
            const int fragId = static_cast<int>(frag.id);
            const double bx = wx * 0.085 - frag.cx, by = wy * 0.15 - frag.cy;
            const double tiltX = -0.5 + 0.75 * hashUnit(fragId, 1, 427);
            const double tiltY = -0.45 + 0.55 * hashUnit(fragId, 2, 428);
            // Conchoidal fracture: shallow ripples round a point of each fragment's face.
            const double ox = (hashUnit(fragId, 3, 476) - 0.5) * 0.8;
            const double oy = (hashUnit(fragId, 4, 477) - 0.5) * 0.8;
            const double ring = std::hypot(bx - ox, by - oy) * 2.2 + hashUnit(fragId, 5, 489) +
                                0.3 * valueNoise(x * 0.3, y * 0.3, 489);
            const double ringF = ring - std::floor(ring);
            const double conch =
                (hashUnit(fragId, 8, 491) < 0.4 ? 0.12 : 0.03) *
                (std::min(1.0, ringF / 0.85) - smoothstep(0.85, 1.0, ringF) - 0.6 * ring);
            // The break between two fragments: mostly a change of tilt, open only in places.
            const double g = frag.d2 - frag.d1;
            const double open = smoothstep(0.0, 0.5, valueNoise(x * 0.2, y * 0.2, 475));
            const double brk = smoothstep(0.03, 0.0, g) * open;
            const double plane = 1.1 * (tiltX * bx + tiltY * by);
            hgt = -0.5 + swell - 0.2 * hashUnit(fragId, 6, 449) + plane + conch - 0.08 * brk +
                  0.02 * fine;
            // The cleat: fine fractures across each bright band, close-set, ending where the
            // band does; the dull coal hardly takes them.
            const double sp = 1.1 + 0.9 * hashUnit(band.index, 0, 470);
            const double cxr = (x + 0.3 * fbm(x * 0.3, dj * 0.5, 549, 2)) / sp +
                               0.5 * hashUnit(band.index, 1, 470) + 0.15 * depth / sp;
            const int ck = static_cast<int>(std::floor(cxr));
            const double cpos = ck + 0.5 + 0.6 * (hashUnit(ck, band.index, 471) - 0.5);
            const double cd = std::fabs(cxr - cpos) * sp;
            const double cleat = smoothstep(0.16, 0.04, cd) * smoothstep(0.3, 0.7, b + 0.2) *
                                 (hashUnit(ck, band.index, 472) < 0.8 ? 1.0 : 0.0) *
                                 smoothstep(-0.1, 0.25, valueNoise(ck * 1.7, dj * 0.9, 473));
            // Between two cleats the coal broke out as a thin pencil, each tilted a little its
            // own way, so the bright bands glint in short pieces.
            hgt -= 0.1 * cleat;
            hgt += smoothstep(0.3, 0.7, b + 0.2) * 0.12 * (hashUnit(ck, band.index, 474) - 0.5) *
                   (cxr - cpos);
            c = mix(Rgb{31, 30, 28}, Rgb{12, 12, 14}, b);
            c = c * (0.92 + 0.12 * hashUnit(fragId, 7, 485) + 0.06 * fine + 0.04 * sand);
            // Each fragment's face turns its own way: those facing the light stand out.
            const double facing = std::clamp(-tiltX - 0.8 * tiltY - 0.1, -0.4, 0.6);
            c = c * (1.0 + 0.35 * facing);
            // Glassy bands catch the light in streaks broken along the bedding.
            const double streak = smoothstep(-0.3, 0.3, valueNoise(x * 0.07, dj * 0.6, 479));
            shine = (0.02 + 1.3 * b * streak) * (0.4 + 0.9 * hashUnit(fragId, 6, 478));
            // A fragment facing the light mirrors the grey sky along its glassy bands, and so
            // do some of the pencils between two cleats, each tilted its own way: the bright
            // bands shine in short pieces.
            const double pencil = smoothstep(0.45, 0.85, hashUnit(ck, band.index, 475));
            const double glint = std::min(1.0, 0.7 * smoothstep(0.1, 0.5, facing) + 0.6 * pencil) *
                                 (0.5 + 0.5 * streak);
            c = c + Rgb{44, 44, 45} * (glint * b * (0.6 + 0.4 * fine));
            c = c + Rgb{30, 30, 31} * (b * (0.4 + 0.6 * streak) * (0.7 + 0.3 * fine));
            // Dull bands are matte and hold a bloom of brownish coal dust.
            const double dust = (1 - b) * smoothstep(-0.2, 0.4, fbm(x * 0.12, y * 0.3, 490, 3));
            c = mix(c, Rgb{54, 51, 46}, 0.12 * dust);
            // Hackly fracture: small facets, each tilted its own way and lit accordingly.
            const Cell fac = voronoi(x * 0.55, depth * 0.8, 541, 0.9);
            const int fid = static_cast<int>(fac.id);
            const double fu = hashUnit(fid, 0, 542) - 0.5, fv = hashUnit(fid, 1, 543) - 0.5;
            hgt += 0.12 * (fu * (x * 0.55 - fac.cx) + fv * (depth * 0.8 - fac.cy));
            c = c * (1.0 + 0.25 * std::clamp(-fu - fv, -0.5, 0.5));
            if (band.parting) {
                // Thin clay partings, pinching out along the seam, weathered back a little.
                const double there = smoothstep(-0.3, 0.1, partF.at(x));
                c = mix(c, Rgb{96, 92, 84} * (0.9 + 0.15 * fine), 0.8 * there);
                hgt -= 0.2 * there;
                shine *= 1 - there;
            }
            c = mix(c, Rgb{12, 12, 14}, 0.7 * cleat + 0.35 * brk);
            shine *= 1 - 0.8 * brk;
            // Rust and a sooty bloom: water seeping down from the sandstone stained the face.
            const double rust = smoothstep(0.15, 0.55, fbm(x * 0.09, y * 0.025, 544, 3)) *
                                smoothstep(14.0, 0.0, depth + 6 * valueNoise(x * 0.2, 1.3, 545));
            c = mix(c, Rgb{112, 78, 48} * (0.8 + 0.3 * fine), 0.5 * rust);
            shine *= 1 - rust;
            c = mix(c, Rgb{130, 100, 66}, 0.35 * stainF.at(x, y) * smoothstep(2, 0, depth));
            // The roof of the seam: a thin grey shale, fissile and crumbling, weathered back.
            const double shaleT = 0.5 + 2.6 * clamp01(0.5 + fbm(x * 0.06, 2.2, 546, 2) +
                                                      0.6 * fbm(x * 0.3, 8.2, 556, 2));
            const double shale =
                smoothstep(shaleT + 0.4, shaleT - 0.4, depth + 0.3 * valueNoise(x * 0.7, 5.5, 555));
            // Its laminae lie along the bedding, cut across by the crumbling top of the seam.
            const double lamina = std::sin(dj * 7.0 + 2.5 * valueNoise(x * 0.15, dj * 0.8, 547)) *
                                  clamp01(0.5 + valueNoise(x * 0.2, dj * 1.5, 557));
            c = mix(c, Rgb{92, 90, 84} * (0.88 + 0.06 * lamina + 0.08 * fine), shale);
            hgt += shale * (0.05 * lamina + 0.1 * valueNoise(x * 0.8, depth * 2.0, 548));
            shine *= 1 - shale;
            // The shale crumbles back in a slope from the sandstone's lip down to the coal.
            const double slope = smoothstep(shaleT + 1.5, 0.0, depth);
            const double lipK = clamp01(0.55 + 0.8 * fbm(x * 0.09, 6.6, 486, 2));
            const double lipH = 1.6 + 0.9 * broad + swell + 0.2 * mid - (0.5 + 0.4 * lipK) -
                                0.5 * (belowStep(x, top, 0) + belowStep(x, top, 1));
            hgt = lerp(hgt, lipH - 0.25 - 0.5 * depth, slope);
            shine *= smoothstep(0.5, 2.5, depth); // in the shadow of the overhang
            coal = 1;
        } else {
            // Grey seat-earth below the seam, with dark rootlet streaks.
            // Soft, crumbly mudstone: lumpy rather than bedded.
            const double lump = fbm(x * 0.25, y * 0.25, 502, 3);
            hgt = 0.3 + 0.3 * broad + swell + 0.12 * mid + 0.25 * lump + 0.04 * fine;
            c = mix(Rgb{118, 116, 106}, Rgb{96, 94, 86}, clamp01(0.5 + broad));
            c = c * (0.94 + 0.06 * fine + 0.05 * sand + 0.06 * mid + 0.06 * lump);
            // Crumbs and clods of the soft earth, angular, each tilted its own way and parted
            // from its neighbours by a fine dark crack.
            const Cell clod = voronoi(x * 0.8, y * 0.8, 503, 0.9);
            const int clodId = static_cast<int>(clod.id);
            const double clodE = smoothstep(0.0, 0.12, clod.d2 - clod.d1);
            hgt += clodE * (0.1 * hashUnit(clodId, 0, 504) +
                            0.3 * ((hashUnit(clodId, 2, 578) - 0.5) * (x * 0.8 - clod.cx) +
                                   (hashUnit(clodId, 3, 579) - 0.5) * (y * 0.8 - clod.cy)));
            c = c * (0.9 + 0.12 * hashUnit(clodId, 1, 505)) * (0.82 + 0.18 * clodE);
            grains(x, y, 2.2, 0.02, c, hgt);
            // Washed down from the seam: a dark stain of coal dust just below it.
            // Rain washes it further down in streaks.
            const double wash = 7.0 * clamp01(0.5 + 1.5 * fbm(x * 0.22, y * 0.015, 534, 2));
            const double soot = 0.9 * smoothstep(bot + 5 + 2.5 * wash, bot + 0.5, y) *
                                clamp01(0.85 + 0.6 * fbm(x * 0.1, y * 0.2, 506, 2));
            c = mix(c, Rgb{46, 44, 41}, soot);
            coal = soot; // the pale dust of the hollows does not hide the black
            const double root = std::fabs(valueNoise(x * 0.25, y * 0.08, 430));
            c = mix(c, Rgb{86, 80, 70}, 0.35 * smoothstep(0.05, 0.0, root));
            hgt -= (0.7 - 0.5 * clamp01(0.5 + lump)) * smoothstep(bot + 2.5, bot, y);
            // Chips of coal fallen from the seam, of every size, thinning out away from it
            // and half sunk in the earth.
            const double below = y - bot;
            for (int k = 0; k < 2; ++k) {
                const double f = k == 0 ? 0.28 : 0.65;
                const Cell chip = voronoi(x * f + 3.1 * k, y * f, 460 + k, 0.95);
                const int id = static_cast<int>(chip.id);
                const double chipY = chip.cy / f;
                const double keep =
                    std::exp(-(chipY - bot) / (k == 0 ? 3.0 : 6.0)) *
                    (0.1 + smoothstep(-0.05, 0.35, fbm(chip.cx / f * 0.06, chipY * 0.12, 535, 2)));
                if (hashUnit(id, 0, 461) > (k == 0 ? 0.3 : 0.28) * keep || below < 0.5)
                    continue;
                const double size = 0.5 + 0.45 * hashUnit(id, 1, 462);
                const double gap = 0.5 - 0.5 * size;
                const double body = smoothstep(gap, gap + 0.08, chip.d2 - chip.d1);
                if (body <= 0)
                    continue;
                // Rounded at the edges and sunk a little in the earth.
                const double dome = smoothstep(gap, gap + 0.35, chip.d2 - chip.d1);
                const double fa = hashUnit(id, 2, 463), fb = hashUnit(id, 3, 464);
                hgt += dome * ((0.5 + 0.5 * fa) / f * 0.3 + (fa - 0.5) * (x * f - chip.cx) * 0.5 +
                               (fb - 0.5) * (y * f - chip.cy) * 0.5);
                const bool stone = false; // only coal: pale pebbles read as stuck on
                const Rgb chipC = stone ? Rgb{120, 116, 104} : Rgb{30, 30, 32} * (0.8 + 0.4 * fb);
                c = mix(c, chipC, body);
                shine = stone ? 0.0 : 0.25 * body;
                coal = std::max(coal, body); // no dust on the chips
            }
        }

        // The trunk: a low, flattened cast of the stem lying in the bedding surface, filled
        // with the same sand and skinned in places with the coal its bark became.
        double u, w;
        trunk.local(x, y, u, w);
        const double crackD = u - trunk.crack.at(w);
        // It snapped across when the bed was compacted: the far piece slid away a little and
        // sand filled the gap.
        const double gap = 0.7 + 0.4 * valueNoise(w * 0.2, 3.3, 439);
        const double gapK = smoothstep(-0.1, 0.2, crackD) * smoothstep(gap, gap - 0.3, crackD);
        if (crackD > 0) {
            u -= 1.4;
            w += 1.3;
        }
        const double breakAt = trunk.breakLine.at(w);
        const double Re =
            trunk.radius.at(u) + (w > 0 ? trunk.edgeLower.at(u) : trunk.edgeUpper.at(u));
        const double rel = std::fabs(w) / Re;
        // The margin is no clean outline: sand laps over it in tongues, the cast fades into it.
        const double relS = std::fabs(rel + 0.08 * valueNoise(u * 0.3, w * 0.3, 537));
        const double relE = relS + 0.02 * valueNoise(u * 1.1, w * 1.1, 538);
        // At the left the stem dips into the bed and the sandstone closes over it.
        const double plunge = trunk.plunge.at(w);
        if (layer == 0 && rel < 1.5 && u > plunge - 2 && u < breakAt + 4) {
            const double endK =
                smoothstep(breakAt + 0.8, breakAt - 1.5, u) *
                smoothstep(plunge - 1.0, plunge + 2.5, u + 2.5 * fbm(u * 0.3, w * 0.3, 409, 2));
            const double sink = 0.1 + 0.9 * smoothstep(plunge - 2.0, plunge + 12.0, u);
            const double r = std::min(rel, 1.0);
            // Crushed flat, but still rounded: it rises gently out of the bed, its flanks
            // running down under the sand that banks against them.
            const double flankPow = w > 0 ? 2.0 : 4.0;
            const double round = std::max(0.0, 1 - std::pow(std::min(relS, 1.0), flankPow));
            const double body =
                trunk.relief.at(u) * sink * std::sqrt(std::max(0.0, endK)) *
                (1.0 * std::pow(round, 1.3) +
                 (0.25 - 0.15 * smoothstep(-0.5, 0.5, w / Re)) * smoothstep(1.4, 0.7, relS) +
                 // The upper side is where the rock split: a low broken step, not a flank.
                 0.35 * smoothstep(1.1, 0.4, relS) * (0.3 + 0.7 * smoothstep(-0.6, 0.0, w / Re)));
            // Sand lapped over the edges in places: the stem sinks into its bed.
            const double lap =
                (w < 0 ? 0.5 : 1.0) *
                smoothstep(0.82, 1.0,
                           relE + 0.3 * std::max(0.0, valueNoise(u * 0.1, w > 0 ? 2.0 : 9.0, 470)) +
                               0.12 * valueNoise(u * 0.45, w * 0.2, 539));
            double inside = (w < 0 ? smoothstep(1.0, 0.95, relE) : smoothstep(1.0, 0.93, relE)) *
                            endK * (1 - lap);
            // Round the stem as arc length; the scars crowd a little over its flanks.
            const double arc = (w < 0 ? -1 : 1) * Re * (0.5 * r + 0.5 * std::asin(r * 0.999));
            // Crushed flat, the bark over the flanks was squeezed and dragged along the stem,
            // each side its own way; across the snap the two pieces no longer match.
            const double drag = (w < 0 ? -3.5 : 2.5) * r * r * r *
                                (1 + 0.5 * valueNoise(u * 0.04, w > 0 ? 1.0 : 7.0, 569));
            const double bu = u + drag + (crackD > 0 ? 4.2 : 0.0);
            const double barc = arc * (1 - 0.25 * r * r) + (crackD > 0 ? 1.1 : 0.0);
            const Bark bark = barkAt(bu, barc, trunk.length);
            // Where the bark flaked off, the smooth cast shows only ghosts of the scars.
            const double bare = bareF.at(x, y);
            // In places a skin of sand still clings to the cast and hides the cushions.
            const double veneer = veneerF.at(x, y) * inside;
            const double pattern = keptF.at(x, y) * (1 - 0.5 * bare) * (1 - 0.85 * veneer) *
                                   smoothstep(1.0, 0.82, rel) * endK * (1 - lap);
            // The snap: a narrow chink between two broken walls, the near piece standing a
            // little prouder than the far one that slid.
            const double crack = smoothstep(0.5, 0.0, std::fabs(crackD)) * inside;
            const double crackCore = smoothstep(0.18, 0.0, std::fabs(crackD)) * inside;
            inside *= 1 - gapK;
            double hair = 0;
            for (double hu : {28.0, 104.0, 121.0})
                hair = std::max(
                    hair, smoothstep(0.22, 0.05, std::fabs(u - hu - trunk.hairline.at(w + hu))) *
                              smoothstep(0.95, 0.5, rel + 0.4 * valueNoise(hu, w * 0.1, 436)));
            // Broken end: the fresh, rough sandstone of the cast's interior.
            // The bark crumbled back from it in a ragged zone, not in a comb of cushions.
            const double face =
                smoothstep(breakAt - 7.0, breakAt - 2.5, u + 3.0 * fbm(u * 0.2, w * 0.35, 559, 2)) *
                inside;
            const double wrinkle = 0.12 * valueNoise(u * 0.035, w * 0.3, 471);
            // Crushed flat, the cushions still stand proud enough to catch the light; the cast is
            // sandstone, grainy to the touch.
            double th = body * (1 - 0.5 * lap) + 0.8 * pattern * bark.height * (1 - face) +
                        wrinkle * inside + (0.025 * sand + 0.02 * fine) * inside -
                        0.2 * crack * crack - 0.08 * hair + 0.15 * face * rough;
            // The coaly skin of the bark: flakes with crisp edges where the rest broke away,
            // lost first from the tops of the cushions.
            const double flakeEdge = 0.45 * filmF.at(x, y) + filmZone.at(x, y) + 0.04 * fine +
                                     0.03 * sand + 0.1 * bare - 0.25 * smoothstep(0.6, 0.92, relS) +
                                     0.1 * smoothstep(0.1, 0.3, bark.height) * pattern;
            const double film = smoothstep(0.3, 0.22, flakeEdge) * (1 - face) * (1 - veneer);
            th += 0.05 * film + 0.12 * veneer; // the sand skin lies on the bark
            // The cast is the same sand as the bed, a little darker with the plant's carbon.
            Rgb cast = mix(c * 0.9, Rgb{118, 115, 104}, 0.35);
            // Modelled in broad light: the upper flank towards the light, the lower in shade.
            cast = cast * (1.0 - 0.04 * std::clamp(w / Re, -1.0, 1.0) * std::sqrt(r));
            cast = cast * (0.96 + 0.16 * bark.tone * pattern + 0.05 * bark.streaks * pattern +
                           0.04 * mid + 0.05 * sand);
            const Rgb coal = mix(Rgb{40, 38, 35}, Rgb{62, 58, 52}, 0.5 + 0.5 * fine);
            // The film is brown-black where thick, greyer where it wore thin over the cushions.
            const double thin = clamp01(0.5 + 1.5 * filmF.at(x, y)) * 0.5 +
                                0.5 * smoothstep(0.1, 0.3, bark.height) * pattern;
            const Rgb filmC =
                mix(Rgb{68, 61, 52}, Rgb{106, 99, 88}, thin) * (1.0 + 0.2 * bark.tone);
            Rgb col = mix(cast, filmC, 0.8 * film);
            // Each cushion is paler over its middle and darkens into the furrows round it, so
            // the lattice reads in tone even where the furrows are too fine to see.
            col = col * (0.66 + 0.52 * bark.crown * pattern + 0.34 * (1 - pattern));
            // Carbon lingers in the furrows between the cushions and on the small leaf scars;
            // the cushions' lower slopes were rubbed paler.
            const double scarK = bark.scar * pattern * (1 - 0.5 * bark.worn);
            // On the film the furrows are blacker still; the leaf scars are small dark pits
            // where the carbon of the leaf base stayed.
            const Rgb furrowC = mix(cast * 0.72, filmC * 0.45, film);
            col = mix(col, furrowC, (0.3 + 0.5 * film) * bark.groove * pattern);
            const Rgb scarC = mix(cast * 0.66, filmC * 0.6, film);
            col = mix(col, scarC * (0.9 + 0.2 * fine), std::min(1.0, 1.1 * scarK));
            col = col * (1 + (0.05 + 0.12 * film) * bark.lower * pattern);
            col = col * (1 + 0.08 * bark.streaks * pattern);
            // The keel below each scar is a fine dark line on the film.
            col = col * (1 - 0.3 * bark.keel * pattern * film);
            // The bark was squeezed into a coaly margin, kept here and there along the edges.
            const double rimIn = 0.86 + 0.06 * valueNoise(u * 0.2, w > 0 ? 3 : 13, 442);
            const double margin = smoothstep(rimIn, rimIn + 0.06, relS) * (1 - face) *
                                  smoothstep(-0.7, -0.3, valueNoise(u * 0.12, w > 0 ? 5 : 11, 438));
            col = mix(col, coal * 0.75, 0.85 * margin);
            col = mix(col, Rgb{150, 146, 134} * (0.93 + 0.1 * sand), face);
            col = mix(col, c * (0.95 + 0.05 * fine), 0.9 * veneer);
            // The cracks are shadowed chinks, dark only in their depths.
            col = mix(col, col * 0.5, std::max(0.5 * crackCore, 0.3 * hair * inside));
            // The film ends at a crisp edge where the sand lapped over it, not in a smear.
            c = mix(c, col, smoothstep(0.4, 0.6, inside));
            onStem = inside;
            hgt += th * (1 - gapK) + gapK * (0.75 * body + 0.1 * rough);
            // The sand in the gap lies in the shadow of the pieces on either side.
            c = mix(c, c * 0.45, gapK * smoothstep(1.0, 0.7, rel));
            shine = lerp(shine, 0.0, inside); // the bark is dull: no gloss on a fossil
        }
        // The debris lies on the bed, not on the stem's cast.
        c = mix(c, Rgb{50, 44, 38}, fleckK * (1 - onStem));
        return Sample{hgt, c, shine, coal};
    };
    const double halfPx = 0.5 / v.scale;
    for (int py = 0; py < v.height; ++py) {
        for (int px = 0; px < v.width; ++px) {
            const double x = v.wx(px), y = v.wy(py);
            const double top = topF.at(x, y), bot = botF.at(x, y);
            const int layer = y < top ? 0 : (y < bot ? 1 : 2);
            Sample sm = paintAt(x, y, layer, top, bot);
            // The seam's edges cover each pixel in part: blend the two layers by area.
            const double edge = layer == 2 || (layer == 1 && y - top > bot - y) ? bot : top;
            if (std::fabs(y - edge) < halfPx) {
                const int other = y < edge ? layer + 1 : layer - 1;
                const Sample so = paintAt(x, y, other, top, bot);
                const double own = clamp01(0.5 + std::fabs(y - edge) * v.scale);
                sm.hgt = lerp(so.hgt, sm.hgt, own);
                sm.c = mix(so.c, sm.c, own);
                sm.shine = lerp(so.shine, sm.shine, own);
                sm.coal = lerp(so.coal, sm.coal, own);
            }
            const size_t i = static_cast<size_t>(py) * v.width + px;
            s.height[i] = static_cast<float>(sm.hgt);
            s.albedo[i] = sm.c;
            gloss[i] = static_cast<float>(sm.shine);
            coalMask[i] = static_cast<float>(sm.coal);
        }
    }
    // Sheen: the glassy coal catches the light where its facets face it.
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
            // A low, broad lustre on the bright bands only; flat faces stay black.
            const double specular = 0.2 * std::pow(nh, 4.0) * gloss[i];
            s.albedo[i] = s.albedo[i] + Rgb{124, 123, 121} * specular;
        }
    // Dust settles on the sandstone's hollows; the coal face, being steep, sheds it.
    const std::vector<Rgb> clean = s.albedo;
    settleDust(s, Rgb{140, 132, 114}, 2.0, 0.6, 0.3);
    for (size_t i = 0; i < clean.size(); ++i)
        if (coalMask[i] > 0)
            s.albedo[i] = mix(s.albedo[i], clean[i], 0.85 * coalMask[i]);
    Light light;
    light.ambient = 0.3;
    light.diffuse = 0.8;
    light.relief = 1.0;
    light.shadowReach = 5;
    light.shadowDepth = 0.6;
    light.cavity = 0.3;
    return shade(s, light);
}

} // namespace

QImage fernTrunkSandstone(const View &v)
{
    // A close crop on the stem: the rock is painted at one and a half times the scale of the
    // frame's own units, about the middle of the stem.
    const double zoom = 1.5, cx = 62, cy = 40;
    View close = v;
    close.scale = v.scale * zoom;
    close.ox = cx + (v.ox - cx) / zoom;
    close.oy = cy + (v.oy - cy) / zoom;
    QImage img = paintFine(close, 2.0, paintTrunk);
    // Exposed for the pale rock in daylight: the grey opens up while the coal stays black.
    for (int y = 0; y < img.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const Rgb c = fromQRgb(line[x]);
            line[x] = toQRgb(Rgb{c.r - 18, c.g - 18, c.b - 18} * 1.17 + Rgb{18, 18, 18});
        }
    }
    lensFalloff(img, v, 0.35);
    Finish f;
    f.desaturate = 0.1;
    f.grain = 2.5;
    f.vignette = 0.16;
    f.warmth = 0.1;
    finish(img, v, 441, f);
    return img;
}

} // namespace paint
