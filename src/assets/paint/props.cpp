// SPDX-License-Identifier: GPL-3.0-or-later
#include "props.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

namespace paint {

void setWorld(QPainter &p, const View &v)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    p.scale(v.scale, v.scale);
    p.translate(-v.ox, -v.oy);
}

namespace {

// Outlines in hammer units: the head spans x in [-0.26, 0.26] around the handle's axis,
// which runs from y = 0 (head) to y = 1 (grip end).
QPainterPath headPath()
{
    QPainterPath p;
    p.moveTo(-0.30, -0.012); // pick tip
    p.lineTo(-0.05, -0.045);
    p.lineTo(0.16, -0.05);
    p.lineTo(0.17, -0.062); // striking face collar
    p.lineTo(0.235, -0.062);
    p.lineTo(0.235, 0.062);
    p.lineTo(0.17, 0.062);
    p.lineTo(0.16, 0.05);
    p.lineTo(-0.05, 0.045);
    p.closeSubpath();
    return p;
}

QPainterPath handlePath()
{
    QPainterPath p;
    p.moveTo(-0.026, 0.03);
    p.lineTo(0.026, 0.03);
    p.lineTo(0.034, 0.75);
    p.cubicTo(0.04, 0.9, 0.045, 0.98, 0.03, 1.0);
    p.lineTo(-0.03, 1.0);
    p.cubicTo(-0.045, 0.98, -0.04, 0.9, -0.034, 0.75);
    p.closeSubpath();
    return p;
}

void placeHammer(QPainter &p, const View &v, double x, double y, double angle, double length)
{
    setWorld(p, v);
    p.translate(x, y);
    p.rotate(angle - 90);
    p.scale(length, length);
}

} // namespace

void paintHammer(QImage &img, const View &v, double x, double y, double angle, double length)
{
    QImage mask(img.size(), QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        QPainter m(&mask);
        placeHammer(m, v, x, y, angle, length);
        m.fillPath(headPath(), Qt::black);
        m.fillPath(handlePath(), Qt::black);
    }
    const int off = std::max(1, static_cast<int>(std::lround(1.6 * v.scale)));
    castShadow(img, mask, off, off, std::max(1, static_cast<int>(v.scale)), 0.55);

    QPainter p(&img);
    placeHammer(p, v, x, y, angle, length);
    // Wooden handle: round, so lit along its upper-left edge; varnish worn off at the grip.
    QLinearGradient wood(QPointF(-0.04, 0), QPointF(0.04, 0));
    wood.setColorAt(0.0, QColor(150, 108, 64));
    wood.setColorAt(0.18, QColor(220, 178, 120));
    wood.setColorAt(0.3, QColor(204, 156, 98));
    wood.setColorAt(0.7, QColor(160, 112, 64));
    wood.setColorAt(1.0, QColor(96, 62, 34));
    p.fillPath(handlePath(), wood);
    p.setClipPath(handlePath());
    Rng rng(404);
    // Grain: many fine lines of varying darkness, wandering slowly along the handle.
    for (int i = 0; i < 26; ++i) {
        const double gx = rng.range(-0.036, 0.036);
        QPen grain(QColor(100 + rng.below(30), 62 + rng.below(20), 32, 40 + rng.below(90)));
        grain.setWidthF(rng.range(0.0015, 0.005));
        p.setPen(grain);
        QPainterPath line;
        line.moveTo(gx, 0.03);
        line.cubicTo(gx + rng.range(-0.012, 0.012), 0.3, gx + rng.range(-0.014, 0.014), 0.65,
                     gx * 1.15 + rng.range(-0.005, 0.005), 1.0);
        p.drawPath(line);
    }
    // A knot, and the grip darkened by hands and soil.
    QRadialGradient knot(QPointF(0.008, 0.46), 0.02);
    knot.setColorAt(0, QColor(90, 54, 28, 170));
    knot.setColorAt(1, QColor(90, 54, 28, 0));
    p.fillRect(QRectF(-0.05, 0.42, 0.1, 0.08), knot);
    QLinearGradient grime(QPointF(0, 0.7), QPointF(0, 1.0));
    grime.setColorAt(0, QColor(60, 40, 24, 0));
    grime.setColorAt(1, QColor(60, 40, 24, 110));
    p.fillRect(QRectF(-0.06, 0.7, 0.12, 0.31), grime);
    QPen shine(QColor(246, 222, 180, 90)); // varnish highlight
    shine.setWidthF(0.005);
    p.setPen(shine);
    p.drawLine(QPointF(-0.017, 0.06), QPointF(-0.022, 0.72));
    p.setClipping(false);
    // Forged steel head: dark, with a bright streak where the upper face catches the light,
    // bevels at the striking face and a worn bright tip on the pick.
    QLinearGradient steel(QPointF(0, -0.06), QPointF(0, 0.06));
    steel.setColorAt(0.0, QColor(96, 102, 108));
    steel.setColorAt(0.12, QColor(170, 176, 180));
    steel.setColorAt(0.24, QColor(226, 230, 232));
    steel.setColorAt(0.36, QColor(132, 138, 144));
    steel.setColorAt(0.7, QColor(70, 74, 80));
    steel.setColorAt(1.0, QColor(40, 43, 47));
    p.fillPath(headPath(), steel);
    p.setClipPath(headPath());
    for (int i = 0; i < 40; ++i) { // pits and scuffs in the steel
        const double hx = rng.range(-0.28, 0.23), hy = rng.range(-0.06, 0.06);
        p.setPen(Qt::NoPen);
        p.setBrush(rng.chance(0.5) ? QColor(40, 36, 34, 70) : QColor(150, 96, 60, 60));
        p.drawEllipse(QPointF(hx, hy), rng.range(0.002, 0.006), rng.range(0.001, 0.003));
    }
    QLinearGradient face(QPointF(0.16, 0), QPointF(0.235, 0)); // bevelled striking face
    face.setColorAt(0, QColor(255, 255, 255, 0));
    face.setColorAt(0.75, QColor(255, 255, 255, 0));
    face.setColorAt(1, QColor(236, 238, 240, 150));
    p.fillRect(QRectF(0.16, -0.07, 0.08, 0.14), face);
    QLinearGradient tip(QPointF(-0.3, 0), QPointF(-0.2, 0));
    tip.setColorAt(0, QColor(220, 224, 226, 150));
    tip.setColorAt(1, QColor(220, 224, 226, 0));
    p.fillRect(QRectF(-0.31, -0.07, 0.11, 0.14), tip);
    p.setClipping(false);
    // The handle's end and its wedge showing through the eye.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(150, 108, 62));
    p.drawRect(QRectF(-0.022, -0.042, 0.044, 0.084));
    p.setBrush(QColor(92, 92, 96));
    p.drawRect(QRectF(-0.004, -0.04, 0.008, 0.08));
    QPen edge(QColor(34, 36, 40, 170));
    edge.setWidthF(0.005);
    p.setPen(edge);
    p.setBrush(Qt::NoBrush);
    p.drawPath(headPath());
}

} // namespace paint
