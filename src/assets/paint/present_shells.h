// SPDX-License-Identifier: GPL-3.0-or-later
// Sea shells lying loose on a beach, each one its own: scallops with ears and squared ribs,
// inflated cockles, periwinkles and turret shells, and broken pieces, worn, bleached, tilted
// and partly buried in the sand.
#pragma once

#include "kit.h"

namespace paint {

enum class BeachShellKind { Scallop, Cockle, Turret, Periwinkle };

struct BeachShell {
    BeachShellKind kind = BeachShellKind::Cockle;
    double x = 0, y = 0;         // centre, world units
    double size = 6;             // length, world units
    double angle = 0;            // radians, direction from the hinge (or apex) to the rim
    double burial = 0;           // 0 lies on the sand, 1 half sunk
    double wear = 0;             // 0 fresh, 1 rolled smooth and bleached
    double tiltX = 0, tiltY = 0; // resting slope
    bool inside = false;         // a valve lying hollow side up
    double brokenAt = 2;         // a valve broken along a line this far from the hinge (0..1)
    double breakAngle = 0;
    int ribs = 18;
    Rgb colour, band, inner;
    uint32_t seed = 0;
};

// sandLevel(x, y) is the height of the bare sand there, so a buried shell disappears under it.
void stampBeachShell(Surface &s, const BeachShell &sh, double sandLevel);

} // namespace paint
