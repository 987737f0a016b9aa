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
    // Rows of scars along the stem: their pitch shrinks steadily from the base to the crown,
    // and so does their spacing round it.
    const double t = clamp01(u / length);
    const double L0 = 13.5, L1 = 9.0;
    const double kL = std::log(L0 / L1) / length;
    const double pitch = L0 * std::exp(-kL * u);
    const double U = (std::exp(kL * u) - 1) / (L0 * kL); // rows counted from the base
    const double A = 8.4 * std::exp(std::log(6.6 / 8.4) * t);
    // The rows climb slowly round the stem and wander a little, as growth made them.
    const double S = arc / A + 0.07 * U + 0.12 * valueNoise(u * 0.05, arc * 0.05, 444);

    double bestE = 1e9, bestA = 0, bestB = 0;
    int bestI = 0, bestJ = 0;
    const int J = static_cast<int>(std::floor(S + 0.5));
    for (int j = J - 1; j <= J + 1; ++j) {
        const double off = (j & 1) ? 0.5 : 0.0; // alternate rows: the diamond arrangement
        const int I = static_cast<int>(std::floor(U - off + 0.5));
        for (int i = I - 1; i <= I + 1; ++i) {
            const double ju = 0.16 * (hashUnit(i, j, 450) - 0.5);
            const double js = 0.14 * (hashUnit(i, j, 451) - 0.5);
            const double size = 0.8 + 0.4 * hashUnit(i, j, 452);
            double hw = 0.3 * A * size * (1 + 0.1 * t);
            if (hashUnit(i, j, 457) < 0.1)
                hw *= 0.65; // squeezed flat as the stem was crushed
            const double hl =
                std::min(hw * (2.3 - 0.7 * t) * (0.9 + 0.2 * hashUnit(i, j, 458)), 0.44 * pitch);
            const double rot = 0.28 * (hashUnit(i, j, 459) - 0.5);
            const double da = (U - (i + off) - ju) * pitch, db = (S - j - js) * A;
            const double cr = std::cos(rot), sr = std::sin(rot);
            double a = (da * cr + db * sr) / hl;
            double b = (-da * sr + db * cr) / hw;
            a += 0.3 * (hashUnit(i, j, 460) - 0.5) * b; // sheared a little
            b /= 1 + 0.16 * std::clamp(a, -2.0, 2.0);   // egg-shaped: broader at its upper end
            const double e = std::hypot(a, b);
            if (e < bestE) {
                bestE = e;
                bestA = a;
                bestB = b;
                bestI = i;
                bestJ = j;
            }
        }
    }
    Bark bk;
    const int i = bestI, j = bestJ;
    // A ragged outline: no scar's edge is a clean ellipse.
    const double e =
        bestE * (1 + 0.08 * valueNoise(bestA * 1.6 + i * 7.1, bestB * 1.6 + j * 3.3, 453));
    const double pres = hashUnit(i, j, 454);
    const bool gone = pres < 0.05;  // flaked away with the bark round it
    const bool rubbed = pres < 0.2; // rubbed almost flat
    const double depth = gone ? 0.0 : (rubbed ? 0.12 : 0.35 + 0.2 * hashUnit(i, j, 455));
    bk.worn = rubbed ? 1.0 : 0.0;
    // Some scars were silted up with sand before the coal could gather in them.
    const double silt = hashUnit(i, j, 462);
    bk.filled = silt < 0.25 ? 0.4 + 2.0 * silt : 0.0;
    bk.scar = gone ? 0.0 : smoothstep(1.0, 0.84, e);
    bk.rim = gone ? 0.0 : std::exp(-(e - 1.08) * (e - 1.08) / 0.02);
    // The strand's mark: a thin horseshoe open towards the crown.
    const double rt = std::hypot(bestA, bestB * 1.1) / 0.55;
    bk.trace = rubbed || gone
                   ? 0.0
                   : std::exp(-(rt - 1) * (rt - 1) / 0.03) * smoothstep(0.5, 0.1, bestA) * bk.scar;
    // The bark's fibres run along the stem and part round each scar.
    const double bendRound = 0.5 * bestB * std::exp(-bestE * bestE * 0.5);
    const double fibre = valueNoise(u * 0.05, (arc + bendRound * 2.0) * 1.2, 461);
    bk.streaks = 0.3 * fibre - smoothstep(0.12, 0.0, std::fabs(fibre)); // furrows between fibres
    bk.tone = 2 * hashUnit(i, j, 456) - 1;
    // Each leaf base swells round its scar; where the swellings meet lies the faint net.
    const double cushion = smoothstep(2.4, 1.1, bestE);
    bk.height = 0.16 * cushion - depth * bk.scar + (rubbed ? 0.03 : 0.08) * bk.rim +
                0.06 * bk.trace + 0.12 * bk.streaks * (1 - 0.7 * bk.scar);
    return bk;
}

} // namespace paint
