// SPDX-License-Identifier: GPL-3.0-or-later
// Present-day places where sediments settle: a shell beach, rippled shallows, a river bed.
// The thumbnails are close views; the photographs step back to show the setting around them.
#include "ground.h"
#include "pictures.h"
#include "props.h"
#include "shells.h"

#include <QPainterPath>
#include <cmath>

namespace paint {

namespace {

double shoreline(double x)
{
    return -30 + 5 * std::sin(x * 0.025) + 4 * fbm(x * 0.02, 0, 71, 3);
}

void beachSand(Surface &s)
{
    const View &v = s.view;
    for (int py = 0; py < v.height; ++py) {
        for (int px = 0; px < v.width; ++px) {
            const double x = v.wx(px), y = v.wy(py);
            const double shore = shoreline(x);
            const double broad = fbm(x * 0.03, y * 0.03, 72, 3);
            const double fine = valueNoise(x * 1.5, y * 1.5, 73);
            const double speck = hashUnit(static_cast<int>(std::floor(x * 2.5)),
                                          static_cast<int>(std::floor(y * 2.5)), 74);
            const double wet = smoothstep(45 + 8 * broad, 20, y - shore + 10 * broad);
            // Swash lines: thin arcs of darker sand left by the last waves.
            const double swash = std::sin((y - shore) * 0.5 + 3 * fbm(x * 0.03, 7, 75, 2));
            s.h(px, py) = static_cast<float>(0.3 * broad + 0.1 * fine);
            Rgb c = mix(Rgb{222, 204, 170}, Rgb{200, 180, 146}, clamp01(0.5 + broad));
            c = mix(c, Rgb{150, 130, 104}, wet * 0.85);
            c = c * (1.0 - 0.05 * wet * (swash > 0.93 ? 1 : 0));
            c = c * (0.94 + 0.06 * fine + (speck > 0.92 ? 0.1 : 0.0) - (speck < 0.05 ? 0.12 : 0.0));
            s.a(px, py) = c;
        }
    }
}

void seaEdge(QImage &img, const View &v)
{
    for (int py = 0; py < v.height; ++py) {
        const double y = v.wy(py);
        if (y > 0)
            break;
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(py));
        for (int px = 0; px < v.width; ++px) {
            const double x = v.wx(px);
            const double d = shoreline(x) - y; // positive over the water
            if (d < -3)
                continue;
            const double wave = fbm(x * 0.03, y * 0.25, 76, 4);
            Rgb water = mix(Rgb{118, 150, 146}, Rgb{60, 96, 108}, smoothstep(0, 40, d));
            water = water * (0.92 + 0.14 * wave);
            const double foam = smoothstep(4, 0.5, std::fabs(d - 1.5 - 2 * wave)) +
                                0.6 * smoothstep(0.62, 0.75, wave) * smoothstep(30, 5, d);
            water = mix(water, Rgb{232, 234, 228}, clamp01(foam));
            const double alpha = smoothstep(-3, 1, d);
            line[px] = toQRgb(mix(fromQRgb(line[px]), water, alpha * 0.9));
        }
    }
}

} // namespace

QImage shellBeach(const View &v)
{
    Surface s(v);
    beachSand(s);
    Rng rng(7001);
    const Rgb tones[] = {{236, 224, 200}, {228, 180, 140}, {214, 196, 176},
                         {238, 232, 222}, {196, 150, 120}, {210, 200, 190}};
    for (int i = 0; i < 150; ++i) {
        // Half of them along strandlines, where the waves dropped them.
        const double x = rng.range(-50, 200);
        double y = rng.range(-25, 128);
        if (rng.chance(0.5))
            y = (rng.chance(0.5) ? 46 : -8) + shoreline(x) + 30 + rng.range(-6, 6);
        if (y < shoreline(x) + 4)
            continue;
        if (rng.chance(0.12)) {
            stampSpiral(s, x, y, rng.range(6, 9), rng.range(0, 2 * M_PI), Rgb{214, 184, 150});
            continue;
        }
        Shell sh;
        sh.x = x;
        sh.y = y;
        sh.size = rng.range(6, 11);
        sh.angle = rng.range(0, 2 * M_PI);
        sh.ribs = rng.chance(0.5) ? 18 : 26;
        sh.inside = rng.chance(0.3);
        sh.broken = rng.chance(0.15);
        sh.cutAngle = rng.range(0, 2 * M_PI);
        sh.colour = tones[rng.below(6)];
        sh.band = mix(sh.colour, Rgb{150, 100, 80}, 0.5);
        stampShell(s, sh);
    }
    Light light;
    light.relief = 1.4;
    light.shadowReach = 5;
    light.shadowDepth = 0.6;
    light.cavity = 0.2;
    QImage img = shade(s, light);
    seaEdge(img, v);
    finish(img, v, 77, Finish{});
    return img;
}

