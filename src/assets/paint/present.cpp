// SPDX-License-Identifier: GPL-3.0-or-later
// Photographs of today's world that explain the fossils: living corals, drying mud, a
// reconstructed raptor, tree ferns in an equatorial forest.
#include "flora.h"
#include "pictures.h"
#include "props.h"

#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <vector>

namespace paint {

namespace {

template <typename Fn> QImage fillWorld(const View &v, Fn colourAt)
{
    QImage img(v.width, v.height, QImage::Format_RGB32);
    for (int py = 0; py < v.height; ++py) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(py));
        for (int px = 0; px < v.width; ++px)
            line[px] = toQRgb(colourAt(v.wx(px), v.wy(py)));
    }
    return img;
}

void brainCoral(QPainter &p, Rng &rng, QPointF c, double r, QColor colour)
{
    QPainterPath dome;
    dome.addEllipse(c, r, r * 0.65);
    QRadialGradient g(c - QPointF(r * 0.4, r * 0.45), r * 1.4);
    g.setColorAt(0, colour.lighter(135));
    g.setColorAt(1, colour.darker(170));
    p.fillPath(dome, g);
    p.save();
    p.setClipPath(dome);
    p.setPen(QPen(colour.darker(190), r * 0.06));
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 9; ++i) { // meandering grooves
        QPainterPath m;
        double x = c.x() - r, y = c.y() - r * 0.6 + i * r * 0.15;
        m.moveTo(x, y);
        while (x < c.x() + r) {
            x += r * 0.15;
            y += rng.range(-0.12, 0.12) * r;
            m.lineTo(x, y);
        }
        p.drawPath(m);
    }
    p.restore();
}

void branchingCoral(QPainter &p, Rng &rng, QPointF base, double size, QColor colour, int depth)
{
    const double a = -M_PI / 2 + rng.range(-0.6, 0.6);
    const QPointF tip = base + QPointF(std::cos(a), std::sin(a)) * size;
    QLinearGradient g(base, tip);
    g.setColorAt(0, colour.darker(130));
    g.setColorAt(1, colour.lighter(125));
    p.setPen(QPen(QBrush(g), size * 0.22, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(base, tip);
    if (depth > 0) {
        for (int i = 0; i < 2; ++i)
            branchingCoral(p, rng, tip, size * 0.7, colour, depth - 1);
    }
}

void fish(QPainter &p, QPointF at, double size, bool left, QColor body, QColor stripe)
{
    p.save();
    p.translate(at);
    p.scale(left ? -size : size, size);
    QPainterPath f;
    f.moveTo(-1, 0);
    f.cubicTo(-0.5, -0.6, 0.5, -0.5, 0.8, 0);
    f.cubicTo(0.5, 0.5, -0.5, 0.6, -1, 0);
    f.moveTo(0.7, 0);
    f.lineTo(1.2, -0.4);
    f.lineTo(1.1, 0);
    f.lineTo(1.2, 0.4);
    f.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawPath(f);
    p.setBrush(stripe);
    p.drawRect(QRectF(-0.2, -0.45, 0.18, 0.9));
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(-0.65, -0.08), 0.08, 0.08);
    p.restore();
}

} // namespace

QImage livingCorals(const View &v)
{
    QImage img = fillWorld(v, [](double x, double y) {
        const double t = clamp01(y / 110);
        Rgb c = mix(Rgb{110, 196, 214}, Rgb{30, 100, 150}, t);
        const Cell cell = voronoi(x / 10 + 0.3 * valueNoise(x * 0.05, y * 0.05, 201), y / 10, 202);
        const double caustic = std::pow(smoothstep(0.15, 0.0, cell.d2 - cell.d1), 2.0);
        return c + Rgb{18, 22, 20} * (caustic * (1 - t) * 0.7);
    });
    QPainter p(&img);
    setWorld(p, v);
    p.setPen(Qt::NoPen);
    QPainterPath floor;
    floor.moveTo(-5, 74);
    floor.cubicTo(40, 66, 90, 78, 160, 68);
    floor.lineTo(160, 120);
    floor.lineTo(-5, 120);
    floor.closeSubpath();
    p.fillPath(floor, QColor(196, 186, 150));
    Rng rng(2020);
    const QColor tones[] = {QColor(200, 150, 80), QColor(170, 110, 150), QColor(120, 150, 90),
                            QColor(214, 120, 90), QColor(190, 170, 110)};
    for (int i = 0; i < 34; ++i) {
        const QPointF at(rng.range(-5, 155), rng.range(66 + i * 0.9, 80 + i));
        const double s = rng.range(9, 17) * (0.6 + (at.y() - 66) / 60);
        if (rng.chance(0.5))
            brainCoral(p, rng, at, s, tones[rng.below(5)]);
        else
            branchingCoral(p, rng, at, s * 0.9, tones[rng.below(5)], 3);
    }
    const QColor fishBody[] = {QColor(250, 210, 40), QColor(40, 90, 220), QColor(250, 130, 30)};
    for (int i = 0; i < 7; ++i)
        fish(p, QPointF(rng.range(10, 140), rng.range(20, 65)), rng.range(3, 5), rng.chance(0.5),
             fishBody[i % 3], QColor(250, 250, 245));
    p.end();
    Finish f;
    f.desaturate = 0.05;
    finish(img, v, 203, f);
    return img;
}

