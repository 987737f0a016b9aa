// SPDX-License-Identifier: GPL-3.0-or-later
// The plants of the coal swamp, painted in world units: scale trees with diamond-cushioned
// trunks and forking crowns of grassy leaves, the unbranched ribbed ones with a brush of
// leaves at the top, giant horsetails with jointed stems and whorls, and tree ferns with
// crowns of long, finely divided fronds over a fibrous root mantle.
#pragma once

#include "kit.h"
#include "landscapes_kit.h"

#include <QImage>
#include <QPainter>

namespace paint {

// What distance does to a colour: it fades towards the mist.
struct Tone {
    double haze = 0; // 0 near, towards 1 lost in mist
    Rgb mist;
    Rgb operator()(Rgb c) const { return mix(c, mist, haze); }
};

double pxScale(const QPainter &p);
QColor qcol(Rgb c, double alpha = 1.0);

// One frond along a quadratic rib from base through ctrl to end: pinnae on both sides,
// longest a third of the way out, each pinna notched into pinnules where there is room.
void fernFrond(QPainter &p, Rng &caller, QPointF base, QPointF ctrl, QPointF end, double len,
               Rgb lit, Rgb shade, double pinna, double curl = 0);

// Each plant stands with its foot at (x, foot); height in world units.
// kind: 0 in full crown, 1 a broken snag, 2 a young unbranched pole, -1 drawn at random.
void scaleTree(QImage &img, const View &v, Rng &rng, double x, double foot, double height,
               const Tone &tone, int kind = -1);
void ribbedTree(QImage &img, const View &v, Rng &rng, double x, double foot, double height,
                const Tone &tone);
void giantHorsetail(QPainter &p, Rng &rng, double x, double foot, double height, const Tone &tone);
// How a tree fern's kind shows: frond colours, trunk girth, how far up the trunk the
// mantle of matted roots reaches (0..1 of its height; negative: drawn at random).
struct FernStyle {
    Rgb lit{120, 168, 58};
    Rgb shade{42, 80, 36};
    double girth = 1.0;
    double mantle = -1;
    double pinna = 0.25;
    double swell = 1.5; // how much the root mantle widens the foot, in trunk half-widths
    double lean = 0.12; // the most the crown leans aside, in heights
    double moss = 0;    // moss and loose fibres on the trunk, 0 none .. 1 thick
};
void swampTreeFern(QImage &img, const View &v, Rng &rng, double x, double foot, double height,
                   const Tone &tone, const FernStyle &style = FernStyle());
// Small horsetails and a trunkless fern, for the banks.
void horsetails(QPainter &p, Rng &rng, double x, double y, double h, const Tone &tone);
void lowFern(QPainter &p, Rng &rng, double x, double y, double size, const Tone &tone);

// Bark of a scale tree at (u, w): u along the trunk, w across it, both in cushion units.
// Returns the cushion's relief 0 (groove) .. 1 (crest) and sets scar to 1 on its leaf scar.
double diamondBark(double u, double w, double &scar);

} // namespace paint