namespace {

// A white egret standing in the water, facing left, its feet at (fx, fy).
QPainterPath egretBody(double fx, double fy)
{
    QPainterPath body;
    body.addEllipse(QPointF(fx + 3, fy - 33), 11.5, 6.5);
    QPainterPath tail;
    tail.moveTo(fx + 10, fy - 36);
    tail.lineTo(fx + 22, fy - 28);
    tail.lineTo(fx + 9, fy - 29);
    tail.closeSubpath();
    QPainterPath head;
    head.addEllipse(QPointF(fx - 6, fy - 60), 3.2, 2.4);
    return body.united(tail).united(head);
}

QPainterPath egretNeck(double fx, double fy)
{
    QPainterPath neck;
    neck.moveTo(fx - 6, fy - 36);
    neck.cubicTo(fx - 17, fy - 42, fx + 3, fy - 50, fx - 5, fy - 59);
    return neck;
}

void paintEgret(QPainter &p, double fx, double fy, bool reflection)
{
    const QColor white = reflection ? QColor(214, 226, 226) : QColor(246, 246, 240);
    const QColor dark(40, 40, 36);
    QPen leg(dark, 1.1);
    p.setPen(leg);
    p.drawLine(QPointF(fx - 2, fy), QPointF(fx + 1, fy - 15));
    p.drawLine(QPointF(fx + 1, fy - 15), QPointF(fx + 1, fy - 28));
    p.drawLine(QPointF(fx + 5, fy - 1), QPointF(fx + 4, fy - 28));
    QPen neck(white, 3.6, Qt::SolidLine, Qt::RoundCap);
    p.setPen(neck);
    p.setBrush(Qt::NoBrush);
    p.drawPath(egretNeck(fx, fy));
    QLinearGradient shadeBody(QPointF(fx, fy - 40), QPointF(fx + 4, fy - 26));
    shadeBody.setColorAt(0, white);
    shadeBody.setColorAt(1, white.darker(125));
    p.setPen(Qt::NoPen);
    p.fillPath(egretBody(fx, fy), shadeBody);
    QPainterPath bill;
    bill.moveTo(fx - 8.5, fy - 61);
    bill.lineTo(fx - 21, fy - 59.3);
    bill.lineTo(fx - 8.5, fy - 59);
    bill.closeSubpath();
    p.fillPath(bill, QColor(214, 170, 40));
    p.setBrush(dark);
    p.drawEllipse(QPointF(fx - 7, fy - 60.6), 0.6, 0.6);
}

} // namespace

