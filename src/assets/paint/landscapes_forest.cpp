// SPDX-License-Identifier: GPL-3.0-or-later
// A swamp forest of tree ferns: uneven ranks of shaggy, leaning trunks under crowns of long
// arching fronds, scale trees among them, mist thickening with distance, standing water
// mirroring everything, mud banks with horsetails, low ferns and a fallen trunk.
#include "landscapes_kit.h"
#include "pictures.h"
#include "props.h"

#include <QPainter>

namespace paint {

namespace {

const double kWater = 64; // the far edge of the open water
const Rgb kMist{202, 218, 194};

double pxScale(const QPainter &p)
{
    const QTransform &t = p.transform();
    return std::sqrt(std::fabs(t.m11() * t.m22() - t.m12() * t.m21()));
}

QColor qc(Rgb c, double alpha = 1.0)
{
    return QColor::fromRgbF(clamp01(c.r / 255.0), clamp01(c.g / 255.0), clamp01(c.b / 255.0),
                            alpha);
}

struct Tone {
    double haze; // 0 near, towards 1 lost in mist
    Rgb mist;
    Rgb operator()(Rgb c) const { return mix(c, mist, haze); }
};

// The far shore: where the water starts, a little uneven.
double shoreAt(double x)
{
    return kWater + 1.4 * fbm(x * 0.06, 3.1, 605, 3);
}

// One frond: a rib arching out and drooping, lined on both sides with narrow leaflets with
// gaps between them, longest in the middle, hanging a little under their own weight. The
// leaflets turned to the sky are lit, those turned down are in shade.
void frondCurve(QPainter &p, Rng &caller, QPointF base, QPointF ctrl, QPointF end, double len,
                Rgb lit, Rgb shade, double leafletK, double curl = 0)
{
    // The number of leaflets follows the output resolution; their own draws come from a
    // stream of their own, so everything else is placed alike at every scale.
    Rng rng(caller.next());
    auto at = [&](double t) {
        return base * ((1 - t) * (1 - t)) + ctrl * (2 * t * (1 - t)) + end * (t * t);
    };
    const double px = pxScale(p);
    const int n = std::clamp(static_cast<int>(len * px / 1.5), 5, 34);
    QPainterPath up, down;
    for (int j = 0; j < n; ++j) {
        const double u = 0.12 + 0.86 * (j + rng.range(0.3, 0.7)) / n;
        const QPointF b = at(u);
        QPointF d = at(std::min(1.0, u + 0.01)) - at(std::max(0.0, u - 0.01));
        d /= std::hypot(d.x(), d.y()) + 1e-9;
        const QPointF nrm(-d.y(), d.x());
        const double l = len * leafletK * std::pow(std::sin(M_PI * (0.08 + 0.92 * u)), 0.7) *
                         rng.range(0.75, 1.1) * (1 - curl * u);
        const double w = std::max(0.4 / px, len * 0.7 / n * 0.28);
        for (int s = -1; s <= 1; s += 2) {
            if (rng.chance(0.06))
                continue; // a torn leaflet
            QPointF dv = nrm * s + d * 0.6 + QPointF(0, 0.22);
            dv /= std::hypot(dv.x(), dv.y());
            const QPointF tip = b + dv * l;
            const QPointF side(-dv.y() * w, dv.x() * w);
            QPainterPath &to = (nrm.y() * s < 0) ? up : down;
            to.moveTo(b - side * 0.5);
            to.quadTo(b + dv * (l * 0.45) - side + QPointF(0, l * 0.06), tip);
            to.quadTo(b + dv * (l * 0.45) + side + QPointF(0, l * 0.06), b + side * 0.5);
            to.closeSubpath();
        }
    }
    auto grad = [&](Rgb c) {
        QLinearGradient g(base, end);
        g.setColorAt(0, qc(c * 0.72));
        g.setColorAt(0.55, qc(c));
        g.setColorAt(1, qc(mix(c, Rgb{200, 214, 120}, 0.18)));
        return g;
    };
    p.setPen(Qt::NoPen);
    p.setBrush(grad(shade));
    p.drawPath(down);
    p.setBrush(grad(lit));
    p.drawPath(up);
    QPainterPath rib;
    rib.moveTo(base);
    rib.quadTo(ctrl, end);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(qc(mix(shade, lit, 0.3) * 0.85), std::max(0.3 / px, len * 0.013), Qt::SolidLine,
                  Qt::RoundCap));
    p.drawPath(rib);
    p.setPen(Qt::NoPen);
}

// A young frond rising from the heart of the crown, its tip still rolled into a crozier.
void youngFrond(QPainter &p, QPointF base, double size, double lean, Rgb colour)
{
    const double px = pxScale(p);
    QPainterPath s;
    const QPointF top = base + QPointF(lean * size * 0.35, -size);
    s.moveTo(base);
    s.quadTo(base + QPointF(lean * size * 0.05, -size * 0.6), top);
    const double r0 = size * 0.2;
    const double sgn = lean > 0 ? 1 : -1;
    const QPointF c = top + QPointF(sgn * r0, 0);
    double a = lean > 0 ? M_PI : 0;
    for (int i = 1; i <= 16; ++i) {
        const double t = i / 16.0;
        a += sgn * 2 * M_PI * 1.2 / 16;
        s.lineTo(c + QPointF(std::cos(a), -std::fabs(std::sin(a)) * 0.2 + std::sin(a)) *
                         (r0 * (1 - 0.7 * t)));
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(qc(colour), std::max(0.35 / px, size * 0.1), Qt::SolidLine, Qt::RoundCap,
                  Qt::RoundJoin));
    p.drawPath(s);
    p.setPen(Qt::NoPen);
}

// A tree fern: a leaning trunk swelling into a mass of roots at its foot, shaggy with the
// stubs of old fronds, a skirt of dead fronds hanging under a crown of long arching fronds.
void treeFern(QImage &img, const View &v, Rng &rng, double x, double foot, double height,
              const Tone &tone)
{
    Rng r(rng.next());
    const double hw = height * 0.024 + 0.3;
    const double lean = r.range(-0.12, 0.12) * height;
    const double bend = r.range(-0.05, 0.05) * height;
    const QPointF base(x, foot), crown(x + lean, foot - height);
    const QPointF mid(x + lean * 0.35 + bend, foot - height * 0.5);
    auto axisX = [&](double wy) { // the trunk's centre at a height, near enough
        const double t = clamp01((foot - wy) / height);
        return (1 - t) * (1 - t) * base.x() + 2 * t * (1 - t) * mid.x() + t * t * crown.x();
    };
    const Rgb litG{118, 172, 58}, shadeG{44, 86, 36};
    // Fronds round the crown: azimuth phi, sin(phi) > 0 towards the viewer.
    struct Fr {
        double phi, len, rise, droop;
    };
    std::vector<Fr> fronds;
    const int count = 12 + r.below(7);
    for (int i = 0; i < count; ++i)
        fronds.push_back({2 * M_PI * (i + r.range(0.0, 0.9)) / count, height * r.range(0.36, 0.62),
                          r.range(0.16, 0.4), r.range(0.04, 0.5)});
    std::sort(fronds.begin(), fronds.end(),
              [](const Fr &a, const Fr &b) { return std::sin(a.phi) < std::sin(b.phi); });
    auto drawFrond = [&](QPainter &p, const Fr &f) {
        const double c = std::cos(f.phi), s = std::sin(f.phi);
        const double sun = 1.0 - 0.12 * c;                      // the left side faces the sun
        const double back = s < 0 ? 0.72 + 0.2 * (1 + s) : 1.0; // in the crown's own shade
        const QPointF ctrl = crown + QPointF(c * f.len * 0.5, -f.len * f.rise + s * f.len * 0.08);
        const QPointF end = crown + QPointF(c * f.len * 0.88, f.len * (f.droop + 0.18 * s));
        frondCurve(p, r, crown, ctrl, end, f.len, tone(litG * (sun * back * r.range(0.9, 1.1))),
                   tone(shadeG * back), 0.32, 0.25);
    };
    {
        QPainter p(&img);
        setWorld(p, v);
        for (const Fr &f : fronds)
            if (std::sin(f.phi) < 0)
                drawFrond(p, f);
    }
    // The trunk as a rounded column: roots flaring at its foot, narrowing upwards.
    const QPainterPath spine = [&] {
        QPainterPath sp;
        sp.moveTo(base + QPointF(0, 0.6));
        sp.quadTo(mid, crown + QPointF(0, height * 0.03));
        return sp;
    }();
    const uint32_t seed = r.next() & 0xffff;
    auto width = [&](double t) {
        const double flare = t < 0.14 ? std::pow(1 - t / 0.14, 2.2) * hw * 1.9 : 0.0;
        return hw * (1.0 - 0.22 * t) + flare * (0.8 + 0.4 * valueNoise(t * 40, 0.3, seed));
    };
    const QPainterPath trunk = tube(spine, width, width, 48);
    const Form tf = rasterise(v, trunk, hw * 1.6);
    paintForm(img, v, tf, [&](const FormPixel &q) {
        const double cx = axisX(q.wy);
        const double u = (foot - q.wy) / (hw * 1.3), w = (q.wx - cx) / hw;
        const double a = u + w * 0.8, b = u - w * 0.8;
        const double fa = a - std::floor(a), fb = b - std::floor(b);
        const double gap = std::max(std::fabs(fa - 0.5), std::fabs(fb - 0.5)); // old frond bases
        const double fibre = brushGrain(q.wx / hw, q.wy / hw, M_PI / 2, 0.3, 3.0, seed);
        const double t = clamp01((foot - q.wy) / height);
        Rgb c = mix(Rgb{104, 76, 50}, Rgb{52, 36, 26}, smoothstep(0.32, 0.5, gap));
        c = mix(c, Rgb{46, 34, 26}, smoothstep(0.12, 0.0, t)); // dark wet roots
        c = c * (1.0 + 0.3 * fibre);
        c = c * (1.0 - 0.35 * smoothstep(0.75, 1.0, t)); // under the crown's shade
        return tone(c * (0.35 + 0.85 * q.lambert));
    });
    QPainter p(&img);
    setWorld(p, v);
    const double px = pxScale(p);
    // Stubs of old fronds sticking out of the sides, and rootlets at the foot.
    const int stubs = static_cast<int>(height / (hw * 1.1));
    for (int i = 0; i < stubs; ++i) {
        const double t = 0.12 + 0.86 * r.uniform();
        const double y = foot - t * height;
        const double s = r.chance(0.5) ? -1.0 : 1.0;
        const double wdt = hw * (1 - 0.22 * t);
        const QPointF a(axisX(y) + s * wdt * r.range(0.4, 0.9), y);
        const double ang = r.range(0.2, 1.1);
        const double l = hw * r.range(0.3, 0.9);
        const QPointF b = a + QPointF(s * std::cos(ang) * l, -std::sin(ang) * l);
        p.setPen(QPen(qc(tone(Rgb{60, 44, 30} * r.range(0.7, 1.2))),
                      std::max(0.3 / px, hw * r.range(0.3, 0.5)), Qt::SolidLine, Qt::RoundCap));
        p.drawLine(a, b);
        if (s < 0 && r.chance(0.6)) { // the sunny side catches a little light
            p.setPen(QPen(qc(tone(Rgb{112, 86, 58})), std::max(0.2 / px, hw * 0.12), Qt::SolidLine,
                          Qt::RoundCap));
            p.drawLine(a + QPointF(0, -hw * 0.1), b + QPointF(0, -hw * 0.1));
        }
    }
    for (int i = 0; i < 14; ++i) { // a tangle of roots at the foot
        const double s = r.range(-1, 1);
        const QPointF a(x + s * hw * 1.4, foot - r.range(0.01, 0.06) * height);
        const QPointF b(x + s * hw * r.range(2.0, 3.2), foot + r.range(0.0, 0.4));
        p.setPen(QPen(qc(tone(Rgb{44, 32, 24} * r.range(0.8, 1.3))),
                      std::max(0.25 / px, hw * r.range(0.15, 0.3)), Qt::SolidLine, Qt::RoundCap));
        p.drawLine(a, b);
    }
    // The skirt of dead fronds hanging against the trunk.
    const int dead = 2 + r.below(4);
    for (int i = 0; i < dead; ++i) {
        const double c = r.range(-1, 1);
        const double len = height * r.range(0.22, 0.36);
        const QPointF b0 = crown + QPointF(c * hw, height * 0.03);
        const Rgb brown = Rgb{134, 96, 56} * r.range(0.75, 1.1);
        frondCurve(p, r, b0, b0 + QPointF(c * len * 0.35, len * 0.1),
                   b0 + QPointF(c * len * 0.45, len * 0.92), len, tone(brown), tone(brown * 0.6),
                   0.11, 0.5);
    }
    // Young fronds unrolling in the heart of the crown, half hidden by the near fronds.
    const int young = 1 + r.below(3);
    for (int i = 0; i < young; ++i)
        youngFrond(p, crown + QPointF(r.range(-0.8, 0.8) * hw, 0), height * r.range(0.1, 0.16),
                   r.range(-1.0, 1.0), tone(Rgb{104, 138, 52}));
    // The crown's heart: a knot of frond bases, dark under the fronds.
    p.setPen(Qt::NoPen);
    p.setBrush(qc(tone(Rgb{70, 62, 36})));
    p.drawEllipse(crown + QPointF(0, height * 0.01), hw * 1.5, hw * 1.1);
    for (const Fr &f : fronds)
        if (std::sin(f.phi) >= 0)
            drawFrond(p, f);
}

// A scale tree: a tall straight trunk clad in diamond leaf cushions, forking at the top into
// a few branches tufted with grassy leaves.
void scaleTree(QImage &img, const View &v, Rng &rng, double x, double foot, double height,
               const Tone &tone)
{
    Rng r(rng.next());
    const double hw = height * 0.02 + 0.4;
    const QPointF top(x + r.range(-0.02, 0.02) * height, foot - height);
    QPainterPath spine;
    spine.moveTo(x, foot + 0.5);
    spine.lineTo(top);
    auto width = [&](double t) {
        return hw * (1.0 - 0.3 * t) + (t < 0.08 ? std::pow(1 - t / 0.08, 2) * hw * 0.9 : 0.0);
    };
    const Form tf = rasterise(v, tube(spine, width, width, 24), hw * 1.6);
    const uint32_t seed = r.next() & 0xffff;
    paintForm(img, v, tf, [&](const FormPixel &q) {
        const double cx = x + (top.x() - x) * clamp01((foot - q.wy) / height);
        const double u = (foot - q.wy) / (hw * 0.9), w = (q.wx - cx) / (hw * 0.45);
        const double a = u + w, b = u - w;
        const double fa = a - std::floor(a), fb = b - std::floor(b);
        const double groove = std::min(std::min(fa, 1 - fa), std::min(fb, 1 - fb));
        const double cushion = smoothstep(0.02, 0.16, groove);
        Rgb c = mix(Rgb{38, 42, 30}, Rgb{92, 94, 66}, cushion);
        c = c * (1.0 + 0.15 * valueNoise(q.wx * 0.5, q.wy * 0.2, seed));
        return tone(c * (0.35 + 0.85 * q.lambert));
    });
    QPainter p(&img);
    setWorld(p, v);
    const double px = pxScale(p);
    // Forking branches, each level shorter, the tips tufted.
    struct Br {
        QPointF at;
        double ang, len, w;
        int level;
    };
    std::vector<Br> todo{{top, -M_PI / 2, height * 0.12, hw * 0.7, 0}};
    std::vector<QPointF> tips;
    while (!todo.empty()) {
        const Br b = todo.back();
        todo.pop_back();
        const QPointF e = b.at + QPointF(std::cos(b.ang), std::sin(b.ang)) * b.len;
        p.setPen(
            QPen(qc(tone(Rgb{70, 66, 48})), std::max(0.3 / px, b.w), Qt::SolidLine, Qt::RoundCap));
        p.drawLine(b.at, e);
        if (b.level < 3) {
            const double spread = r.range(0.35, 0.6);
            todo.push_back({e, b.ang - spread, b.len * 0.75, b.w * 0.7, b.level + 1});
            todo.push_back({e, b.ang + spread, b.len * 0.75, b.w * 0.7, b.level + 1});
        } else {
            tips.push_back(e);
        }
    }
    for (const QPointF &t : tips) {
        for (int k = 0; k < 16; ++k) {
            const double a = r.range(0, 2 * M_PI);
            const double l = height * r.range(0.02, 0.04);
            const Rgb g =
                (std::sin(a) < 0 ? Rgb{86, 120, 50} : Rgb{50, 78, 38}) * r.range(0.85, 1.1);
            p.setPen(
                QPen(qc(tone(g)), std::max(0.25 / px, hw * 0.14), Qt::SolidLine, Qt::RoundCap));
            p.drawLine(t, t + QPointF(std::cos(a) * l, std::sin(a) * l * 0.8 + l * 0.3));
        }
    }
    p.setPen(Qt::NoPen);
}

// A clump of horsetails: jointed stems with whorls of thin drooping branches, small dark cones.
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
            p.setPen(QPen(qc(tone(stem * (0.9 + 0.15 * t0))), w * (1 - 0.4 * t0), Qt::SolidLine,
                          Qt::FlatCap));
            p.drawLine(a, b);
            if (j > 0 && j < joints - 1) {
                p.setPen(QPen(qc(tone(stem * 0.8)), std::max(0.2 / px, w * 0.3), Qt::SolidLine,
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
        p.setBrush(qc(tone(Rgb{78, 74, 44})));
        p.drawEllipse(QPointF(sx + lean, y - sh - w * 1.3), w * 0.8, w * 1.9);
    }
}

void lowFern(QPainter &p, Rng &rng, double x, double y, double size, const Tone &tone)
{
    const int n = 5 + rng.below(5);
    for (int i = 0; i < n; ++i) {
        const double a = -M_PI * (0.05 + 0.9 * (i + rng.uniform()) / n);
        const double c = std::cos(a);
        const double len = size * rng.range(0.7, 1.15);
        const QPointF b(x, y);
        const QPointF ctrl = b + QPointF(c * len * 0.5, -len * rng.range(0.3, 0.55));
        const QPointF end = b + QPointF(c * len * 0.95, -len * rng.range(-0.1, 0.15));
        const double sun = 1.0 - 0.15 * c;
        frondCurve(p, rng, b, ctrl, end, len, tone(Rgb{108, 164, 56} * sun * rng.range(0.9, 1.1)),
                   tone(Rgb{40, 80, 32}), 0.22, 0.1);
    }
}

// Paints draw() and mirrors what it added into the water below the line y = foot.
template <typename Draw> void withReflection(QImage &img, const View &v, double foot, Draw draw)
{
    const QImage before = img.copy();
    draw();
    const int py0 = std::max(0, static_cast<int>((foot - v.oy) * v.scale));
    const QImage after = img.copy();
    for (int py = py0; py < v.height; ++py) {
        const double wy = v.wy(py);
        const double my = 2 * foot - wy;
        const int sy = static_cast<int>((my - v.oy) * v.scale);
        if (sy < 0 || sy >= v.height)
            continue;
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(py));
        const auto *bl = reinterpret_cast<const QRgb *>(before.constScanLine(py));
        const auto *al = reinterpret_cast<const QRgb *>(after.constScanLine(sy));
        const auto *bs = reinterpret_cast<const QRgb *>(before.constScanLine(sy));
        for (int px = 0; px < v.width; ++px) {
            if (line[px] != bl[px] || al[px] == bs[px])
                continue; // covered by the new thing itself, or nothing new up there
            const Rgb c = fromQRgb(al[px]);
            const Rgb w = fromQRgb(line[px]);
            line[px] = toQRgb(mix(w, mix(c * 0.62, Rgb{36, 52, 36}, 0.3), 0.75));
        }
    }
}

} // namespace

