// SPDX-License-Identifier: GPL-3.0-or-later
// Painted reconstructions of the region's past: a warm sea, a semi-desert, a tree-fern forest.
// Broad shapes, warm colours and brushed edges, unlike the photographs.
#include "flora.h"
#include "pictures.h"
#include "props.h"

#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <vector>

namespace paint {

namespace {

// brush: length of the smear in world units; fine foliage needs a lighter hand.
void paintingFinish(QImage &img, const View &v, uint32_t seed, double brush = 0.6)
{
    brushStrokes(img, seed, brush * v.scale);
    Finish f;
    f.desaturate = 0;
    f.saturate = 0.12;
    f.warmth = 0.4;
    f.grain = 2.5;
    f.mottle = 0.04;
    f.vignette = 0.12;
    finish(img, v, seed + 1, f);
}

// A wing-like paddle: broad at the root, long and pointed, slightly swept back.
QPainterPath paddle(QPointF root, double angle, double len, double width)
{
    QPainterPath f;
    f.moveTo(0, -width * 0.5);
    f.cubicTo(len * 0.3, -width * 0.75, len * 0.75, -width * 0.4, len, 0);
    f.cubicTo(len * 0.7, width * 0.35, len * 0.3, width * 0.6, 0, width * 0.5);
    f.closeSubpath();
    QTransform t;
    t.translate(root.x(), root.y());
    t.rotate(angle);
    return t.map(f);
}

// Long-necked marine reptile, facing right: a broad body, four big paddles, a long neck
// and a small head.
QPainterPath plesiosaur()
{
    QPainterPath body;
    body.moveTo(-24, 1);
    body.cubicTo(-16, -3, -10, -6.5, 0, -6.5);
    body.cubicTo(6, -6.5, 9, -5, 11, -3.5);
    body.cubicTo(20, -8, 30, -14, 40, -14.5); // top of the neck
    body.cubicTo(42, -14.8, 44, -15, 46, -14.3);
    body.lineTo(50, -13.2); // snout
    body.lineTo(46, -12);
    body.cubicTo(44, -11.4, 42, -11.5, 40, -11.8);
    body.cubicTo(31, -10.5, 21, -3, 11, 3.5); // throat
    body.cubicTo(6, 6, -6, 6.5, -12, 4.5);
    body.cubicTo(-16, 3.5, -20, 2.5, -24, 1);
    body.closeSubpath();
    QPainterPath all = body;
    all = all.united(paddle(QPointF(6, 3), 150, 18, 5.0));
    all = all.united(paddle(QPointF(-10, 3), 160, 15, 4.4));
    return all;
}

// The two paddles on the far side, drawn darker behind the body.
QPainterPath plesiosaurFarPaddles()
{
    QPainterPath all = paddle(QPointF(7, 0), -160, 16, 4.4);
    return all.united(paddle(QPointF(-9, 0), -168, 13, 3.8));
}

// Dolphin-shaped marine reptile, facing right: a long narrow toothed snout, a big eye,
// a dorsal fin, paddle-like flippers and an upright crescent tail fin.
QPainterPath ichthyosaur()
{
    QPainterPath p;
    p.moveTo(-20, -1.2); // tail stock
    p.cubicTo(-12, -4.5, -4, -8.6, 5, -8.2);
    p.cubicTo(11, -7.8, 15, -4.6, 18, -2.4); // forehead
    p.lineTo(31, -0.7);                      // long narrow snout
    p.lineTo(31.5, 0.1);
    p.lineTo(18, 1.5);
    p.cubicTo(12, 7, 2, 8.2, -6, 5.5); // belly
    p.cubicTo(-12, 3, -17, 1.5, -20, 1.2);
    p.closeSubpath();
    QPainterPath tail; // crescent: two lobes with a hollow trailing edge
    tail.moveTo(-18, -1.2);
    tail.cubicTo(-22, -4, -25, -8, -29, -12);
    tail.cubicTo(-27, -6, -26, -2, -24.5, 0);
    tail.cubicTo(-26, 2, -27, 6, -29, 11);
    tail.cubicTo(-25, 7, -22, 3.5, -18, 1.2);
    tail.closeSubpath();
    QPainterPath fin;
    fin.moveTo(-5, -7);
    fin.cubicTo(-5, -10, -6, -12, -9, -14);
    fin.cubicTo(-3, -13, 2, -10, 4, -7.8);
    fin.closeSubpath();
    QPainterPath all = p.united(tail).united(fin);
    all = all.united(paddle(QPointF(9, 4.5), 140, 10, 3.4));
    all = all.united(paddle(QPointF(-9, 3.5), 150, 6, 2.4));
    return all;
}

// A swimming animal: darker back, pale belly, lit from above; a soft underwater look.
void paintAnimal(QPainter &p, const QPainterPath &shape, QPointF at, double scale, bool flip,
                 QColor back, QColor belly)
{
    p.save();
    p.translate(at);
    p.scale(flip ? -scale : scale, scale);
    QLinearGradient g(QPointF(0, -9), QPointF(0, 6));
    g.setColorAt(0, back);
    g.setColorAt(0.5, back.lighter(120));
    g.setColorAt(0.75, belly);
    g.setColorAt(1, belly.darker(115));
    p.setPen(QPen(back.darker(160), 0.45));
    p.setBrush(g);
    p.drawPath(shape);
    p.restore();
}

// Big eye with a pale ring, a mouth line and small teeth, in the animal's own units.
void paintHead(QPainter &p, QPointF at, double scale, bool flip, QPointF eye, double eyeR,
               QPointF mouth0, QPointF mouth1, int teeth)
{
    p.save();
    p.translate(at);
    p.scale(flip ? -scale : scale, scale);
    p.setPen(QPen(QColor(40, 40, 40), 0.3));
    p.drawLine(mouth0, mouth1);
    p.setPen(QPen(QColor(250, 248, 236), 0.35, Qt::SolidLine, Qt::RoundCap));
    for (int i = 1; i <= teeth; ++i) {
        const QPointF q = mouth0 + (mouth1 - mouth0) * (static_cast<double>(i) / (teeth + 1));
        p.drawLine(q + QPointF(0, -0.3), q + QPointF(0, 0.45));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(226, 220, 190));
    p.drawEllipse(eye, eyeR, eyeR);
    p.setBrush(QColor(18, 18, 22));
    p.drawEllipse(eye, eyeR * 0.62, eyeR * 0.62);
    p.setBrush(QColor(255, 255, 255));
    p.drawEllipse(eye + QPointF(-eyeR * 0.25, -eyeR * 0.25), eyeR * 0.2, eyeR * 0.2);
    p.restore();
}

void paintCorals(QPainter &p, Rng &rng, double floorY)
{
    const QColor tones[] = {QColor(222, 150, 96), QColor(214, 110, 120), QColor(178, 120, 170),
                            QColor(232, 196, 110), QColor(200, 90, 70)};
    for (int i = 0; i < 26; ++i) {
        const double x = rng.range(-5, 155);
        const double y = floorY + rng.range(-1, 26);
        const double s = rng.range(4, 9) * (0.7 + (y - floorY) / 40);
        const QColor c = tones[rng.below(5)];
        if (rng.chance(0.5)) { // brain coral: a lit dome with wandering grooves
            QRadialGradient g(QPointF(x - s * 0.35, y - s * 0.6), s * 1.3);
            g.setColorAt(0, c.lighter(140));
            g.setColorAt(1, c.darker(150));
            p.setPen(Qt::NoPen);
            p.setBrush(g);
            p.drawEllipse(QPointF(x, y - s * 0.4), s, s * 0.7);
            p.setPen(QPen(c.darker(170), 0.35));
            p.setBrush(Qt::NoBrush);
            for (int k = 1; k < 4; ++k)
                p.drawArc(QRectF(x - s * k / 4, y - s * 0.4 - s * 0.7 * k / 4, s * k / 2,
                                 s * 0.7 * k / 2),
                          200 * 16, 140 * 16);
        } else { // branching coral
            p.setPen(QPen(c, s * 0.16, Qt::SolidLine, Qt::RoundCap));
            for (int k = 0; k < 6; ++k) {
                const double a = -M_PI / 2 + rng.range(-0.7, 0.7);
                const QPointF mid(x + std::cos(a) * s * 0.8, y + std::sin(a) * s * 0.8);
                p.drawLine(QPointF(x, y), mid);
                const double a2 = a + rng.range(-0.5, 0.5);
                p.drawLine(mid, mid + QPointF(std::cos(a2), std::sin(a2)) * s * 0.6);
            }
        }
    }
}

} // namespace

QImage seaPainting(const View &v)
{
    QImage img = fillWorld(v, [](double x, double y) {
        const double t = clamp01((y + 10) / 95);
        Rgb c = mix(Rgb{120, 214, 206}, Rgb{24, 110, 130}, t);
        c = c * (1.0 + 0.06 * fbm(x * 0.05, y * 0.08, 101, 3));
        // Rippled surface seen from below, bright at the top.
        const double surface = smoothstep(6, -4, y + 2 * std::sin(x * 0.2));
        return mix(c, Rgb{214, 246, 232}, surface * 0.7);
    });
    QPainter p(&img);
    setWorld(p, v);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 6; ++i) { // light rays slanting away from the sun at upper left
        const double x0 = 8 + i * 27;
        QPainterPath ray;
        ray.moveTo(x0, -12);
        ray.lineTo(x0 + 7, -12);
        ray.lineTo(x0 + 30, 95);
        ray.lineTo(x0 + 14, 95);
        ray.closeSubpath();
        QLinearGradient g(QPointF(0, -12), QPointF(0, 90));
        g.setColorAt(0, QColor(255, 255, 230, 70));
        g.setColorAt(1, QColor(255, 255, 230, 0));
        p.fillPath(ray, g);
    }
    const double floorY = 70;
    QPainterPath floor;
    floor.moveTo(-20, floorY + 4);
    for (int x = -20; x <= 170; x += 10)
        floor.lineTo(x, floorY + 3 * std::sin(x * 0.07) + 2 * std::sin(x * 0.19));
    floor.lineTo(170, 110);
    floor.lineTo(-20, 110);
    floor.closeSubpath();
    QLinearGradient sand(QPointF(0, floorY - 4), QPointF(0, 100));
    sand.setColorAt(0, QColor(150, 176, 150));
    sand.setColorAt(1, QColor(222, 204, 150));
    p.fillPath(floor, sand);
    Rng rng(1010);
    paintCorals(p, rng, floorY);
    // The plesiosaur glides to the right, the ichthyosaur speeds to the left above it.
    paintAnimal(p, plesiosaurFarPaddles(), QPointF(40, 46), 1.0, false, QColor(44, 60, 50),
                QColor(120, 130, 110));
    paintAnimal(p, plesiosaur(), QPointF(40, 46), 1.0, false, QColor(70, 92, 72),
                QColor(210, 206, 170));
    paintHead(p, QPointF(40, 46), 1.0, false, QPointF(45.5, -13.9), 0.8, QPointF(46.5, -12.7),
              QPointF(49.5, -13.1), 2);
    paintAnimal(p, ichthyosaur(), QPointF(112, 22), 1.0, true, QColor(50, 76, 106),
                QColor(206, 214, 210));
    paintHead(p, QPointF(112, 22), 1.0, true, QPointF(14, -2.4), 2.1, QPointF(19, 0.6),
              QPointF(30.5, -0.3), 6);
    p.end();
    paintingFinish(img, v, 102);
    return img;
}

