// SPDX-License-Identifier: GPL-3.0-or-later
#include "forest_plants.h"

#include "props.h"

#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <vector>

namespace paint {

double pxScale(const QPainter &p)
{
    const QTransform &t = p.transform();
    return std::sqrt(std::fabs(t.m11() * t.m22() - t.m12() * t.m21()));
}

QColor qcol(Rgb c, double alpha)
{
    return QColor::fromRgbF(clamp01(c.r / 255.0), clamp01(c.g / 255.0), clamp01(c.b / 255.0),
                            alpha);
}

double diamondBark(double u, double w, double &scar)
{
    const double a = u + w, b = u - w;
    const double fa = a - std::floor(a), fb = b - std::floor(b);
    const double groove = std::min(std::min(fa, 1 - fa), std::min(fb, 1 - fb));
    // The leaf scar sits a little above the cushion's middle.
    scar = smoothstep(0.14, 0.08, std::fabs(fa - 0.6) + std::fabs(fb - 0.6));
    return smoothstep(0.0, 0.22, groove);
}

namespace {

// One pinna from b along dv, l long and 2w wide, sagging by `sag` times its length at the
// tip. Where there is room its edges are cut to the midrib into `lobes` pinnules a side,
// each leaning towards the tip with a rounded end, so light shows between them.
void pinnaPath(QPainterPath &to, QPointF b, QPointF dv, double l, double w, int lobes, double sag)
{
    const QPointF sd(-dv.y(), dv.x());
    auto mid = [&](double t) { return b + dv * (l * t) + QPointF(0, l * sag * t * t); };
    if (lobes <= 0) {
        const int m = 3;
        to.moveTo(b + sd * (w * 0.4));
        for (int k = 1; k <= m; ++k) {
            const double t = static_cast<double>(k) / (m + 1);
            to.lineTo(mid(t) + sd * (w * std::pow(1 - t, 0.5)));
        }
        to.lineTo(mid(1));
        for (int k = m; k >= 1; --k) {
            const double t = static_cast<double>(k) / (m + 1);
            to.lineTo(mid(t) - sd * (w * std::pow(1 - t, 0.5)));
        }
        to.lineTo(b - sd * (w * 0.4));
        to.closeSubpath();
        return;
    }
    const int n = lobes;
    const double step = 0.94 / n;
    // Half-width of the pinnules at t: narrow at the base, widest soon after, to a point.
    auto half = [&](double t) { return w * std::pow(1 - t, 0.6) * std::min(1.0, 0.6 + 3 * t); };
    auto edge = [&](double s, std::vector<QPointF> &out) {
        out.push_back(mid(0) + sd * (s * w * 0.1));
        for (int k = 0; k < n; ++k) {
            const double tc = (k + 0.5) * step;
            const double hw = half(tc);
            const QPointF a = mid(tc - 0.01), c = mid(tc + 0.01);
            QPointF tg = c - a;
            tg /= std::hypot(tg.x(), tg.y()) + 1e-12;
            const QPointF nr(-tg.y() * s, tg.x() * s);
            const double lean = 0.55 * step * l; // the pinnule points towards the tip
            out.push_back(mid(tc - 0.46 * step) + nr * (w * 0.08));
            out.push_back(mid(tc - 0.3 * step) + nr * (hw * 0.55) + tg * (lean * 0.3));
            out.push_back(mid(tc - 0.05 * step) + nr * (hw * 0.95) + tg * (lean * 0.75));
            out.push_back(mid(tc + 0.2 * step) + nr * hw + tg * lean);
            out.push_back(mid(tc + 0.4 * step) + nr * (hw * 0.6) + tg * (lean * 0.6));
            out.push_back(mid(tc + 0.46 * step) + nr * (w * 0.08));
        }
    };
    std::vector<QPointF> left, right;
    edge(1, left);
    edge(-1, right);
    to.moveTo(left.front());
    for (size_t i = 1; i < left.size(); ++i)
        to.lineTo(left[i]);
    to.lineTo(mid(1));
    for (size_t i = right.size(); i-- > 0;)
        to.lineTo(right[i]);
    to.closeSubpath();
}

// A young frond rising from the heart of the crown: a stalk ending in a tight crozier,
// thicker than the stalk, its coiled back lit from the upper left and furred with scales.
void youngFrond(QPainter &p, QPointF base, double size, double lean, Rgb colour)
{
    const double px = pxScale(p);
    QPainterPath stalk, coil;
    const QPointF top = base + QPointF(lean * size * 0.35, -size);
    stalk.moveTo(base);
    stalk.quadTo(base + QPointF(lean * size * 0.05, -size * 0.6), top);
    const double r0 = size * 0.24;
    const double sgn = lean > 0 ? 1 : -1;
    const QPointF c = top + QPointF(sgn * r0, 0);
    double a = lean > 0 ? M_PI : 0;
    coil.moveTo(top);
    for (int i = 1; i <= 20; ++i) {
        const double t = i / 20.0;
        a += sgn * 2 * M_PI * 1.4 / 20;
        coil.lineTo(c + QPointF(std::cos(a), std::sin(a)) * (r0 * (1 - 0.75 * t)));
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(qcol(colour * 0.8), std::max(0.3 / px, size * 0.06), Qt::SolidLine, Qt::RoundCap,
                  Qt::RoundJoin));
    p.drawPath(stalk);
    const Rgb scales = mix(colour, Rgb{120, 92, 56}, 0.45);
    p.setPen(QPen(qcol(scales * 0.7), std::max(0.35 / px, size * 0.13), Qt::SolidLine, Qt::RoundCap,
                  Qt::RoundJoin));
    p.drawPath(coil);
    p.setPen(QPen(qcol(mix(scales, Rgb{200, 196, 140}, 0.35)), std::max(0.2 / px, size * 0.05),
                  Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(coil.translated(-size * 0.03, -size * 0.03));
    p.setPen(Qt::NoPen);
}

} // namespace

void fernFrond(QPainter &p, Rng &caller, QPointF base, QPointF ctrl, QPointF end, double len,
               Rgb lit, Rgb shade, double pinna, double curl)
{
    // The number of pinnae follows the output resolution; their own draws come from a stream
    // of their own, so everything else is placed alike at every scale.
    Rng rng(caller.next());
    auto at = [&](double t) {
        return base * ((1 - t) * (1 - t)) + ctrl * (2 * t * (1 - t)) + end * (t * t);
    };
    const double px = pxScale(p);
    const int n = std::clamp(static_cast<int>(len * px / 3.2), 6, 34);
    // The blade is tilted: the pinnae of one side come towards the viewer and look shorter.
    const double roll = rng.range(0.5, 1.0);
    const int rollSide = rng.chance(0.5) ? 1 : -1;
    const double sag = rng.range(0.12, 0.3);
    // Pinnae in five brightnesses and one more, the sun shining through, so the frond is
    // mottled and glows where it is backlit.
    constexpr int kTones = 5;
    QPainterPath up[kTones + 1], down[kTones + 1];
    for (QPainterPath &q : up)
        q.setFillRule(Qt::WindingFill);
    for (QPainterPath &q : down)
        q.setFillRule(Qt::WindingFill);
    const double stipe = 0.12; // the bare stalk at the foot of the frond
    for (int j = 0; j < n; ++j) {
        const double u = stipe + (1 - stipe) * 0.98 * (j + rng.range(0.35, 0.65)) / n;
        const QPointF b = at(u);
        QPointF d = at(std::min(1.0, u + 0.01)) - at(std::max(0.0, u - 0.01));
        d /= std::hypot(d.x(), d.y()) + 1e-9;
        const QPointF nrm(-d.y(), d.x());
        // Longest a little below the middle, tapering to a fine point at the tip.
        const double v = (u - stipe) / (1 - stipe);
        const double prof = v < 0.35 ? 0.6 + 0.4 * v / 0.35 : std::pow((1 - v) / 0.65, 0.75);
        const double l0 = len * pinna * prof * rng.range(0.85, 1.08) * (1 - curl * u * 0.5);
        const double w = std::max(0.3 / px, std::min(0.15 * l0, 0.45 * len / n));
        for (int s = -1; s <= 1; s += 2) {
            if (rng.chance(0.04))
                continue; // a torn pinna
            const double l = l0 * (s == rollSide ? roll : 1.0);
            const int lobes = std::clamp(static_cast<int>(l * px / 2.6), 0, 16);
            QPointF dv = nrm * s + d * rng.range(0.25, 0.55) + QPointF(0, rng.range(0.05, 0.2));
            dv /= std::hypot(dv.x(), dv.y());
            const int g = rng.chance(0.18 * v) ? kTones : rng.below(kTones);
            pinnaPath((nrm.y() * s < 0) ? up[g] : down[g], b, dv, l, w, lobes >= 4 ? lobes : 0,
                      sag * rng.range(0.6, 1.3));
        }
    }
    auto grad = [&](Rgb c) {
        QLinearGradient g(base, end);
        g.setColorAt(0, qcol(c * 0.68));
        g.setColorAt(0.45, qcol(c));
        g.setColorAt(1, qcol(mix(c, Rgb{214, 220, 128}, 0.25)));
        return g;
    };
    p.setPen(Qt::NoPen);
    const double glint[kTones] = {0.78, 0.9, 1.0, 1.1, 1.22};
    const Rgb through = mix(lit, Rgb{200, 222, 96}, 0.45) * 1.12; // lit from behind
    for (int g = 0; g < kTones; ++g) {
        p.setBrush(grad(shade * glint[g]));
        p.drawPath(down[g]);
    }
    p.setBrush(grad(mix(shade, through, 0.5)));
    p.drawPath(down[kTones]);
    for (int g = 0; g < kTones; ++g) {
        p.setBrush(grad(lit * glint[g]));
        p.drawPath(up[g]);
    }
    p.setBrush(grad(through));
    p.drawPath(up[kTones]);
    QPainterPath rib;
    rib.moveTo(base);
    rib.quadTo(ctrl, end);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(qcol(mix(shade, lit, 0.3) * 0.8), std::max(0.25 / px, len * 0.012), Qt::SolidLine,
                  Qt::RoundCap));
    p.drawPath(rib);
    p.setPen(Qt::NoPen);
}

namespace {
// A trunk from its foot (a little below the ground line) to `top`, bowed aside by `bend` at
// mid-height, `hw` wide at the foot and `taper` narrower at the top, flaring out by `flare`
// times its width over the lowest `flareLength` of its height.
struct Trunk {
    double x, foot;
    QPointF top;
    double hw, taper, flareLength, flare, bend;
    double width(double t) const
    {
        return hw * (1.0 - taper * t) +
               (t < flareLength ? std::pow(1 - t / flareLength, 2.4) * hw * flare : 0.0);
    }
    // The middle of the trunk at t (0 foot .. 1 top).
    double centre(double t) const { return x + (top.x() - x) * t + 4 * bend * t * (1 - t); }
};

Form trunkForm(const View &v, const Trunk &k)
{
    QPainterPath spine;
    spine.moveTo(k.x, k.foot + 0.6);
    spine.quadTo(QPointF((k.x + k.top.x()) / 2 + 2 * k.bend, (k.foot + 0.6 + k.top.y()) / 2),
                 k.top);
    auto width = [&](double t) { return k.width(t); };
    return rasterise(v, tube(spine, width, width, 24), k.hw * (1.8 + k.flare));
}
} // namespace

void scaleTree(QImage &img, const View &v, Rng &rng, double x, double foot, double height,
               const Tone &tone, int kind)
{
    Rng r(rng.next());
    const double hw = height * 0.02 + 0.3;
    // Most stand in full crown, a few are dead broken snags, some young unbranched poles
    // with a brush of leaves at the top.
    const double kindDraw = r.uniform();
    const int form = kind >= 0 ? kind : (kindDraw < 0.12 ? 1 : (kindDraw < 0.24 ? 2 : 0));
    const double fork = height * (form == 1 ? r.range(0.35, 0.7) : r.range(0.55, 0.84));
    // No two trunks alike: each leans and bows its own way, tapers its own amount, and
    // swells at the foot into the buttress of its rooting arms.
    const double lean = r.range(-0.05, 0.05) * height;
    const QPointF top(x + lean, foot - fork);
    const Trunk tk{x,
                   foot,
                   top,
                   hw * r.range(0.85, 1.15),
                   r.range(0.3, 0.5),
                   r.range(0.06, 0.11),
                   r.range(1.3, 2.2),
                   r.range(-0.022, 0.022) * height};
    const Form tf = trunkForm(v, tk);
    const uint32_t seed = r.next() & 0xffff;
    // Cushion size and shape differ from tree to tree, and the pattern drifts along the trunk.
    const double cl = hw * r.range(0.6, 1.35), cw = hw * r.range(0.3, 0.52);
    const double twist = r.uniform();
    const double wear = r.range(0.2, 0.75); // how much of the pattern weathering has smoothed
    const double sharp = smoothstep(0.5, 1.6, cw * v.scale); // the pattern where it can show
    const Rgb barkHi =
        mix(Rgb{110, 106, 76}, r.chance(0.5) ? Rgb{96, 110, 70} : Rgb{120, 100, 74}, r.uniform()) *
        (form == 1 ? 1.15 : r.range(0.85, 1.1));
    const Rgb barkLo{40, 40, 30};
    paintForm(img, v, tf, [&](const FormPixel &q) {
        const double t = clamp01((foot - q.wy) / fork);
        const double cx = tk.centre(t);
        const double loc = tk.width(t);
        const double s = std::clamp((q.wx - cx) / loc, -1.0, 1.0);
        const double wv = valueNoise(q.wx / hw * 0.5, q.wy / hw * 0.25, seed + 5);
        const double w = std::asin(s) * loc / cw + twist + 0.25 * wv; // crowd to the edges
        const double u = (foot - q.wy) / (cl * (1 + 0.25 * t)) + 0.3 * wv;
        double scar = 0;
        const double smooth =
            wear * smoothstep(-0.2, 0.5, fbm(q.wx / hw * 0.4, q.wy / hw * 0.12, seed + 6, 3));
        const double rel = lerp(0.62, diamondBark(u, w, scar), sharp * (1 - smooth));
        Rgb c = mix(barkLo, barkHi, rel);
        c = mix(c, Rgb{28, 26, 20}, 0.7 * scar * sharp * (1 - smooth));
        c = c * (1.0 + 0.18 * valueNoise(q.wx * 0.6, q.wy * 0.15, seed));
        // Weathered: streaks running down the bark, and lichen and moss in patches, thickest
        // low down where the mist lingers.
        c = c * (1.0 + 0.2 * brushGrain(q.wx / hw, q.wy / hw, M_PI / 2, 0.12, 2.5, seed + 2));
        const double lichen =
            smoothstep(0.15, 0.45, fbm(q.wx / hw * 0.7, q.wy / hw * 0.3, seed + 3, 3));
        c = mix(c, t < 0.4 ? Rgb{84, 108, 52} : Rgb{132, 136, 112}, 0.45 * lichen);
        c = mix(c, Rgb{50, 44, 32}, smoothstep(0.12, 0.0, t)); // wet, muddy foot
        return tone(c * (0.28 + 0.95 * q.lambert));
    });
    QPainter p(&img);
    setWorld(p, v);
    const double px = pxScale(p);
    // Rooting arms running out from the buttress just under the surface, their backs
    // breaking it, each arm its own length and arch.
    {
        const int roots = 2 + r.below(3);
        const double fw = tk.width(0);
        for (int k = 0; k < roots; ++k) {
            const int s = (k % 2) ? 1 : -1;
            const double reach = fw * r.range(1.4, 2.6);
            const double thick = fw * r.range(0.18, 0.3);
            const QPointF a(x + s * fw * 0.55, foot - fw * 0.25);
            const QPointF e(x + s * (fw + reach), foot + thick * r.range(0.2, 0.8));
            const QPointF c((a.x() + e.x()) / 2, foot - thick * r.range(1.0, 2.2));
            QPainterPath arm;
            arm.moveTo(a + QPointF(0, thick * 1.2));
            arm.quadTo(c, e);
            arm.quadTo(c + QPointF(0, thick * 1.6), a + QPointF(0, thick * 2.4));
            arm.closeSubpath();
            p.setPen(Qt::NoPen);
            p.setBrush(qcol(tone(mix(barkLo, barkHi, 0.45) * r.range(0.6, 0.85))));
            p.drawPath(arm);
            QPainterPath back;
            back.moveTo(a);
            back.quadTo(c, e);
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(qcol(tone(mix(barkLo, barkHi, 0.8) * (s < 0 ? 1.1 : 0.8))),
                          std::max(0.2 / px, thick * 0.35), Qt::SolidLine, Qt::RoundCap));
            p.drawPath(back);
        }
        p.setPen(Qt::NoPen);
    }
    // The crown forks again and again, each fork shorter; grassy leaves clothe the outer
    // branches and tuft their tips, cones hang from a few.
    struct Br {
        QPointF at, end;
        double ang, len, w;
        int level;
    };
    std::vector<Br> all;
    std::vector<Br> todo;
    const double crown = height - fork;
    const double tilt = r.range(-0.15, 0.15);
    if (form == 1) { // splintered top
        p.setPen(Qt::NoPen);
        p.setBrush(qcol(tone(Rgb{150, 136, 104})));
        QPolygonF jag;
        jag << top + QPointF(-hw * 0.75, hw * 0.3);
        for (int k = 0; k <= 5; ++k)
            jag << top +
                       QPointF(-hw * 0.75 + hw * 0.3 * k, -(k % 2 ? r.range(0.5, 2.5) : 0.2) * hw);
        jag << top + QPointF(hw * 0.75, hw * 0.3);
        p.drawPolygon(jag);
        return;
    }
    int levels = r.chance(0.5) ? 4 : 5;
    // Each crown its own habit: some narrow and tall, some flat and spreading.
    const double habit = r.range(0.65, 1.45);
    if (form == 2) {
        todo.push_back({top, top, -M_PI / 2 + tilt * 0.3, crown * 0.45, hw * 0.7, 1});
        levels = 2;
    } else {
        // Some split evenly, many carry on as a leader with a lesser limb thrown aside,
        // forking again higher up.
        const bool leader = r.chance(0.55);
        const int side = r.chance(0.5) ? -1 : 1;
        for (int s = -1; s <= 1; s += 2) {
            const bool main = leader && s == side;
            const bool minor = leader && s != side;
            todo.push_back(
                {top, top,
                 -M_PI / 2 + tilt + s * (main ? r.range(0.05, 0.2) : r.range(0.25, 0.6)) * habit,
                 crown * (main ? r.range(0.36, 0.48)
                               : (minor ? r.range(0.16, 0.26) : r.range(0.26, 0.38))),
                 hw * (minor ? 0.5 : 0.72), minor ? 1 : 0});
        }
    }
    for (size_t i = 0; i < todo.size(); ++i) {
        Br b = todo[i];
        b.end = b.at + QPointF(std::cos(b.ang), std::sin(b.ang)) * b.len;
        all.push_back(b);
        if (b.level + 1 < levels) {
            const double spread = r.range(0.32, 0.6) * habit;
            // Outer forks spread outwards, the twigs turn up again at their ends.
            const double out = (std::cos(b.ang) > 0 ? 0.1 : -0.1) * (b.level < 2 ? 1 : -0.6);
            const double big = r.range(0.85, 1.05), small = r.range(0.45, 0.85);
            const bool leftBig = r.chance(0.5);
            for (int s = -1; s <= 1; s += 2) {
                const bool isBig = (s < 0) == leftBig;
                todo.push_back({b.end, b.end,
                                b.ang + s * spread * (isBig ? r.range(0.5, 0.9) : 1.2) + out,
                                b.len * (isBig ? big : small) * 0.85, b.w * 0.68, b.level + 1});
            }
        }
    }
    const Rgb wood = Rgb{70, 66, 48};
    for (const Br &b : all) {
        p.setPen(QPen(qcol(tone(wood * 0.75)), std::max(0.3 / px, b.w * 2), Qt::SolidLine,
                      Qt::RoundCap));
        p.drawLine(b.at, b.end);
        const QPointF off(-b.w * 0.4, -b.w * 0.2);
        p.setPen(QPen(qcol(tone(wood * 1.3)), std::max(0.15 / px, b.w * 0.7), Qt::SolidLine,
                      Qt::RoundCap));
        p.drawLine(b.at + off, b.end + off);
    }
    const Rgb leafLit = Rgb{96, 128, 56} * r.range(0.85, 1.1), leafShade{40, 64, 34};
    // A young pole wears its leaves long and thick, a bottle brush round its top.
    const double leafLen = height * (form == 2 ? 0.07 : 0.036);
    for (int pass = 0; pass < 2; ++pass) { // the shaded leaves first, the lit ones over them
        Rng lr(seed + 17);
        for (const Br &b : all) {
            if (b.level == 0 || (b.level == 1 && levels > 3 && lr.chance(0.5)))
                continue;
            const int n = std::clamp(static_cast<int>(b.len * px / 0.8), 3, 26);
            const QPointF d = (b.end - b.at) / b.len;
            for (int k = 0; k < n; ++k) {
                const double t = (k + lr.uniform()) / n;
                const QPointF at = b.at + (b.end - b.at) * t;
                for (int s = -1; s <= 1; s += 2) {
                    const double a = b.ang + s * lr.range(0.7, 1.3);
                    QPointF dir(std::cos(a), std::sin(a) + 0.45);
                    dir /= std::hypot(dir.x(), dir.y());
                    const bool lit = dir.x() * -0.6 + dir.y() * -0.8 > -0.1;
                    const double l = leafLen * lr.range(0.6, 1.15);
                    const double shade = lr.range(0.85, 1.1);
                    if (lit != (pass == 1))
                        continue;
                    p.setPen(QPen(qcol(tone((lit ? leafLit : leafShade) * shade)),
                                  std::max(0.2 / px, leafLen * 0.09), Qt::SolidLine, Qt::RoundCap));
                    p.drawLine(at, at + dir * l + d * (l * 0.2));
                }
            }
            if (b.level + 1 == levels && pass == 1) { // the growing tip, sometimes a cone
                // A narrow brush of young leaves, shorter than those below, bending over
                // under their own weight; no two tips alike.
                const int m = 3 + lr.below(4);
                p.setBrush(Qt::NoBrush);
                for (int k = 0; k < m; ++k) {
                    const double a = b.ang + lr.range(-0.55, 0.55);
                    const double l = leafLen * lr.range(0.45, 0.95);
                    const QPointF dir(std::cos(a), std::sin(a));
                    QPainterPath leaf;
                    leaf.moveTo(b.end);
                    leaf.quadTo(b.end + dir * (l * 0.6),
                                b.end + dir * l + QPointF(0, l * lr.range(0.15, 0.5)));
                    p.setPen(QPen(qcol(tone(leafLit * lr.range(0.8, 1.15))),
                                  std::max(0.2 / px, leafLen * 0.08), Qt::SolidLine, Qt::RoundCap));
                    p.drawPath(leaf);
                }
                if (lr.chance(0.3)) {
                    p.setPen(Qt::NoPen);
                    p.setBrush(qcol(tone(Rgb{92, 70, 44})));
                    p.drawEllipse(b.end + QPointF(0, leafLen * 0.7), leafLen * 0.16,
                                  leafLen * 0.42);
                }
            }
        }
    }
    p.setPen(Qt::NoPen);
}

void ribbedTree(QImage &img, const View &v, Rng &rng, double x, double foot, double height,
                const Tone &tone)
{
    Rng r(rng.next());
    const double hw = height * 0.024 + 0.35;
    const double tall = height * r.range(0.84, 0.92);
    const QPointF top(x + r.range(-0.02, 0.02) * height, foot - tall);
    const Form tf = trunkForm(v, Trunk{x, foot, top, hw, 0.18, 0.06, 1.0, 0});
    const uint32_t seed = r.next() & 0xffff;
    const double ribW = hw * 0.32;
    const double sharp = smoothstep(0.6, 1.8, ribW * v.scale);
    paintForm(img, v, tf, [&](const FormPixel &q) {
        const double t = clamp01((foot - q.wy) / tall);
        const double cx = x + (top.x() - x) * t;
        const double loc = hw * (1 - 0.18 * t);
        const double s = std::clamp((q.wx - cx) / loc, -1.0, 1.0);
        const double w = std::asin(s) * loc / ribW;
        const double rib = 0.5 + 0.5 * std::cos(2 * M_PI * w);
        const double u = (foot - q.wy) / (ribW * 1.4) + 0.5 * std::floor(w + 0.5);
        const double scar = smoothstep(
            0.2, 0.1, std::hypot(w - std::floor(w + 0.5), 0.7 * (u - std::floor(u) - 0.5)));
        Rgb c = mix(Rgb{44, 42, 32}, Rgb{100, 96, 72}, lerp(0.6, rib, sharp));
        c = mix(c, Rgb{34, 30, 24}, 0.6 * scar * sharp);
        c = c * (1.0 + 0.15 * valueNoise(q.wx * 0.5, q.wy * 0.1, seed));
        return tone(c * (0.28 + 0.95 * q.lambert));
    });
    QPainter p(&img);
    setWorld(p, v);
    const double px = pxScale(p);
    std::vector<QPointF> tops;
    if (r.chance(0.5)) { // forked once near the top
        const double l = height * r.range(0.08, 0.12);
        for (int s = -1; s <= 1; s += 2) {
            const double a = -M_PI / 2 + s * r.range(0.25, 0.4);
            const QPointF e = top + QPointF(std::cos(a), std::sin(a)) * l;
            p.setPen(QPen(qcol(tone(Rgb{74, 70, 52})), std::max(0.3 / px, hw * 1.4), Qt::SolidLine,
                          Qt::RoundCap));
            p.drawLine(top, e);
            tops.push_back(e);
        }
    } else {
        tops.push_back(top);
    }
    // A dense brush of stiff grass-like leaves clothing each top, the lower ones spreading.
    const Rgb lit = Rgb{90, 122, 52} * r.range(0.9, 1.1), shade{38, 60, 32};
    for (const QPointF &t : tops) {
        const int n = std::clamp(static_cast<int>(height * px * 0.8), 24, 90);
        for (int k = 0; k < n; ++k) {
            const double drop = r.range(0, 1);
            const double a =
                -M_PI * r.range(0.2, 0.8) + (drop - 0.3) * 0.9 * (r.chance(0.5) ? 1 : -1);
            const double l = height * r.range(0.05, 0.09) * (1.0 - 0.4 * drop);
            const QPointF dir(std::cos(a), std::sin(a));
            const bool isLit = dir.x() * -0.6 + dir.y() * -0.8 > 0;
            const QPointF from = t + QPointF(0, drop * 0.1 * height);
            QPainterPath leaf;
            leaf.moveTo(from);
            leaf.quadTo(from + dir * (l * 0.6), from + dir * l + QPointF(0, l * 0.12));
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(qcol(tone((isLit ? lit : shade) * r.range(0.85, 1.1))),
                          std::max(0.2 / px, height * 0.004), Qt::SolidLine, Qt::RoundCap));
            p.drawPath(leaf);
        }
    }
    p.setPen(Qt::NoPen);
}

