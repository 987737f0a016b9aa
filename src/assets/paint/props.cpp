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

// Outlines in hammer units: the head spans x in [-0.33, 0.22] around the handle's axis,
// which runs from y = 0 (head) to y = 1 (grip end). The head is seen a little from above:
// its side, the top face above it and the square striking face at its right end.
const QPointF kTop(0.014, -0.03); // how far the top face's far edge sits from the near one

QPainterPath headSide()
{
    QPainterPath p;
    p.moveTo(-0.33, 0.022); // pick point, bent a little down
    p.cubicTo(-0.22, -0.01, -0.1, -0.035, -0.04, -0.036);
    p.lineTo(0.06, -0.036);
    p.lineTo(0.075, -0.048); // the square poll swells out
    p.lineTo(0.2, -0.048);
    p.lineTo(0.2, 0.048);
    p.lineTo(0.075, 0.048);
    p.lineTo(0.06, 0.038);
    p.lineTo(-0.04, 0.038);
    p.cubicTo(-0.12, 0.038, -0.24, 0.035, -0.33, 0.022);
    p.closeSubpath();
    return p;
}

QPainterPath headTop()
{
    QPainterPath p;
    p.moveTo(-0.33, 0.022);
    p.cubicTo(-0.22, -0.01, -0.1, -0.035, -0.04, -0.036);
    p.lineTo(0.06, -0.036);
    p.lineTo(0.075, -0.048);
    p.lineTo(0.2, -0.048);
    p.lineTo(0.2 + kTop.x(), -0.048 + kTop.y());
    p.lineTo(0.075 + kTop.x(), -0.048 + kTop.y());
    p.lineTo(0.06 + kTop.x(), -0.036 + kTop.y() * 0.8);
    p.lineTo(-0.04 + kTop.x(), -0.036 + kTop.y() * 0.8);
    p.cubicTo(-0.1 + kTop.x(), -0.035 + kTop.y() * 0.7, -0.22, -0.01 + kTop.y() * 0.3, -0.33,
              0.022);
    p.closeSubpath();
    return p;
}

QPainterPath headEnd()
{
    QPainterPath p;
    p.moveTo(0.2, -0.048);
    p.lineTo(0.2 + kTop.x(), -0.048 + kTop.y());
    p.lineTo(0.2 + kTop.x(), 0.048 + kTop.y());
    p.lineTo(0.2, 0.048);
    p.closeSubpath();
    return p;
}

QPainterPath headPath()
{
    return headSide().united(headTop()).united(headEnd());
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
    // The hammer lies a little above the rock on its head, so its shadow falls clear of it.
    const int off = std::max(1, static_cast<int>(std::lround(2.4 * v.scale)));
    castShadow(img, mask, off, off, std::max(1, static_cast<int>(std::lround(1.2 * v.scale))),
               0.62);
    castShadow(img, mask, off / 3, off / 3, std::max(1, static_cast<int>(0.4 * v.scale)), 0.3);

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
        QPen grain(QColor(100 + rng.below(30), 62 + rng.below(20), 32, 20 + rng.below(60)));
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
    // Forged steel head: the top face catches the light, the side is in half-light with a
    // bright streak along its upper edge, the striking face at the far end is in shade.
    QLinearGradient side(QPointF(0, -0.048), QPointF(0, 0.048));
    side.setColorAt(0.0, QColor(150, 156, 162));
    side.setColorAt(0.15, QColor(112, 118, 124));
    side.setColorAt(0.6, QColor(74, 78, 84));
    side.setColorAt(1.0, QColor(46, 49, 54));
    p.fillPath(headSide(), side);
    QLinearGradient top(QPointF(-0.3, 0), QPointF(0.2, 0));
    top.setColorAt(0.0, QColor(214, 218, 222));
    top.setColorAt(0.5, QColor(196, 202, 206));
    top.setColorAt(1.0, QColor(168, 174, 180));
    p.fillPath(headTop(), top);
    p.fillPath(headEnd(), QColor(86, 90, 96));
    p.setClipPath(headPath());
    for (int i = 0; i < 40; ++i) { // pits, scuffs and rust in the steel
        const double hx = rng.range(-0.3, 0.2), hy = rng.range(-0.08, 0.05);
        p.setPen(Qt::NoPen);
        p.setBrush(rng.chance(0.6) ? QColor(40, 36, 34, 60) : QColor(150, 96, 60, 60));
        p.drawEllipse(QPointF(hx, hy), rng.range(0.002, 0.006), rng.range(0.001, 0.003));
    }
    QLinearGradient tip(QPointF(-0.33, 0), QPointF(-0.22, 0)); // worn bright point
    tip.setColorAt(0, QColor(228, 230, 232, 160));
    tip.setColorAt(1, QColor(228, 230, 232, 0));
    p.fillRect(QRectF(-0.34, -0.09, 0.12, 0.14), tip);
    p.setClipping(false);
    QPen rim(QColor(236, 238, 240, 150)); // the edge between top and side faces
    rim.setWidthF(0.004);
    p.setPen(rim);
    p.setBrush(Qt::NoBrush);
    QPainterPath upper;
    upper.moveTo(-0.31, 0.016);
    upper.cubicTo(-0.22, -0.01, -0.1, -0.035, -0.04, -0.036);
    upper.lineTo(0.06, -0.036);
    upper.lineTo(0.075, -0.048);
    upper.lineTo(0.2, -0.048);
    p.drawPath(upper);
    // The handle's end and its wedge showing through the eye.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(150, 108, 62));
    p.drawRect(QRectF(-0.022 + kTop.x() * 0.5, -0.036 + kTop.y() * 0.9, 0.044, 0.026));
    p.setBrush(QColor(92, 92, 96));
    p.drawRect(QRectF(-0.004 + kTop.x() * 0.5, -0.036 + kTop.y() * 0.9, 0.008, 0.026));
    QPen edge(QColor(34, 36, 40, 170));
    edge.setWidthF(0.005);
    p.setPen(edge);
    p.setBrush(Qt::NoBrush);
    p.drawPath(headPath());
}

} // namespace paint