namespace {

struct Butte {
    double x, halfTop, slope, height;
};

// Profile of flat-topped hills: a hard cap rock on top, steep flanks, a talus apron.
// Returns the height above the base and, through side, which flank the point is on.
double butteHeight(const Butte *b, int n, double x, double &side)
{
    double best = 0;
    side = 0;
    for (int i = 0; i < n; ++i) {
        const double d = std::fabs(x - b[i].x) - b[i].halfTop;
        double h;
        if (d <= 0)
            h = b[i].height;
        else if (d < b[i].slope)
            h = b[i].height * (1.0 - 0.75 * d / b[i].slope);
        else
            h = b[i].height * 0.25 * std::exp(-(d - b[i].slope) / (b[i].slope * 1.2));
        if (h > best) {
            best = h;
            side = d <= 0 ? 0 : (x < b[i].x ? -1 : 1);
        }
    }
    return best;
}

// Sunlit left flanks, shaded right flanks, layered rock and gullies cut down the slopes.
Rgb rockFace(double x, double y, double top, double side, Rgb base, uint32_t seed)
{
    const double depth = y - top; // below the hill's skyline
    const double strata = 0.5 + 0.5 * std::sin(y * 1.3 + 0.8 * fbm(x * 0.05, y * 0.05, seed, 2));
    const double gully = fbm(x * 0.9, y * 0.08, seed + 3, 3);
    double k = 1.0 + 0.16 * (strata - 0.5) - 0.22 * std::max(0.0, gully);
    if (side < 0)
        k *= 1.18;
    else if (side > 0)
        k *= 0.68;
    if (depth < 1.4) // the hard cap rock, darker
        k *= 0.8;
    Rgb c = base * k;
    return mix(c, Rgb{236, 200, 160}, 0.12 * strata);
}

} // namespace

