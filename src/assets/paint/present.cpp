// SPDX-License-Identifier: GPL-3.0-or-later
// Photographs of today's world that explain the fossils: tree ferns in an equatorial forest
// (the living reef, the drying mud and the reconstructed raptor have their own files).
#include "forest_plants.h"
#include "pictures.h"
#include "present_body.h"
#include "props.h"

#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <vector>

namespace paint {

// Paints one part of the animal as a rounded, lit volume: the height is the part's
// silhouette rounded off towards its edges, the colour darker along the back and paler
// under the belly, with bands across the back and a pebbly skin. cover tracks where the
// animal already is, so a part laid over another darkens it along its edge.
void paintPart(QImage &img, std::vector<float> &cover, const View &v, const QTransform &place,
               const QPainterPath &shape, const Skin &skin, uint32_t seed)
{
    const int w = v.width, h = v.height;
    QImage mask(w, h, QImage::Format_Grayscale8);
    mask.fill(0);
    {
        QPainter mp(&mask);
        setWorld(mp, v);
        mp.setTransform(place, true);
        mp.setPen(Qt::NoPen);
        mp.setBrush(Qt::white);
        mp.drawPath(shape);
    }
    const int r = std::max(1, static_cast<int>(skin.radius));
    QTransform toPixels;
    toPixels.scale(v.scale, v.scale);
    toPixels.translate(-v.ox, -v.oy);
    const QRect box = (place * toPixels)
                          .mapRect(shape.boundingRect())
                          .toAlignedRect()
                          .adjusted(-3 * r - 4, -3 * r - 4, 3 * r + 4, 3 * r + 4)
                          .intersected(img.rect());
    if (box.isEmpty())
        return;
    const int bw = box.width(), bh = box.height();
    std::vector<float> m(static_cast<size_t>(bw) * bh), height;
    for (int y = 0; y < bh; ++y) {
        const uchar *line = mask.constScanLine(y + box.top());
        for (int x = 0; x < bw; ++x)
            m[static_cast<size_t>(y) * bw + x] = line[x + box.left()] / 255.0f;
    }
    height = m;
    boxBlur(height, bw, bh, r);
    std::vector<float> broad = m; // which side of the part faces down, over its whole width
    boxBlur(broad, bw, bh, 2 * r);
    std::vector<float> contact = m; // the part's own shadow on what lies below it
    boxBlur(contact, bw, bh, std::max(1, r / 3));
    // Light from the upper left and a little from the front.
    const double lx = -0.5, ly = -0.74, lz = 0.45;
    const double hx = lx, hy = ly, hz = lz + 1, hl = std::sqrt(hx * hx + hy * hy + hz * hz);
    auto z = [&](int x, int y) {
        x = std::clamp(x, 0, bw - 1);
        y = std::clamp(y, 0, bh - 1);
        const double s = clamp01((height[static_cast<size_t>(y) * bw + x] - 0.5) * 2.0);
        return std::sqrt(1.0 - (1 - s) * (1 - s)) * r * 0.9 * skin.relief;
    };
    const int sh = std::max(1, r / 4);
    for (int y = 0; y < bh; ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y + box.top()));
        for (int x = 0; x < bw; ++x) {
            const size_t i = static_cast<size_t>(y) * bw + x;
            const int px = x + box.left(), py = y + box.top();
            float &cov = cover[static_cast<size_t>(py) * w + px];
            const double a = m[i];
            // Where the part overlaps the animal, its edge casts a thin shadow down-right.
            if (a < 1 && cov > 0) {
                const int sx = std::max(0, x - sh), sy = std::max(0, y - sh);
                const double c = contact[static_cast<size_t>(sy) * bw + sx];
                if (c > 0) {
                    const double k = 1.0 - 0.45 * c * cov * (1 - a);
                    line[px] = toQRgb(fromQRgb(line[px]) * k);
                }
            }
            if (a <= 0)
                continue;
            const double wx = v.wx(px), wy = v.wy(py);
            // Normal from the rounded height, roughened by the scales.
            double gx = z(x + 1, y) - z(x - 1, y), gy = z(x, y + 1) - z(x, y - 1);
            const Cell c = voronoi(wx * 1.6, wy * 1.6, seed, 0.8);
            const double bump = smoothstep(0.0, 0.5, c.d2 - c.d1) * skin.scales;
            gx += 0.35 * (wx * 1.6 - c.cx) * bump;
            gy += 0.35 * (wy * 1.6 - c.cy) * bump;
            // Fine creases and folds in the skin, running round the body and limbs.
            const double crease = valueNoise(
                wx * 2.6 + 0.8 * valueNoise(wx * 0.4, wy * 0.4, seed + 6), wy * 0.7, seed + 7);
            gx += 0.3 * crease * skin.scales;
            gy += 0.15 * valueNoise(wx * 0.9, wy * 2.2, seed + 8) * skin.scales;
            const double nl = std::sqrt(gx * gx + gy * gy + 4.0);
            const double nx = -gx / nl, ny = -gy / nl, nz = 2.0 / nl;
            const double diffuse = std::max(0.0, nx * lx + ny * ly + nz * lz);
            const double specular = std::pow(std::max(0.0, (nx * hx + ny * hy + nz * hz) / hl), 24);
            // Countershading: dark back, pale belly, mottled, banded across the back.
            const double side = broad[static_cast<size_t>(std::min(y + r, bh - 1)) * bw + x] -
                                broad[static_cast<size_t>(std::max(y - r, 0)) * bw + x];
            const double under = std::max(smoothstep(0.05, -0.3, side), smoothstep(0.2, 0.7, ny));
            Rgb col = mix(skin.back, skin.belly, under);
            const double mottle = fbm(wx * 0.35, wy * 0.35, seed + 1, 3);
            col = col * (1.0 + 0.12 * mottle);
            // Bands wrap round the body, bending back towards its outline, ragged and of
            // uneven width.
            const double round = clamp01(z(x, y) / (r * 0.9 * skin.relief + 1e-6));
            const double band =
                std::sin((wx + 0.5 * wy) * 0.62 + 1.6 * fbm(wx * 0.08, wy * 0.08, seed + 2, 2) -
                         0.8 * (1 - round));
            const double ragged = 0.25 * fbm(wx * 0.9, wy * 0.9, seed + 5, 3);
            const double stripe =
                smoothstep(0.3 + ragged, 0.75 + ragged, band) * (1 - under) * skin.stripes;
            col = mix(col, skin.stripe, 0.85 * stripe);
            col = col * (0.9 + 0.1 * (1 - bump * 0.6)); // dark seams between the scales
            const double light = (0.36 + 0.78 * diffuse) * skin.shade;
            const Rgb bounce = skin.bounce * (0.12 * std::max(0.0, ny) * skin.shade);
            Rgb lit = col * light + bounce + Rgb{255, 246, 226} * (0.16 * specular * skin.shade);
            const Rgb under0 = fromQRgb(line[px]);
            line[px] = toQRgb(mix(under0, lit, a));
            cov = std::max(cov, static_cast<float>(a));
        }
    }
}

