// SPDX-License-Identifier: GPL-3.0-or-later
// Objects laid on a scene after it is lit: the geologist's hammer used for scale.
#pragma once

#include "kit.h"

#include <QImage>
#include <QPainter>

namespace paint {

// A painter whose coordinates are world units of the view.
void setWorld(QPainter &p, const View &v);

// Hammer with its head centred at (x, y) in world units, handle pointing along angle
// (degrees, 90 = straight down), length in world units; casts a soft shadow.
void paintHammer(QImage &img, const View &v, double x, double y, double angle, double length);

} // namespace paint
