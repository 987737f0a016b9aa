// SPDX-License-Identifier: GPL-3.0-or-later
// Plants drawn with QPainter in world units: tree ferns and dry shrubs.
#pragma once

#include "kit.h"

#include <QColor>
#include <QPainter>

namespace paint {

// A tree fern standing at (x, groundY): straight trunk, a crown of arching fronds.
void drawTreeFern(QPainter &p, Rng &rng, double x, double groundY, double height, QColor trunk,
                  QColor frond);
void drawShrub(QPainter &p, Rng &rng, double x, double groundY, double size, QColor colour);

} // namespace paint
