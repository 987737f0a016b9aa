// SPDX-License-Identifier: GPL-3.0-or-later
// Every picture of the lesson, each painted from a fixed seed.
#pragma once

#include "kit.h"

#include <QImage>

namespace paint {

QImage gradientBackground(int w, int h);
QImage regionMap();
QImage hillside();

// Close-ups of rock and ground; the thumbnail and its enlargement differ only in their view.
QImage shellyLimestone(const View &v);
QImage rippledSandstone(const View &v);
QImage conglomerate(const View &v);
QImage coralLimestone(const View &v);
QImage crackedClay(const View &v);
QImage fernTrunkSandstone(const View &v);

// Present-day settings where such rocks form.
QImage shellBeach(const View &v);
QImage rippleShallows(const View &v);
QImage riverBed(const View &v);
QImage livingCorals(const View &v);
QImage dryingMud(const View &v);
QImage raptor(const View &v);
QImage treeFernForest(const View &v);

// Painted reconstructions of the region's past landscapes.
QImage seaPainting(const View &v);
QImage desertPainting(const View &v);
QImage forestPainting(const View &v);

// 16-colour window icon and pointers; the icon also comes in smooth larger sizes.
QImage windowIcon(int size);
QImage magnifierPointer();
QImage handPointer();
QImage toPaletteImage(const QImage &argb);

} // namespace paint
