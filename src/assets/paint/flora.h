// SPDX-License-Identifier: GPL-3.0-or-later
// Plants drawn with QPainter in world units: tree ferns, low ferns and dry shrubs.
#pragma once

#include "kit.h"

#include <QColor>
#include <QPainter>

namespace paint {

// A tree fern painted for a small picture: a thin trunk under a wide, flat umbrella of many
// broad feathery fronds, a few of them still coiled.
void drawUmbrellaFern(QPainter &p, Rng &rng, double x, double groundY, double height, QColor trunk,
                      QColor frond);
// A trunkless fern growing from the ground: a tuft of arching fronds.
void drawGroundFern(QPainter &p, Rng &rng, double x, double groundY, double size, QColor frond);
void drawShrub(QPainter &p, Rng &rng, double x, double groundY, double size, QColor colour);

} // namespace paint