QImage forestPainting(const View &v)
{
    QImage img = fillWorld(v, [](double x, double y) {
        // Misty light, brighter high up and towards the sun at the upper left.
        const double t = clamp01((y + 10) / (kWater + 10));
        Rgb c = mix(Rgb{234, 238, 216}, Rgb{184, 204, 168}, t);
        c = mix(c, Rgb{248, 244, 220}, 0.4 * smoothstep(100, 0, x + y));
        return c * (1.0 + 0.03 * fbm(x * 0.04, y * 0.06, 601, 3));
    });
    Rng rng(1212);
    // Ranks of trees from far to near, each veiled by the mist in front of it; heights,
    // spacing and lean vary, scale trees stand among the ferns.
    const int rows = 4;
    for (int row = 0; row < rows; ++row) {
        const Tone tone{0.8 - row * 0.2, kMist};
        const double base = kWater - 2.2 + row * 0.7;
        double x = -12 + rng.range(0, 10);
        while (x < 168) {
            const double foot = base + rng.range(-0.6, 0.6);
            if (rng.chance(row == 1 || row == 2 ? 0.12 : 0.0))
                scaleTree(img, v, rng, x, foot, (36 + row * 10) * rng.range(0.9, 1.2), tone);
            else
                treeFern(img, v, rng, x, foot, (18 + row * 9) * rng.range(0.7, 1.3), tone);
            x += (8 + row * 6) * rng.range(0.55, 1.6);
        }
        // Mist lying over the feet of this rank, thicker low down.
        for (int py = 0; py < v.height; ++py) {
            const double wy = v.wy(py);
            if (wy > kWater + 2)
                break;
            auto *line = reinterpret_cast<QRgb *>(img.scanLine(py));
            const double low = smoothstep(kWater - 34, kWater, wy);
            for (int px = 0; px < v.width; ++px) {
                const double wx = v.wx(px);
                const double k = (0.1 + 0.38 * low) *
                                 (0.65 + 0.35 * valueNoise(wx * 0.04, wy * 0.12, 610 + row));
                line[px] = toQRgb(mix(fromQRgb(line[px]), kMist, k));
            }
        }
    }
    // Standing water: the forest mirrored, softened and darkened, a few pale breeze patches.
    {
        const QImage src = img.copy();
        for (int py = 0; py < v.height; ++py) {
            auto *line = reinterpret_cast<QRgb *>(img.scanLine(py));
            const double wy = v.wy(py);
            for (int px = 0; px < v.width; ++px) {
                const double wx = v.wx(px);
                const double shore = shoreAt(wx);
                const double d = wy - shore;
                if (d < 0)
                    continue;
                Rgb c{0, 0, 0};
                for (int k = 0; k < 3; ++k) { // a soft vertical smear, as still water gives
                    const double my = shore - d * 1.04 - k * 0.25 * (0.3 + d * 0.04);
                    const double wob =
                        0.35 * valueNoise(wx * 0.15, wy * 0.8, 620) * (0.2 + d * 0.04);
                    const int sx =
                        std::clamp(static_cast<int>((wx + wob - v.ox) * v.scale), 0, v.width - 1);
                    const int sy =
                        std::clamp(static_cast<int>((my - v.oy) * v.scale), 0, v.height - 1);
                    c = c + fromQRgb(src.pixel(sx, sy)) * (1.0 / 3);
                }
                c = mix(c * 0.72, Rgb{44, 62, 42}, 0.25 + 0.25 * clamp01(d / 30));
                const double breeze = smoothstep(0.25, 0.6, fbm(wx * 0.03, wy * 0.25, 621, 3));
                c = mix(c, Rgb{170, 188, 168}, 0.18 * breeze * smoothstep(0, 6, d));
                c = mix(c, Rgb{214, 226, 206}, 0.45 * smoothstep(0.8, 0, d)); // sheen at the edge
                line[px] = toQRgb(c);
            }
        }
    }
    // Low ferns and horsetails in straggling clumps along the far shore, breaking its line.
    {
        QPainter p(&img);
        setWorld(p, v);
        const Tone far{0.5, kMist};
        for (double x = -6; x < 166; x += rng.range(1.5, 6)) {
            const double thick = fbm(x * 0.05, 8.5, 606, 2);
            if (thick < -0.15)
                continue; // open water reaching the trees
            const double size = rng.range(1.5, 3.5) * (1.0 + thick);
            if (rng.chance(0.3))
                horsetails(p, rng, x, shoreAt(x) + 0.4, size * 1.4, far);
            else
                lowFern(p, rng, x, shoreAt(x) + 0.4, size, far);
        }
    }
    // Banks of mud and moss from far to near, a fallen trunk, a big tree fern at the right.
    struct Bank {
        double x0, x1, y;
    };
    const Bank banks[] = {{-14, 34, 70}, {100, 168, 72}, {34, 88, 82}, {-14, 30, 89}};
    for (const Bank &b : banks) {
        withReflection(img, v, b.y, [&] {
            const double k = 0.4 + (b.y - kWater) * 0.05;
            const double thick = 0.8 + 0.08 * (b.y - kWater);
            QPainterPath bank;
            const int n = 48;
            bank.moveTo(b.x0, b.y);
            for (int i = 0; i <= n; ++i) {
                const double x = b.x0 + (b.x1 - b.x0) * i / n;
                const double e = std::pow(std::sin(M_PI * i / n), 0.35);
                const double lump = fbm(x * 0.25 / k, b.y, 630, 3);
                bank.lineTo(x, b.y - (1.0 + 1.4 * k) * e * (0.6 + 0.6 * lump) - 0.2);
            }
            for (int i = n; i >= 0; --i) { // a broken waterline, bays and spits
                const double x = b.x0 + (b.x1 - b.x0) * i / n;
                const double e = std::pow(std::sin(M_PI * i / n), 0.5);
                bank.lineTo(x,
                            b.y + thick * e *
                                      (0.3 + 0.9 * clamp01(0.5 + fbm(x * 0.2 / k, b.y, 633, 3))));
            }
            bank.closeSubpath();
            const Form f = rasterise(v, bank, 1.2 * k + 0.4);
            paintForm(img, v, f, [&](const FormPixel &q) {
                const double moss = smoothstep(-0.1, 0.3, fbm(q.wx * 0.2, q.wy * 0.5, 631, 3));
                Rgb c =
                    mix(Rgb{72, 58, 40}, Rgb{86, 114, 50}, moss * smoothstep(0.1, 0.5, q.inside));
                c = mix(c, Rgb{40, 36, 28},
                        0.5 * smoothstep(0.35, 0.0, q.inside) *
                            smoothstep(b.y - 0.5, b.y + 0.5, q.wy)); // wet
                c = c * (1.0 + 0.15 * fbm(q.wx * 1.2, q.wy * 2, 632, 2));
                return mix(c * (0.45 + 0.75 * q.lambert), kMist,
                           0.3 * smoothstep(95, kWater, q.wy));
            });
            QPainter p(&img);
            setWorld(p, v);
            const Tone near{0.25 * smoothstep(100, kWater, b.y), kMist};
            for (int i = 0; i < 4; ++i)
                lowFern(p, rng, rng.range(b.x0 + 3, b.x1 - 3), b.y - 0.6,
                        5.5 * k * rng.range(0.6, 1.3), near);
            for (int i = 0; i < 3; ++i)
                horsetails(p, rng, rng.range(b.x0 + 2, b.x1 - 2), b.y + rng.range(-0.5, 0.8),
                           9 * k * rng.range(0.7, 1.3), near);
        });
        if (b.y == 82) { // a trunk fallen from this bank into the water, its end broken
            withReflection(img, v, 84.5, [&] {
                QPainterPath spine;
                spine.moveTo(40, 81);
                spine.quadTo(58, 82.5, 80, 86.5);
                auto rad = [](double t) { return 1.5 - 0.45 * t; };
                const Form f = rasterise(v, tube(spine, rad, rad, 40), 2.4);
                paintForm(img, v, f, [&](const FormPixel &q) {
                    const double ring = brushGrain(q.wx, q.wy, 0.12, 0.6, 1.6, 640);
                    Rgb c = mix(Rgb{84, 64, 44}, Rgb{54, 40, 30}, smoothstep(-0.2, 0.4, ring));
                    const double moss = smoothstep(0.55, 0.9, q.inside) *
                                        smoothstep(0.0, 0.4, -q.ny) *
                                        smoothstep(-0.2, 0.3, fbm(q.wx * 0.4, q.wy, 641, 2));
                    c = mix(c, Rgb{96, 128, 54}, moss);
                    return c * (0.35 + 0.85 * q.lambert);
                });
            });
        }
    }
    // One big tree fern close by, standing in the water, its crown cut by the frame.
    withReflection(img, v, 97, [&] {
        Rng big(77);
        treeFern(img, v, big, 136, 97, 96, Tone{0.0, kMist});
    });
    // A clump of ferns and horsetails in the near corner, cut by the frame.
    withReflection(img, v, 94, [&] {
        QPainter p(&img);
        setWorld(p, v);
        Rng near(88);
        const Tone none{0.0, kMist};
        horsetails(p, near, 14, 94, 20, none);
        lowFern(p, near, -2, 93, 22, none);
        lowFern(p, near, 9, 95, 10, none);
    });
    canvasFinish(img, v, 641, 0.012);
    return img;
}

} // namespace paint
