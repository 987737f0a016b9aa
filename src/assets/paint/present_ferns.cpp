// SPDX-License-Identifier: GPL-3.0-or-later
#include "present_ferns.h"

#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <vector>

namespace paint {

namespace {

// Gives the output pixels per world unit as the square root of the absolute determinant of the
// painter's transform, so the result holds under rotation. For example, scale(4, 4) has
// determinant 16 and gives 4. The step and detail counts below use it so they follow the output
// resolution.
double pixelsPerUnit(const QPainter &p)
{
    const QTransform &t = p.transform();
    return std::sqrt(std::fabs(t.m11() * t.m22() - t.m12() * t.m21()));
}

// Scales each channel by k and then blends it towards look.haze by look.fade, clamped to 0..1.
// With fade 0 it returns c·k; with fade 1 it returns the haze whatever k is. Alpha is set apart
// from the colour.
QColor toned(QColor c, double k, const TreeFernLook &look, int alpha = 255)
{
    const double f = look.fade;
    auto ch = [&](double v, double h) { return std::clamp((v * k) * (1 - f) + h * f, 0.0, 1.0); };
    QColor out =
        QColor::fromRgbF(ch(c.redF(), look.haze.redF()), ch(c.greenF(), look.haze.greenF()),
                         ch(c.blueF(), look.haze.blueF()));
    out.setAlpha(alpha);
    return out;
}

// One frond from the crown: a rib arching out and down, carrying pinnae that are themselves
// cut into many small pinnules, so the frond reads as lace rather than as a blade.
void drawFrond(QPainter &p, Rng &rng, QPointF base, double azimuth, double length, double rise,
               double droop, bool dead, const TreeFernLook &look)
{
    const double px = pixelsPerUnit(p);
    const double ca = std::cos(azimuth), sa = std::sin(azimuth);
    // About one rib segment per 3 output pixels, kept to 10..60. A frond 2 units long at 30 px per
    // unit gets 20 segments.
    const int steps = std::clamp(static_cast<int>(length * px / 3), 10, 60);
    std::vector<QPointF> rib;
    double s = 0, z = 0;
    rib.push_back(base);
    for (int i = 1; i <= steps; ++i) {
        // The angle is sampled at each segment's midpoint. It starts at rise and bends down by
        // droop·t^1.4, so the rib climbs, arches over and hangs; s is the horizontal reach and z
        // the height.
        const double t = (i - 0.5) / steps;
        const double a = rise - droop * std::pow(t, 1.4);
        s += std::cos(a) * length / steps;
        z += std::sin(a) * length / steps;
        // The reach is spread along the azimuth. Its depth part (sin) is squashed to a quarter and
        // shown as a vertical offset, while z lifts the point up the screen.
        rib.emplace_back(base.x() + s * ca, base.y() - z + s * sa * 0.25);
    }
    // Pinnae lie flat in the frond's plane: across it they point sideways, seen foreshortened.
    const QPointF side(-sa, 0.28 * ca);
    const double sideLen = std::hypot(side.x(), side.y());
    // Each frond its own shade: young ones yellower, old ones darker and bluer.
    const double age = rng.range(-1, 1);
    QColor base0 = dead ? look.dead : look.frond;
    if (!dead)
        base0 = QColor::fromRgbF(std::clamp(base0.redF() * (1 + 0.18 * age), 0.0, 1.0),
                                 std::clamp(base0.greenF() * (1 + 0.08 * age), 0.0, 1.0),
                                 std::clamp(base0.blueF() * (1 - 0.15 * age), 0.0, 1.0));
    // One pinna pair per ~3.2 px of frond, 8..40. Pinnules are cut only when the longest pinna
    // (0.2·length) spans more than 14 px.
    const int pairs = std::clamp(static_cast<int>(length * px / 3.2), 8, 40);
    const bool lace = length * 0.2 * px > 14; // room to cut pinnules
    for (int j = 0; j < pairs; ++j) {
        const double u = (j + 0.5) / pairs;
        // Pinnae start 12% along the rib, leaving a bare stalk. t stays below 1, and i is clamped
        // to 1..steps−1, so rib[i−1] and rib[i+1] exist (rib holds steps+1 points).
        const double t = 0.12 + 0.88 * u;
        const double fi = t * steps;
        const int i = std::clamp(static_cast<int>(fi), 1, steps - 1);
        const QPointF b = rib[i] + (rib[i + 1] - rib[i]) * (fi - i);
        // The tangent is a central difference. 1e-9 keeps a zero-length difference from dividing
        // by zero.
        QPointF d = rib[i + 1] - rib[i - 1];
        d /= std::hypot(d.x(), d.y()) + 1e-9;
        // The profile is short at both ends and longest mid-frond. Dead pinnae shrink to 40–80%,
        // live ones vary ±10%.
        const double len = length * 0.2 * std::pow(std::sin(M_PI * (0.08 + 0.92 * u)), 0.7) *
                           (dead ? rng.range(0.4, 0.8) : rng.range(0.9, 1.1));
        for (int k = 0; k < 2; ++k) {
            const double sgn = k == 0 ? 1 : -1;
            // Sideways, with a floor of 0.25 on sideLen so a side-on frond doesn't blow up. Then
            // 45% along the rib, then a sag that is stronger further out and strongest on dead
            // fronds.
            QPointF dir = side * sgn * (1.0 / std::max(0.25, sideLen)) + d * 0.45 +
                          QPointF(0, dead ? 0.9 : 0.25 + 0.2 * u);
            dir /= std::hypot(dir.x(), dir.y());
            // Foreshortening: a pinna seen end-on shows 45% of its length, and it shows in full
            // once sideLen reaches about 0.83.
            const double shown = len * (0.45 + 0.55 * std::min(1.0, sideLen * 1.2));
            // Light falls on the upper side; pinnae hanging on the far side are in shade.
            const double lit = (1.05 - 0.25 * u + 0.12 * sgn * -sa) * rng.range(0.85, 1.12);
            const QColor c = toned(base0, lit, look);
            const QPointF tip = b + dir * shown + QPointF(0, shown * 0.12);
            // Too small for pinnules: each pinna becomes one leaf, two quadratic curves out to a
            // width of 16% of its length.
            if (!lace) {
                QPainterPath leaf;
                const QPointF n(-dir.y(), dir.x());
                const double w = shown * 0.16;
                leaf.moveTo(b + n * (w * 0.3));
                leaf.quadTo(b + dir * (shown * 0.4) + n * w, tip);
                leaf.quadTo(b + dir * (shown * 0.4) - n * w, b - n * (w * 0.3));
                p.setPen(Qt::NoPen);
                p.setBrush(c);
                p.drawPath(leaf);
                continue;
            }
            p.setPen(QPen(c, std::max(0.08, shown * 0.02), Qt::SolidLine, Qt::RoundCap));
            p.drawLine(b, tip);
            // Pinnules: short lobes either side of the pinna, shorter towards its tip.
            const int lobes = std::clamp(static_cast<int>(shown * px / 2.6), 3, 16);
            const QPointF n(-dir.y(), dir.x());
            for (int m = 0; m < lobes; ++m) {
                const double q = (m + 0.5) / lobes;
                const QPointF at = b + (tip - b) * q;
                const double l = shown * 0.2 * (1.0 - 0.75 * q) * rng.range(0.8, 1.1);
                const QColor lc = toned(base0, lit * rng.range(0.85, 1.15), look, dead ? 255 : 225);
                p.setPen(QPen(lc, std::max(0.06, l * 0.3), Qt::SolidLine, Qt::RoundCap));
                const QPointF fwd = dir * (l * 0.45);
                p.drawLine(at, at + n * l + fwd + QPointF(0, l * 0.25));
                p.drawLine(at, at - n * l + fwd + QPointF(0, l * 0.25));
            }
        }
    }
    // The rib on top, thick and brown at the stalk, thinning to the tip.
    for (int i = 0; i < steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        const QColor c = t < 0.15 ? toned(look.trunk, 1.3, look) : toned(base0, 0.8, look);
        p.setPen(
            QPen(c, std::max(0.08, length * 0.014 * (1.0 - 0.8 * t)), Qt::SolidLine, Qt::RoundCap));
        p.drawLine(rib[i], rib[i + 1]);
    }
}

// A stalk curves up to top, then a 20-point spiral turns 1.1 times round c while its radius falls
// to 25% of r0. lean is used as ±1: the centre sits lean·r0 beside top and a0 is chosen so the
// spiral starts at top; the sign sets which way it curls.
void drawFiddlehead(QPainter &p, QPointF base, double size, double lean, const TreeFernLook &look)
{
    QPainterPath path;
    const QPointF top = base + QPointF(lean * size * 0.3, -size);
    path.moveTo(base);
    path.quadTo(base + QPointF(0, -size * 0.6), top);
    const double r0 = size * 0.22;
    const QPointF c = top + QPointF(lean * r0, 0);
    const double a0 = lean > 0 ? M_PI : 0;
    for (int i = 1; i <= 20; ++i) {
        const double t = i / 20.0;
        const double r = r0 * (1 - 0.75 * t);
        const double a = a0 - lean * t * 2.2 * M_PI * -1;
        path.lineTo(c + QPointF(std::cos(a), -std::sin(a)) * r);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(toned(QColor(110, 86, 50), 1.0, look), size * 0.12, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(path);
}

} // namespace

// Painting order is the layering: trunk, then bark and moss clipped to it, then frond stubs, then
// the dead skirt, then crown fronds back to front with the fiddleheads slipped in between.
void drawTreeFern(QPainter &p, Rng &rng, double x, double groundY, double height,
                  const TreeFernLook &look)
{
    const double px = pixelsPerUnit(p);
    // A slender trunk, a little crooked, thicker at the foot where roots mat it.
    const double lean = rng.range(-0.06, 0.06);
    const QPointF top(x + lean * height, groundY - height);
    const double w = height * 0.015;
    QPainterPath trunk;
    const int n = 16;
    std::vector<QPointF> axis;
    for (int i = 0; i <= n; ++i) {
        const double t = static_cast<double>(i) / n;
        // The trunk's axis has 17 samples. It leans linearly and wobbles by 1% of the height; the
        // wobble's phase comes from x, so neighbouring ferns differ.
        axis.emplace_back(x + lean * height * t + std::sin(t * 3 + x) * height * 0.01,
                          groundY - height * t);
    }
    // At the foot this gives 1.8·0.85 = 1.53·w; at the crown it gives w. The (1−t)^6 term makes
    // the root flare die out within the lowest part.
    auto halfWidth = [&](double t) {
        return w * (1.0 + 0.8 * std::pow(1 - t, 6)) * (0.85 + 0.15 * t);
    };
    // The outline runs up the left edge and back down the right, then closes.
    trunk.moveTo(axis[0] - QPointF(halfWidth(0), 0));
    for (int i = 1; i <= n; ++i)
        trunk.lineTo(axis[i] - QPointF(halfWidth(static_cast<double>(i) / n), 0));
    for (int i = n; i >= 0; --i)
        trunk.lineTo(axis[i] + QPointF(halfWidth(static_cast<double>(i) / n), 0));
    trunk.closeSubpath();
    // The gradient is fixed across the foot (x ± w): lit left, shaded right. Past its ends the pad
    // spread keeps the end colours.
    QLinearGradient g(QPointF(x - w, 0), QPointF(x + w, 0));
    g.setColorAt(0, toned(look.trunk, 1.45, look));
    g.setColorAt(0.45, toned(look.trunk, 1.0, look));
    g.setColorAt(1, toned(look.trunk, 0.55, look));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(trunk);
    // Fibrous bark in long streaks, with patches of moss on the shaded side.
    p.save();
    // The clip keeps streaks and moss inside the trunk; restore removes it before the stubs.
    p.setClipPath(trunk);
    // Roughly one streak per output pixel of trunk width, 4..40. t0 ≤ 0.9 and t1 ≤ 1 keep k0 and
    // k1 within 0..n.
    const int fibres = std::clamp(static_cast<int>(w * px * 2), 4, 40);
    for (int i = 0; i < fibres; ++i) {
        const double off = rng.range(-1, 1);
        const double t0 = rng.range(0, 0.9), t1 = std::min(1.0, t0 + rng.range(0.05, 0.25));
        const QColor c = toned(look.trunk, rng.range(0.55, 1.3), look, 150);
        p.setPen(QPen(c, std::max(0.05, w * 0.12)));
        const int k0 = static_cast<int>(t0 * n), k1 = static_cast<int>(t1 * n);
        p.drawLine(axis[k0] + QPointF(off * halfWidth(t0), 0),
                   axis[k1] + QPointF(off * halfWidth(t1), 0));
    }
    // Four moss patches in the lower half, pushed right, towards the gradient's dark side.
    for (int i = 0; i < 4; ++i) {
        const double t = rng.range(0.0, 0.5);
        const int k = static_cast<int>(t * n);
        p.setPen(Qt::NoPen);
        p.setBrush(toned(QColor(70, 100, 44), rng.range(0.8, 1.1), look, 170));
        p.drawEllipse(axis[k] + QPointF(w * 0.6, 0), w * 0.7, height * rng.range(0.02, 0.06));
    }
    p.restore();
    // Old frond bases and fibres make the trunk shaggy.
    const int stubs = std::clamp(static_cast<int>(height * px / 0.8), 30, 320);
    for (int i = 0; i < stubs; ++i) {
        const double t = rng.range(0.05, 0.98);
        const int k = std::min(n - 1, static_cast<int>(t * n));
        const QPointF at = axis[k] + (axis[k + 1] - axis[k]) * (t * n - k);
        const double side = rng.range(-1, 1);
        const QPointF from = at + QPointF(side * halfWidth(t), 0);
        const double l = w * rng.range(0.5, 1.8) * (0.6 + 0.6 * t);
        const QColor c = toned(look.trunk, rng.range(0.5, 1.4), look);
        p.setPen(QPen(c, std::max(0.06, w * rng.range(0.12, 0.3)), Qt::SolidLine, Qt::RoundCap));
        p.drawLine(from, from + QPointF(side * l * 0.6, l * rng.range(-0.3, 0.8)));
    }
    // A skirt of dead fronds hanging against the trunk under the crown.
    const int deadCount = 4 + rng.below(5);
    for (int i = 0; i < deadCount; ++i)
        drawFrond(p, rng, top + QPointF(0, height * 0.02), rng.range(0, 2 * M_PI),
                  height * rng.range(0.22, 0.32), rng.range(-0.9, -0.4), rng.range(0.6, 1.0), true,
                  look);
    // The crown: many long fronds, the ones behind first.
    struct F {
        double az, len, rise, droop;
    };
    std::vector<F> fronds;
    const int count = 12 + rng.below(6);
    for (int i = 0; i < count; ++i) {
        // Azimuths are evenly spaced round the crown, each jittered by up to ±0.3 of the spacing.
        const double az = (i + rng.range(-0.3, 0.3)) * 2 * M_PI / count;
        fronds.push_back(
            {az, height * rng.range(0.3, 0.4), rng.range(0.75, 1.25), rng.range(1.7, 2.6)});
    }
    // The rib's screen y grows with sin(az), so lower sin is further back; ascending order paints
    // the back fronds first.
    std::sort(fronds.begin(), fronds.end(),
              [](const F &a, const F &b) { return std::sin(a.az) < std::sin(b.az); });
    bool coiled = false;
    for (const F &f : fronds) {
        // The fiddleheads are drawn once, before the first frond with sin > 0. They cover the back
        // fronds and are covered by the front ones.
        if (!coiled && std::sin(f.az) > 0) { // the young fronds unrolling at the centre
            for (int k = 0; k < 3; ++k)
                drawFiddlehead(p, top + QPointF(rng.range(-0.6, 0.6) * w * 2, 0),
                               height * rng.range(0.035, 0.06), k % 2 ? 1 : -1, look);
            coiled = true;
        }
        drawFrond(p, rng, top, f.az, f.len, f.rise, f.droop, false, look);
    }
}

} // namespace paint