void giantHorsetail(QPainter &p, Rng &rng, double x, double foot, double height, const Tone &tone)
{
    Rng r(rng.next());
    const double px = pxScale(p);
    const double sway = r.range(-0.05, 0.05) * height;
    const double hw = height * 0.017 + 0.2;
    auto at = [&](double t) { return QPointF(x + sway * t * t, foot - height * t); };
    std::vector<double> nodes{0};
    while (nodes.back() < 0.97) {
        const double t = nodes.back();
        nodes.push_back(t + r.range(0.045, 0.065) * (1 - 0.4 * t));
    }
    const Rgb stem = Rgb{150, 146, 96} * r.range(0.85, 1.05);
    const Rgb leaf = Rgb{74, 112, 46} * r.range(0.9, 1.1);
    struct Twig {
        QPointF a, c, e;
        double len;
        bool front;
    };
    std::vector<Twig> twigs;
    for (size_t i = 1; i + 1 < nodes.size(); ++i) {
        const double t = nodes[i];
        if (t < 0.22)
            continue;
        const int k = 6 + r.below(4);
        const double rot = r.range(0, 2 * M_PI);
        const double L = height * (0.03 + 0.15 * std::pow(1 - t, 0.8)) * r.range(0.8, 1.15);
        for (int j = 0; j < k; ++j) {
            const double phi = rot + 2 * M_PI * (j + r.range(0.0, 0.5)) / k;
            const double c = std::cos(phi), s = std::sin(phi);
            const double rise = L * r.range(0.3, 0.5);
            const QPointF a = at(t);
            twigs.push_back({a, a + QPointF(c * L * 0.55, -rise + s * L * 0.1),
                             a + QPointF(c * L * 0.95, -rise * 0.2 + L * 0.22 + s * L * 0.12), L,
                             s > 0});
        }
    }
    auto drawTwig = [&](const Twig &tw, double k) {
        QPainterPath path;
        path.moveTo(tw.a);
        path.quadTo(tw.c, tw.e);
        p.setBrush(Qt::NoBrush);
        p.setPen(
            QPen(qcol(tone(leaf * k)), std::max(0.2 / px, hw * 0.3), Qt::SolidLine, Qt::RoundCap));
        p.drawPath(path);
        // Whorls of needle leaves along the twig, where they can be seen.
        const int n = std::clamp(static_cast<int>(tw.len * px / 2.5), 0, 10);
        p.setPen(QPen(qcol(tone(leaf * k * 1.1)), std::max(0.15 / px, hw * 0.16), Qt::SolidLine,
                      Qt::RoundCap));
        for (int m = 1; m <= n; ++m) {
            const double u = static_cast<double>(m) / (n + 1);
            const QPointF q =
                tw.a * ((1 - u) * (1 - u)) + tw.c * (2 * u * (1 - u)) + tw.e * (u * u);
            const double l = tw.len * 0.14;
            p.drawLine(q, q + QPointF(-l * 0.5, l * 0.6));
            p.drawLine(q, q + QPointF(l * 0.5, l * 0.6));
        }
    };
    for (const Twig &tw : twigs)
        if (!tw.front)
            drawTwig(tw, 0.7);
    // The jointed stem: segments with fine vertical ribs, a dark ring at every node.
    for (size_t i = 0; i + 1 < nodes.size(); ++i) {
        const double t0 = nodes[i], t1 = std::min(1.0, nodes[i + 1]);
        const double w = hw * (1 - 0.55 * t0);
        const QPointF a = at(t0), b = at(t1);
        p.setPen(
            QPen(qcol(tone(stem * 0.7)), std::max(0.3 / px, 2 * w), Qt::SolidLine, Qt::FlatCap));
        p.drawLine(a, b);
        const QPointF off(-w * 0.35, 0);
        p.setPen(QPen(qcol(tone(stem * 1.12)), std::max(0.15 / px, w * 0.7), Qt::SolidLine,
                      Qt::FlatCap));
        p.drawLine(a + off, b + off);
        if (w * px > 2.5) {
            p.setPen(QPen(qcol(tone(stem * 0.62)), std::max(0.1 / px, w * 0.08)));
            for (double o = -0.6; o <= 0.61; o += 0.4)
                p.drawLine(a + QPointF(o * w, -w * 0.3), b + QPointF(o * w, w * 0.3));
        }
        p.setPen(QPen(qcol(tone(Rgb{58, 54, 36})), std::max(0.2 / px, w * 0.35), Qt::SolidLine,
                      Qt::RoundCap));
        p.drawLine(b + QPointF(-w * 1.1, 0), b + QPointF(w * 1.1, 0));
    }
    for (const Twig &tw : twigs)
        if (tw.front)
            drawTwig(tw, 1.0);
    if (r.chance(0.5)) { // a cone at the very top
        p.setPen(Qt::NoPen);
        p.setBrush(qcol(tone(Rgb{96, 82, 50})));
        p.drawEllipse(at(1.0) + QPointF(0, -hw * 1.2), hw * 0.7, hw * 1.8);
    }
    p.setPen(Qt::NoPen);
}

