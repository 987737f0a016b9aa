// SPDX-License-Identifier: GPL-3.0-or-later
#include "flora.h"

#include <QPainterPath>
#include <cmath>

namespace paint {

namespace {

// One frond: an arching midrib with leaflets on both sides, shorter towards the tip.
void drawFrond(QPainter &p, QPointF base, double angle, double length, double droop, QColor colour,
               double width)
{
    const int segments = 14;
    QPointF prev = base;
    double a = angle;
    QPen rib(colour.darker(130), width * 0.35, Qt::SolidLine, Qt::RoundCap);
    QPen leaf(colour, width * 0.5, Qt::SolidLine, Qt::RoundCap);
    const double side = std::cos(angle) >= 0 ? 1.0 : -1.0;
    for (int i = 1; i <= segments; ++i) {
        const double t = static_cast<double>(i) / segments;
        a += droop * side / segments;
        const QPointF next = prev + QPointF(std::cos(a), std::sin(a)) * (length / segments);
        const double leafLen = length * 0.2 * (1.0 - t * 0.8);
        const QPointF dir(std::cos(a), std::sin(a));
        const QPointF normal(-dir.y(), dir.x());
        p.setPen(leaf);
        for (int k = 0; k < 2; ++k) {
            const QPointF at = prev + (next - prev) * (0.25 + 0.5 * k);
            p.drawLine(at, at + (normal * 0.9 + dir * 0.5) * leafLen);
            p.drawLine(at, at - (normal * 0.9 - dir * 0.5) * leafLen);
        }
        p.setPen(rib);
        p.drawLine(prev, next);
        prev = next;
    }
}

} // namespace

void drawTreeFern(QPainter &p, Rng &rng, double x, double groundY, double height, QColor trunk,
                  QColor frond)
{
    const double topY = groundY - height;
    const double w = height * 0.03 + 0.4;
    const double lean = rng.range(-0.04, 0.04) * height;
    QPainterPath stem;
    stem.moveTo(x - w * 1.3, groundY);
    stem.cubicTo(x - w, groundY - height * 0.5, x + lean - w * 0.8, topY + height * 0.2,
                 x + lean - w * 0.8, topY);
    stem.lineTo(x + lean + w * 0.8, topY);
    stem.cubicTo(x + lean + w * 0.8, topY + height * 0.2, x + w, groundY - height * 0.5,
                 x + w * 1.3, groundY);
    stem.closeSubpath();
    QLinearGradient g(QPointF(x - w, 0), QPointF(x + w, 0));
    g.setColorAt(0, trunk.lighter(125));
    g.setColorAt(1, trunk.darker(140));
    p.setPen(Qt::NoPen);
    p.fillPath(stem, g);
    // Old leaf bases roughen the trunk.
    p.setPen(QPen(trunk.darker(160), w * 0.25));
    for (double y = groundY - 1.5 * w; y > topY + w; y -= w * 1.1) {
        const double t = (groundY - y) / height;
        const double cx = x + lean * t;
        p.drawLine(QPointF(cx - w * 0.8, y), QPointF(cx + w * 0.3, y - w * 0.4));
    }
    const QPointF crown(x + lean, topY);
    const int fronds = 12 + rng.below(4);
    const double len = height * rng.range(0.42, 0.52);
    for (int i = 0; i < fronds; ++i) {
        const double a =
            -M_PI / 2 + (i - (fronds - 1) / 2.0) * (2.7 / fronds) + rng.range(-0.1, 0.1);
        const QColor c = i % 2 ? frond : frond.darker(115);
        drawFrond(p, crown, a, len * rng.range(0.85, 1.1), 2.2, c, height * 0.022 + 0.3);
    }
}

void drawShrub(QPainter &p, Rng &rng, double x, double groundY, double size, QColor colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 30, 20, 70));
    p.drawEllipse(QPointF(x + size * 0.6, groundY), size * 1.1, size * 0.3);
    for (int i = 0; i < 7; ++i) {
        const QPointF c(x + rng.range(-0.7, 0.7) * size, groundY - rng.range(0.2, 0.8) * size);
        const double r = size * rng.range(0.25, 0.45);
        QRadialGradient g(c - QPointF(r * 0.4, r * 0.4), r * 1.4);
        g.setColorAt(0, colour.lighter(130));
        g.setColorAt(1, colour.darker(140));
        p.setBrush(g);
        p.drawEllipse(c, r, r * 0.85);
    }
}

} // namespace paint