QImage desertPainting(const View &v)
{
    const double horizon = 50;
    const Butte far[] = {{22, 9, 4, 13}, {70, 4, 3, 8}, {128, 13, 5, 15}};
    const Butte near[] = {{-4, 5, 6, 14}, {50, 3, 4, 11}, {96, 6, 5, 13}, {156, 2, 5, 9}};
    QImage img = fillWorld(v, [&](double x, double y) {
        const Rgb skyTop{48, 112, 200}, skyLow{176, 206, 230};
        Rgb sky = mix(skyTop, skyLow, std::pow(clamp01((y + 10) / (horizon + 4)), 1.6));
        // Far mesas, blue-violet with distance.
        double sideF = 0;
        const double hf = butteHeight(far, 3, x, sideF) + 1.5 * fbm(x * 0.1, 3, 131, 2);
        const double topF = horizon - 3 - hf;
        Rgb c = sky;
        if (y > topF)
            c = mix(rockFace(x, y, topF, sideF, Rgb{190, 118, 104}, 132), sky, 0.45);
        // Nearer eroded hills: rounded, gullied, with small mesas among them.
        double sideN = 0;
        const double rolling = 5.5 + 5 * fbm(x * 0.05, 7, 133, 3);
        const double hb = butteHeight(near, 4, x, sideN);
        const double hn = std::max(rolling, hb);
        const double topN = horizon + 3 - hn;
        if (y > topN) {
            double side = sideN;
            if (hb < rolling) { // rounded hill: its slope decides the light
                const double dh =
                    fbm((x + 0.5) * 0.05, 7, 133, 3) - fbm((x - 0.5) * 0.05, 7, 133, 3);
                side = std::clamp(-dh * 40, -1.0, 1.0);
            }
            c = mix(rockFace(x, y, topN, side, Rgb{196, 104, 70}, 134), sky, 0.12);
        }
        if (y > horizon + 3) {
            // Bare ground in perspective: streaks and stones shrink towards the horizon.
            const double d = y - horizon - 2;
            const double z = 30.0 / d;
            const double gx = x / (d * 0.15 + 0.4), gz = z;
            const double streak = fbm(gx * 0.5, gz * 1.5, 135, 4);
            const double patch = fbm(x * 0.02, z * 0.4, 136, 3);
            Rgb g = mix(Rgb{214, 130, 88}, Rgb{170, 84, 52}, clamp01(d / 40));
            g = mix(g, Rgb{226, 168, 118}, clamp01(0.35 + patch) * 0.35);
            g = g * (1.0 + 0.16 * streak);
            const double t = smoothstep(0, 4, d);
            c = mix(c, g, t);
        }
        return c;
    });
    QPainter p(&img);
    setWorld(p, v);
    p.setPen(Qt::NoPen);
    Rng rng(1111);
    // Clouds: white heaps lit from the left, with grey bellies; one dark shower cloud.
    auto cloud = [&](double cx, double cy, double w, QColor top, QColor bottom) {
        for (int i = 0; i < 9; ++i) {
            const double dx = rng.range(-0.5, 0.5) * w, r = rng.range(0.14, 0.26) * w;
            const QPointF c(cx + dx, cy - r * 0.4 + std::fabs(dx) * 0.25);
            QRadialGradient g(c - QPointF(r * 0.4, r * 0.5), r * 1.5);
            g.setColorAt(0, top);
            g.setColorAt(1, bottom);
            p.setBrush(g);
            p.drawEllipse(c, r, r * 0.78);
        }
    };
    cloud(28, 12, 36, QColor(255, 255, 252), QColor(188, 194, 208));
    cloud(74, 5, 22, QColor(252, 252, 250), QColor(196, 202, 214));
    cloud(12, 30, 16, QColor(250, 250, 248), QColor(200, 206, 216));
    // The shower: a grey veil and slanting streaks falling onto the distant mesa.
    QLinearGradient rain(QPointF(0, 16), QPointF(0, horizon));
    rain.setColorAt(0, QColor(96, 104, 122, 170));
    rain.setColorAt(1, QColor(110, 116, 130, 40));
    QPainterPath shower;
    shower.moveTo(104, 16);
    shower.lineTo(140, 16);
    shower.cubicTo(138, 30, 134, 40, 130, horizon - 2);
    shower.lineTo(98, horizon - 2);
    shower.cubicTo(100, 40, 102, 30, 104, 16);
    p.fillPath(shower, rain);
    p.setPen(QPen(QColor(80, 88, 108, 70), 0.35));
    for (int i = 0; i < 40; ++i) {
        const double x = rng.range(104, 140);
        const double y = rng.range(18, 30);
        p.drawLine(QPointF(x, y), QPointF(x - 3, y + rng.range(10, 18)));
    }
    p.setPen(Qt::NoPen);
    cloud(122, 16, 44, QColor(164, 168, 180), QColor(88, 92, 106));
    // Stones and dry shrubs, larger towards the front, each with its shadow.
    for (int i = 0; i < 60; ++i) {
        const double y = rng.range(horizon + 6, 96);
        const double s = 0.25 + (y - horizon) * 0.025;
        const double x = rng.range(-5, 155);
        p.setBrush(QColor(90, 40, 26, 90));
        p.drawEllipse(QPointF(x + s * 0.6, y + s * 0.2), s * 1.1, s * 0.4);
        p.setBrush(QColor(172, 112, 84));
        p.drawEllipse(QPointF(x, y), s, s * 0.55);
    }
    p.setPen(QPen(QColor(130, 64, 40, 120), 0.4)); // dry rills crossing the ground
    for (int i = 0; i < 10; ++i) {
        const double y = rng.range(horizon + 10, 92);
        const double x = rng.range(-5, 150);
        const double len = 6 + (y - horizon) * 0.4;
        p.drawLine(QPointF(x, y), QPointF(x + len, y + rng.range(-1, 1)));
    }
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 12; ++i) {
        const double y = rng.range(horizon + 8, 98);
        const double size = 1.4 + (y - horizon) * 0.09;
        const double x = rng.range(-5, 155);
        drawShrub(p, rng, x, y, size, QColor(124, 110, 64));
        p.setPen(QPen(QColor(92, 64, 40), size * 0.12)); // bare twigs above the leaves
        for (int k = 0; k < 4; ++k)
            p.drawLine(QPointF(x, y),
                       QPointF(x + rng.range(-1, 1) * size, y - rng.range(0.8, 1.3) * size));
        p.setPen(Qt::NoPen);
    }
    p.end();
    paintingFinish(img, v, 114);
    return img;
}

