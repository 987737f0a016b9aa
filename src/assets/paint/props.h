// SPDX-License-Identifier: GPL-3.0-or-later
// Objects laid on a scene after it is lit: the geologist's hammer used for scale.
#pragma once

#include "kit.h"

#include <QImage>
#include <QPainter>

namespace paint {

// A painter whose coordinates are world units of the view.
void setWorld(QPainter &p, const View &v);

// A geologist's hammer lying on its side, its head centred at (x, y) in world units, the
// handle pointing along angle (degrees, 90 = straight down), length in world units (the
// hammer is about 30 cm long, so this sets the scale of everything around it). It is
// modelled in relief and lit from the upper left like the scene, and casts its shadow on
// the ground. Given the ground's height field, it settles between the stones, which hide
// its edges where it sinks in, and its shadow follows their relief.
void paintHammer(QImage &img, const View &v, double x, double y, double angle, double length,
                 const Surface *ground = nullptr);

} // namespace paint