void swampTreeFern(QImage &img, const View &v, Rng &rng, double x, double foot, double height,
                   const Tone &tone, const FernStyle &style)
{
    Rng r(rng.next());
    const double hw = (height * 0.02 + 0.25) * style.girth;
    const double lean = r.range(-1.0, 1.0) * style.lean * height;
    const double bend = r.range(-0.05, 0.05) * height;
    const QPointF base(x, foot), crown(x + lean, foot - height);
    const QPointF mid(x + lean * 0.35 + bend, foot - height * 0.5);
    auto axisX = [&](double wy) {
        const double t = clamp01((foot - wy) / height);
        return (1 - t) * (1 - t) * base.x() + 2 * t * (1 - t) * mid.x() + t * t * crown.x();
    };
    // Each plant its own green: some yellower, some bluer and darker.
    const double tint = r.range(-1.0, 1.0);
    const Rgb litG =
        mix(style.lit, tint > 0 ? Rgb{104, 146, 84} : Rgb{168, 172, 78}, 0.3 * std::fabs(tint)) *
        r.range(0.88, 1.08);
    const Rgb shadeG = style.shade * (1.0 - 0.12 * std::max(0.0, tint));
    struct Fr {
        double phi, len, rise, droop;
        bool broken;
    };
    std::vector<Fr> fronds;
    // No two crowns alike. A young, vigorous plant holds many fronds up like a shuttlecock;
    // an old one spreads a flat, thinner umbrella; a few have lost fronds to a storm, and
    // one side of every crown reaches further than the other.
    const double habit = r.uniform(); // 0 ascending .. 1 spreading and hanging
    const double reachAll = r.range(0.8, 1.2);
    const int count = 14 + r.below(16) + static_cast<int>(10 * (1 - habit));
    const double side = r.range(-0.3, 0.45), sideAt = r.range(0, 2 * M_PI);
    const double gap = r.chance(0.4) ? r.range(0, 2 * M_PI) : -10; // a side stripped bare
    for (int i = 0; i < count; ++i) {
        const double phi = 2 * M_PI * (i + r.range(0.0, 0.9)) / count;
        const double age = r.uniform();
        const double reach = (1.0 + side * std::cos(phi - sideAt)) * reachAll;
        const double ascend = lerp(1.4, 0.7, habit);
        const double hang = lerp(0.5, 1.3, habit);
        const bool bare = std::fabs(std::remainder(phi - gap, 2 * M_PI)) < 0.6;
        if (bare && r.chance(0.7))
            continue;
        fronds.push_back(
            {phi, height * r.range(0.34, 0.6) * reach * lerp(0.8, 1.1, habit),
             (age > 0.8 ? r.range(0.5, 0.8) : r.range(0.18, 0.45)) * ascend,
             age < 0.14 + 0.12 * habit ? r.range(0.75, 1.05) : r.range(0.02, 0.5) * hang,
             r.chance(0.08)});
    }
    // Sun through gaps in the canopy falls on some crowns and leaves others in shade, and
    // within a crown lights some fronds and not their neighbours.
    const double sunny = r.range(0.72, 1.18);
    const uint32_t flecks = static_cast<uint32_t>(r.next() & 0xffff);
    std::sort(fronds.begin(), fronds.end(),
              [](const Fr &a, const Fr &b) { return std::sin(a.phi) < std::sin(b.phi); });
    auto drawFrond = [&](QPainter &p, const Fr &f) {
        const double c = std::cos(f.phi), s = std::sin(f.phi);
        const double sun = 1.0 - 0.14 * c;
        const double back = s < 0 ? 0.7 + 0.2 * (1 + s) : 1.0;
        const double len = f.broken ? f.len * 0.45 : f.len;
        const QPointF ctrl = crown + QPointF(c * len * 0.5, -len * f.rise + s * len * 0.08);
        const QPointF end = crown + QPointF(c * len * 0.86, len * (f.droop + 0.2 * s));
        // The hanging old fronds sit in the shade of the crown and are yellowing; the young
        // ascending ones are fresh and pale.
        const double old = smoothstep(0.5, 1.0, f.droop);
        const double young = smoothstep(0.45, 0.7, f.rise);
        const double fleck = smoothstep(
            0.0, 0.45, valueNoise(end.x() * 0.35, end.y() * 0.35, flecks) + 0.3 * (sunny - 1));
        const double light = sunny * (0.8 + 0.4 * fleck);
        Rgb lit = litG * (sun * back * r.range(0.85, 1.12) * (1.0 - 0.3 * old) * light);
        lit = mix(lit, Rgb{140, 132, 70}, 0.35 * old);
        lit = mix(lit, Rgb{170, 200, 96}, 0.25 * young);
        fernFrond(p, r, crown, ctrl, end, len, tone(lit),
                  tone(shadeG * back * (1.0 - 0.25 * old) * (0.85 + 0.2 * light)), style.pinna,
                  0.2);
    };
    {
        QPainter p(&img);
        setWorld(p, v);
        for (const Fr &f : fronds)
            if (std::sin(f.phi) < 0)
                drawFrond(p, f);
    }
    // The trunk: a thick mantle of matted roots at the foot, narrowing to a stem patterned
    // with the oval scars of fallen fronds.
    const QPainterPath spine = [&] {
        QPainterPath sp;
        sp.moveTo(base + QPointF(0, 0.6));
        sp.quadTo(mid, crown + QPointF(0, height * 0.03));
        return sp;
    }();
    const uint32_t seed = r.next() & 0xffff;
    const double mantle = style.mantle >= 0 ? style.mantle : r.range(0.3, 0.5);
    // Each trunk its own colour: rusty fibre, dark brown, or weathered grey.
    const double rust = r.range(-0.2, 1.0), grey = r.range(0.0, 0.55);
    const double barkLight = r.range(0.8, 1.25);
    const double mossy = style.moss * r.range(0.2, 1.4);
    auto width = [&](double t) {
        const double m = t < mantle ? std::pow(1 - t / mantle, 1.7) * hw * style.swell : 0.0;
        const double flare = t < 0.05 ? std::pow(1 - t / 0.05, 2) * hw * 1.2 : 0.0;
        return hw * (1.0 - 0.2 * t) + (m + flare) * (0.85 + 0.3 * valueNoise(t * 30, 0.3, seed));
    };
    const QPainterPath trunk = tube(spine, width, width, 48);
    const Form tf = rasterise(v, trunk, hw * 1.8);
    // Relief of the trunk, 0 deep .. 1 proud: above the mantle, the stumps of old fronds in
    // staggered rows, each a rounded knob pointing up; below it (up = 0), matted roots
    // running down in strands.
    const double knob = hw * 0.55;
    const double sharp = smoothstep(0.8, 2.5, knob * v.scale);
    auto trunkBump = [&](double arc, double y, double up) {
        double h = 0;
        if (up > 0) {
            const Cell c = voronoi(arc / knob, y / (knob * 1.3), seed + 21, 0.75);
            const double dx = (arc / knob - c.cx), dy = (y / (knob * 1.3) - c.cy);
            // Higher at the top of each stump, where it breaks away from the trunk.
            h = up * smoothstep(0.0, 0.3, c.d2 - c.d1) * (0.75 - 0.3 * dy) *
                (1.0 - 0.2 * std::fabs(dx));
        }
        if (up < 1) {
            const double strands = brushGrain(arc / hw, y / hw, M_PI / 2, 0.2, 7.0, seed + 4);
            h += (1 - up) * smoothstep(-0.5, 0.7, strands);
        }
        return h;
    };
    paintForm(img, v, tf, [&](const FormPixel &q) {
        const double cx = axisX(q.wy);
        const double t = clamp01((foot - q.wy) / height);
        // Around the trunk rather than across it, so the bases crowd towards the outline.
        const double loc = std::max(1e-3, width(t));
        const double arc = std::asin(std::clamp((q.wx - cx) / loc, -1.0, 1.0)) * loc;
        const double up = smoothstep(mantle * 0.8, mantle + 0.1, t);
        const double hb = trunkBump(arc, q.wy, up);
        const double e = knob * 0.18;
        const double gx = (trunkBump(arc + e, q.wy, up) - trunkBump(arc - e, q.wy, up)) / (2 * e);
        const double gy = (trunkBump(arc, q.wy + e, up) - trunkBump(arc, q.wy - e, up)) / (2 * e);
        // Old frond bases: dark glossy stumps with paler, scaly rims, deep shadow between.
        Rgb bases = mix(Rgb{40, 28, 20}, Rgb{112, 82, 54}, smoothstep(0.1, 0.9, hb));
        const double fibre = brushGrain(arc / hw, q.wy / hw, M_PI / 2, 0.25, 5.0, seed);
        Rgb roots = mix(Rgb{34, 27, 21}, Rgb{100, 80, 58}, smoothstep(-0.4, 0.6, fibre));
        Rgb c = mix(roots, bases, up);
        c = mix(c, Rgb{c.r * 1.25f, c.g * 0.95f, c.b * 0.7f}, std::max(0.0, rust) * 0.6);
        c = mix(c, Rgb{96, 94, 86} * (0.6 + 0.5 * hb), grey) * barkLight;
        if (mossy > 0) { // moss in patches, thickest low down on the shaded side
            const double fine = brushGrain(arc / hw, q.wy / hw, M_PI / 2, 0.8, 9.0, seed + 9);
            c = c * (1.0 + 0.25 * fine);
            const double patch =
                fbm(q.wx / hw * 0.6, q.wy / hw * 0.25, seed + 11, 3) + 0.3 * q.nx - 0.5 * t;
            const double m = std::min(1.0, mossy) * smoothstep(0.0, 0.35, patch);
            c = mix(c, Rgb{92, 118, 50} * (0.8 + 0.4 * fine), m);
        }
        // The relief of bases and fibres lit from the upper left, faded where too fine to see.
        const double relief = sharp * (0.55 * gx + 0.62 * gy) * knob * 0.9;
        c = c * std::clamp(1.0 + relief - 0.35 * sharp * (1 - hb), 0.35, 1.6);
        c = c * (1.0 - 0.35 * smoothstep(0.75, 1.0, t));
        return tone(c * (0.32 + 0.9 * q.lambert));
    });
    QPainter p(&img);
    setWorld(p, v);
    const double px = pxScale(p);
    if (style.moss > 0) { // loose fibres standing off the trunk's outline
        const int hairs = std::min(480, static_cast<int>(height * px * 1.3));
        for (int i = 0; i < hairs; ++i) {
            const double t = r.range(0.03, 0.95);
            const double y = foot - t * height;
            const double s = r.chance(0.5) ? -1.0 : 1.0;
            const QPointF a(axisX(y) + s * width(t) * r.range(0.85, 1.0), y);
            const double l = hw * r.range(0.12, 0.35);
            p.setPen(QPen(qcol(tone(Rgb{70, 50, 34} * r.range(0.6, 1.3))),
                          std::max(0.2 / px, hw * 0.04), Qt::SolidLine, Qt::RoundCap));
            p.drawLine(a, a + QPointF(s * l, l * r.range(0.2, 0.9)));
        }
    }
    // Stubs of old fronds sticking out of the sides, and rootlets at the foot.
    const int stubs = static_cast<int>(height / (hw * 1.3));
    for (int i = 0; i < stubs; ++i) {
        const double t = r.range(mantle * 0.8, 0.97);
        const double y = foot - t * height;
        const double s = r.chance(0.5) ? -1.0 : 1.0;
        const QPointF a(axisX(y) + s * hw * (1 - 0.2 * t) * r.range(0.5, 0.9), y);
        const double ang = r.range(0.3, 1.2);
        const double l = hw * r.range(0.5, 1.2);
        const QPointF b = a + QPointF(s * std::cos(ang) * l, -std::sin(ang) * l);
        p.setPen(QPen(qcol(tone(Rgb{62, 46, 32} * r.range(0.7, 1.2))),
                      std::max(0.3 / px, hw * r.range(0.3, 0.5)), Qt::SolidLine, Qt::RoundCap));
        p.drawLine(a, b);
    }
    for (int i = 0; i < 16; ++i) {
        const double s = r.range(-1, 1);
        const QPointF a(x + s * hw * 1.6, foot - r.range(0.005, 0.035) * height - hw * 0.5);
        const QPointF b(x + s * hw * r.range(2.2, 3.0), foot + r.range(0.0, 0.4));
        p.setPen(QPen(qcol(tone(Rgb{44, 32, 24} * r.range(0.8, 1.3))),
                      std::max(0.25 / px, hw * r.range(0.12, 0.25)), Qt::SolidLine, Qt::RoundCap));
        p.drawLine(a, b);
    }
    // The skirt of dead fronds hanging against the trunk.
    // Some ferns keep a thick one, others have shed most of theirs.
    const int dead = r.chance(0.3 + 0.5 * habit) ? 7 + r.below(8) : 2 + r.below(3);
    for (int i = 0; i < dead; ++i) {
        const double c = r.range(-1, 1);
        const double len = height * r.range(0.22, 0.36);
        const QPointF b0 = crown + QPointF(c * hw, height * 0.02);
        const Rgb brown =
            mix(Rgb{142, 100, 54}, Rgb{118, 100, 76}, r.uniform()) * r.range(0.7, 1.1);
        fernFrond(p, r, b0, b0 + QPointF(c * len * 0.3, len * 0.08),
                  b0 + QPointF(c * len * 0.32 + r.range(-0.1, 0.1) * len, len * 0.95), len,
                  tone(brown), tone(brown * 0.55), 0.13, 0.6);
    }
    std::vector<std::pair<QPointF, double>> young;
    const int nYoung = 2 + r.below(3);
    for (int i = 0; i < nYoung; ++i)
        young.emplace_back(crown + QPointF(r.range(-1.2, 1.2) * hw, 0), r.range(-1.0, 1.0));
    p.setPen(Qt::NoPen);
    p.setBrush(qcol(tone(Rgb{66, 58, 34})));
    p.drawEllipse(crown + QPointF(0, height * 0.01), hw * 1.5, hw * 1.1);
    for (const Fr &f : fronds)
        if (std::sin(f.phi) >= 0)
            drawFrond(p, f);
    // Young fronds unrolling above the heart of the crown, the fern's own sign.
    Rng yr(seed + 3);
    for (const auto &y : young)
        youngFrond(p, y.first, height * yr.range(0.11, 0.17), y.second, tone(Rgb{104, 124, 56}));
}

