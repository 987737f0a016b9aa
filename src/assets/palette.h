// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRgb>

// The standard 16-colour palette, in its usual order, opaque: the window icon and the pointers
// use only these colours, and the program file's icon stores them as its colour table.
constexpr QRgb kPeriodPalette[16] = {
    0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080, 0xFF008080, 0xFFC0C0C0,
    0xFF808080, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00, 0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF};