QImage dryingMud(const View &v)
{
    Surface s(v);
    const double cellSize = 30;
    for (int py = 0; py < v.height; ++py) {
        for (int px = 0; px < v.width; ++px) {
            const double x = v.wx(px), y = v.wy(py);
            const double qx = x / cellSize + 0.2 * fbm(x * 0.05, y * 0.05, 211, 3);
            const double qy = y / cellSize + 0.2 * fbm(x * 0.05 + 3, y * 0.05, 212, 3);
            const Cell c = voronoi(qx, qy, 213, 0.85);
            const double edge = (c.d2 - c.d1) * cellSize;
            const double width = 1.8 + 1.0 * valueNoise(x * 0.06, y * 0.06, 214);
            const double crack = smoothstep(width, width * 0.5, edge);
            const double curl = smoothstep(10, width, edge) * (1 - crack); // edges lift as they dry
            const double broad = fbm(x * 0.03, y * 0.03, 215, 3);
            s.h(px, py) = static_cast<float>(3.0 - crack * 4 + curl * curl * 2.2 + broad * 0.3 +
                                             valueNoise(x * 1.4, y * 1.4, 216) * 0.08);
            Rgb col = mix(Rgb{170, 150, 120}, Rgb{140, 120, 96}, clamp01(0.5 + broad));
            col = mix(col, Rgb{196, 182, 156}, curl * 0.5);
            col = mix(col, Rgb{50, 40, 32}, crack);
            s.a(px, py) = col;
        }
    }
    Light light;
    light.relief = 1.1;
    light.shadowReach = 6;
    light.shadowDepth = 0.65;
    light.cavity = 0.3;
    QImage img = shade(s, light);
    finish(img, v, 217, Finish{});
    return img;
}

namespace {

QPainterPath raptorShape()
{
    // Side view facing left, feet near y = 0, about 100 units long.
    QPainterPath body;
    body.moveTo(-42, -36);                      // snout
    body.cubicTo(-38, -41, -30, -42, -26, -39); // skull
    body.cubicTo(-22, -37, -20, -33, -16, -30); // neck, top
    body.cubicTo(-8, -28, 4, -30, 14, -30);     // back
    body.cubicTo(30, -30, 48, -32, 62, -33);    // tail, held straight
    body.lineTo(62, -31.5);
    body.cubicTo(46, -28, 28, -24, 12, -20);    // tail underside
    body.cubicTo(4, -17, -6, -19, -12, -24);    // belly
    body.cubicTo(-17, -27, -21, -30, -26, -33); // throat
    body.lineTo(-40, -34);                      // lower jaw
    body.closeSubpath();
    QPainterPath legs;
    auto leg = [&](double hip, double shift) {
        legs.moveTo(hip - 4, -24);
        legs.cubicTo(hip + 6, -20, hip + 8, -14, hip + 3 + shift, -10);
        legs.lineTo(hip + 1 + shift, -1);
        legs.lineTo(hip - 6 + shift, 0);
        legs.lineTo(hip - 6 + shift, -1.5);
        legs.lineTo(hip - 1 + shift, -3);
        legs.lineTo(hip + shift, -10);
        legs.cubicTo(hip + 1, -15, hip - 4, -18, hip - 6, -22);
        legs.closeSubpath();
    };
    leg(4, -4);
    leg(8, 4);
    QPainterPath arm;
    arm.moveTo(-14, -27);
    arm.lineTo(-20, -21);
    arm.lineTo(-23, -22);
    arm.lineTo(-21, -20);
    arm.lineTo(-24, -19);
    arm.lineTo(-18, -19);
    arm.lineTo(-12, -25);
    arm.closeSubpath();
    return body.united(legs).united(arm);
}

} // namespace

