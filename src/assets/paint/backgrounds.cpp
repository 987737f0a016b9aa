// SPDX-License-Identifier: GPL-3.0-or-later
// The stage windows' gradient background and the tall present-day hillside.
#include "pictures.h"
#include "props.h"

#include <QPainterPath>
#include <cmath>

namespace paint {

QImage gradientBackground(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    const Rgb top{251, 251, 255}, rim{200, 200, 240};
    const double cx = w / 2.0, cy = h / 2.0;
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // Conical: the colour depends only on the direction from the centre, palest
            // straight up and reaching the lavender at the sides and below.
            const double up = -(y + 0.5 - cy) / std::hypot(x + 0.5 - cx, y + 0.5 - cy + 1e-9);
            const double t = std::pow((1.0 - up) / 2.0, 0.5);
            Rgb c = mix(top, rim, t);
            const double d = hashUnit(x, y, 5) - 0.5; // dither against banding
            c = c + Rgb{static_cast<float>(d), static_cast<float>(d), static_cast<float>(d)};
            line[x] = toQRgb(c);
        }
    }
    return img;
}

namespace {

// Band boundaries of the hillside, in rows, wavering a little across the picture.
struct Bands {
    double skyEnd, cliffEnd, woodEnd, redEnd, vineEnd;
};

Bands bandsAt(double x)
{
    Bands b;
    b.skyEnd = 3 + 4 * (0.5 + 0.5 * valueNoise(x * 0.05, 0, 131));
    b.cliffEnd = 122 + 8 * valueNoise(x * 0.04, 1, 132);
    b.woodEnd = 200 + 4 * valueNoise(x * 0.05, 2, 133);
    b.redEnd = 270 + 4 * valueNoise(x * 0.05, 3, 134);
    b.vineEnd = 390 + 5 * valueNoise(x * 0.04, 4, 135);
    return b;
}

void cliffs(double x, double y, float &h, Rgb &c)
{
    const double joint = valueNoise(x * 0.12, y * 0.015, 136);
    const double bed = std::sin(y * 0.35 + 2 * fbm(x * 0.03, y * 0.03, 137, 2));
    const double face = fbm(x * 0.04, y * 0.02, 138, 4);
    h = static_cast<float>(face * 4 + std::fabs(joint) * 2.5 + (bed > 0.85 ? 0.8 : 0.0));
    c = mix(Rgb{224, 216, 196}, Rgb{182, 172, 152}, clamp01(0.5 + face));
    c = c * (std::fabs(joint) < 0.06 ? 0.7 : 1.0);
    if (fbm(x * 0.1, y * 0.1, 139, 2) > 0.45) // shrubs clinging to ledges
        c = Rgb{92, 104, 62};
}

void woods(double x, double y, float &h, Rgb &c)
{
    const Cell cell = voronoi(x / 9, y / 7, 140, 0.9);
    const double crown = std::sqrt(std::max(0.0, 1.0 - cell.d1 * cell.d1 * 1.6));
    h = static_cast<float>(crown * 5 + valueNoise(x * 0.8, y * 0.8, 141) * 0.4);
    const double tone = (cell.id % 100) / 100.0;
    c = mix(Rgb{60, 86, 44}, Rgb{96, 118, 60}, tone) * (0.85 + 0.3 * crown);
}

void redRock(double x, double y, float &h, Rgb &c)
{
    const double bed = std::sin(y * 0.6 + 1.5 * fbm(x * 0.04, y * 0.04, 142, 2));
    const double face = fbm(x * 0.05, y * 0.05, 143, 4);
    h = static_cast<float>(face * 3 + bed * 0.5);
    c = mix(Rgb{182, 82, 58}, Rgb{140, 58, 42}, clamp01(0.5 + face + 0.2 * bed));
}

void vineyards(double x, double y, double top, float &h, Rgb &c)
{
    // Rows climb the slope, closer together higher up as they recede.
    const double depth = (y - top) / 120.0;
    const double spacing = 4 + 6 * depth;
    const double row =
        std::sin((y + 0.08 * x + 2 * valueNoise(x * 0.03, y * 0.03, 144)) * 2 * M_PI / spacing);
    const double leaf = smoothstep(0.1, 0.6, row) * (0.7 + 0.3 * valueNoise(x * 0.5, y * 0.5, 145));
    h = static_cast<float>(leaf * 1.5);
    c = mix(Rgb{176, 146, 104}, Rgb{78, 112, 46}, leaf);
}

void darkGround(double x, double y, float &h, Rgb &c)
{
    const double clod = fbm(x * 0.15, y * 0.15, 146, 4);
    h = static_cast<float>(clod * 2.5);
    c = mix(Rgb{74, 64, 56}, Rgb{44, 38, 34}, clamp01(0.5 + clod));
    if (hashUnit(static_cast<int>(x * 0.7), static_cast<int>(y * 0.7), 147) > 0.97)
        c = Rgb{120, 112, 100}; // scattered stones
}

void farmhouse(QImage &img)
{
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 36, 30, 90)); // shadow on the slope, down-right
    p.drawRect(QRectF(52, 318, 44, 10));
    p.setBrush(QColor(226, 206, 168)); // lit gable wall
    p.drawRect(QRectF(46, 302, 18, 18));
    p.setBrush(QColor(176, 156, 124)); // long wall in shade
    p.drawRect(QRectF(64, 304, 28, 16));
    QPainterPath roof;
    roof.moveTo(44, 303);
    roof.lineTo(55, 294);
    roof.lineTo(92, 296);
    roof.lineTo(94, 305);
    roof.lineTo(64, 305);
    roof.closeSubpath();
    p.setBrush(QColor(176, 86, 56));
    p.drawPath(roof);
    p.setBrush(QColor(54, 40, 32)); // door and windows
    p.drawRect(QRectF(52, 311, 5, 9));
    p.drawRect(QRectF(70, 309, 4, 4));
    p.drawRect(QRectF(82, 309, 4, 4));
    p.setBrush(QColor(48, 70, 36)); // a cypress beside it
    p.drawEllipse(QPointF(100, 306), 3.2, 12);
}

} // namespace

QImage hillside()
{
    const View v = thumbView(141, 530);
    Surface s(v);
    for (int py = 0; py < v.height; ++py) {
        for (int px = 0; px < v.width; ++px) {
            const double x = v.wx(px), y = v.wy(py);
            const Bands b = bandsAt(x);
            float &h = s.h(px, py);
            Rgb &c = s.a(px, py);
            if (y < b.skyEnd) {
                h = 40;
                c = mix(Rgb{150, 186, 226}, Rgb{190, 212, 232}, y / 8);
            } else if (y < b.cliffEnd) {
                cliffs(x, y, h, c);
                h += 20;
            } else if (y < b.woodEnd) {
                woods(x, y, h, c);
                h += 10;
            } else if (y < b.redEnd) {
                redRock(x, y, h, c);
                h += 6;
            } else if (y < b.vineEnd) {
                vineyards(x, y, b.redEnd, h, c);
            } else {
                darkGround(x, y, h, c);
            }
        }
    }
    Light light;
    light.relief = 0.8;
    light.shadowReach = 3;
    light.shadowDepth = 0.4;
    light.cavity = 0.15;
    QImage img = shade(s, light);
    farmhouse(img);
    finish(img, v, 148, Finish{});
    return img;
}

} // namespace paint