void horsetails(QPainter &p, Rng &rng, double x, double y, double h, const Tone &tone)
{
    const double px = pxScale(p);
    const int stems = 2 + rng.below(5);
    for (int s = 0; s < stems; ++s) {
        const double sh = h * rng.range(0.5, 1.1);
        const double sx = x + rng.range(-0.25, 0.25) * h;
        const double w = std::max(0.3 / px, sh * 0.03);
        const double lean = rng.range(-0.1, 0.1) * sh;
        const int joints = 5 + rng.below(4);
        const Rgb stem = Rgb{86, 128, 54} * rng.range(0.8, 1.1);
        for (int j = 0; j < joints; ++j) {
            const double t0 = static_cast<double>(j) / joints, t1 = (j + 1.0) / joints;
            const QPointF a(sx + lean * t0 * t0, y - sh * t0), b(sx + lean * t1 * t1, y - sh * t1);
            p.setPen(QPen(qcol(tone(stem * (0.9 + 0.15 * t0))), w * (1 - 0.4 * t0), Qt::SolidLine,
                          Qt::FlatCap));
            p.drawLine(a, b);
            if (j > 0 && j < joints - 1) {
                p.setPen(QPen(qcol(tone(stem * 0.8)), std::max(0.2 / px, w * 0.3), Qt::SolidLine,
                              Qt::RoundCap));
                const double bl = sh * 0.13 * (1 - 0.6 * t1);
                for (int k = 0; k < 6; ++k) {
                    const double d = (k % 2 ? 1 : -1) * (0.4 + 0.3 * (k / 2));
                    QPainterPath br;
                    br.moveTo(b);
                    br.quadTo(b + QPointF(d * bl * 0.6, -bl * 0.3), b + QPointF(d * bl, bl * 0.2));
                    p.drawPath(br);
                }
            }
        }
        p.setPen(Qt::NoPen);
        p.setBrush(qcol(tone(Rgb{78, 74, 44})));
        p.drawEllipse(QPointF(sx + lean, y - sh - w * 1.3), w * 0.8, w * 1.9);
    }
}