QImage raptor(const View &v)
{
    const double horizon = 44;
    QImage img = fillWorld(v, [horizon](double x, double y) {
        if (y < horizon)
            return mix(Rgb{120, 160, 210}, Rgb{214, 214, 206}, clamp01(y / horizon));
        const double t = clamp01((y - horizon) / 70);
        const double streak = fbm(x * 0.05, y * 0.3, 221, 4);
        const double pebble = hashUnit(static_cast<int>(x * 1.5), static_cast<int>(y * 2), 222);
        Rgb c = mix(Rgb{190, 130, 96}, Rgb{160, 90, 60}, t) * (1 + 0.1 * streak);
        return pebble > 0.985 ? c * 0.75 : c;
    });
    QPainter p(&img);
    setWorld(p, v);
    p.setPen(Qt::NoPen);
    QPainterPath hills;
    hills.moveTo(-5, horizon + 1);
    for (int x = -5; x <= 160; x += 4)
        hills.lineTo(x, horizon - 5 - 6 * (0.5 + 0.5 * fbm(x * 0.04, 0, 223, 3)));
    hills.lineTo(160, horizon + 1);
    hills.closeSubpath();
    p.fillPath(hills, QColor(170, 130, 120));
    const QPointF at(70, 92);
    QRadialGradient sh(at + QPointF(12, 0), 40);
    sh.setColorAt(0, QColor(60, 30, 20, 120));
    sh.setColorAt(1, QColor(60, 30, 20, 0));
    p.setBrush(sh);
    p.drawEllipse(at + QPointF(14, 1), 42, 5);
    p.save();
    p.translate(at);
    const QPainterPath shape = raptorShape();
    QLinearGradient g(QPointF(0, -42), QPointF(0, -14));
    g.setColorAt(0, QColor(110, 96, 60));
    g.setColorAt(0.6, QColor(150, 130, 86));
    g.setColorAt(1, QColor(206, 190, 150));
    p.setPen(QPen(QColor(60, 50, 30), 0.4));
    p.setBrush(g);
    p.drawPath(shape);
    p.setPen(QPen(QColor(80, 66, 40, 160), 1.2)); // stripes along the back
    for (int i = 0; i < 7; ++i)
        p.drawLine(QPointF(-6 + i * 7, -29.5), QPointF(-3 + i * 7, -25));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(230, 190, 40));
    p.drawEllipse(QPointF(-31, -37.5), 1.3, 1.1);
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(-31, -37.5), 0.5, 0.8);
    p.setPen(QPen(QColor(240, 236, 220), 0.5)); // teeth
    for (int i = 0; i < 5; ++i)
        p.drawLine(QPointF(-40 + i * 2.5, -35.2), QPointF(-40 + i * 2.5, -34.4));
    p.restore();
    p.end();
    Finish f;
    f.desaturate = 0.1;
    finish(img, v, 224, f);
    return img;
}

namespace {

// Softens everything painted so far: the far part of a scene, out of focus behind the near.
void defocus(QImage &img, int radius)
{
    const int w = img.width(), h = img.height();
    std::vector<float> ch[3];
    for (auto &c : ch)
        c.resize(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>(y) * w + x;
            ch[0][i] = static_cast<float>(qRed(line[x]));
            ch[1][i] = static_cast<float>(qGreen(line[x]));
            ch[2][i] = static_cast<float>(qBlue(line[x]));
        }
    }
    for (auto &c : ch)
        boxBlur(c, w, h, radius);
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>(y) * w + x;
            line[x] = toQRgb(Rgb{ch[0][i], ch[1][i], ch[2][i]});
        }
    }
}

QColor veiled(QColor c, QColor mist, double fade)
{
    return QColor::fromRgbF(c.redF() + (mist.redF() - c.redF()) * fade,
                            c.greenF() + (mist.greenF() - c.greenF()) * fade,
                            c.blueF() + (mist.blueF() - c.blueF()) * fade);
}

} // namespace

