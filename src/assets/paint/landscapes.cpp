// SPDX-License-Identifier: GPL-3.0-or-later
// A warm shallow sea seen from under its surface: a plesiosaur gliding over a reef of corals and
// sponges, an ichthyosaur passing higher up, shafts of light from the surface.
#include "landscapes_kit.h"
#include "pictures.h"
#include "props.h"

#include <QPainter>

namespace paint {

namespace {

const Rgb kDeep{18, 84, 112};
const Rgb kShallow{92, 196, 196};
const Rgb kSurface{206, 246, 226};

// The water itself at a depth, before anything swims in it.
Rgb waterAt(double x, double y)
{
    const double t = clamp01((y + 10) / 112);
    Rgb c = mix(kShallow, kDeep, std::pow(t, 0.8));
    // Shafts of light fanning from the sun at the upper left, fading with depth.
    const double u = x - (y + 12) * 0.42;
    const double shaft = std::max(0.0, valueNoise(u * 0.07, (y + 12) * 0.004, 71)) +
                         0.6 * std::max(0.0, valueNoise(u * 0.19, y * 0.01, 72));
    c = mix(c, Rgb{210, 246, 220}, 0.32 * shaft * std::pow(1 - t, 1.3));
    // The surface seen from below: a bright, rippled mirror with a net of caustics.
    const double wave = 1.6 * fbm(x * 0.08, y * 0.3, 73, 3);
    const double surf = smoothstep(3.5, -3.5, y + wave);
    if (surf > 0) {
        const Cell cell = voronoi(x * 0.16 + 0.5 * std::sin(y * 0.5), y * 0.5, 74);
        const double net = smoothstep(0.18, 0.0, cell.d2 - cell.d1);
        Rgb s = mix(Rgb{150, 226, 214}, kSurface, 0.5 + 0.5 * net);
        s = mix(s, Rgb{250, 252, 236}, smoothstep(60, 0, x) * 0.5); // the sun's side
        c = mix(c, s, surf);
    }
    return c;
}

// Haze of the water between the viewer and a thing `dist` units away (0 near, 1 lost).
Rgb hazed(Rgb c, double y, double dist)
{
    return mix(c, waterAt(40, y) * 0.96, clamp01(dist));
}

// Paddle: a long hydrofoil, narrow at the root, broadest a third of the way out, its tip
// swept back to a point.
QPainterPath paddle(double len, double root)
{
    QPainterPath f;
    f.moveTo(0, -root * 0.32);
    f.cubicTo(len * 0.22, -root * 0.62, len * 0.62, -root * 0.55, len, root * 0.28);
    f.cubicTo(len * 0.7, root * 0.42, len * 0.3, root * 0.6, 0, root * 0.32);
    f.closeSubpath();
    return f;
}

QPainterPath placed(const QPainterPath &shape, QPointF at, double angle, double sx = 1,
                    double sy = 1)
{
    QTransform t;
    t.translate(at.x(), at.y());
    t.rotate(angle);
    t.scale(sx, sy);
    return t.map(shape);
}

struct Skin {
    Rgb back, belly;
    double haze = 0;            // water between the viewer and this part
    double grainAngle;          // direction of the brush along the body, radians
    const Form *belt = nullptr; // where the pale belly is
};

// Counter-shaded, rounded, lit from above; brush strokes along the body.
void paintSkin(QImage &img, const View &v, const Form &f, const Skin &s, double depth)
{
    paintForm(img, v, f, [&](const FormPixel &q) {
        double pale = 0;
        if (s.belt) {
            const int bx = v.width > 0 ? static_cast<int>((q.wx - v.ox) * v.scale) - s.belt->x0 : 0;
            const int by = static_cast<int>((q.wy - v.oy) * v.scale) - s.belt->y0;
            if (bx >= 0 && by >= 0 && bx < s.belt->w && by < s.belt->h)
                pale = s.belt->hgt(bx, by); // the counter-shade fades in over a band
        }
        const double mott = fbm(q.wx * 0.45, q.wy * 0.45, 301, 3);
        Rgb base = mix(s.back * (1.0 + 0.18 * mott), s.belly, pale);
        const double grain = brushGrain(q.wx, q.wy, s.grainAngle, 0.35, 2.4, 302);
        double k = 0.42 + 0.85 * q.lambert + 0.08 * grain;
        k += 0.12 * std::max(0.0, -q.ny); // light from the surface on the back
        // Pebbled skin, and the net of sunlight from the waves dancing over the back.
        const Cell sc = voronoi(q.wx * 2.2, q.wy * 2.2, 303);
        k *= 1.0 - 0.08 * smoothstep(0.12, 0.0, sc.d2 - sc.d1);
        const Cell cn =
            voronoi(q.wx * 0.3 + 0.6 * fbm(q.wx * 0.2, q.wy * 0.2, 305, 2), q.wy * 0.45, 304);
        k += 0.18 * smoothstep(0.14, 0.0, cn.d2 - cn.d1) * clamp01(-q.ny * 2.5 + 0.2) * (1 - pale);
        Rgb c = base * k;
        // Bounce from the pale sea floor on the undersides, cool water on the rim.
        c = c + Rgb{40, 60, 50} * (0.25 * std::max(0.0, q.ny));
        c = mix(c, Rgb{60, 140, 150}, 0.25 * (1 - q.inside));
        return hazed(c, q.wy, s.haze + depth);
    });
}

// Long-necked reptile seen from a little above, swimming right: small head, long neck, broad
// flat body, four big paddles spread like a turtle's, short tail.
void paintPlesiosaur(QImage &img, const View &v, QPointF at, double angle, double haze)
{
    QTransform t;
    t.translate(at.x(), at.y());
    t.rotate(angle);
    t.scale(0.8, 0.8);
    QPainterPath spine;
    spine.moveTo(-40, 2);                       // tail tip
    spine.cubicTo(-26, 1, -12, 0, 4, 0);        // torso
    spine.cubicTo(22, 0, 30, -7, 44, -13);      // neck base rising
    spine.cubicTo(56, -18, 66, -13, 76, -14.5); // the neck curving down to the head
    spine = t.map(spine);
    auto up = [](double u) {
        if (u > 0.94)
            return 1.7 * std::sqrt(std::max(0.0, (1 - u) / 0.06)) + 0.1; // head, snout
        if (u > 0.88)
            return 1.7 + (u - 0.88) * 4; // the head a touch wider than the neck
        if (u > 0.42)                    // neck tapering from the shoulders
            return lerp(6.5, 1.5, std::pow((u - 0.42) / 0.46, 0.7));
        if (u > 0.12) // torso
            return 1.0 + 7.6 * std::sin(M_PI * (u - 0.1) / 0.44);
        return 0.2 + 8.0 * u; // tail
    };
    auto down = [&](double u) { return up(u) * (u > 0.12 && u < 0.5 ? 1.1 : 1.0); };
    const QPainterPath body = tube(spine, up, down, 120);
    QPainterPath beltLocal; // pale underside: the lower part of the torso, throat and jaw
    beltLocal.moveTo(-40, 3);
    beltLocal.cubicTo(-20, 4, -5, 4.2, 10, 2.5);
    beltLocal.cubicTo(24, 1, 34, -7, 48, -12);
    beltLocal.cubicTo(58, -15.5, 68, -12.6, 80, -13.4);
    beltLocal.lineTo(80, 20);
    beltLocal.lineTo(-40, 20);
    beltLocal.closeSubpath();
    const Form belt = rasterise(v, t.map(beltLocal), 2.2);

    const Rgb back{52, 70, 78}, belly{226, 218, 188};
    Skin far{back * 0.82, belly * 0.8, haze + 0.18, 0, nullptr};
    Skin nearSkin{back, belly, haze, 0, &belt};
    // Seen from a little below: the far paddles show under the belly, beyond the near ones.
    const QPainterPath farFore = t.map(placed(paddle(22, 7.0), QPointF(14, 5), 112, 1, -1));
    const QPainterPath farHind = t.map(placed(paddle(17, 6.0), QPointF(-14, 5), 128, 1, -1));
    far.grainAngle = 0;
    paintSkin(img, v, rasterise(v, farFore, 3.0), far, 0);
    paintSkin(img, v, rasterise(v, farHind, 3.0), far, 0);
    paintSkin(img, v, rasterise(v, body, 13.0), nearSkin, 0);
    // The near paddles sweep down and back in front of the belly.
    Skin fl{back * 1.05, belly, haze, 0, nullptr};
    const QPainterPath nearFore = t.map(placed(paddle(30, 9.0), QPointF(6, 5), 146));
    const QPainterPath nearHind = t.map(placed(paddle(23, 7.5), QPointF(-21, 4.5), 158));
    const Form nf = rasterise(v, nearFore, 3.5), nh = rasterise(v, nearHind, 3.2);
    // Paddle tops dark, their trailing edges pale: a second counter-shade.
    paintSkin(img, v, nh, fl, 0);
    paintSkin(img, v, nf, fl, 0);
    QPainter p(&img);
    setWorld(p, v);
    p.setTransform(t, true);
    // The head: a small eye and a toothy mouth line.
    p.setPen(QPen(QColor(30, 34, 36), 0.3));
    p.drawLine(QPointF(70.5, -13.5), QPointF(76.3, -14.2));
    p.setPen(QPen(QColor(240, 236, 220), 0.22));
    for (int i = 0; i < 5; ++i) {
        const double x = 71.2 + i * 1.05;
        p.drawLine(QPointF(x, -13.7 - i * 0.1), QPointF(x + 0.1, -12.9 - i * 0.1));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(18, 20, 24));
    p.drawEllipse(QPointF(71.3, -15.3), 0.75, 0.7);
    p.setBrush(QColor(230, 240, 236));
    p.drawEllipse(QPointF(71.05, -15.55), 0.25, 0.25);
}

// Dolphin-shaped reptile, swimming left: long narrow toothed jaws, a very large eye, a dorsal
// fin, a flipper and an upright crescent tail.
void paintIchthyosaur(QImage &img, const View &v, QPointF at, double angle, double haze)
{
    QTransform t; // built facing right, then mirrored
    t.translate(at.x(), at.y());
    t.rotate(angle);
    t.scale(-1, 1);
    QPainterPath spine;
    spine.moveTo(-30, 1.5);
    spine.cubicTo(-16, 0.5, -4, -1, 8, -0.5);
    spine.cubicTo(13, -0.3, 18, 0.2, 25, 0.8); // head and jaws
    spine = t.map(spine);
    auto up = [](double u) {
        if (u > 0.8) // the long jaws, deep at the base
            return lerp(2.6, 1.0, std::pow((u - 0.8) / 0.2, 0.9));
        if (u > 0.6) // the head, a rounded forehead narrowing into the snout
            return lerp(5.2, 2.6, std::pow((u - 0.6) / 0.2, 0.9));
        if (u > 0.08) // deep rounded body
            return 0.9 + 6.0 * std::pow(std::sin(M_PI * 0.5 * (u - 0.08) / 0.36), 0.8) *
                             (u > 0.44 ? 1 - 0.25 * (u - 0.44) / 0.16 : 1.0);
        return 1.3;
    };
    auto down = [&](double u) {
        if (u > 0.8)
            return lerp(2.4, 0.9, std::pow((u - 0.8) / 0.2, 0.9));
        return up(u) * (u > 0.2 && u < 0.6 ? 1.08 : 1.0);
    };
    const QPainterPath body = tube(spine, up, down, 110);
    QPainterPath tail; // upright crescent, the lower lobe carrying the tail bones
    tail.moveTo(-26, 0);
    tail.cubicTo(-30, -3.5, -33, -8, -38, -13);
    tail.cubicTo(-36, -6.5, -35.4, -2.5, -35, 1.2);
    tail.cubicTo(-35.4, 5, -36.2, 9, -38.5, 14);
    tail.cubicTo(-33, 9, -30, 5, -26, 2.8);
    tail.closeSubpath();
    QPainterPath fin; // dorsal fin, swept back
    fin.moveTo(-6, -5.4);
    fin.cubicTo(-8, -8, -10, -10.5, -13, -11.5);
    fin.cubicTo(-9, -10.6, -3, -8, 2, -5.6);
    fin.closeSubpath();
    QPainterPath beltLocal;
    beltLocal.moveTo(-34, 2.5);
    beltLocal.cubicTo(-18, 3.5, -2, 1.8, 10, 1.0);
    beltLocal.lineTo(34, 0.9);
    beltLocal.lineTo(34, 14);
    beltLocal.lineTo(-34, 14);
    beltLocal.closeSubpath();
    const Form belt = rasterise(v, t.map(beltLocal), 2.2);
    const Rgb back{40, 62, 92}, belly{228, 226, 210};
    Skin s{back, belly, haze, 0, &belt};
    Skin farSide{back * 0.75, belly * 0.75, haze + 0.2, 0, nullptr};
    paintSkin(img, v, rasterise(v, t.map(placed(paddle(8, 3.2), QPointF(12, 3), 150)), 1.6),
              farSide, 0);
    paintSkin(img, v, rasterise(v, t.map(tail), 2.0), Skin{back, belly, haze, 0, nullptr}, 0);
    paintSkin(img, v, rasterise(v, t.map(fin), 1.8), Skin{back, belly, haze, 0, nullptr}, 0);
    paintSkin(img, v, rasterise(v, body, 10.0), s, 0);
    Skin fl{back * 1.1, belly, haze, 0, nullptr};
    paintSkin(img, v, rasterise(v, t.map(placed(paddle(11, 3.8), QPointF(9, 3.5), 135)), 1.8), fl,
              0);
    paintSkin(img, v, rasterise(v, t.map(placed(paddle(6, 2.6), QPointF(-14, 3.6), 150)), 1.4), fl,
              0);
    QPainter p(&img);
    setWorld(p, v);
    p.setTransform(t, true);
    // The jaws a little apart, lined with small pointed teeth.
    QPainterPath gape;
    gape.moveTo(13.2, 0.5);
    gape.lineTo(24.4, 0.55);
    gape.lineTo(23.8, 1.15);
    gape.lineTo(13.2, 1.5);
    gape.closeSubpath();
    p.setPen(QPen(QColor(28, 30, 36), 0.25, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(70, 40, 44));
    p.drawPath(gape);
    p.setPen(QPen(QColor(246, 242, 226), 0.26, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 9; ++i) {
        const double x = 14.2 + i * 1.1;
        const double sz = 0.45 - i * 0.025;
        p.drawLine(QPointF(x, 0.55), QPointF(x + 0.1, 0.55 + sz));
        p.drawLine(QPointF(x + 0.55, 1.45 - i * 0.1), QPointF(x + 0.65, 1.45 - i * 0.1 - sz));
    }
    // The very large eye, set in a ring of bony plates under the skin: dark, wet, one glint.
    const QPointF eye(10.4, -1.6);
    QRadialGradient ring(eye + QPointF(0.4, -0.5), 2.8);
    ring.setColorAt(0, QColor(92, 104, 116));
    ring.setColorAt(1, QColor(34, 48, 66));
    p.setPen(Qt::NoPen);
    p.setBrush(ring);
    p.drawEllipse(eye, 2.5, 2.3);
    QRadialGradient iris(eye + QPointF(0.3, -0.3), 1.6);
    iris.setColorAt(0, QColor(70, 58, 36));
    iris.setColorAt(1, QColor(16, 16, 20));
    p.setBrush(iris);
    p.drawEllipse(eye, 1.55, 1.45);
    p.setBrush(QColor(226, 236, 232, 210));
    p.drawEllipse(eye + QPointF(0.55, -0.5), 0.3, 0.26); // mirrored: the light is on the left
}

// ---- the reef ----

struct Reef {
    const View &v;
    QImage &img;
    Rng rng;
};

// Haze grows with distance: dist 0 at the front, 1 lost in blue.
Rgb reefLight(Rgb base, const FormPixel &q, double dist, double grain)
{
    double k = 0.38 + 0.9 * q.lambert + 0.1 * grain;
    k *= 1.0 - 0.25 * (1 - q.inside);
    return hazed(base * k, q.wy, dist);
}

// Branching coral: thick tapering branches that fork and end in rounded pale tips.
void staghorn(Reef &r, double x, double y, double size, Rgb col, double dist)
{
    QPainterPath all;
    all.setFillRule(Qt::WindingFill);
    struct B {
        QPointF p;
        double a, w, len;
        int depth;
    };
    std::vector<B> stack;
    const int stems = 2 + r.rng.below(3); // a thicket, not a single antler
    for (int k = 0; k < stems; ++k)
        stack.push_back({QPointF(x + (k - (stems - 1) / 2.0) * size * 0.12, y),
                         -M_PI / 2 + (k - (stems - 1) / 2.0) * 0.45 + r.rng.range(-0.15, 0.15),
                         size * 0.1, size * r.rng.range(0.26, 0.36), 0});
    std::vector<QPointF> tips;
    while (!stack.empty()) {
        const B b = stack.back();
        stack.pop_back();
        const QPointF e = b.p + QPointF(std::cos(b.a), std::sin(b.a)) * b.len;
        QPainterPath seg;
        QPainterPathStroker st;
        st.setWidth(b.w);
        st.setCapStyle(Qt::RoundCap);
        seg.moveTo(b.p);
        seg.quadTo((b.p + e) / 2 + QPointF(r.rng.range(-0.15, 0.15) * b.len, 0), e);
        all.addPath(st.createStroke(seg));
        if (b.depth < 3 || (b.depth < 4 && r.rng.chance(0.6))) {
            const int kids = 2 + (r.rng.chance(0.3) ? 1 : 0);
            for (int k = 0; k < kids; ++k) {
                const double spread = (k - (kids - 1) / 2.0) * 0.5 + r.rng.range(-0.2, 0.2);
                const double a = std::clamp(b.a + spread, -M_PI + 0.3, -0.3);
                stack.push_back({e, a * 0.8 + (-M_PI / 2) * 0.2, b.w * 0.78,
                                 b.len * r.rng.range(0.6, 0.85), b.depth + 1});
            }
        } else {
            tips.push_back(e);
        }
    }
    const Form f = rasterise(r.v, all, size * 0.12);
    paintForm(r.img, r.v, f, [&](const FormPixel &q) {
        const double up = clamp01((y - q.wy) / size);
        const Rgb c = mix(col * 0.8, mix(col, Rgb{250, 236, 214}, 0.35), up);
        return reefLight(c, q, dist, valueNoise(q.wx * 3, q.wy * 3, 401));
    });
}

// Brain coral: a lit dome covered in meandering ridges and grooves.
void brain(Reef &r, double x, double y, double size, Rgb col, double dist)
{
    QPainterPath dome;
    dome.moveTo(x - size, y);
    dome.cubicTo(x - size, y - size * 0.95, x + size, y - size * 0.95, x + size, y);
    dome.closeSubpath();
    const Form f = rasterise(r.v, dome, size * 0.9);
    const uint32_t seed = r.rng.next() & 0xffff;
    paintForm(r.v.width ? r.img : r.img, r.v, f, [&](const FormPixel &q) {
        // Maze of grooves: stripes of a warped noise field.
        const double s = 3.2 / std::max(1.0, size * 0.35);
        const double w = fbm(q.wx * s * 0.5, q.wy * s * 0.5, seed, 2) * 3.0;
        const double stripe =
            std::sin((q.wx * s + w) * 2.6 + fbm(q.wx * s, q.wy * s, seed + 1, 2) * 6);
        const double groove = smoothstep(0.3, -0.6, stripe);
        Rgb c = col * (1.0 - 0.38 * groove * q.inside);
        return reefLight(c, q, dist, 0);
    });
}

// Tube sponges: a cluster of upright barrels, each with a dark open mouth at the top.
void sponge(Reef &r, double x, double y, double size, Rgb col, double dist)
{
    const int n = 1 + r.rng.below(3);
    for (int i = 0; i < n; ++i) {
        const double h = size * r.rng.range(0.7, 1.3);
        const double w = size * r.rng.range(0.2, 0.3);
        const double lean = r.rng.range(-0.25, 0.25) * h + (i - n / 2.0) * w * 0.6;
        const double bx = x + (i - (n - 1) / 2.0) * w * 1.3;
        const QPointF top(bx + lean, y - h);
        QPainterPath tubePath;
        tubePath.moveTo(bx - w * 0.7, y);
        tubePath.cubicTo(bx - w * 1.2, y - h * 0.5, top.x() - w * 1.1, top.y() + h * 0.2,
                         top.x() - w, top.y());
        tubePath.lineTo(top.x() + w, top.y());
        tubePath.cubicTo(top.x() + w * 1.1, top.y() + h * 0.2, bx + w * 1.2, y - h * 0.5,
                         bx + w * 0.7, y);
        tubePath.closeSubpath();
        tubePath.addEllipse(top, w, w * 0.38);
        const Form f = rasterise(r.v, tubePath.simplified(), w * 1.2);
        const uint32_t seed = r.rng.next() & 0xffff;
        paintForm(r.img, r.v, f, [&](const FormPixel &q) {
            const double pits = valueNoise(q.wx * 4, q.wy * 4, seed); // porous skin
            Rgb c = col * (1.0 + 0.15 * pits);
            return reefLight(c, q, dist, brushGrain(q.wx, q.wy, M_PI / 2, 0.8, 3, seed + 1));
        });
        QPainterPath mouth;
        mouth.addEllipse(top + QPointF(0, 0.05 * w), w * 0.72, w * 0.26);
        const Form m = rasterise(r.v, mouth, 0);
        paintForm(r.img, r.v, m, [&](const FormPixel &q) { return hazed(col * 0.28, q.wy, dist); });
    }
}

// Table coral: a flat plate on a short stalk, lit on top, dark beneath.
void tableCoral(Reef &r, double x, double y, double size, Rgb col, double dist)
{
    const double top = y - size * 0.6;
    QPainterPath stalk;
    stalk.addRect(QRectF(x - size * 0.1, top, size * 0.2, size * 0.6));
    QPainterPath plate;
    plate.moveTo(x - size, top + size * 0.05);
    plate.cubicTo(x - size * 0.6, top - size * 0.22, x + size * 0.6, top - size * 0.22, x + size,
                  top + size * 0.05);
    plate.cubicTo(x + size * 0.5, top + size * 0.14, x - size * 0.5, top + size * 0.14, x - size,
                  top + size * 0.05);
    const Form s = rasterise(r.v, stalk, size * 0.1);
    paintForm(r.img, r.v, s, [&](const FormPixel &q) { return reefLight(col * 0.5, q, dist, 0); });
    const Form f = rasterise(r.v, plate, size * 0.1);
    paintForm(r.img, r.v, f, [&](const FormPixel &q) {
        const double under = clamp01((q.wy - top) / (size * 0.12));
        const double rim = valueNoise(q.wx * 2, q.wy * 2, 411);
        Rgb c = mix(col * (1.05 + 0.1 * rim), col * 0.45, under);
        return reefLight(c, q, dist, 0);
    });
}

void paintReef(QImage &img, const View &v)
{
    Reef r{v, img, Rng(1313)};
    // The sea floor: pale sand, rippled, in the distance lost in the blue.
    const double floorY = 66;
    for (int py = 0; py < v.height; ++py) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(py));
        const double wy = v.wy(py);
        for (int px = 0; px < v.width; ++px) {
            const double wx = v.wx(px);
            const double edge = floorY + 2.5 * fbm(wx * 0.04, 3, 405, 3);
            if (wy < edge)
                continue;
            const double d = wy - edge;
            const double z = 1.0 / (d + 3);
            const double ripple =
                std::sin(wx * 0.3 * (1 + d * 0.04) + fbm(wx * 0.05, d * 0.2, 406, 2) * 4 + d * 1.3);
            Rgb c = mix(Rgb{212, 196, 150}, Rgb{232, 214, 166}, 0.5 + 0.5 * ripple * 0.6);
            c = c * (1.0 + 0.06 * fbm(wx * 0.3, wy * 0.6, 407, 3));
            const double caustic = voronoi(wx * 0.25 + wy * 0.05, wy * 0.5, 408).d2 -
                                   voronoi(wx * 0.25 + wy * 0.05, wy * 0.5, 408).d1;
            c = c * (1.0 + 0.18 * smoothstep(0.15, 0.0, caustic));
            const Rgb here = fromQRgb(line[px]);
            c = mix(c, waterAt(wx, wy) * 0.98, clamp01(z * 6.0 - 0.1));
            line[px] = toQRgb(mix(here, c, smoothstep(0, 1.2, d)));
        }
    }
    const Rgb tones[] = {{196, 124, 84},  {206, 168, 112}, {146, 118, 120},
                         {204, 140, 116}, {146, 142, 104}, {214, 190, 146}};
    // Rows of reef from far to near, each a lumpy mound of old coral rock crowded with living
    // corals and sponges; smaller and bluer in the distance, the reef higher on the right.
    for (int row = 0; row < 4; ++row) {
        const double dist = 0.86 - row * 0.27;
        const double yBase = floorY + 4 + row * 8.5;
        const double scale = 0.5 + row * 0.32;
        std::vector<double> bx, bh, bw;
        const int bumps = 3 + r.rng.below(2);
        for (int i = 0; i < bumps; ++i) {
            bx.push_back((i + r.rng.range(0.1, 0.9)) * 170.0 / bumps - 10);
            bh.push_back(r.rng.range(3, 7) * scale * (bx.back() > 90 ? 1.4 : 1.0));
            bw.push_back(r.rng.range(10, 22) * (0.6 + 0.4 * scale));
        }
        auto top = [&](double x) {
            double h = 0;
            for (size_t i = 0; i < bx.size(); ++i)
                h = std::max(h, bh[i] * std::exp(-std::pow((x - bx[i]) / bw[i], 2)));
            return yBase - h - 0.8 * scale * fbm(x * 0.3 / scale, row, 420, 2);
        };
        QPainterPath mound;
        mound.moveTo(-12, yBase + 20);
        for (double x = -12; x <= 162; x += 0.5)
            mound.lineTo(x, top(x));
        mound.lineTo(162, yBase + 20);
        mound.closeSubpath();
        const Form mf = rasterise(v, mound, 3 * scale);
        paintForm(img, v, mf, [&](const FormPixel &q) {
            const double lump = fbm(q.wx * 0.5 / scale, q.wy * 0.5 / scale, 421 + row, 4);
            const double spots = smoothstep(0.25, 0.45, fbm(q.wx * 0.3, q.wy * 0.3, 430, 3));
            Rgb c = mix(Rgb{176, 150, 112}, Rgb{190, 118, 100}, spots) * (1.0 + 0.15 * lump);
            FormPixel l = q;
            l.lambert = clamp01(q.lambert + 0.3 * lump);
            return reefLight(c, l, dist, 0);
        });
        // Corals grow in clumps with bare rubble between them, big heads among many small.
        std::vector<std::pair<double, double>> spots;
        const int clumps = 3 + row + r.rng.below(3);
        for (int c = 0; c < clumps; ++c) {
            const double cx = r.rng.range(-8, 158);
            const int n = 3 + r.rng.below(5 + row);
            const double spread = r.rng.range(5, 14) * (0.6 + 0.4 * scale);
            for (int i = 0; i < n; ++i)
                spots.push_back({cx + spread * (r.rng.uniform() + r.rng.uniform() - 1),
                                 std::pow(r.rng.uniform(), 1.8)});
        }
        std::sort(spots.begin(), spots.end());
        for (const auto &sp : spots) {
            const double x = sp.first;
            const double y = top(x) + r.rng.range(0.3, 3.0) * scale;
            const double size = scale * lerp(3.5, 11, sp.second) * (x > 95 ? 1.15 : 1.0);
            const Rgb col = tones[r.rng.below(6)] * r.rng.range(0.85, 1.08);
            switch (r.rng.below(6)) {
            case 0:
            case 1:
                staghorn(r, x, y, size * 1.15, col, dist);
                break;
            case 2:
            case 3:
                brain(r, x, y, size * 0.55, col, dist);
                break;
            case 4:
                sponge(r, x, y, size * 0.9, col * 1.05, dist);
                break;
            default:
                tableCoral(r, x, y, size * 0.75, col, dist);
                break;
            }
        }
    }
}

// A school of small fish wheeling together in mid-water: dark backs, silver flanks.
void fishSchool(QImage &img, const View &v, Rng &rng, QPointF centre, double radius, int n,
                double dist)
{
    QPainter p(&img);
    setWorld(p, v);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < n; ++i) {
        const double a = rng.range(0, 2 * M_PI), rr = radius * std::sqrt(rng.uniform());
        const QPointF at = centre + QPointF(std::cos(a) * rr * 1.6, std::sin(a) * rr * 0.7);
        const double len = rng.range(1.8, 2.6) * (1.0 - 0.3 * dist);
        const double dir = -1; // swimming left with the school
        const double tilt = rng.range(-0.2, 0.2);
        QTransform t;
        t.translate(at.x(), at.y());
        t.rotateRadians(tilt);
        t.scale(dir * len, len);
        QPainterPath body;
        body.moveTo(0.5, 0);
        body.cubicTo(0.3, -0.22, -0.2, -0.2, -0.38, 0);
        body.lineTo(-0.56, -0.16);
        body.lineTo(-0.5, 0);
        body.lineTo(-0.56, 0.16);
        body.lineTo(-0.38, 0);
        body.cubicTo(-0.2, 0.18, 0.3, 0.2, 0.5, 0);
        const QPointF top = t.map(QPointF(0, -0.2)), bot = t.map(QPointF(0, 0.18));
        QLinearGradient g(top, bot);
        const Rgb back = hazed(Rgb{44, 70, 86}, at.y(), dist);
        const Rgb flank = hazed(Rgb{196, 214, 212}, at.y(), dist);
        g.setColorAt(0, QColor(toQRgb(back)));
        g.setColorAt(0.55, QColor(toQRgb(flank)));
        g.setColorAt(1, QColor(toQRgb(flank * 0.85)));
        p.setBrush(g);
        p.drawPath(t.map(body));
    }
}

// An ammonite drifting near the floor: a ribbed coiled shell, tentacles trailing.
void ammonite(QImage &img, const View &v, QPointF at, double r, double dist, bool facingLeft)
{
    QPainterPath shell;
    shell.addEllipse(at, r, r);
    const Form f = rasterise(v, shell, r * 1.2);
    paintForm(img, v, f, [&](const FormPixel &q) {
        const double dx = q.wx - at.x(), dy = q.wy - at.y();
        const double rad = std::hypot(dx, dy) / r;
        const double ang = std::atan2(dy, dx);
        // A logarithmic coil: whorls nesting towards the centre, ribs across them.
        const double whorl = std::log(std::max(0.05, rad)) / std::log(0.55) + ang / (2 * M_PI);
        const double wf = whorl - std::floor(whorl);
        const double suture = smoothstep(0.12, 0.0, wf) + smoothstep(0.88, 1.0, wf);
        const double rib = 0.5 + 0.5 * std::sin(ang * 22);
        Rgb c = mix(Rgb{214, 190, 150}, Rgb{170, 128, 90}, 0.4 * rib);
        c = c * (1.0 - 0.45 * suture);
        return hazed(c * (0.45 + 0.8 * q.lambert), q.wy, dist);
    });
    QPainter p(&img);
    setWorld(p, v);
    const double s = facingLeft ? -1 : 1;
    for (int i = 0; i < 6; ++i) {
        QPainterPath arm;
        const QPointF b = at + QPointF(s * r * 0.95, r * 0.25);
        arm.moveTo(b);
        arm.quadTo(b + QPointF(s * r * 0.7, r * (0.1 + 0.12 * i)),
                   b + QPointF(s * r * (1.1 + 0.1 * i), r * (0.4 + 0.18 * i)));
        p.setPen(QPen(QColor(toQRgb(hazed(Rgb{150, 104, 84}, at.y(), dist))), r * 0.12,
                      Qt::SolidLine, Qt::RoundCap));
        p.drawPath(arm);
    }
}

} // namespace

QImage seaPainting(const View &v)
{
    QImage img = fillWorld(v, waterAt);
    paintReef(img, v);
    Rng rng(1414);
    fishSchool(img, v, rng, QPointF(22, 32), 7, 30, 0.4);
    fishSchool(img, v, rng, QPointF(134, 52), 4, 12, 0.25);
    ammonite(img, v, QPointF(142, 60), 3.0, 0.15, true);
    ammonite(img, v, QPointF(62, 30), 1.8, 0.45, false);
    paintPlesiosaur(img, v, QPointF(46, 56), -5, 0.1);
    paintIchthyosaur(img, v, QPointF(107, 21), 5, 0.0);
    canvasFinish(img, v, 131, 0.012);
    return img;
}

} // namespace paint