namespace {

// Softens everything painted so far: the far part of a scene, out of focus behind the near.
void defocus(QImage &img, int radius)
{
    const Planes blurred = blurredPlanes(img, radius);
    for (int y = 0; y < img.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            line[x] = toQRgb(blurred.at(static_cast<size_t>(y) * img.width() + x));
    }
}

} // namespace

namespace {

// A walker seen from behind in mid stride, lit from the upper left: the right leg forward,
// the left pushing off with its heel raised, arms swinging, a small backpack.
void drawWalker(QPainter &p, QPointF foot, double height)
{
    const double u = height / 8; // one head's height
    auto at = [&](double x, double y) { return foot + QPointF(x * u, -y * u); };
    auto lit = [&](QColor c, double x0, double x1) {
        QLinearGradient g(foot + QPointF(x0 * u, 0), foot + QPointF(x1 * u, 0));
        g.setColorAt(0, c.lighter(135));
        g.setColorAt(0.5, c);
        g.setColorAt(1, c.darker(160));
        return QBrush(g);
    };
    p.setPen(Qt::NoPen);
    // Shadow on the trail, thrown to the right.
    p.setBrush(QColor(30, 26, 18, 90));
    p.drawEllipse(foot + QPointF(0.9 * u, 0.1 * u), 1.6 * u, 0.3 * u);
    // Legs: trousers, the far (left) leg bent at the knee with the heel up.
    const QColor trousers(58, 60, 56), boots(48, 38, 30);
    QPainterPath left;
    left.moveTo(at(-0.55, 4.0));
    left.lineTo(at(-0.02, 4.0));
    left.lineTo(at(-0.12, 2.1));
    left.lineTo(at(-0.3, 0.55));
    left.lineTo(at(-0.62, 0.55));
    left.lineTo(at(-0.58, 2.1));
    left.closeSubpath();
    p.setBrush(lit(trousers.darker(115), -0.7, 0));
    p.drawPath(left);
    p.setBrush(boots.darker(115));
    p.drawRoundedRect(QRectF(at(-0.66, 0.62), at(-0.26, 0.15)), 0.1 * u, 0.1 * u);
    QPainterPath right;
    right.moveTo(at(0.0, 4.0));
    right.lineTo(at(0.56, 4.0));
    right.lineTo(at(0.5, 2.0));
    right.lineTo(at(0.46, 0.3));
    right.lineTo(at(0.1, 0.3));
    right.lineTo(at(0.06, 2.0));
    right.closeSubpath();
    p.setBrush(lit(trousers, 0, 0.6));
    p.drawPath(right);
    p.setBrush(boots);
    p.drawRoundedRect(QRectF(at(0.04, 0.38), at(0.52, 0.0)), 0.1 * u, 0.1 * u);
    // Arms swinging: the left forward (hidden by the body, only the hand shows), the right back.
    const QColor shirt(170, 64, 46), skin(196, 150, 120);
    QPainterPath armR;
    armR.moveTo(at(0.62, 6.5));
    armR.lineTo(at(0.95, 6.3));
    armR.lineTo(at(1.05, 4.55));
    armR.lineTo(at(0.78, 4.5));
    armR.closeSubpath();
    p.setBrush(lit(shirt, 0.6, 1.1));
    p.drawPath(armR);
    p.setBrush(skin.darker(110));
    p.drawEllipse(at(0.93, 4.35), 0.17 * u, 0.22 * u);
    QPainterPath armL;
    armL.moveTo(at(-0.95, 6.3));
    armL.lineTo(at(-0.62, 6.5));
    armL.lineTo(at(-0.7, 4.7));
    armL.lineTo(at(-0.95, 4.75));
    armL.closeSubpath();
    p.setBrush(lit(shirt, -1.0, -0.5));
    p.drawPath(armL);
    p.setBrush(skin);
    p.drawEllipse(at(-0.83, 4.55), 0.16 * u, 0.2 * u);
    // Torso: shoulders wider than the hips, the shirt tucked at the belt.
    QPainterPath torso;
    torso.moveTo(at(-0.62, 3.9));
    torso.lineTo(at(0.62, 3.9));
    torso.cubicTo(at(0.72, 5.0), at(0.95, 6.2), at(0.82, 6.75));
    torso.lineTo(at(-0.82, 6.75));
    torso.cubicTo(at(-0.95, 6.2), at(-0.72, 5.0), at(-0.62, 3.9));
    torso.closeSubpath();
    p.setBrush(lit(shirt, -0.9, 0.9));
    p.drawPath(torso);
    // A small backpack with its straps over the shoulders.
    const QColor bag(72, 78, 62);
    p.setBrush(lit(bag, -0.6, 0.6));
    p.drawRoundedRect(QRectF(at(-0.52, 6.45), at(0.52, 4.7)), 0.2 * u, 0.2 * u);
    p.setBrush(bag.darker(130));
    p.drawRect(QRectF(at(-0.45, 5.2), at(0.45, 5.1)));
    // Neck, head from behind: hair, ears.
    p.setBrush(skin.darker(115));
    p.drawRect(QRectF(at(-0.16, 7.05), at(0.16, 6.7)));
    p.setBrush(skin);
    p.drawEllipse(at(-0.42, 7.35), 0.08 * u, 0.15 * u);
    p.drawEllipse(at(0.42, 7.35), 0.08 * u, 0.15 * u);
    const QColor hair(46, 34, 24);
    p.setBrush(lit(hair, -0.4, 0.4));
    p.drawEllipse(at(0, 7.45), 0.42 * u, 0.55 * u);
}

// Lays an image painted in output pixels over the painter's device, shown only within `shape`
// (in the painter's world units).
void drawWithin(QPainter &p, const QPainterPath &shape, const QImage &image)
{
    p.setClipPath(shape);
    p.save();
    p.resetTransform();
    p.drawImage(0, 0, image);
    p.restore();
    p.setClipping(false);
}

// A bank of undergrowth between the trunks of one rank: shrubs and ferns massed from `foot`
// up to a ragged top near `top`, made of small leaves, each lit from above or left in the
// shade of the others, fading into the haze with distance. `leaf` is a leaf's size.
void undergrowth(QImage &img, const View &v, double top, double foot, double leaf, const Tone &tone,
                 uint32_t seed)
{
    const int py0 = std::max(0, static_cast<int>((top - 6 - v.oy) * v.scale));
    const int py1 = std::min(v.height - 1, static_cast<int>((foot + 2 - v.oy) * v.scale));
    const double sharp = smoothstep(0.8, 2.5, leaf * v.scale);
    for (int py = py0; py <= py1; ++py) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(py));
        const double y = v.wy(py);
        for (int px = 0; px < v.width; ++px) {
            const double x = v.wx(px);
            // Clumps: the top edge rises and falls, broken into leaves along it.
            const double edge = top + (foot - top) * (0.55 - 0.6 * fbm(x * 0.05, 0.5, seed, 3) -
                                                      0.25 * valueNoise(x * 0.4, 0.5, seed + 3));
            const Cell c = voronoi(x / leaf, y / (leaf * 0.7), seed + 1, 0.85);
            const double n = (y - edge) / (leaf * 2.0) +
                             0.8 * (hashUnit(static_cast<int>(c.id), 7, seed) - 0.5) +
                             0.6 * valueNoise(x * 0.12, y * 0.2, seed + 2);
            const double a = clamp01(n * 2.5) * smoothstep(foot + 2, foot - 1, y);
            if (a <= 0.001)
                continue;
            // Each leaf its own shade: lit leaves towards the top of a clump, deep shade
            // inside, a dark gap between leaves.
            const double depth = clamp01(n * 0.6);
            const double h = hashUnit(static_cast<int>(c.id), 3, seed);
            Rgb col = mix(Rgb{112, 138, 66}, Rgb{70, 100, 50}, h);
            col = col * (1.0 - 0.55 * depth) *
                  (0.85 + 0.3 * hashUnit(static_cast<int>(c.id), 5, seed));
            col = col * (1.0 - 0.4 * sharp * smoothstep(0.05, 0.0, c.d2 - c.d1));
            col = col * (1.0 + 0.18 * sharp * (1 - smoothstep(0.0, 0.5, c.d1)));
            line[px] = toQRgb(mix(fromQRgb(line[px]), tone(col), a));
        }
    }
}