QImage treeFernForest(const View &v)
{
    const double ground = 96;
    QImage img = fillWorld(v, [ground](double x, double y) {
        // Bright haze above, the forest's dim green depth lower down.
        Rgb c = mix(Rgb{206, 222, 200}, Rgb{104, 132, 92}, std::pow(clamp01(y / ground), 1.4));
        return c * (1 + 0.06 * fbm(x * 0.04, y * 0.04, 231, 3));
    });
    Rng rng(2323);
    const QColor trunk(62, 46, 34), frond(50, 104, 38), mist(196, 214, 188);
    {
        QPainter p(&img);
        setWorld(p, v);
        for (int layer = 0; layer < 2; ++layer) { // far ferns, pale in the mist
            const double fade = 0.7 - layer * 0.22;
            const int count = 7 - layer * 2;
            for (int i = 0; i < count; ++i) {
                const double x = (i + rng.range(0.2, 0.8)) * 170.0 / count - 10;
                drawTreeFern(p, rng, x, ground - 12 + layer * 4, 30 + layer * 14,
                             veiled(trunk, mist, fade * 0.8), veiled(frond, mist, fade));
            }
            p.fillRect(QRectF(-10, -10, 180, 140), QColor(200, 216, 192, 50));
        }
    }
    defocus(img, std::max(1, static_cast<int>(v.scale * 0.4)));
    QPainter p(&img);
    setWorld(p, v);
    p.setPen(Qt::NoPen);
    // Forest floor: dark litter, mossy patches and a trail of trodden earth.
    QPainterPath floor;
    floor.moveTo(-5, ground - 5);
    for (int x = -5; x <= 160; x += 5)
        floor.lineTo(x, ground - 5 + 1.5 * fbm(x * 0.05, 0, 233, 2));
    floor.lineTo(160, 120);
    floor.lineTo(-5, 120);
    floor.closeSubpath();
    QLinearGradient soil(QPointF(0, ground - 6), QPointF(0, 114));
    soil.setColorAt(0, QColor(70, 90, 52));
    soil.setColorAt(1, QColor(40, 50, 30));
    p.fillPath(floor, soil);
    for (int i = 0; i < 160; ++i) { // litter and moss in small dabs
        const double y = rng.range(ground - 4, 114);
        const double x = rng.range(-5, 155);
        const double r = 0.3 + (y - ground) * 0.03 + rng.range(0, 0.4);
        p.setBrush(rng.chance(0.5) ? QColor(92, 110, 56, 90) : QColor(60, 48, 32, 90));
        p.drawEllipse(QPointF(x, y), r * 1.8, r * 0.5);
    }
    QPainterPath path; // a trail winding between the trunks
    path.moveTo(62, ground - 4);
    path.cubicTo(70, ground + 4, 40, ground + 12, 48, 120);
    path.lineTo(108, 120);
    path.cubicTo(90, ground + 12, 80, ground + 4, 67, ground - 4);
    path.closeSubpath();
    QLinearGradient trail(QPointF(0, ground - 4), QPointF(0, 114));
    trail.setColorAt(0, QColor(150, 130, 96));
    trail.setColorAt(1, QColor(112, 88, 60));
    p.fillPath(path, trail);
    // The tall ferns of the front row, then the undergrowth at their feet.
    const double xs[] = {8, 34, 118, 146};
    const double hs[] = {72, 86, 90, 66};
    for (int i = 0; i < 4; ++i)
        drawTreeFern(p, rng, xs[i] + rng.range(-2, 2), ground - 2 + i % 2 * 3, hs[i], trunk, frond);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 16; ++i) {
        double x = rng.range(-5, 155);
        if (x > 44 && x < 100)
            x = x < 72 ? x - 28 : x + 28;
        const double y = rng.range(ground - 2, 112);
        drawGroundFern(p, rng, x, y, 5 + (y - ground) * 0.6 + rng.range(0, 2),
                       veiled(frond, QColor(120, 150, 80), 0.2));
    }
    // A walker on the trail gives the scale: about 1.7 m against ferns of 10 m.
    const QPointF w(66, ground - 2);
    const double hgt = 12.5;
    p.setBrush(QColor(30, 30, 20, 70));
    p.drawEllipse(w + QPointF(1.5, 0.3), 3.2, 0.8);
    QPainterPath legs;
    legs.moveTo(w + QPointF(-1.3, -hgt * 0.47));
    legs.lineTo(w + QPointF(1.2, -hgt * 0.47));
    legs.lineTo(w + QPointF(0.9, 0));
    legs.lineTo(w + QPointF(0.15, 0));
    legs.lineTo(w + QPointF(0, -hgt * 0.35));
    legs.lineTo(w + QPointF(-0.25, 0));
    legs.lineTo(w + QPointF(-1.0, 0));
    legs.closeSubpath();
    p.fillPath(legs, QColor(52, 56, 66));
    QPainterPath body;
    body.addRoundedRect(QRectF(w.x() - 1.55, w.y() - hgt * 0.82, 3.1, hgt * 0.38), 0.9, 0.9);
    QLinearGradient shirt(QPointF(w.x() - 1.5, 0), QPointF(w.x() + 1.5, 0));
    shirt.setColorAt(0, QColor(196, 70, 52));
    shirt.setColorAt(1, QColor(120, 36, 30));
    p.fillPath(body, shirt);
    p.fillRect(QRectF(w.x() - 1.2, w.y() - hgt * 0.8, 2.4, hgt * 0.3), QColor(70, 74, 60)); // bag
    p.setBrush(QColor(150, 110, 86));
    p.drawEllipse(QPointF(w.x(), w.y() - hgt * 0.9), 0.95, 1.15);
    p.setBrush(QColor(50, 40, 30));
    p.drawEllipse(QPointF(w.x(), w.y() - hgt * 0.95), 0.95, 0.6);
    p.end();
    Finish f;
    f.desaturate = 0.18;
    f.grain = 6;
    f.mottle = 0.06;
    f.vignette = 0.25;
    finish(img, v, 232, f);
    return img;
}

} // namespace paint
