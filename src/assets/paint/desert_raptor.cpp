// SPDX-License-Identifier: GPL-3.0-or-later
// A reconstruction of a small raptor walking across a dry red plain below eroded buttes.
#include "desert_scrub.h"
#include "pictures.h"
#include "present_body.h"
#include "props.h"
#include "raptor_body.h"

#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <vector>

namespace paint {

namespace {

// Long feathers along the trailing edge of a forearm.
void feathers(QPainter &p, QPointF from, QPointF to, QPointF hang, int count, double len,
              QColor dark, QColor pale)
{
    for (int i = 0; i < count; ++i) {
        const double t = (i + 0.5) / count;
        const QPointF root = from + (to - from) * t;
        const double l = len * (0.7 + 0.5 * std::sin(M_PI * t));
        const QPointF tip = root + hang * l;
        const QPointF n(-hang.y(), hang.x());
        QPainterPath f;
        f.moveTo(root + n * 0.6);
        f.quadTo(root + hang * (l * 0.6) + n * 1.1, tip);
        f.quadTo(root + hang * (l * 0.5) - n * 0.7, root - n * 0.6);
        f.closeSubpath();
        QLinearGradient g(root, tip);
        g.setColorAt(0, dark);
        g.setColorAt(0.7, dark.darker(120));
        g.setColorAt(1, pale);
        p.setPen(QPen(dark.darker(160), 0.12));
        p.setBrush(g);
        p.drawPath(f);
    }
    p.setPen(Qt::NoPen);
}

// The dry plain seen from a metre up: ground X across and Z away in metres, d the picture
// units below the horizon. Undulations, crusted patches, gravel in drifts and loose stones,
// lit from the upper left, with detail fading into the distance.
double plainHeight(double gx, double gz, double fineFade)
{
    double h = 0.3 * fbm(gx * 0.25, gz * 0.25, 281, 3) + 0.06 * fbm(gx * 1.2, gz * 1.2, 282, 3);
    if (fineFade > 0)
        h += fineFade * 0.012 * fbm(gx * 6, gz * 6, 283, 2);
    return h;
}

Rgb groundAt(double x, double d)
{
    const double H = 1.0, F = 220.0;
    const double gz = H * F / d, gx = (x - 75) * H / d;
    const double fineFade = smoothstep(6, 30, d);
    const double e = 0.01;
    const double h0 = plainHeight(gx, gz, fineFade);
    double hx = (plainHeight(gx + e, gz, fineFade) - h0) / e;
    double hz = (plainHeight(gx, gz + e, fineFade) - h0) / e;
    // Stones: a cell field whose cells hold a stone where the gravel drifts are; each a
    // low dome with an uneven outline.
    const double drift = fbm(gx * 1.5, gz * 0.8, 284, 3);
    const Cell c = voronoi(gx * 9, gz * 9, 285, 0.85);
    const double size = 0.28 + 0.3 * hashUnit(static_cast<int>(c.id), 1, 286);
    const double has = smoothstep(-0.35, 0.3, drift) * hashUnit(static_cast<int>(c.id), 2, 287);
    const double rim = c.d1 * (1 + 0.25 * valueNoise(gx * 40, gz * 40, 292));
    const bool stone = fineFade > 0 && has > 0.45 && rim < size;
    if (stone) {
        // The dome's slope, from the offset to the cell's site (cell units are 1/9 m).
        const double q = rim / size;
        const double k = fineFade * 0.06 * (0.6 + has) * 9;
        const double slope = k * q / std::sqrt(std::max(0.05, 1 - q * q)) / (c.d1 + 1e-6);
        hx -= (gx * 9 - c.cx) * slope;
        hz -= (gz * 9 - c.cy) * slope;
    }
    // Sun from the left, a little behind the animal, fairly high.
    const double lx = -0.62, lz = 0.3, ly = 0.72;
    const double nl = std::sqrt(hx * hx + hz * hz + 1);
    const double lam = std::max(0.0, (-hx * lx - hz * lz + ly) / nl);
    const double crust = fbm(gx * 0.35 + 4, gz * 0.35, 288, 4);
    Rgb g = mix(Rgb{198, 136, 98}, Rgb{168, 100, 68}, clamp01(0.5 + crust));
    g = mix(g, Rgb{212, 170, 128}, smoothstep(0.1, 0.45, -crust) * 0.6); // pale dusty crust
    g = mix(g, Rgb{140, 88, 64}, smoothstep(0.0, 0.4, drift) * 0.35);    // darker gravel
    if (stone) {
        const uint32_t k = hashUnit(static_cast<int>(c.id), 3, 289) < 0.5 ? 0 : 1;
        const Rgb col = k ? Rgb{176, 150, 130} : Rgb{120, 84, 66};
        g = mix(g, col * (0.85 + 0.3 * hashUnit(static_cast<int>(c.id), 4, 290)),
                fineFade * smoothstep(size, size * 0.8, rim));
    }
    const double grit = hashUnit(static_cast<int>(gx * 300), static_cast<int>(gz * 300), 222);
    g = g * (1.0 + fineFade * 0.08 * (grit - 0.5));
    g = g * (0.55 + 0.62 * lam);
    // Haze towards the horizon.
    return mix(g, Rgb{206, 176, 160}, smoothstep(25, 1, d) * 0.55);
}

} // namespace

QImage raptor(const View &v)
{
    const double horizon = 46;
    // Pale hazy sky, low far hills, reddish dry ground streaked in perspective.
    QImage img = fillWorld(v, [horizon](double x, double y) {
        Rgb c = mix(Rgb{150, 178, 206}, Rgb{226, 222, 208}, std::pow(clamp01(y / horizon), 1.3));
        c = c * (1.0 + 0.03 * fbm(x * 0.03, y * 0.08, 225, 3));
        const double far = horizon - 7 - 5 * (0.5 + 0.5 * fbm(x * 0.03, 0, 223, 3));
        if (y > far) // far hills, bluish with distance
            c = mix(c,
                    Rgb{172, 160, 168} * (1.0 + 0.05 * fbm(x * 0.2, y * 0.3, 226, 2) +
                                          0.07 * fbm(x * 0.5, y * 0.12, 230, 3)),
                    0.85);
        const double nearHill = horizon - 2.5 - 3 * (0.5 + 0.5 * fbm(x * 0.05 + 9, 0, 227, 3));
        if (y > nearHill) {
            // Gullies down the hill face, lit on their left flanks, and a ledge of harder rock.
            const double gully = fbm(x * 0.3, y * 0.2, 231, 3);
            const double flank = fbm(x * 0.3 + 0.1, y * 0.2, 231, 3) - gully;
            const double ledge = smoothstep(0.6, 0.0, std::fabs(y - nearHill - 1.2)) * 0.08;
            c = mix(Rgb{176, 132, 112}, Rgb{160, 112, 90}, clamp01((y - nearHill) / 5)) *
                (1.0 + 0.06 * fbm(x * 0.3, y * 0.5, 228, 2) + 0.08 * gully - 0.8 * flank + ledge);
        }
        if (y > horizon) {
            const double d = y - horizon + 0.6;
            c = mix(c, groundAt(x, d), smoothstep(0, 2.0, d));
        }
        return c;
    });
    QPainter p(&img);
    setWorld(p, v);
    p.setPen(Qt::NoPen);
    Rng rng(2240);
    p.setPen(QPen(QColor(150, 130, 70), 0.25)); // dry grass tufts
    for (int i = 0; i < 22; ++i) {
        const double y = rng.range(horizon + 5, 112);
        const double x = rng.range(-5, 155);
        const double s = 0.8 + (y - horizon) * 0.05;
        for (int k = 0; k < 6; ++k)
            p.drawLine(QPointF(x, y),
                       QPointF(x + rng.range(-0.8, 0.8) * s, y - rng.range(0.5, 1.2) * s));
    }
    p.setPen(Qt::NoPen);
    p.end();

    const RaptorShape r = raptorShape();
    QTransform place;
    place.translate(72, 99);
    place.scale(0.92, 0.92);
    // Cast shadow: the silhouette flattened onto the ground, thrown to the right.
    {
        QImage mask(v.width, v.height, QImage::Format_ARGB32_Premultiplied);
        mask.fill(Qt::transparent);
        QPainter mp(&mask);
        setWorld(mp, v);
        QTransform flat;
        flat.translate(72, 99);
        flat.scale(0.92, 0.92);
        flat = QTransform(1, 0, 0, 0.16, 0, 0) * QTransform(1, 0, -0.6, 1, 0, 0) * flat;
        mp.setTransform(flat, true);
        mp.setPen(Qt::NoPen);
        mp.setBrush(Qt::black);
        for (const QPainterPath *s :
             {&r.body, &r.nearThigh, &r.nearShin, &r.nearFoot, &r.farThigh, &r.farShin, &r.farFoot})
            mp.drawPath(*s);
        mp.end();
        castShadow(img, mask, 0, 0, static_cast<int>(v.scale * 1.2), 0.42);
        // Where the toes press on the ground: a tight, dark contact shadow.
        QImage contact(v.width, v.height, QImage::Format_ARGB32_Premultiplied);
        contact.fill(Qt::transparent);
        QPainter cp(&contact);
        setWorld(cp, v);
        cp.setTransform(place, true);
        cp.setPen(Qt::NoPen);
        cp.setBrush(Qt::black);
        for (const double bx : {-9.5, 13.0}) {
            cp.drawEllipse(QPointF(bx - 3.4, -0.1), 5.0, 0.7);
            cp.drawEllipse(QPointF(bx + 0.4, -0.1), 1.7, 0.6);
        }
        cp.end();
        castShadow(img, contact, 0, 0, std::max(1, static_cast<int>(v.scale * 0.5)), 0.55);
    }
    std::vector<float> cover(static_cast<size_t>(v.width) * v.height, 0.0f);
    const double px = v.scale;
    Skin skin;
    skin.back = Rgb{132, 90, 52};
    skin.belly = Rgb{236, 214, 172};
    skin.stripe = Rgb{64, 38, 22};
    Skin far = skin;
    far.shade = 0.62;
    far.stripes = 0.5;
    Skin limb = skin;
    limb.stripes = 0.3;
    limb.back = Rgb{138, 100, 62};
    Skin scaly = limb;
    scaly.back = Rgb{118, 104, 84};
    scaly.belly = Rgb{170, 150, 120};
    scaly.stripes = 0;
    scaly.scales = 1.6;
    Skin farScaly = scaly;
    farScaly.shade = 0.62;
    auto part = [&](const QPainterPath &s, Skin k, double radius, uint32_t seed) {
        k.radius = radius * px;
        paintPart(img, cover, v, place, s, k, seed);
    };
    auto drawClaws = [&](const std::vector<QPainterPath> &cs, double shade) {
        QPainter cp(&img);
        cp.setRenderHint(QPainter::Antialiasing);
        setWorld(cp, v);
        cp.setTransform(place, true);
        for (const QPainterPath &c : cs) {
            const QRectF b = c.boundingRect();
            QLinearGradient g(b.topLeft(), b.bottomRight());
            g.setColorAt(0, QColor::fromRgbF(0.62 * shade, 0.58 * shade, 0.5 * shade));
            g.setColorAt(1, QColor::fromRgbF(0.16 * shade, 0.13 * shade, 0.1 * shade));
            cp.setPen(QPen(QColor(30, 24, 18), 0.1));
            cp.setBrush(g);
            cp.drawPath(c);
        }
    };
    auto drawFeathers = [&](QPointF elbow, QPointF wrist, double shade) {
        QPainter fp(&img);
        fp.setRenderHint(QPainter::Antialiasing);
        setWorld(fp, v);
        fp.setTransform(place, true);
        const QColor dark = QColor::fromRgbF(0.3 * shade, 0.22 * shade, 0.15 * shade);
        const QColor pale = QColor::fromRgbF(0.72 * shade, 0.62 * shade, 0.48 * shade);
        feathers(fp, elbow + QPointF(0.2, 0.9), wrist + QPointF(0.6, 0.5), QPointF(0.55, 0.84), 8,
                 3.6, dark, pale);
    };
    // Far side first, in the animal's own shadow.
    part(r.farFoot, farScaly, 0.8, 231);
    drawClaws(r.farClaws, 0.6);
    part(r.farShin, far, 1.4, 232);
    part(r.farThigh, far, 3.0, 233);
    drawFeathers(r.farElbow, r.farWrist, 0.6);
    part(r.farArm, far, 0.9, 234);
    drawClaws(r.farHandClaws, 0.6);
    part(r.body.united(r.nearThigh), skin, 4.5, 235);
    part(r.nearShin, limb, 1.5, 237);
    {
        // The thigh's muscle swells out of the flank: its own rounded form shows below, while
        // over the hip it melts into the body.
        const QImage flank = img.copy();
        part(r.nearThigh, limb, 3.6, 236);
        for (int py = 0; py < v.height; ++py) {
            const double k = smoothstep(-41, -31, (v.wy(py) - 99) / 0.92);
            if (k >= 1)
                continue;
            auto *line = reinterpret_cast<QRgb *>(img.scanLine(py));
            const auto *was = reinterpret_cast<const QRgb *>(flank.constScanLine(py));
            for (int x = 0; x < v.width; ++x)
                if (line[x] != was[x])
                    line[x] = toQRgb(mix(fromQRgb(was[x]), fromQRgb(line[x]), k));
        }
    }
    part(r.nearFoot, scaly, 0.8, 238);
    drawClaws(r.claws, 1.0);
    drawFeathers(r.nearElbow, r.nearWrist, 1.0);
    part(r.nearArm, limb, 0.9, 239);
    drawClaws(r.handClaws, 1.0);
    paintRaptorDetails(img, v, place, r);
    Finish f;
    f.desaturate = 0.02;
    f.warmth = 0.15;
    f.grain = 5;
    f.mottle = 0.04;
    f.vignette = 0.2;
    finish(img, v, 224, f);
    return img;
}

} // namespace paint