// Shafts of sunlight slanting through the misty air from the upper left, each through its
// own gap in the canopy: narrow and wide beams with clean edges, streaked along their length
// where fronds cut them, brightest high up in the mist and fading towards the floor.
void sunShafts(QImage &img, const View &v, double ground, double strength)
{
    for (int py = 0; py < v.height; ++py) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(py));
        const double y = v.wy(py);
        const double fall = 0.35 + 0.65 * smoothstep(ground + 4, 10, y);
        for (int px = 0; px < v.width; ++px) {
            const double x = v.wx(px);
            const double across = x * 0.8 - y * 0.6; // perpendicular to the shafts
            const double along = x * 0.6 + y * 0.8;
            const double gaps =
                valueNoise(across * 0.09, 0.5, 249) + 0.35 * valueNoise(across * 0.3, 1.5, 248);
            const double beam = smoothstep(0.3, 0.55, gaps);
            const double soft = smoothstep(0.0, 0.6, fbm(across * 0.05, 0.5, 247, 2));
            const double streak = 0.65 + 0.35 * valueNoise(across * 0.8, along * 0.04, 246);
            const double k = strength * fall * (0.8 * beam * streak + 0.2 * soft);
            line[px] = toQRgb(mix(fromQRgb(line[px]), Rgb{240, 240, 212}, k));
        }
    }
}

} // namespace

