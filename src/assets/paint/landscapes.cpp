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
