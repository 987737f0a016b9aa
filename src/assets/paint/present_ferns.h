// SPDX-License-Identifier: GPL-3.0-or-later
// A tree fern as a photograph shows it: a slender trunk shaggy with old frond bases, a skirt
// of dead fronds, a crown of long lacy fronds arching out and drooping, young ones unrolling.
#pragma once

#include "kit.h"

#include <QColor>
#include <QPainter>

namespace paint {

struct TreeFernLook {
    QColor trunk{58, 42, 30};
    QColor frond{72, 118, 44};
    QColor dead{120, 92, 56};
    QColor haze{200, 214, 196}; // what distance fades everything towards
    double fade = 0;            // 0 near, 1 lost in the haze
};

// The trunk's foot at (x, groundY); height is from the ground to the crown, world units.
void drawTreeFern(QPainter &p, Rng &rng, double x, double groundY, double height,
                  const TreeFernLook &look);

} // namespace paint