QImage treeFernForest(const View &v)
{
    const double ground = 96;
    QImage img = fillWorld(v, [ground](double x, double y) {
        // Bright haze above, the forest's dim green depth lower down.
        Rgb c = mix(Rgb{238, 242, 228}, Rgb{104, 132, 92}, std::pow(clamp01(y / ground), 1.2));
        c = c * (1 + 0.06 * fbm(x * 0.04, y * 0.04, 231, 3));
        // Far broadleaf trees: grey trunks and masses of foliage dissolving in the mist.
        const double trunkAt = std::fabs(std::sin(x * 0.37 + 2 * fbm(x * 0.02, 0, 234, 2)));
        if (trunkAt < 0.05 && y > 20)
            c = mix(c, Rgb{150, 164, 146}, 0.45 * smoothstep(20, 40, y));
        for (int layer = 0; layer < 2; ++layer) {
            const double top = 10 + layer * 22;
            const double leaf = fbm(x * 0.07, y * 0.09 + layer * 7, 235 + layer, 4) +
                                0.25 * valueNoise(x * 0.5, y * 0.5, 237 + layer) -
                                0.35 * smoothstep(top, top + 30, y);
            // Out of focus, high up: the canopy of the tall trees over the gully.
            const Rgb mass = layer == 0 ? Rgb{128, 152, 108} : Rgb{120, 148, 106};
            c = mix(c, mass * (0.94 + 0.1 * valueNoise(x * 0.9, y * 0.9, 239)),
                    smoothstep(0.02, 0.12, leaf) * 0.75);
        }
        return c;
    });
    Rng rng(2323);
    const Rgb haze{196, 214, 188};
    // Soft-tree ferns: thick fibrous trunks, broad crowns of long pale fronds.
    FernStyle fern;
    fern.lit = Rgb{148, 186, 70}; // the sun shines through the fronds from behind
    fern.shade = Rgb{72, 108, 50};
    fern.girth = 1.15;
    fern.mantle = 0.85;
    fern.pinna = 0.3;
    fern.swell = 0.7;
    fern.lean = 0.09;
    fern.moss = 1.0;
    // Where the mist lies thick: drifting banks, slanting a little, stretched across. They
    // are broad and soft, so one sample serves a block of two by two pixels.
    const int fogW = (v.width + 1) / 2;
    std::vector<float> fog(static_cast<size_t>(fogW) * ((v.height + 1) / 2));
    for (int py = 0; py < v.height; py += 2)
        for (int px = 0; px < v.width; px += 2) {
            const double x = v.ox + (px + 1) / v.scale, y = v.oy + (py + 1) / v.scale;
            fog[static_cast<size_t>(py / 2) * fogW + px / 2] = static_cast<float>(
                smoothstep(-0.4, 0.5, fbm(x * 0.025 + y * 0.01, y * 0.06, 255, 3)));
        }
    // Each fern its own: crowns broader or narrower, leaning more or less, fronds lacier or
    // coarser, the root mantle reaching higher or lower.
    auto varied = [&fern](Rng &r) {
        FernStyle s = fern;
        s.pinna = fern.pinna * r.range(0.8, 1.2);
        s.lean = fern.lean * r.range(0.2, 2.2);
        s.girth = fern.girth * r.range(0.6, 1.45);
        s.mantle = r.range(0.45, 0.9);
        s.swell = fern.swell * r.range(0.6, 1.4);
        return s;
    };
    // Ranks of ferns behind the clearing, paler and softer with distance: the lens is
    // focused on the walker, so the far ranks blur.
    // The air between the ranks is bluish grey: the farther a rank, the paler and bluer it is
    // and the flatter its contrast.
    const Rgb airBlue{176, 196, 208};
    for (int layer = 0; layer < 3; ++layer) {
        const int count = 12 - layer * 3;
        const double foot = ground - 9 + layer * 3.5;
        const Tone tone{0.7 - layer * 0.22, mix(airBlue, haze, layer * 0.45)};
        for (int i = 0; i < count; ++i) {
            double x = (i + rng.range(0.15, 0.85)) * 170.0 / count - 10;
            const double h = (30 + layer * 11) * rng.range(0.65, 1.3);
            swampTreeFern(img, v, rng, x, foot, h, tone, varied(rng));
        }
        // The undergrowth at their feet hides where the trunks meet the ground.
        undergrowth(img, v, foot - 14 - layer * 4, foot + 1.5, 0.45 + 0.2 * layer,
                    Tone{tone.haze * 0.8, haze}, 700 + layer * 10);
        // Mist between the ranks, in banks and clearer lanes, lying thick in the gully's
        // floor and thinning upwards; the farther behind, the more mist lies in front.
        const double thick = 0.3 - layer * 0.08;
        for (int py = 0; py < v.height; ++py) {
            auto *line = reinterpret_cast<QRgb *>(img.scanLine(py));
            const double low = std::pow(smoothstep(ground - 50, ground - 4, v.wy(py)), 1.4);
            for (int px = 0; px < v.width; ++px) {
                const double bank = fog[static_cast<size_t>(py / 2) * fogW + px / 2];
                const double k = thick * (0.12 + 0.88 * low) * (0.15 + 1.7 * bank * bank);
                line[px] = toQRgb(mix(fromQRgb(line[px]), Rgb{192, 208, 212}, clamp01(k)));
            }
        }
        if (layer < 2)
            defocus(img, std::max(1, static_cast<int>(v.scale * (0.6 - layer * 0.2))));
    }
    // Nearer, behind the walker, ferns fill the middle of the gully, their feet in
    // undergrowth.
    {
        Rng mid(2327);
        // Not in one row: some stand well back in the mist, others nearly as near as the
        // walker.
        const double xs[] = {46, 79, 93, 58};
        const double mists[] = {0.4, 0.16, 0.3, 0.1};
        for (int i = 0; i < 4; ++i)
            swampTreeFern(img, v, mid, xs[i] + mid.range(-3, 3), ground - 4.5 + 0.6 * i,
                          mid.range(48, 64), Tone{mists[i], mix(airBlue, haze, 0.6)}, varied(mid));
        undergrowth(img, v, ground - 15, ground - 2, 0.6, Tone{0.2, haze}, 740);
        QPainter q(&img);
        setWorld(q, v);
        for (int i = 0; i < 22; ++i) {
            const double x = mid.range(-5, 155);
            lowFern(q, mid, x, ground - mid.range(4, 8), mid.range(5, 9), Tone{0.22, haze});
        }
    }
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
    // Leaf litter and moss, in patches of sun and shade, finer with distance.
    const QImage litter = fillWorld(v, [ground](double x, double y) {
        const double d = std::max(0.5, y - ground + 6);
        const double sx = x / d * 8, sy = 60 / d;
        const Cell leaf = voronoi(sx * 1.6, sy * 5, 241, 0.9);
        const double tone = hashUnit(static_cast<int>(leaf.id & 0xFFF), 0, 242);
        Rgb c = tone < 0.45 ? Rgb{84, 64, 40} : (tone < 0.8 ? Rgb{70, 86, 44} : Rgb{112, 90, 56});
        c = c * (0.7 + 0.5 * smoothstep(0.0, 0.25, leaf.d2 - leaf.d1));
        const double moss = fbm(x * 0.05, y * 0.2, 243, 3);
        c = mix(c, Rgb{64, 92, 40}, smoothstep(0.0, 0.4, moss) * 0.6);
        const double sun = smoothstep(0.25, 0.5, fbm(x * 0.06, y * 0.25, 244, 3));
        c = c * (0.6 + 0.65 * sun);
        return mix(c, Rgb{150, 170, 140}, smoothstep(14, 0, d) * 0.25);
    });
    drawWithin(p, floor, litter);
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
    // Trodden red-brown earth with ruts, stones and fallen leaves.
    const QImage earth = fillWorld(v, [ground](double x, double y) {
        const double d = std::max(0.5, y - ground + 6);
        const double sx = x / d * 8, sy = 60 / d;
        Rgb c = mix(Rgb{150, 118, 84}, Rgb{112, 82, 56}, clamp01((y - ground) / 20));
        c = c * (0.85 + 0.2 * fbm(sx * 0.8, sy * 2, 245, 4));
        // Worn along its length: trodden streaks and a darker damp rut.
        c = c * (0.9 + 0.18 * valueNoise(sx * 4, sy * 0.4, 250));
        const double rut = std::exp(-std::pow((sx - 66.0 / d * 8 - 0.6) * 2.2, 2));
        c = mix(c, Rgb{78, 60, 42}, 0.35 * rut * smoothstep(-0.2, 0.3, fbm(sy * 0.6, 2, 251, 2)));
        const double grit = hashUnit(static_cast<int>(x * 3), static_cast<int>(y * 3), 246);
        c = c * (grit > 0.9 ? 1.15 : (grit < 0.06 ? 0.75 : 1.0));
        const Cell leaf = voronoi(sx * 2.2, sy * 6, 247, 0.9);
        if (leaf.d1 < 0.18 && (leaf.id & 3) == 0)
            c = Rgb{96, 70, 40} * (0.8 + 0.4 * hashUnit(static_cast<int>(leaf.id), 1, 248));
        const double sun = smoothstep(0.25, 0.5, fbm(x * 0.06, y * 0.25, 244, 3));
        c = c * (0.85 + 0.35 * sun);
        return mix(c, Rgb{170, 176, 150}, smoothstep(14, 0, d) * 0.3);
    });
    drawWithin(p, path, earth);
    // Undergrowth in the middle distance, paler in the mist, thinner along the trail.
    for (int c = 0; c < 16; ++c) {
        const double cx = rng.range(-5, 155);
        const int n = 2 + rng.below(6);
        for (int i = 0; i < n; ++i) {
            const double x = cx + rng.range(-6, 6);
            if (std::fabs(x - 66) < 9 && rng.chance(0.8))
                continue;
            const double y = ground - 5 + rng.range(0, 4);
            lowFern(p, rng, x, y, rng.range(5, 11) * (0.7 + 0.2 * (y - ground + 5)),
                    Tone{rng.range(0.25, 0.5), haze});
        }
    }
    // The tall ferns of the front row, then the undergrowth at their feet; the shafts of
    // light fall behind them, so they stand dark against the lit mist.
    // Each leans its own way, is its own height and carries its own crown.
    p.end();
    sunShafts(img, v, ground, 0.5);
    const double xs[] = {8, 31, 121, 146, 101};
    const double hs[] = {74, 88, 94, 62, 52};
    for (int i = 0; i < 5; ++i) {
        const double x = xs[i] + rng.range(-2, 2), y = ground - 2 + i % 2 * 3 - (i == 4 ? 3 : 0);
        swampTreeFern(img, v, rng, x, y, hs[i], Tone{i == 4 ? 0.2 : 0.0, haze}, varied(rng));
    }
    p.begin(&img);
    setWorld(p, v);
    p.setPen(Qt::NoPen);
    struct Frond {
        double x, y, size, fade;
    };
    std::vector<Frond> under;
    for (int c = 0; c < 20; ++c) {
        double cx = rng.range(-8, 158);
        if (cx > 44 && cx < 100)
            cx = cx < 72 ? cx - 30 : cx + 30;
        const double cy = rng.range(ground - 2, 114);
        const int n = 2 + rng.below(5);
        for (int i = 0; i < n; ++i) {
            const double y = std::clamp(cy + rng.range(-4, 4), ground - 2, 118.0);
            const double x = cx + rng.range(-7, 7) * (0.6 + 0.05 * (y - ground));
            const double fade = rng.range(0.0, 0.25) * smoothstep(112, ground, y);
            under.push_back({x, y, (6 + (y - ground) * 0.8) * rng.range(0.6, 1.3), fade});
        }
    }
    // Ferns leaning out over both edges of the trail, so it winds through them.
    Rng edge(2331);
    for (int i = 0; i < 16; ++i) {
        const double t = edge.range(0.0, 1.0);
        const double y = ground - 3 + t * 22;
        const bool left = i % 2 == 0;
        const double x =
            left ? lerp(61, 46, t) - edge.range(0, 3) : lerp(68, 104, t) + edge.range(0, 3);
        under.push_back({x, y, (5 + (y - ground) * 0.7) * edge.range(0.7, 1.2), 0.0});
    }
    std::sort(under.begin(), under.end(), [](const Frond &a, const Frond &b) { return a.y < b.y; });
    for (const Frond &f : under)
        lowFern(p, rng, f.x, f.y, f.size, Tone{f.fade, haze});
    // A walker on the trail, seen from behind, gives the scale: 1.7 m against ferns of 10 m;
    // the ferns beside the trail hide his boots.
    drawWalker(p, QPointF(66, ground - 2), 12.5);
    lowFern(p, edge, 62.5, ground - 1.2, 3.8, Tone{0.05, haze});
    lowFern(p, edge, 70.5, ground - 0.8, 3.2, Tone{0.05, haze});
    p.end();
    // Sun flecks through the canopy: the floor, the trail, the walker and the feet of the
    // trunks in a dappled light, patches stretched across by the perspective.
    for (int py = 0; py < v.height; ++py) {
        const double y = v.wy(py);
        const double low = smoothstep(ground - 30, ground - 4, y);
        if (low <= 0)
            continue;
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(py));
        // On the floor, patches laid out on the ground plane seen from eye height; above
        // it, on the trunks and leaves, patches as they fall.
        const double z = 80.0 / std::max(4.0, y - ground + 12);
        const double flat = smoothstep(ground - 8, ground - 2, y);
        for (int px = 0; px < v.width; ++px) {
            const double x = v.wx(px);
            const double onGround = fbm((x - 75) * z * 0.05, z * 1.2, 252, 3);
            const double upright = fbm(x * 0.12, y * 0.1, 253, 3);
            const double fleck = smoothstep(0.15, 0.45, lerp(upright, onGround, flat));
            const double k = low * (0.7 + 0.72 * fleck);
            const Rgb c = fromQRgb(line[px]);
            line[px] = toQRgb(Rgb{static_cast<float>(c.r * k * (1 + 0.05 * fleck)),
                                  static_cast<float>(c.g * k), static_cast<float>(c.b * k * 0.96)} *
                                  1.0 +
                              c * (1 - low));
        }
    }
    // Overhead the canopy is seen against the sky: the fronds up there are lit from behind
    // and stand darker than the bright gaps between them, the more so the higher they are.
    for (int py = 0; py < v.height; ++py) {
        const double up = smoothstep(42, 2, v.wy(py));
        if (up <= 0)
            continue;
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(py));
        for (int px = 0; px < v.width; ++px) {
            const Rgb c = fromQRgb(line[px]);
            const double gap = smoothstep(185, 230, (c.r + c.g + c.b) / 3.0);
            line[px] = toQRgb(c * (1.0 - 0.42 * up * (1 - gap)));
        }
    }
    // What the lens does: a touch of softness, and the bright haze glowing over the edges
    // of the fronds and trunks against it.
    {
        const Planes soft = blurredPlanes(img, std::max(1, static_cast<int>(v.scale * 0.2)));
        const Planes glow = blurredPlanes(img, std::max(1, static_cast<int>(v.scale * 2.5)));
        const Planes close = blurredPlanes(img, std::max(1, static_cast<int>(v.scale * 0.6)));
        for (int py = 0; py < v.height; ++py) {
            auto *line = reinterpret_cast<QRgb *>(img.scanLine(py));
            // Nearer than the walker the lens blurs too: the ferns at the bottom, the
            // fronds overhead.
            const double wy = v.wy(py);
            const double near = 0.85 * smoothstep(100, 114, wy) + 0.5 * smoothstep(6, -8, wy);
            for (int px = 0; px < v.width; ++px) {
                const size_t i = static_cast<size_t>(py) * v.width + px;
                Rgb c = mix(fromQRgb(line[px]), soft.at(i), 0.45);
                c = mix(c, close.at(i), near);
                const Rgb g = glow.at(i);
                const double bright = smoothstep(150, 225, (g.r + g.g + g.b) / 3.0);
                c = mix(c, g * 1.05, 0.24 * bright);
                line[px] = toQRgb(c);
            }
        }
    }
    Finish f;
    f.desaturate = 0.24;
    f.grain = 6;
    f.mottle = 0.06;
    f.vignette = 0.25;
    finish(img, v, 232, f);
    return img;
}

} // namespace paint
