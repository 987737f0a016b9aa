// SPDX-License-Identifier: GPL-3.0-or-later
// Ground shared by rocks and present-day settings: sandy matrix, ripple marks, pebbles.
#pragma once

#include "kit.h"

#include <QRectF>
#include <functional>
#include <vector>

namespace paint {

// Sandy background: colour varies broadly, grains speckle it finely.
void sandyMatrix(Surface &s, uint32_t seed, Rgb base, Rgb dark, double roughness);

// Height of current ripples (0..1) with crests about `wavelength` apart and one fork.
double rippleHeight(double x, double y, double wavelength, double angle);

// Where and how densely the river's stones are scattered.
struct PebbleField {
    double x0 = 0, y0 = 0, x1 = 150, y1 = 125; // world rectangle to fill
    double rmin = 2, rmax = 12;
    int count = 200;
    double packing = 0.88; // below 1 lets neighbours touch
    double flatness = 0.55;
    QRectF keepOut;                                // no large stones here
    std::function<double(double, double)> density; // 0..1, optional
};

} // namespace paint
