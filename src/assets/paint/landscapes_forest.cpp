// SPDX-License-Identifier: GPL-3.0-or-later
// A swamp forest of tree ferns: rows of slender shaggy trunks under crowns of long lacy fronds,
// mist between the rows, standing water mirroring them, horsetails and low ferns on the banks.
#include "landscapes_kit.h"
#include "pictures.h"
#include "props.h"

#include <QPainter>

namespace paint {

namespace {

const double kWater = 64; // the far edge of the open water
const Rgb kMist{206, 222, 196};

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

// One frond: a rib arching out and drooping, lined on both sides with narrow leaflets that
// are longest in the middle and sweep towards the tip.
void frondCurve(QPainter &p, Rng &rng, QPointF base, QPointF ctrl, QPointF end, double len,
                Rgb colour, double leafletK)
{
    auto at = [&](double t) {
        return base * ((1 - t) * (1 - t)) + ctrl * (2 * t * (1 - t)) + end * (t * t);
    };
    const double px = pxScale(p);
    const int n = std::clamp(static_cast<int>(len * px / 2.0), 6, 22);
    QPainterPath leaves;
    leaves.setFillRule(Qt::WindingFill);
    for (int j = 0; j < n; ++j) {
        const double u = 0.1 + 0.9 * (j + 0.5) / n;
        const QPointF b = at(u);
        QPointF d = at(std::min(1.0, u + 0.01)) - at(std::max(0.0, u - 0.01));
        const double dl = std::hypot(d.x(), d.y()) + 1e-9;
        d /= dl;
        const QPointF nrm(-d.y(), d.x());
        const double l = len * leafletK * std::pow(std::sin(M_PI * (0.06 + 0.94 * u)), 0.8) *
                         rng.range(0.85, 1.1);
        const double w = std::max(0.45 / px, len * 0.9 / n * 0.36);
        for (int s = -1; s <= 1; s += 2) {
            QPointF v = nrm * s + d * 0.6 + QPointF(0, 0.25);
            v /= std::hypot(v.x(), v.y());
            const QPointF tip = b + v * l;
            const QPointF side(-v.y() * w, v.x() * w);
            leaves.moveTo(b - side * 0.6);
            leaves.quadTo(b + v * (l * 0.5) - side, tip);
            leaves.quadTo(b + v * (l * 0.5) + side, b + side * 0.6);
            leaves.closeSubpath();
        }
    }
    QLinearGradient g(base, end);
    g.setColorAt(0, qc(colour * 0.7));
    g.setColorAt(0.6, qc(colour));
    g.setColorAt(1, qc(colour * 1.12));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(leaves);
    QPainterPath rib;
    rib.moveTo(base);
    rib.quadTo(ctrl, end);
    p.setBrush(Qt::NoBrush);
    p.setPen(
        QPen(qc(colour * 0.62), std::max(0.35 / px, len * 0.012), Qt::SolidLine, Qt::RoundCap));
    p.drawPath(rib);
    p.setPen(Qt::NoPen);
}

void frond(QPainter &p, Rng &rng, QPointF base, double angle, double len, double droop,
           double foreshorten, Rgb colour, double leafletK = 0.2, double rise = 0.25)
{
    const QPointF dir(std::cos(angle), std::sin(angle));
    const QPointF end =
        base + QPointF(dir.x() * len * foreshorten, dir.y() * len * 0.45 + droop * len);
    const QPointF ctrl = base + dir * (len * 0.55) + QPointF(0, -len * rise);
    frondCurve(p, rng, base, ctrl, end, len, colour, leafletK);
}

// A crown frond reaching out at azimuth phi round the trunk (sin phi > 0: towards the viewer),
// rising a little from the crown, then arching over and down: together an umbrella.
void crownFrond(QPainter &p, Rng &rng, QPointF crown, double phi, double len, double droop,
                Rgb colour)
{
    const double c = std::cos(phi), s = std::sin(phi);
    const QPointF ctrl = crown + QPointF(c * len * 0.55, -len * 0.22 + s * len * 0.1);
    const QPointF end = crown + QPointF(c * len * 0.92, len * (droop + 0.2 * s));
    frondCurve(p, rng, crown, ctrl, end, len, colour, 0.3);
}

void fiddlehead(QPainter &p, QPointF base, double size, double lean, Rgb colour)
{
    QPainterPath s;
    const QPointF top = base + QPointF(lean * size * 0.3, -size);
    s.moveTo(base);
    s.quadTo(base + QPointF(0, -size * 0.6), top);
    const double r0 = size * 0.3;
    const QPointF c = top + QPointF(lean * r0, 0);
    double a = lean > 0 ? M_PI : 0;
    for (int i = 1; i <= 20; ++i) {
        const double t = i / 20.0;
        a += (lean > 0 ? 1 : -1) * 2 * M_PI * 1.3 / 20;
        s.lineTo(c + QPointF(std::cos(a), std::sin(a)) * (r0 * (1 - 0.75 * t)));
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(qc(colour), size * 0.16, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(s);
    p.setPen(Qt::NoPen);
}

struct Tone {
    double haze; // 0 near, towards 1 lost in mist
    Rgb mist;
    Rgb operator()(Rgb c) const { return mix(c, mist, haze); }
};

// A tree fern: a slender trunk shaggy with the stubs of old fronds, a skirt of dead brown
// fronds under the crown, a spreading crown of long arching fronds, fiddleheads at its heart.
void treeFern(QImage &img, const View &v, Rng &rng, double x, double groundY, double height,
              const Tone &tone)
{
    Rng r(rng.next());
    const double hw = height * 0.028 + 0.25;
    const double lean = r.range(-0.06, 0.06) * height;
    const QPointF crown(x + lean, groundY - height);
    const Rgb green{104, 160, 52};
    {
        QPainter p(&img);
        setWorld(p, v);
        // Back fronds first: those reaching away, darker.
        const int count = 12 + r.below(5);
        for (int i = 0; i < count; ++i) {
            const double a = -M_PI * (i + r.range(0.2, 0.8)) / count; // reaching away
            const double lit = 0.74 - 0.1 * std::cos(a);
            crownFrond(p, r, crown, a, height * r.range(0.42, 0.56), r.range(0.05, 0.2),
                       tone(green * lit));
        }
    }
    // The trunk, modelled as a rounded column with overlapping leaf bases.
    QPainterPath trunk;
    trunk.moveTo(x - hw * 1.7, groundY + 0.5);
    trunk.quadTo(x - hw * 1.1 + lean * 0.4, groundY - height * 0.5, crown.x() - hw * 1.1,
                 crown.y() + height * 0.02);
    trunk.lineTo(crown.x() + hw * 1.1, crown.y() + height * 0.02);
    trunk.quadTo(x + hw * 1.1 + lean * 0.4, groundY - height * 0.5, x + hw * 1.7, groundY + 0.5);
    trunk.closeSubpath();
    trunk.setFillRule(Qt::WindingFill);
    const int stubs = static_cast<int>(height / (hw * 2.2));
    for (int i = 0; i < stubs; ++i) { // stubs of old frond bases sticking out of the sides
        const double t = (i + r.range(0.1, 0.9)) / stubs;
        const double y = groundY - t * height * 0.98;
        const double cx = x + lean * t;
        const double s = r.chance(0.5) ? -1.0 : 1.0;
        QPainterPath stub;
        stub.moveTo(cx + s * hw * 0.9, y + hw * 0.6);
        stub.lineTo(cx + s * hw * r.range(1.8, 2.6), y - hw * r.range(0.8, 1.6));
        stub.lineTo(cx + s * hw * 0.6, y - hw * 0.5);
        stub.closeSubpath();
        trunk.addPath(stub);
    }
    const Form tf = rasterise(v, trunk.simplified(), hw * 1.6);
    const uint32_t seed = r.next() & 0xffff;
    paintForm(img, v, tf, [&](const FormPixel &q) {
        const double u = (q.wy - groundY) / (hw * 1.4),
                     w = (q.wx - x - lean * (groundY - q.wy) / height) / hw;
        const double a = u + w * 0.9, b = u - w * 0.9;
        const double fa = a - std::floor(a), fb = b - std::floor(b);
        const double scale = std::max(std::fabs(fa - 0.5), std::fabs(fb - 0.5)); // diamond bases
        const double fibre = valueNoise(q.wx * 4 / hw, q.wy * 0.8 / hw, seed);
        Rgb c = mix(Rgb{92, 66, 44}, Rgb{58, 40, 28}, smoothstep(0.3, 0.5, scale));
        c = c * (1.0 + 0.25 * fibre);
        return tone(c * (0.4 + 0.8 * q.lambert));
    });
    QPainter p(&img);
    setWorld(p, v);
    // A few dead fronds hanging down against the trunk.
    for (int i = 0; i < 3; ++i) {
        const double a = M_PI * 0.5 + r.range(-0.35, 0.35);
        frond(p, r, crown + QPointF(0, height * 0.02), a, height * r.range(0.2, 0.3), 0.3, 0.3,
              tone(Rgb{132, 98, 60} * r.range(0.8, 1.1)), 0.12, 0.0);
    }
    // Front fronds, lit from the upper left; the inner ones rise more steeply.
    const int count = 14 + r.below(5);
    for (int i = 0; i < count; ++i) {
        const double a = M_PI * (i + r.range(0.2, 0.8)) / count; // towards the viewer
        const double lit = 1.0 - 0.16 * std::cos(a);
        crownFrond(p, r, crown, a, height * r.range(0.44, 0.6), r.range(0.08, 0.25),
                   tone(green * lit * r.range(0.92, 1.08)));
    }
    for (int i = 0; i < 3; ++i)
        fiddlehead(p, crown + QPointF(r.range(-1.5, 1.5) * hw, 0), height * 0.06,
                   i % 2 ? 1.0 : -1.0, tone(Rgb{170, 196, 90}));
}

// A horsetail: a jointed green stem, whorls of thin branches at each joint, a cone on top.
void horsetail(QPainter &p, Rng &rng, double x, double y, double h, const Tone &tone)
{
    const double w = h * 0.035;
    const double lean = rng.range(-0.08, 0.08) * h;
    const int joints = 5 + rng.below(4);
    const Rgb stem{96, 138, 60};
    for (int j = 0; j < joints; ++j) {
        const double t0 = static_cast<double>(j) / joints, t1 = (j + 1.0) / joints;
        const QPointF a(x + lean * t0, y - h * t0), b(x + lean * t1, y - h * t1);
        p.setPen(QPen(qc(tone(stem * (1.0 - 0.1 * t0))), w * (1 - 0.4 * t0), Qt::SolidLine,
                      Qt::FlatCap));
        p.drawLine(a, b);
        p.setPen(QPen(qc(tone(Rgb{50, 60, 30})), w * 1.2, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(b + QPointF(0, w * 0.15), b - QPointF(0, w * 0.15)); // the dark joint
        if (j > 0 && j < joints - 1) {
            p.setPen(QPen(qc(tone(stem * 1.1)), w * 0.3, Qt::SolidLine, Qt::RoundCap));
            const double bl = h * 0.16 * (1 - 0.5 * t1);
            for (int k = 0; k < 6; ++k) {
                const double s = (k % 2 ? 1 : -1) * (0.3 + 0.25 * (k / 2));
                p.drawLine(b, b + QPointF(s * bl, -bl * 0.45));
            }
        }
    }
    p.setPen(Qt::NoPen);
    p.setBrush(qc(tone(Rgb{130, 110, 60})));
    p.drawEllipse(QPointF(x + lean, y - h - w * 1.2), w * 0.8, w * 1.8);
}

void lowFern(QPainter &p, Rng &rng, double x, double y, double size, const Tone &tone)
{
    const int n = 6 + rng.below(4);
    for (int i = 0; i < n; ++i) {
        const double a = -M_PI * (0.05 + 0.9 * (i + rng.uniform()) / n);
        const double lit = 1.0 - 0.15 * std::cos(a);
        frond(p, rng, QPointF(x, y), a, size * rng.range(0.8, 1.1), 0.35, 1.0,
              tone(Rgb{92, 150, 50} * lit * rng.range(0.9, 1.1)), 0.22);
    }
}

} // namespace

QImage forestPainting(const View &v)
{
    QImage img = fillWorld(v, [](double x, double y) {
        // Misty light, brighter high up and towards the sun at the upper left.
        const double t = clamp01((y + 10) / (kWater + 10));
        Rgb c = mix(Rgb{232, 238, 214}, Rgb{176, 198, 160}, t);
        c = mix(c, Rgb{246, 244, 222}, 0.35 * smoothstep(90, 0, x + y));
        return c * (1.0 + 0.03 * fbm(x * 0.04, y * 0.06, 601, 3));
    });
    Rng rng(1212);
    // Rows from far to near, each veiled by the mist in front of it.
    const int rows = 3;
    for (int row = 0; row < rows; ++row) {
        const Tone tone{0.72 - row * 0.26, kMist};
        const int count = 7 - row * 1;
        const double base = kWater - 2 + row * 1.0;
        for (int i = 0; i < count; ++i) {
            const double x = (i + rng.range(0.15, 0.85)) * 170.0 / count - 10;
            treeFern(img, v, rng, x, base + rng.range(-0.5, 0.5), 26 + row * 13 + rng.range(-3, 3),
                     tone);
        }
        // A band of ground mist lying over the feet of this row.
        const Form band = rasterise(
            v,
            [] {
                QPainterPath r;
                r.addRect(QRectF(-20, -20, 200, 140));
                return r;
            }(),
            0);
        paintForm(img, v, band, [&](const FormPixel &q) {
            const double low = smoothstep(kWater - 30, kWater, q.wy);
            return mix(q.under, kMist,
                       (0.12 + 0.35 * low) *
                           (0.7 + 0.3 * valueNoise(q.wx * 0.05, q.wy * 0.1, 610 + row)));
        });
    }
    // Standing water: the forest mirrored, broken by faint ripples, darker and greener.
    {
        const QImage src = img.copy();
        const int waterPy = static_cast<int>((kWater - v.oy) * v.scale);
        for (int py = std::max(0, waterPy); py < v.height; ++py) {
            auto *line = reinterpret_cast<QRgb *>(img.scanLine(py));
            const double wy = v.wy(py);
            const double d = wy - kWater;
            const double my = kWater - d * 1.05;
            for (int px = 0; px < v.width; ++px) {
                const double wx = v.wx(px);
                const double wob = 0.5 * valueNoise(wx * 0.2, wy * 1.5, 620) * (0.3 + d * 0.05);
                const int sx =
                    std::clamp(static_cast<int>((wx + wob - v.ox) * v.scale), 0, v.width - 1);
                const int sy = std::clamp(static_cast<int>((my - v.oy) * v.scale), 0, v.height - 1);
                Rgb c = fromQRgb(src.pixel(sx, sy));
                c = mix(c * 0.7, Rgb{40, 60, 40}, 0.3 + 0.2 * clamp01(d / 30));
                const double ripple = std::sin(wy * 6 + 2 * fbm(wx * 0.1, wy * 0.2, 621, 2));
                c = c * (1.0 + 0.05 * ripple * smoothstep(0, 10, d));
                // A pale sheen along the far edge of the water.
                c = mix(c, Rgb{220, 232, 212}, 0.5 * smoothstep(1.2, 0, d));
                line[px] = toQRgb(c);
            }
        }
    }
    // Banks of mud and moss, edged with horsetails and low ferns; nearest at the bottom.
    struct Bank {
        double x0, x1, y;
    };
    const Bank banks[] = {
        {-12, 40, 70}, {96, 166, 73}, {30, 92, 85}, {-12, 30, 96}, {118, 166, 100}};
    for (const Bank &b : banks) {
        QPainterPath bank;
        const double thick = 1.2 + 0.12 * (b.y - kWater);
        bank.moveTo(b.x0, b.y);
        const int n = 30;
        for (int i = 0; i <= n; ++i) {
            const double x = b.x0 + (b.x1 - b.x0) * i / n;
            const double e = std::sin(M_PI * i / n);
            bank.lineTo(x, b.y - (1.2 + 0.08 * (b.y - kWater)) * std::pow(e, 0.4) -
                               0.5 * fbm(x * 0.3, b.y, 630, 2));
        }
        for (int i = n; i >= 0; --i) { // the waterline in front, a low lens of mud
            const double x = b.x0 + (b.x1 - b.x0) * i / n;
            bank.lineTo(x, b.y + thick * std::pow(std::sin(M_PI * i / n), 0.5) +
                               0.4 * fbm(x * 0.2, b.y, 633, 2));
        }
        bank.closeSubpath();
        const Form f = rasterise(v, bank, 1.5);
        paintForm(img, v, f, [&](const FormPixel &q) {
            const double moss = smoothstep(-0.1, 0.3, fbm(q.wx * 0.2, q.wy * 0.4, 631, 3));
            Rgb c = mix(Rgb{70, 58, 40}, Rgb{84, 112, 48}, moss);
            c = c * (1.0 + 0.15 * fbm(q.wx * 1.2, q.wy * 2, 632, 2));
            return mix(c * (0.5 + 0.7 * q.lambert), kMist, 0.25 * smoothstep(90, kWater, q.wy));
        });
        QPainter p(&img);
        setWorld(p, v);
        const Tone near{0.12 * smoothstep(100, kWater, b.y), kMist};
        const double k = 0.5 + (b.y - kWater) * 0.04;
        for (int i = 0; i < 5; ++i) {
            const double x = rng.range(b.x0 + 3, b.x1 - 3);
            lowFern(p, rng, x, b.y - 0.5, 5 * k * rng.range(0.8, 1.2), near);
        }
        for (int i = 0; i < 7; ++i) {
            const double x = rng.range(b.x0 + 2, b.x1 - 2);
            horsetail(p, rng, x, b.y + rng.range(-0.5, 1.0), 9 * k * rng.range(0.7, 1.3), near);
        }
    }
    canvasFinish(img, v, 641);
    return img;
}

} // namespace paint