QImage rippleShallows(const View &v)
{
    Surface s(v);
    for (int py = 0; py < v.height; ++py) {
        for (int px = 0; px < v.width; ++px) {
            const double x = v.wx(px), y = v.wy(py);
            // The stirred surface bends the view of the bottom a little.
            const double bx = x + 1.2 * valueNoise(x * 0.08, y * 0.15, 81);
            const double by = y + 1.2 * valueNoise(x * 0.08 + 4, y * 0.15, 82);
            const double prof = rippleHeight(bx, by, 14, 1.0);
            s.h(px, py) = static_cast<float>(prof * 1.8 + fbm(bx * 0.05, by * 0.05, 83, 3) * 0.6 +
                                             valueNoise(bx * 1.5, by * 1.5, 84) * 0.1);
            const double broad = fbm(x * 0.03, y * 0.03, 85, 3);
            Rgb c = mix(Rgb{196, 180, 146}, Rgb{160, 146, 116}, clamp01(0.5 + broad));
            s.a(px, py) = mix(c, Rgb{210, 196, 160}, prof * 0.2);
        }
    }
    Light light;
    light.relief = 1.2;
    light.elevation = 34;
    light.shadowReach = 7;
    light.shadowDepth = 0.35;
    light.cavity = 0.1;
    QImage img = shade(s, light);
    // Water: tint deepening upwards, sunlight focused into a moving net of bright lines.
    for (int py = 0; py < v.height; ++py) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(py));
        for (int px = 0; px < v.width; ++px) {
            const double x = v.wx(px), y = v.wy(py);
            const double qx = x / 9 + 0.4 * valueNoise(x * 0.05, y * 0.05, 86);
            const double qy = y / 9 + 0.4 * valueNoise(x * 0.05 + 3, y * 0.05, 87);
            const Cell c = voronoi(qx, qy, 88, 0.9);
            const double caustic = std::pow(smoothstep(0.16, 0.0, c.d2 - c.d1), 2.0);
            const double depth = clamp01(0.45 - y * 0.003);
            Rgb col = mix(fromQRgb(line[px]), Rgb{84, 140, 140}, depth);
            col = col + Rgb{30, 34, 28} * (caustic * 0.6);
            const double glint = smoothstep(0.8, 0.95, valueNoise(x * 0.1, y * 0.6, 89));
            col = mix(col, Rgb{236, 240, 236}, glint * 0.5);
            line[px] = toQRgb(col);
        }
    }
    QPainter p(&img);
    setWorld(p, v);
    const double fx = 106, fy = 96;
    p.save(); // reflection: the bird upside down below its feet, faint
    p.translate(0, 2 * fy);
    p.scale(1, -1);
    p.setOpacity(0.3);
    paintEgret(p, fx, fy, true);
    p.restore();
    paintEgret(p, fx, fy, false);
    // Rings spreading from the legs.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(230, 240, 236, 120), 0.7));
    p.drawEllipse(QPointF(fx + 1.5, fy), 6, 1.8);
    p.drawEllipse(QPointF(fx + 1.5, fy), 10, 3);
    p.end();
    finish(img, v, 90, Finish{});
    return img;
}

QImage riverBed(const View &v)
{
    Surface s(v);
    sandyMatrix(s, 91, Rgb{176, 166, 146}, Rgb{140, 130, 112}, 0.4);
    auto channel = [](double x) { return -38 + 14 * std::sin(x * 0.018 + 0.6); };
    PebbleField big;
    big.x0 = -70;
    big.y0 = -80;
    big.x1 = 250;
    big.y1 = 160;
    big.rmax = 11;
    big.rmin = 1.2;
    big.count = 900;
    big.packing = 0.92;
    // Bars of stones with sandy hollows between them, thinning towards the channel.
    big.density = [channel](double x, double y) {
        const double bar = fbm(x * 0.02, y * 0.02, 92, 3);
        return clamp01(0.75 + bar * 1.6) * smoothstep(8, 22, std::fabs(y - channel(x)));
    };
    stampPebbles(s, 9301, big,
                 {{150, 148, 142},
                  {120, 114, 106},
                  {170, 156, 134},
                  {136, 112, 90},
                  {190, 186, 176},
                  {96, 92, 88},
                  {160, 130, 104}});
    Light light;
    light.relief = 1.2;
    light.shadowReach = 6;
    light.shadowDepth = 0.65;
    light.cavity = 0.35;
    QImage img = shade(s, light);
    // Shallow water in the channel: the stones show through, tinted and glinting.
    for (int py = 0; py < v.height; ++py) {
        const double y = v.wy(py);
        if (y > 0)
            break;
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(py));
        for (int px = 0; px < v.width; ++px) {
            const double x = v.wx(px);
            const double d = 14 - std::fabs(y - channel(x)) + 2 * valueNoise(x * 0.1, y * 0.1, 93);
            if (d < 0)
                continue;
            const double streak = valueNoise(x * 0.05, y * 0.4, 94);
            Rgb water = mix(Rgb{96, 112, 106}, Rgb{150, 170, 170}, clamp01(0.5 + streak));
            const double a = smoothstep(0, 3, d) * 0.75;
            line[px] = toQRgb(mix(fromQRgb(line[px]), water, a));
        }
    }
    paintHammer(img, v, 48, 78, 28, 72);
    finish(img, v, 95, Finish{});
    return img;
}

} // namespace paint
