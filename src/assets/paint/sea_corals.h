// SPDX-License-Identifier: GPL-3.0-or-later
// Coral colonies and sponges built as solid bodies, lit with their own shadows and occlusion:
// the reef of the painted Jurassic sea and the present-day reef share them.
#pragma once

#include "sea_body.h"

#include <QPointF>
#include <functional>

namespace paint {

// Where a colony stands and how it is seen: its foot at `base` (world), `size` world units
// across, the camera looking down on it by `elevation` radians.
struct Colony3 {
    QPointF base;
    double size = 10;
    double elevation = 0.35;
    Rgb colour, tip;
    uint32_t seed = 1;
    double ridges = 19; // brain coral: ridges across the colony
};

// The picture's own last step for a lit colour at a point (water haze, caustics...).
using WaterFn = std::function<Rgb(Rgb, const BodyPoint &)>;

// Darkens the ground under a colony: a soft ellipse a little to the right of its foot.
void contactShade(QImage &img, const View &v, QPointF at, double rx, double ry, double depth);

void brainCoral3(QImage &img, const View &v, const Colony3 &c, const WaterFn &water);
void staghorn3(QImage &img, const View &v, const Colony3 &c, const WaterFn &water);
void tableCoral3(QImage &img, const View &v, const Colony3 &c, const WaterFn &water);
void tubeSponges3(QImage &img, const View &v, const Colony3 &c, const WaterFn &water);
void boulderCoral3(QImage &img, const View &v, const Colony3 &c, const WaterFn &water);
// A few broken branches lying on the floor between the colonies.
void rubble3(QImage &img, const View &v, const Colony3 &c, const WaterFn &water);
void softCoral3(QImage &img, const View &v, const Colony3 &c, const WaterFn &water);

} // namespace paint
