// SPDX-License-Identifier: GPL-3.0-or-later
#include "flora.h"

#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <vector>

namespace paint {

namespace {

// Output pixels per world unit of the painter's current transform.
double pixelScale(const QPainter &p)
{
    const QTransform &t = p.transform();
    return std::sqrt(std::fabs(t.m11() * t.m22() - t.m12() * t.m21()));
}

QColor shadeColour(QColor c, double k)
{
    return QColor::fromRgbF(std::clamp(c.redF() * k, 0.0, 1.0),
                            std::clamp(c.greenF() * k, 0.0, 1.0),
                            std::clamp(c.blueF() * k, 0.0, 1.0), c.alphaF());
}

struct Frond {
    double azimuth = 0;   // around the crown: 0 points right, pi/2 towards the viewer
    double rise = 0.8;    // angle above the horizontal where the frond leaves the crown
    double droop = 2.0;   // how far the rib bends down by its tip
    double length = 10;   // along the rib
    double leaflet = 0.2; // longest leaflet, relative to the length
    QColor colour;
    bool dead = false;
};

// One frond seen in perspective: an arching rib carrying many small leaflets on both sides,
// longest in the middle, hanging a little and sweeping towards the tip. A frond pointing
// sideways is seen edge-on and looks narrow, one pointing at the viewer shows its full width.
void drawFrond(QPainter &p, Rng &rng, QPointF base, const Frond &f)
{
    const double px = pixelScale(p);
    const int steps = std::clamp(static_cast<int>(f.length * px / 2.2), 12, 56);
    const double ca = std::cos(f.azimuth), sa = std::sin(f.azimuth);
    std::vector<QPointF> rib;
    rib.reserve(steps + 1);
    double s = 0, z = 0;
    rib.push_back(base);
    for (int i = 1; i <= steps; ++i) {
        const double t = (i - 0.5) / steps;
        const double a = f.rise - f.droop * std::pow(t, 1.5);
        s += std::cos(a) * f.length / steps;
        z += std::sin(a) * f.length / steps;
        rib.emplace_back(base.x() + s * ca, base.y() - z + s * sa * 0.22);
    }
    const QPointF side(-sa, 0.3 * ca);
    // Leaflets, from the base to the tip; the bare stalk at the base carries none. They are
    // narrower than the gaps between them, so the frond reads as a comb, not as a blade.
    const double ribW = std::max(0.12, f.length * 0.012);
    const int pairs = std::clamp(static_cast<int>(f.length * px / 1.6), 10, 36);
    const double spacing = f.length * 0.86 / pairs;
    const double leafW = std::max(0.06, spacing * 0.6);
    const bool fine = f.length * f.leaflet * px > 12; // room to draw the leaflets' own lobes
    p.setPen(Qt::NoPen);
    for (int j = 0; j < pairs; ++j) {
        const double u = (j + 0.5) / pairs;
        const double t = 0.14 + 0.86 * u;
        const double fi = t * steps;
        const int i = std::clamp(static_cast<int>(fi), 1, steps - 1);
        const double fr = std::clamp(fi - i, 0.0, 1.0);
        const QPointF b = rib[i] + (rib[i + 1] - rib[i]) * fr;
        double len = f.length * f.leaflet * std::pow(std::sin(M_PI * (0.1 + 0.9 * u)), 0.6);
        if (f.dead)
            len *= 0.6 + 0.4 * rng.uniform();
        QPointF d = rib[i + 1] - rib[i - 1];
        const double dl = std::hypot(d.x(), d.y());
        if (dl <= 1e-9)
            continue;
        d /= dl;
        for (int k = 0; k < 2; ++k) {
            const double sgn = k == 0 ? 1.0 : -1.0;
            const double hang = f.dead ? 0.9 : 0.3 + 0.3 * u;
            QPointF v = side * sgn + d * 0.5 + QPointF(0, hang);
            const double vl = std::hypot(v.x(), v.y());
            v = v / vl * len * (0.55 + 0.45 * std::min(1.0, vl));
            const double nl = std::hypot(v.x(), v.y()) + 1e-9;
            const QPointF n(-v.y() / nl, v.x() / nl);
            const QPointF bend(0, len * 0.18); // the leaflet's tip droops
            const double lit = 1.0 + 0.12 * (k == 0 ? -sa : sa) - 0.1 * u;
            p.setBrush(shadeColour(f.colour, lit * rng.range(0.9, 1.1)));
            const double w = leafW * (1.0 - 0.4 * u);
            QPainterPath leaf;
            const int lobes = fine ? 7 : 3;
            leaf.moveTo(b + n * w * 0.3);
            for (int m = 1; m <= lobes; ++m) {
                const double q = static_cast<double>(m) / lobes;
                const double half = w * (1.0 - 0.8 * q);
                const QPointF at = b + v * q + bend * (q * q);
                if (fine) // each leaflet cut into rounded lobes: finely divided
                    leaf.lineTo(at - v * (0.5 / lobes) + n * half * 1.1);
                leaf.lineTo(at + n * half * (fine ? 0.3 : 0.5));
            }
            leaf.lineTo(b + v * 1.03 + bend);
            for (int m = lobes; m >= 1; --m) {
                const double q = static_cast<double>(m) / lobes;
                const double half = w * (1.0 - 0.8 * q);
                const QPointF at = b + v * q + bend * (q * q);
                leaf.lineTo(at - n * half * (fine ? 0.3 : 0.5));
                if (fine)
                    leaf.lineTo(at - v * (0.5 / lobes) - n * half * 1.1);
            }
            leaf.lineTo(b - n * w * 0.3);
            leaf.closeSubpath();
            p.drawPath(leaf);
        }
    }
    // The rib on top, tapering to the tip.
    for (int i = 0; i < steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        p.setPen(QPen(shadeColour(f.colour, f.dead ? 0.8 : 0.72), ribW * (1.0 - 0.7 * t),
                      Qt::SolidLine, Qt::RoundCap));
        p.drawLine(rib[i], rib[i + 1]);
    }
    p.setPen(Qt::NoPen);
}

// A young frond still rolled up: a short stalk ending in a tight coil.
void drawFiddlehead(QPainter &p, QPointF base, double size, double lean, QColor colour)
{
    QPainterPath stalk;
    const QPointF top = base + QPointF(lean * size * 0.5, -size);
    stalk.moveTo(base);
    stalk.quadTo(base + QPointF(lean * size * 0.1, -size * 0.7), top);
    const double r0 = size * 0.28;
    const QPointF c = top + QPointF(lean * r0, 0);
    double a = lean > 0 ? M_PI : 0;
    for (int i = 1; i <= 24; ++i) {
        const double t = i / 24.0;
        const double r = r0 * (1.0 - 0.8 * t);
        a += (lean > 0 ? 1 : -1) * 2.0 * M_PI * 1.4 / 24;
        stalk.lineTo(c + QPointF(std::cos(a) * r, std::sin(a) * r));
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(colour, size * 0.13, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(stalk);
    p.setPen(Qt::NoPen);
}

void drawCrown(QPainter &p, Rng &rng, QPointF crown, double height, QColor frond, bool front)
{
    // Fronds are drawn from the back of the rosette to the front.
    const int count = 15 + rng.below(4);
    std::vector<Frond> fronds;
    for (int i = 0; i < count; ++i) {
        Frond f;
        f.azimuth = 2 * M_PI * (i + rng.range(-0.3, 0.3)) / count;
        f.rise = rng.range(0.3, 0.75);
        f.droop = rng.range(1.2, 1.8);
        f.length = height * rng.range(0.46, 0.58);
        f.leaflet = rng.range(0.16, 0.2);
        const double back = std::sin(f.azimuth) < 0 ? 0.78 : 1.0;
        const double lit = 1.0 - 0.12 * std::cos(f.azimuth); // light from the left
        f.colour = shadeColour(frond, back * lit * rng.range(0.92, 1.08));
        fronds.push_back(f);
    }
    std::sort(fronds.begin(), fronds.end(), [](const Frond &a, const Frond &b) {
        return std::sin(a.azimuth) < std::sin(b.azimuth);
    });
    for (const Frond &f : fronds) {
        if ((std::sin(f.azimuth) >= 0) == front)
            drawFrond(p, rng, crown, f);
    }
}

} // namespace

void drawTreeFern(QPainter &p, Rng &rng, double x, double groundY, double height, QColor trunk,
                  QColor frond)
{
    const double topY = groundY - height;
    const double hw = height * 0.019 + 0.35; // half-width: a slender trunk
    const double lean = rng.range(-0.03, 0.03) * height;
    auto axisX = [&](double y) { return x + lean * (groundY - y) / height; };
    const QPointF crown(axisX(topY), topY);
    Rng local(rng.next());

    // Back half of the rosette first, so the trunk's top hides among the fronds.
    drawCrown(p, local, crown, height, frond, false);

    // Trunk: ragged outline, a thickened base of matted roots, lit on the left.
    QPainterPath stem;
    const int rows = 40;
    std::vector<QPointF> left, right;
    for (int i = 0; i <= rows; ++i) {
        const double t = static_cast<double>(i) / rows; // 0 at the ground
        const double y = groundY - t * height * 0.97;
        const double flare = 1.0 + 1.1 * std::pow(1.0 - t, 6.0);
        const double w = hw * flare * (1.0 - 0.15 * t);
        left.emplace_back(axisX(y) - w * local.range(0.9, 1.12), y);
        right.emplace_back(axisX(y) + w * local.range(0.9, 1.12), y);
    }
    stem.moveTo(left[0]);
    for (const QPointF &q : left)
        stem.lineTo(q);
    for (int i = rows; i >= 0; --i)
        stem.lineTo(right[static_cast<size_t>(i)]);
    stem.closeSubpath();
    QLinearGradient g(QPointF(x - hw, 0), QPointF(x + hw, 0));
    g.setColorAt(0, trunk.lighter(135));
    g.setColorAt(0.45, trunk);
    g.setColorAt(1, trunk.darker(170));
    p.setPen(Qt::NoPen);
    p.fillPath(stem, g);
    // Scaly, shaggy surface: old leaf bases in staggered rows and fibres sticking out.
    p.save();
    p.setClipPath(stem);
    const double step = hw * 0.9;
    int row = 0;
    for (double y = groundY - step; y > topY; y -= step, ++row) {
        const double cx = axisX(y);
        for (int k = -1; k <= 1; ++k) {
            const double sx = cx + (k + (row % 2) * 0.5) * hw * 0.9;
            const double shade = 0.68 + 0.14 * local.uniform();
            p.setBrush(shadeColour(trunk, shade));
            p.drawEllipse(QPointF(sx, y), hw * 0.28, step * 0.32);
            p.setBrush(shadeColour(trunk, 1.1));
            p.drawEllipse(QPointF(sx - hw * 0.08, y - step * 0.22), hw * 0.2, step * 0.12);
        }
    }
    p.restore();
    QPen hair(trunk.darker(150), std::max(0.08, hw * 0.12), Qt::SolidLine, Qt::RoundCap);
    p.setPen(hair);
    for (int i = 0; i < rows * 2; ++i) {
        const double t = local.uniform();
        const double y = groundY - t * height * 0.95;
        const double side = local.chance(0.5) ? -1.0 : 1.0;
        const double w = hw * (1.0 + 1.1 * std::pow(1.0 - t, 6.0));
        const QPointF a(axisX(y) + side * w * 0.8, y);
        p.drawLine(a, a + QPointF(side * hw * local.range(0.3, 0.8), hw * local.range(0.2, 0.9)));
    }
    p.setPen(Qt::NoPen);

    // A skirt of dead fronds hanging against the trunk below the crown.
    const QColor deadColour(128, 98, 62);
    const QColor dead = QColor::fromRgbF(
        (deadColour.redF() + trunk.redF()) * 0.5 + (frond.redF() - 0.25) * 0.3,
        (deadColour.greenF() + trunk.greenF()) * 0.5 + (frond.greenF() - 0.45) * 0.3,
        (deadColour.blueF() + trunk.blueF()) * 0.5 + (frond.blueF() - 0.2) * 0.3);
    const int skirt = 5 + local.below(3);
    for (int i = 0; i < skirt; ++i) {
        Frond f;
        f.azimuth = M_PI * (i + 0.5) / skirt + local.range(-0.2, 0.2);
        f.rise = local.range(-1.1, -0.7);
        f.droop = local.range(0.2, 0.5);
        f.length = height * local.range(0.16, 0.24);
        f.leaflet = 0.12;
        f.colour = shadeColour(dead, local.range(0.85, 1.1));
        f.dead = true;
        drawFrond(p, local, crown + QPointF(0, height * 0.02), f);
    }
    // Young fronds uncurling at the heart of the crown, then the front of the rosette.
    const QColor young = shadeColour(frond, 1.2);
    for (int i = 0; i < 2 + local.below(2); ++i)
        drawFiddlehead(p, crown + QPointF(local.range(-1, 1) * hw, 0), height * 0.06,
                       i % 2 ? 1.0 : -1.0, young);
    drawCrown(p, local, crown, height, frond, true);
}

void drawGroundFern(QPainter &p, Rng &rng, double x, double groundY, double size, QColor frond)
{
    const int count = 6 + rng.below(4);
    for (int i = 0; i < count; ++i) {
        Frond f;
        f.azimuth = M_PI * (i + rng.range(0.1, 0.9)) / count + (rng.chance(0.5) ? M_PI : 0);
        f.rise = rng.range(0.8, 1.3);
        f.droop = rng.range(1.6, 2.4);
        f.length = size * rng.range(0.8, 1.1);
        f.leaflet = 0.16;
        f.colour = shadeColour(frond, rng.range(0.85, 1.15) * (1.0 - 0.1 * std::cos(f.azimuth)));
        drawFrond(p, rng, QPointF(x, groundY), f);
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
