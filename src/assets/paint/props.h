// SPDX-License-Identifier: GPL-3.0-or-later
// Objects laid on a scene after it is lit: the geologist's hammer used for scale.
#pragma once

#include "kit.h"

#include <QImage>
#include <QPainter>

namespace paint {

// A painter whose coordinates are world units of the view.
void setWorld(QPainter &p, const View &v);

// The light of the scene the hammer lies in: the sun's height and colour, and what its steel
// mirrors. The defaults are a high, neutral sun under a pale overcast sky.
struct HammerLight {
    double elevation = 38;       // degrees above the horizon, from the upper left
    double shadowElevation = 30; // the shadow it casts, a little lower so it clears the outline
    Rgb sunTint{1, 1, 1};        // multiplies the direct sunlight, channel by channel
    Rgb sky{200, 206, 212};      // the bright part of the sky the steel mirrors
    Rgb cloud{126, 134, 146};    // its darker clouds
};

// A geologist's hammer lying on its side, its head centred at (x, y) in world units, the
// handle pointing along angle (degrees, 90 = straight down), length in world units (the
// hammer is about 30 cm long, so this sets the scale of everything around it). It is
// modelled in relief and lit from the upper left like the scene, and casts its shadow on
// the ground. Given the ground's height field, it settles between the stones, which hide
// its edges where it sinks in, and its shadow follows their relief.
void paintHammer(QImage &img, const View &v, double x, double y, double angle, double length,
                 const Surface *ground = nullptr, const HammerLight &light = HammerLight());

} // namespace paint
