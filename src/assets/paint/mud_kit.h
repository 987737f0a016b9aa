// SPDX-License-Identifier: GPL-3.0-or-later
// Mud that dried and shrank: a network of cracks of several generations, as the drying-mud
// photograph and the cracked red clay slab both show it.
#pragma once

#include "fossils_kit.h"
#include "kit.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace paint {

// Cells of unit size with the exact distance to the cell's border, not F2 - F1, so a crack
// drawn at a given width keeps it along the whole border.
struct BorderCell {
    double border = 0;           // distance to the nearest border, in cell units
    double sx = 0, sy = 0;       // the cell's site
    uint32_t id = 0, across = 0; // this cell and the one beyond the nearest border
};
BorderCell borderCell(double x, double y, uint32_t seed, double jitter);

// One point of the network. Mud shrinks first into large plates along wide, deep cracks;
// later, narrower cracks split some plates, running from border to border and ending on the
// older cracks; last, hairlines craze the surface of a few.
struct MudPoint {
    double gap = 0;        // world units to the nearest crack wall, negative inside a crack
    double depth = 1;      // depth of that crack relative to a first-generation one
    double gap1 = 0;       // the same for the first-generation cracks alone
    double lift = 0;       // 0 for a flat plate top, towards 1 where its edge curls up most
    double hair = 0;       // 0 to 1: a hairline crack
    uint32_t plate = 0;    // the first-generation plate
    uint32_t piece = 0;    // the piece of it (differs across younger cracks)
    uint32_t border = 0;   // the first-generation crack nearest by, the same from both sides
    double px = 0, py = 0; // the plate's site, in world units
};

struct MudNetwork {
    uint32_t seed = 1;
    double cell = 30;        // mean first-generation plate size, world units
    double width = 1.8;      // mean width of a first-generation crack, world units
    double splitWidth = 0.8; // mean width of a younger crack
    double split = 0.6;      // share of plates split by a younger crack
    double curling = 0.6;    // share of plates whose edges curl up at all
    double curlReach = 0.3;  // how far in from the edge the curl starts, in plate sizes
    double hairs = 0.35;     // share of the surface crazed by hairlines
    double hairCell = 6;     // size of the hairline network, world units

    // Samples what varies slowly over the view once; call before at(). warpReach: the
    // largest domain warp the caller will pass, world units.
    void prepare(const View &v, double warpReach);
    // wx, wy: the domain warp at this point, in world units (smooth, supplied by the caller).
    MudPoint at(double x, double y, double wx, double wy) const;

private:
    BorderCell plateAt(double qx, double qy) const;
    int m_i0 = 0, m_j0 = 0, m_ni = 0, m_nj = 0;
    std::vector<double> m_sites; // x, y of every plate site the view can reach
    std::shared_ptr<SmoothField> m_crazed, m_hairX, m_hairY;
};

// How far up a crack's wall a point lies: 0 on the crack floor, 1 on the plate top. gap and
// depth as MudPoint gives them, ragged a small noise that roughens the lip, border the crack's
// id. Some stretches broke clean, with a near-vertical wall and a sharp lip; others crumbled
// into a slope; the two alternate from crack to crack and along each.
double crackWall(double x, double y, double gap, double depth, double ragged, uint32_t border,
                 uint32_t seed);

// The view widened above and to the left by what a low sun's shadows reach (reach, world units),
// so what casts a shadow into the frame is there to cast it. margin: the pixels to crop from
// the top and the left once it is shaded.
View withShadowMargin(const View &out, double reach, int &margin);

// shade(), for dry and dull ground: the light on slopes turned to the sun rolls off softly
// above the level of a flat top instead of burning out to a glossy white. shoulder: how far
// above a flat top's brightness the light may still climb, as a share of it.
QImage shadeMatte(Surface &s, const Light &light, double shoulder);

} // namespace paint
