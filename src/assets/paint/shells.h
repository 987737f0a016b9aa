// SPDX-License-Identifier: GPL-3.0-or-later
// Sea shells stamped into a surface: fan-shaped bivalves with radial ribs, whole or broken,
// lying either way up, and spiral shells.
#pragma once

#include "kit.h"

namespace paint {

struct Shell {
    double x = 0, y = 0; // hinge, world units
    double size = 10;    // hinge to rim
    double angle = 0;    // radians, direction from hinge to rim
    double base = 0;     // height it rests at
    int ribs = 16;
    bool inside = false; // lying hollow side up
    bool broken = false;
    double cutAngle = 0, cutOffset = 0; // broken shells lose what lies beyond a line
    Rgb colour{228, 214, 186};
    Rgb band{196, 170, 136}; // growth rings
};

void stampShell(Surface &s, const Shell &sh);
void stampSpiral(Surface &s, double x, double y, double size, double angle, Rgb colour);

} // namespace paint
