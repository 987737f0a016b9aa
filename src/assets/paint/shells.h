// SPDX-License-Identifier: GPL-3.0-or-later
// Sea shells stamped into a surface: bivalves (scallops with their ears, ribbed cockles,
// smooth clams) whole or broken, lying either way up, and spiral shells. Every valve is an
// individual: its outline, rib count and spacing, growth checks, colour bands and wear come
// from its own seed.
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
    double cutAngle = 0, cutOffset = 0; // broken shells lose what lies beyond a ragged line
    Rgb colour{228, 214, 186};
    Rgb band{196, 170, 136}; // growth rings
    // Individual character. A zero seed takes one from the position, so callers that set
    // only the fields above still get shells that differ from each other.
    uint32_t seed = 0;
    int kind = -1; // 0 scallop, 1 cockle, 2 smooth clam, 3 oyster; -1 picks one of the first three
    double wear = 0;      // 0 fresh .. 1 ribs rubbed flat, chalky
    double squash = 1;    // < 1: seen tilted, narrower across
    double slopeU = 0;    // tilt of the valve in the rock: height per world unit along it
    double slopeV = 0;    // ... and across it
    double convexity = 1; // scales how domed the valve is
    double fill = 0;      // hollow-up valves: fraction of the bowl filled with sediment
    Rgb fillColour{170, 146, 110};
    Rgb worn{238, 232, 218}; // what wear exposes: fresh chalky shell, or weathered and stained
};

void stampShell(Surface &s, const Shell &sh);
struct Spiral {
    double x = 0, y = 0; // centre
    double size = 10;    // apex to mouth
    double angle = 0;    // direction from the apex to the mouth
    double base = 0;
    bool broken = false; // apex lost
    Rgb colour{214, 198, 170};
    uint32_t seed = 1;
};
void stampSpiral(Surface &s, const Spiral &sp);

// A shell wall cut by the rock surface: a thin curved band of calcite standing a little
// proud of the matrix, as broken shells show in a sawn or weathered limestone.
void stampShellSection(Surface &s, uint32_t seed, double x, double y, double length, double angle,
                       double bend, double thickness, double base, Rgb colour);

} // namespace paint
