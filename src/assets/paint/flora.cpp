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

} // namespace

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

namespace paint {

namespace {

// One frond of an umbrella crown as a single feathery blade: the outline zig-zags between
// leaflet tips and the notches between them, so even a few pixels long it reads as a fern
// leaf, not as a palm's strap. The leaflets hang a little below the rib.
void drawLacyFrond(QPainter &p, QPointF base, double azimuth, double rise, double droop,
                   double length, double width, QColor colour)
{
    const double px = pixelScale(p);
    const int steps = 18;
    const double ca = std::cos(azimuth), sa = std::sin(azimuth);
    std::vector<QPointF> rib{base};
    double s = 0, z = 0;
    for (int i = 1; i <= steps; ++i) {
        const double t = (i - 0.5) / steps;
        const double a = rise - droop * std::pow(t, 1.4);
        s += std::cos(a) * length / steps;
        z += std::sin(a) * length / steps;
        rib.emplace_back(base.x() + s * ca, base.y() - z + s * sa * 0.3);
    }
    auto ribAt = [&](double u, QPointF &dir) {
        const double f = u * steps;
        const int i = std::clamp(static_cast<int>(f), 0, steps - 1);
        dir = rib[i + 1] - rib[i];
        const double l = std::hypot(dir.x(), dir.y()) + 1e-9;
        dir /= l;
        return rib[i] + (rib[i + 1] - rib[i]) * (f - i);
    };
    const QPointF side(-sa, 0.3 * ca);
    const int teeth = std::clamp(static_cast<int>(length * px / 1.0), 8, 90);
    const double notch = length * px > 40 ? 0.1 : 0.35; // deep cuts where there is room
    std::vector<QPointF> upper, lower;
    for (int j = 0; j <= teeth; ++j) {
        const double u = 0.12 + 0.88 * j / teeth;
        QPointF dir;
        const QPointF b = ribAt(std::min(u, 0.999), dir);
        const double w =
            width * length * std::pow(std::sin(M_PI * std::min(1.0, 0.05 + 0.95 * u)), 0.7);
        const bool tip = j % 2 == 0;
        const double k = tip ? 1.0 : notch;
        const QPointF back = tip ? dir * (w * 0.35) : QPointF(0, 0); // leaflets sweep forward
        const QPointF hang(0, w * 0.45);
        upper.push_back(b + (side * w + hang * 0.6) * k + back);
        lower.push_back(b + (-side * w + hang) * k + back);
    }
    QPainterPath blade;
    blade.moveTo(rib[static_cast<size_t>(steps * 0.1)]);
    for (const QPointF &q : upper)
        blade.lineTo(q);
    blade.lineTo(rib.back());
    for (size_t i = lower.size(); i-- > 0;)
        blade.lineTo(lower[i]);
    blade.closeSubpath();
    QLinearGradient g(base, rib.back());
    g.setColorAt(0, shadeColour(colour, 0.78));
    g.setColorAt(0.5, colour);
    g.setColorAt(1, shadeColour(colour, 1.15));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(blade);
    // The rib, and on a large frond the vein of every leaflet.
    p.setBrush(Qt::NoBrush);
    const double ribW = std::max(0.1, length * 0.012);
    p.setPen(QPen(shadeColour(colour, 0.7), ribW, Qt::SolidLine, Qt::RoundCap));
    QPainterPath line;
    line.moveTo(rib[0]);
    for (size_t i = 1; i < rib.size(); ++i)
        line.lineTo(rib[i]);
    p.drawPath(line);
    if (length * px > 40) {
        p.setPen(QPen(shadeColour(colour, 0.82), ribW * 0.5));
        for (size_t j = 0; j < upper.size(); j += 2) {
            const double u = 0.12 + 0.88 * static_cast<double>(j) / teeth;
            QPointF dir;
            const QPointF b = ribAt(std::min(u, 0.999), dir);
            p.drawLine(b, b + (upper[j] - b) * 0.85);
            p.drawLine(b, b + (lower[j] - b) * 0.85);
        }
    }
    p.setPen(Qt::NoPen);
}

} // namespace

void drawUmbrellaFern(QPainter &p, Rng &rng, double x, double groundY, double height, QColor trunk,
                      QColor frond)
{
    Rng local(rng.next());
    const double topY = groundY - height;
    const double hw = height * 0.016 + 0.25;
    const double lean = local.range(-0.04, 0.04) * height;
    const QPointF crown(x + lean, topY);
    struct F {
        double az, rise, droop, len;
        QColor colour;
    };
    std::vector<F> fronds;
    const int count = 28 + local.below(6);
    for (int i = 0; i < count; ++i) {
        F f;
        f.az = 2 * M_PI * (i + local.range(-0.35, 0.35)) / count;
        const bool upper = local.chance(0.3); // the shuttlecock's inner, more upright fronds
        f.rise = upper ? local.range(0.55, 0.85) : local.range(0.1, 0.35);
        f.droop = upper ? local.range(0.9, 1.3) : local.range(0.5, 0.9);
        f.len = height * (upper ? local.range(0.34, 0.44) : local.range(0.5, 0.64));
        const double back = std::sin(f.az) < 0 ? 0.8 : 1.0;
        const double lit = 1.0 - 0.14 * std::cos(f.az) + (upper ? 0.1 : 0.0);
        f.colour = shadeColour(frond, back * lit * local.range(0.9, 1.1));
        fronds.push_back(f);
    }
    std::sort(fronds.begin(), fronds.end(),
              [](const F &a, const F &b) { return std::sin(a.az) < std::sin(b.az); });
    auto draw = [&](bool front) {
        for (const F &f : fronds)
            if ((std::sin(f.az) >= 0) == front)
                drawLacyFrond(p, crown, f.az, f.rise, f.droop, f.len, 0.25, f.colour);
    };
    draw(false);
    // A thin straight trunk, lit on the left, ragged with old leaf bases.
    QPainterPath stem;
    stem.moveTo(x - hw * 1.6, groundY);
    stem.quadTo(x + lean * 0.4 - hw * 1.1, groundY - height * 0.5, crown.x() - hw * 0.8, topY);
    stem.lineTo(crown.x() + hw * 0.8, topY);
    stem.quadTo(x + lean * 0.4 + hw * 1.1, groundY - height * 0.5, x + hw * 1.6, groundY);
    stem.closeSubpath();
    QLinearGradient g(QPointF(x - hw * 1.2, 0), QPointF(x + hw * 1.2, 0));
    g.setColorAt(0, trunk.lighter(140));
    g.setColorAt(0.5, trunk);
    g.setColorAt(1, trunk.darker(160));
    p.setPen(Qt::NoPen);
    p.fillPath(stem, g);
    p.setPen(QPen(trunk.darker(140), std::max(0.06, hw * 0.3), Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 24; ++i) {
        const double t = local.uniform();
        const double y = groundY - t * height;
        const double cx = x + lean * t;
        const double side = local.chance(0.5) ? -1.0 : 1.0;
        p.drawLine(QPointF(cx + side * hw, y),
                   QPointF(cx + side * hw * local.range(1.6, 2.4), y + hw * local.range(0, 1.5)));
    }
    p.setPen(Qt::NoPen);
    // A few dead fronds hanging under the crown.
    const QColor dead = QColor::fromRgbF(std::min(1.0, trunk.redF() * 1.5 + 0.1),
                                         std::min(1.0, trunk.greenF() * 1.4 + 0.06),
                                         std::min(1.0, trunk.blueF() * 1.2));
    for (int i = 0; i < 4; ++i)
        drawLacyFrond(p, crown + QPointF(0, height * 0.02), M_PI * (i + 0.5) / 4 - 0.2,
                      local.range(-1.3, -1.0), 0.2, height * local.range(0.14, 0.2), 0.12,
                      shadeColour(dead, local.range(0.85, 1.1)));
    // Young fronds still coiled at the heart of the crown.
    const QColor young = shadeColour(frond, 1.25);
    const int coils = 2 + local.below(2);
    for (int i = 0; i < coils; ++i)
        drawFiddlehead(p, crown + QPointF(local.range(-1.5, 1.5) * hw, -height * 0.02),
                       height * 0.07, i % 2 ? 1.0 : -1.0, young);
    draw(true);
}

} // namespace paint
