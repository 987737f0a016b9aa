// SPDX-License-Identifier: GPL-3.0-or-later
// Every picture of the lesson, each painted from a fixed seed.
#pragma once

#include "kit.h"

#include <QImage>

namespace paint {

QImage gradientBackground(int w, int h);
// k: output pixels per pixel of the scale-1 picture (1 or 2).
QImage regionMap(int k = 1);
// The hillside at any size: world units are the listed picture's pixels.
QImage hillside(double scale);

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

// 16-colour window icon and pointers; the icon also comes smoothed, at the desktop's sizes.
// The period look (no smoothing) at 32 pixels is the drawing's own grid, 1-pixel lines; at a
// larger size its lines keep their weight and its edges follow the finer grid.
QImage windowIcon(int size, bool smooth);
// k: output pixels per pixel of the 32 x 32 pointer (1 or 2).
QImage magnifierPointer(int k = 1);
QImage handPointer(int k = 1);
QImage toPaletteImage(const QImage &argb);

} // namespace paint
