// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers for the close-ups of rock: painting finer than the output and averaging down, and
// the dust that settles in the hollows of a weathered surface.
#pragma once

#include "kit.h"

#include <QImage>

namespace paint {

// The same view with k times as many pixels per world unit.
View finerView(const View &v, int k);

// Averages each k x k block of pixels into one.
QImage averageDown(const QImage &img, int k);

// Tints the albedo towards `dust` where the surface lies below its surroundings (world
// radius), as fine sediment collects in the hollows between raised grains and shells.
void dustHollows(Surface &s, Rgb dust, double radius, double depth, double strength);

} // namespace paint
