// SPDX-License-Identifier: GPL-3.0-or-later
#include "fossils_trunk_bark.h"

#include <algorithm>
#include <cmath>

namespace paint {

double Curve::at(double t) const
{
    const double f =
        std::clamp((t - m_lo) / m_step, 0.0, static_cast<double>(m_data.size()) - 1.001);
    const size_t i = static_cast<size_t>(f);
    return lerp(m_data[i], m_data[i + 1], f - static_cast<double>(i));
}

Bark barkAt(double u, double arc, double length)
{
    // The leaf cushions sit in a diamond lattice: rows along the stem, each row shifted half a
    // cushion from its neighbours round the stem. Both the length of a cushion and the spacing
    // of the rows shrink from the base to the crown.
    const double t = clamp01(u / length);
    const double L0 = 14.5, L1 = 7.5;
    const double kL = std::log(L0 / L1) / length;
    // Cushions counted from the base; the stem was crushed unevenly, which bent the lattice.
    const double U =
        (std::exp(kL * u) - 1) / (L0 * kL) + 0.3 * valueNoise(u * 0.025, arc * 0.06, 445) +
        0.15 * valueNoise(u * 0.05, arc * 0.09, 576) + 0.08 * valueNoise(u * 0.12, arc * 0.2, 447);
    // The spacing round the stem drifts too, where the stem was squeezed more or less.
    const double A = 4.0 * std::exp(std::log(2.0 / 3.0) * t) *
                     (1 + 0.14 * valueNoise(u * 0.02, arc * 0.03, 448));
    // The rows climb slowly round the stem and wander a little, as growth made them.
    const double S = arc / A + 0.09 * U + 0.55 * valueNoise(u * 0.025, arc * 0.035, 444) +
                     0.2 * valueNoise(u * 0.06, arc * 0.07, 577) +
                     0.08 * valueNoise(u * 0.15, arc * 0.15, 449);

    // The cushions are long and narrow in places, squat in others.
    const double stretch = 2.0 + 0.45 * valueNoise(u * 0.03, arc * 0.05, 443);

    // The two cushions nearest in the shape of a cushion: a lozenge drawn out along the stem,
    // rounded at its side corners, broadest a little above its middle where the leaf was.
    double d1 = 1e9, d2 = 1e9, bestA = 0, bestB = 0;
    int bestI = 0, bestJ = 0;
    const int J = static_cast<int>(std::floor(S + 0.5));
    for (int j = J - 1; j <= J + 1; ++j) {
        const double off = (j & 1) ? 0.5 : 0.0;
        const int I = static_cast<int>(std::floor(U - off + 0.5));
        for (int i = I - 1; i <= I + 1; ++i) {
            const double ju = 0.28 * (hashUnit(i, j, 450) - 0.5);
            const double js = 0.3 * (hashUnit(i, j, 451) - 0.5);
            const double size = 0.65 + 0.7 * hashUnit(i, j, 452);
            double a = stretch * (U - (i + off) - ju), b = S - j - js;
            const double rot = 0.22 * (hashUnit(i, j, 459) - 0.5);
            const double ra = a + rot * b;
            // The points bend aside, the upper one way and the lower the other, so the
            // furrows wind instead of running straight along the lattice.
            const double bendTip = 0.14 + 0.08 * hashUnit(i, j, 463);
            const double rb = b - rot * a - bendTip * std::sin(1.3 * std::clamp(ra, -1.2, 1.2));
            const double apex = 0.18 + 0.12 * hashUnit(i, j, 458);
            const double an = ra > apex ? (ra - apex) / (1 - apex) : (ra - apex) / (1 + apex);
            const double p = 1.05 + 0.2 * hashUnit(i, j, 460);
            const double d =
                std::pow(std::pow(std::fabs(an), p) + std::pow(std::fabs(rb), p), 1.0 / p) / size;
            if (d < d1) {
                d2 = d1;
                d1 = d;
                bestA = an;
                bestB = rb;
                bestI = i;
                bestJ = j;
            } else if (d < d2) {
                d2 = d;
            }
        }
    }
    Bark bk;
    const int i = bestI, j = bestJ;
    const double pres = hashUnit(i, j, 454);
    const bool plucked = pres < 0.03; // the cushion broke away with the bark beneath
    const bool rubbed = pres < 0.2;   // rubbed almost flat before it was buried
    // Whole stretches of the bark were worn smooth before the sand covered them.
    const double smooth = smoothstep(0.15, 0.45, valueNoise(u * 0.035, arc * 0.05, 446));
    bk.worn = std::max(rubbed ? 1.0 : 0.0, smooth);
    bk.tone = 2 * hashUnit(i, j, 456) - 1;
    // The furrow where two cushions meet: no straight line, and wider where they part.
    const double g = (d2 - d1) * (1 + 0.25 * valueNoise(u * 0.6, arc * 0.8, 453));
    const double gw = 0.06 + 0.12 * hashUnit(i, j, 457);
    bk.groove = smoothstep(gw, 0.0, g);
    // Each cushion stands up as a low boss, flat on top, squeezed lower in places.
    const double lift =
        (plucked ? -0.1 : (rubbed ? 0.45 : 0.5 + 0.8 * hashUnit(i, j, 455))) * (1 - 0.7 * smooth);
    const double boss = smoothstep(0.0, 0.6, g) * (0.75 + 0.25 * (1 - d1 * d1));
    // The leaf scar: a small lozenge, broader than long, at the cushion's broadest place, with
    // the keel running down from it to the lower point.
    // Some scars were filled with sand and left no mark; the others differ in size.
    const double scarSize = 0.55 + 0.75 * hashUnit(i, j, 464);
    const double sa = (bestA - 0.02 - 0.08 * (hashUnit(i, j, 465) - 0.5)) / (0.3 * scarSize);
    const double sb = bestB / ((0.5 + 0.1 * hashUnit(i, j, 462)) * scarSize);
    // Its outline differs from cushion to cushion: a sharp lozenge on some, an oval on others.
    const double q = 1.0 + 1.3 * hashUnit(i, j, 468);
    const double se = std::pow(std::pow(std::fabs(sa), q) + std::pow(std::fabs(sb), q), 1.0 / q);
    const double scarKept = hashUnit(i, j, 466) < 0.3 ? 0.0 : 0.4 + 0.6 * hashUnit(i, j, 467);
    bk.scar =
        plucked ? 0.0
                : smoothstep(1.0, 0.7, se) * (rubbed ? 0.35 : 1.0) * scarKept * (1 - 0.8 * smooth);
    const double keel = plucked || rubbed || smooth > 0.5
                            ? 0.0
                            : smoothstep(0.07, 0.0, std::fabs(bestB)) *
                                  smoothstep(-0.1, -0.3, bestA) * smoothstep(-0.95, -0.7, bestA);
    // Fine wrinkles across the cushions, and the fibres of the bark in the furrows.
    const double fibre = valueNoise(u * 0.08, arc * 1.5, 461);
    bk.streaks = 0.3 * fibre;
    bk.keel = keel;
    bk.height = 0.3 * lift * boss - 0.05 * bk.groove - 0.12 * bk.scar + 0.035 * keel +
                0.02 * fibre * (1 - boss);
    bk.crown = boss * (plucked ? 0.3 : 1.0);
    bk.lower = smoothstep(-0.1, -0.5, bestA) * boss; // the part of the cushion below the scar
    return bk;
}

} // namespace paint
