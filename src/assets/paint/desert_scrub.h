// SPDX-License-Identifier: GPL-3.0-or-later
// Dry-country scenery for the painted landscapes: low bushes and red buttes, modelled in light.
#pragma once

#include "kit.h"

#include <QImage>
#include <vector>

namespace paint {

// A bush standing at (x, y) (its foot, world units), size its height: a ragged crown of many
// small lobes lit from the upper left, dark twigs showing through, dust on the leaves, a
// contact shadow to its right and, on some, bare twigs poking out. far fades it towards haze.
// Every choice (kind, shape, colour) is drawn from rng, so the caller's sequence decides it.
void paintScrub(QImage &img, const View &v, double x, double y, double size, double far, Rgb haze,
                Rng &rng);

// Buttes and mesas: a flat-topped hill of red beds, seen from afar, in world units with y
// down. top is the rim of the cap, base the foot of the cliffs, talus how fast the apron of
// fallen rock widens below it.
struct Mesa {
    double cx, halfTop, top, base, talus;
    uint32_t seed;
};

// One unit of the butte's rock, from the top down: a massive sandstone that stands as a
// vertical cliff, or a soft, thinly bedded mudstone that weathers back to a slope stepping
// out beneath it.
struct Unit {
    double u0 = 0, u1 = 0; // depth below the top where it starts and ends
    bool cliff = true;
    double step[2] = {0, 0}; // how far the outline steps out through it, left and right
};

struct Butte {
    Mesa m;
    std::vector<Unit> units;
    double half[2] = {0, 0}; // half width of the cap, left and right of the centre
};

// The cap is always a thick cliff. Below it the soft beds weather back to long slopes, broken
// by a few thin hard beds that stand out as ledges; every bed has a thickness of its own and
// each side its own steepness, so no two buttes (and no two sides of one) step alike.
Butte makeButte(const Mesa &m);

// Where a point falls on a butte: its unit, how far down that unit it lies (0 at its top), the
// half width of the butte on that side at that height (negative above the butte) and how far
// below the foot of the cliffs it is, on the talus.
struct MesaAt {
    int unit = 0;
    double inUnit = 0, half = -1, depth = 0, talus = 0;
    bool cliff = true;
};

MesaAt mesaAt(const Butte &b, double x, double y);

// The rock lit from the upper left. Cliffs: massive sandstone split by vertical joints into
// buttresses that face the sun or turn from it, a few faint bedding partings, dark varnish
// streaking down from the rim. Slopes: thin beds of red, purple and pale mudstone furrowed by
// rills, brighter for facing the sky. Talus: paler rubble, gullies and fallen blocks. The left
// flank in sun, the right in shade; colour fading into the haze.
Rgb mesaColour(const Butte &b, const MesaAt &a, double x, double y, double haze, Rgb hazeColour);

} // namespace paint
