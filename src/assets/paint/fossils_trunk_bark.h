// SPDX-License-Identifier: GPL-3.0-or-later
// The bark of the fossil tree-fern stem: low leaf cushions packed in a diamond lattice, each
// with a small leaf scar near its top, each its own size, outline and state of wear, smaller
// towards the crown.
#pragma once

#include "kit.h"

#include <vector>

namespace paint {

// A smooth function of one variable sampled finely and read back linearly: noise along the
// stem or along the bed costs a table look-up instead of a sum of octaves at every pixel.
class Curve {
public:
    template <typename Fn> Curve(double lo, double hi, double step, Fn fn) : m_lo(lo), m_step(step)
    {
        const int n = static_cast<int>((hi - lo) / step) + 2;
        m_data.resize(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            m_data[static_cast<size_t>(i)] = static_cast<float>(fn(lo + i * step));
    }
    double at(double t) const;

private:
    double m_lo, m_step;
    std::vector<float> m_data;
};

struct Bark {
    double height = 0;  // relief of the bark, world units
    double groove = 0;  // 1 in the furrow between two leaf cushions
    double scar = 0;    // 1 on the small leaf scar near the top of a cushion
    double lower = 0;   // 1 on the part of a cushion below its scar
    double worn = 0;    // 1 where the cushion was rubbed almost flat
    double keel = 0;    // 1 on the ridge running down from the leaf scar
    double streaks = 0; // -1..1, fine wrinkles and fibres of the bark
    double tone = 0;    // -1..1, each cushion kept its own shade
    double crown = 0;   // 0 in the furrows rising to 1 over the middle of a cushion
};

// u: position along the stem from its base, arc: distance round it from the middle line, both
// in world units; the scars shrink from the base to the crown over `length`.
Bark barkAt(double u, double arc, double length);

} // namespace paint
