// SPDX-License-Identifier: GPL-3.0-or-later
// The reconstructed raptor's anatomy: outlines of its parts in the animal's own units.
#pragma once

#include "kit.h"

#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QTransform>
#include <vector>

namespace paint {

// Facing left, feet on y = 0, hip about 33 units up, snout at x = -64 and tail tip at 74.
struct RaptorShape {
    QPainterPath body; // skull, neck, trunk and tail in one outline
    QPainterPath nearThigh, nearShin, nearFoot, farThigh, farShin, farFoot;
    QPainterPath nearArm, farArm;
    std::vector<QPainterPath> claws, farClaws;         // toes
    std::vector<QPainterPath> handClaws, farHandClaws; // fingers
    QPainterPath mouth;                                // the gap between the jaws
    std::vector<QPainterPath> teeth;
    QPointF eye, nostril, jawCorner;
    QPointF nearWrist, farWrist, nearElbow, farElbow;
};

RaptorShape raptorShape();

// What the lit volumes leave out: the mouth and its teeth, the eye under its brow, the nostril,
// the hollow in front of the eye and the muscles showing under the skin. place puts the
// animal's units into the picture's.
void paintRaptorDetails(QImage &img, const View &v, const QTransform &place, const RaptorShape &r);

} // namespace paint