QImage forestPainting(const View &v)
{
    const double ground = 66;
    QImage img = fillWorld(v, [ground](double x, double y) {
        const double mist = fbm(x * 0.03, y * 0.05, 121, 3);
        Rgb c = mix(Rgb{214, 228, 206}, Rgb{150, 180, 140}, clamp01((y + 10) / (ground + 10)));
        return c * (1.0 + 0.05 * mist);
    });
    QPainter p(&img);
    setWorld(p, v);
    Rng rng(1212);
    // Layers from far to near, each less veiled by mist; the ground rises a little towards
    // the viewer so the far crowns stand behind the near ones.
    const QColor trunk(74, 56, 40), frond(112, 156, 54);
    struct Stem {
        double x;
        QColor colour;
    };
    std::vector<Stem> stems; // mirrored by the pools
    const int layers = 4;
    for (int layer = 0; layer < layers; ++layer) {
        const double fade = 0.72 - layer * 0.24;
        auto veil = [fade](QColor c) {
            const QColor mist(206, 222, 200);
            const double k = std::max(0.0, fade);
            return QColor::fromRgbF(c.redF() + (mist.redF() - c.redF()) * k,
                                    c.greenF() + (mist.greenF() - c.greenF()) * k,
                                    c.blueF() + (mist.blueF() - c.blueF()) * k);
        };
        const int count = 9 - layer * 2;
        for (int i = 0; i < count; ++i) {
            const double x = (i + rng.range(0.15, 0.85)) * 170.0 / count - 10;
            const double base = ground - 6.5 + layer * 2 + rng.range(-0.5, 0.5);
            drawUmbrellaFern(p, rng, x, base, 20 + layer * 11 + rng.range(-3, 3), veil(trunk),
                             veil(frond));
            stems.push_back({x, veil(trunk)});
        }
        if (layer + 1 < layers) // mist drifting between the rows
            p.fillRect(QRectF(-20, -20, 200, 140), QColor(214, 228, 206, 40));
    }
    // Swampy ground, then still pools lying in it: a dark wet rim, the pale sky and the
    // trunks mirrored in the water.
    QPainterPath land;
    land.moveTo(-20, ground);
    for (int x = -20; x <= 170; x += 5)
        land.lineTo(x, ground + 1.5 * std::sin(x * 0.11));
    land.lineTo(170, 110);
    land.lineTo(-20, 110);
    land.closeSubpath();
    QLinearGradient soil(QPointF(0, ground), QPointF(0, 100));
    soil.setColorAt(0, QColor(84, 104, 56));
    soil.setColorAt(1, QColor(48, 62, 32));
    p.setPen(Qt::NoPen);
    p.fillPath(land, soil);
    for (int i = 0; i < 90; ++i) { // tufts of moss and mud in small dabs
        const double y = rng.range(ground + 1, 100);
        const double r = 0.4 + (y - ground) * 0.04;
        p.setBrush(rng.chance(0.5) ? QColor(104, 132, 60, 110) : QColor(46, 52, 30, 110));
        p.drawEllipse(QPointF(rng.range(-5, 155), y), r * 2.2, r * 0.6);
    }
    const double poolX[] = {24, 86, 134, 52};
    const double poolY[] = {74, 80, 72, 92};
    for (int i = 0; i < 4; ++i) {
        const double cx = poolX[i] + rng.range(-4, 4), cy = poolY[i];
        const double w = 14 + (cy - ground) * 0.9 + rng.range(0, 6);
        const double h = w * 0.14;
        QPainterPath pool;
        pool.setFillRule(Qt::WindingFill);
        pool.addEllipse(QPointF(cx, cy), w / 2, h / 2);
        pool.addEllipse(QPointF(cx - w * 0.25, cy + h * 0.15), w * 0.3, h * 0.45);
        pool.addEllipse(QPointF(cx + w * 0.28, cy - h * 0.1), w * 0.28, h * 0.42);
        pool = pool.simplified();
        QTransform grow;
        grow.translate(cx, cy);
        grow.scale(1.12, 1.5);
        grow.translate(-cx, -cy);
        p.fillPath(grow.map(pool), QColor(38, 46, 28, 130)); // wet, dark mud around it
        // Still, dark water under the canopy: the shaded far bank mirrored at the top, a
        // little of the misty sky deeper in.
        QLinearGradient water(QPointF(0, cy - h / 2), QPointF(0, cy + h / 2));
        water.setColorAt(0, QColor(22, 30, 26));
        water.setColorAt(0.5, QColor(40, 54, 50));
        water.setColorAt(1, QColor(62, 78, 70));
        QTransform feather; // a soft, half-drowned margin
        feather.translate(cx, cy);
        feather.scale(1.06, 1.25);
        feather.translate(-cx, -cy);
        p.setOpacity(0.5);
        p.fillPath(feather.map(pool), water);
        p.setOpacity(1.0);
        p.fillPath(pool, water);
        p.save();
        p.setClipPath(pool);
        for (const Stem &st : stems) {
            if (std::fabs(st.x - cx) > w * 0.6)
                continue;
            QColor c = st.colour;
            c.setAlpha(50);
            p.fillRect(QRectF(st.x - 0.5, cy - h, 1.0, h * 2), c);
        }
        // A bright glint along the far edge and a faint streak of reflected mist.
        p.fillRect(QRectF(cx - w, cy - h * 0.5, w * 2, h * 0.16), QColor(226, 236, 222, 150));
        p.fillRect(QRectF(cx - w * 0.3, cy + h * 0.05, w * 0.5, h * 0.1),
                   QColor(200, 214, 200, 70));
        p.restore();
    }
    p.setPen(QPen(QColor(90, 130, 54), 0.5)); // reeds and horsetails at the water's edge
    for (int i = 0; i < 70; ++i) {
        const double x = rng.range(-5, 155), y = rng.range(ground + 2, 100);
        p.drawLine(QPointF(x, y), QPointF(x + rng.range(-1, 1), y - rng.range(2, 5)));
    }
    for (int i = 0; i < 6; ++i) {
        const double y = rng.range(ground + 10, 100);
        drawGroundFern(p, rng, rng.range(0, 150), y, 4 + (y - ground) * 0.2, frond);
    }
    p.end();
    paintingFinish(img, v, 122, 0.4);
    return img;
}

} // namespace paint