void lowFern(QPainter &p, Rng &rng, double x, double y, double size, const Tone &tone)
{
    Rng r(rng.next());
    // A clump in depth: the fronds at the back stand up and sit in the shade of the others,
    // those in front arch out and down towards the viewer in the light, some yellowing.
    struct Fr {
        double a, len, depth;
    };
    const int n = 6 + r.below(7);
    std::vector<Fr> fronds;
    for (int i = 0; i < n; ++i)
        fronds.push_back(
            {-M_PI * (0.05 + 0.9 * (i + r.uniform()) / n), size * r.range(0.55, 1.2), r.uniform()});
    std::sort(fronds.begin(), fronds.end(),
              [](const Fr &a, const Fr &b) { return a.depth < b.depth; });
    // The clump's own shadow on the ground beneath it.
    p.setPen(Qt::NoPen);
    p.setBrush(qcol(tone(Rgb{20, 24, 14}), 0.35));
    p.drawEllipse(QPointF(x + size * 0.1, y + size * 0.03), size * 0.7, size * 0.12);
    const Rgb green = Rgb{108, 160, 56} * r.range(0.85, 1.1);
    for (const Fr &f : fronds) {
        const double c = std::cos(f.a);
        const double front = f.depth;
        const QPointF b(x + r.range(-0.08, 0.08) * size, y);
        const double len = f.len * (0.8 + 0.35 * front);
        const QPointF ctrl =
            b + QPointF(c * len * 0.5, -len * r.range(0.3, 0.55) * (1.2 - 0.5 * front));
        const QPointF end =
            b + QPointF(c * len * 0.95, -len * r.range(-0.1, 0.15) + len * 0.25 * front);
        const double sun = (1.0 - 0.15 * c) * (0.55 + 0.55 * front);
        Rgb lit = green * (sun * r.range(0.9, 1.1));
        if (r.chance(0.15))
            lit = mix(lit, Rgb{150, 136, 70}, r.range(0.3, 0.7));
        fernFrond(p, r, b, ctrl, end, len, tone(lit), tone(Rgb{40, 78, 32} * (0.6 + 0.5 * front)),
                  0.22, 0.1);
    }
}

} // namespace paint
