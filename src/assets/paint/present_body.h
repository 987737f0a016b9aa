// SPDX-License-Identifier: GPL-3.0-or-later
// Animals painted as rounded, lit volumes from their silhouettes.
#pragma once

#include "kit.h"

#include <QPainterPath>
#include <QTransform>
#include <vector>

namespace paint {

struct Skin {
    Rgb back, belly, stripe;
    double stripes = 1; // strength of the dark bands across the back
    double relief = 1;  // how rounded the part looks
    double radius = 8;  // output pixels over which the edge rounds off
    double shade = 1;   // the far side of the animal is in its own shadow
    double scales = 1;  // pebbly skin
    double footScales = 0;
    Rgb bounce{150, 80, 50}; // light thrown up from the ground
};

// Paints one part of an animal (shape, placed by place in world units) as a rounded, lit
// volume; cover tracks where the animal already is, so overlapping parts shade each other.
void paintPart(QImage &img, std::vector<float> &cover, const View &v, const QTransform &place,
               const QPainterPath &shape, const Skin &skin, uint32_t seed);

} // namespace paint
