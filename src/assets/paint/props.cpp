// SPDX-License-Identifier: GPL-3.0-or-later
#include "props.h"

#include <QLinearGradient>
#include <QPainterPath>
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
    // Wooden handle: lit along its upper-left edge, grain running lengthwise.
    QLinearGradient wood(QPointF(-0.04, 0), QPointF(0.04, 0));
    wood.setColorAt(0.0, QColor(214, 170, 112));
    wood.setColorAt(0.35, QColor(188, 138, 82));
    wood.setColorAt(1.0, QColor(112, 74, 40));
    p.fillPath(handlePath(), wood);
    p.setClipPath(handlePath());
    QPen grain(QColor(120, 78, 42, 110));
    grain.setWidthF(0.004);
    p.setPen(grain);
    Rng rng(404);
    for (int i = 0; i < 9; ++i) {
        const double gx = rng.range(-0.03, 0.03);
        QPainterPath line;
        line.moveTo(gx, 0.03);
        line.cubicTo(gx + rng.range(-0.01, 0.01), 0.35, gx + rng.range(-0.012, 0.012), 0.7,
                     gx * 1.1, 1.0);
        p.drawPath(line);
    }
    p.setClipping(false);
    // Steel head with a bright streak where it catches the light.
    QLinearGradient steel(QPointF(0, -0.06), QPointF(0, 0.06));
    steel.setColorAt(0.0, QColor(150, 156, 162));
    steel.setColorAt(0.22, QColor(232, 236, 238));
    steel.setColorAt(0.45, QColor(118, 124, 130));
    steel.setColorAt(1.0, QColor(52, 56, 60));
    p.fillPath(headPath(), steel);
    QPen edge(QColor(40, 42, 46, 160));
    edge.setWidthF(0.006);
    p.setPen(edge);
    p.setBrush(Qt::NoBrush);
    p.drawPath(headPath());
}

} // namespace paint
