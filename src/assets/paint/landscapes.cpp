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

} // namespace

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
