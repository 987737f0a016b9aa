// SPDX-License-Identifier: GPL-3.0-or-later
// A reconstruction of a small raptor walking across a dry red plain below eroded buttes.
#include "desert_scrub.h"
#include "landscapes_kit.h"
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
    const double size = 0.16 + 0.55 * std::pow(hashUnit(static_cast<int>(c.id), 1, 286), 2.0);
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
        // Mostly the red-brown of the ground's own rock, some dark with varnish, few pale.
        const double kind = hashUnit(static_cast<int>(c.id), 3, 289);
        const Rgb col = kind < 0.2 ? Rgb{176, 150, 130}
                        : kind < 0.55
                            ? Rgb{120, 84, 66}
                            : mix(Rgb{150, 96, 70}, Rgb{178, 118, 84}, (kind - 0.55) / 0.45);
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
    // Far off, bluish in the haze, flat-topped buttes stand on their aprons of fallen rock,
    // along a low, worn range; nearer, red badland knolls furrowed by gullies; then the stony
    // plain. The buttes are laid out at twice the picture's units, the size the desert
    // painting's own buttes have, so their beds, joints and gullies come out alike.
    const double farBase = horizon - 1.5;
    const std::vector<Butte> buttes = {
        makeButte({2 * 6, 2 * 11, 2 * (farBase - 8), 2 * (farBase - 3.5), 0.9, 261}),
        makeButte({2 * 50, 2 * 3.5, 2 * (farBase - 5.5), 2 * (farBase - 2.5), 0.6, 262}),
        makeButte({2 * 97, 2 * 15, 2 * (farBase - 10.5), 2 * (farBase - 4.5), 0.8, 263}),
        makeButte({2 * 150, 2 * 7, 2 * (farBase - 6.5), 2 * (farBase - 3), 0.7, 264})};
    const auto farHeight = [](double x) {
        return 0.8 + 1.2 * (0.5 + 0.5 * fbm(x * 0.05, 0, 223, 3));
    };
    const auto knolls = [](double x) {
        const double ridge = 1.0 - std::fabs(fbm(x * 0.045, 1.5, 227, 3));
        return 0.5 + 2.2 * std::pow(clamp01(ridge * 1.8 - 0.9), 1.4) +
               0.5 * std::fabs(fbm(x * 0.2, 2.5, 233, 2));
    };
    // What depends on the column only: the skyline of the buttes and the knolls' crest.
    std::vector<double> farCol(v.width), knollCol(v.width), knollSlope(v.width);
    for (int px = 0; px < v.width; ++px) {
        const double x = v.wx(px);
        farCol[px] = farHeight(x);
        knollCol[px] = knolls(x);
        knollSlope[px] = knolls(x + 0.4) - knolls(x - 0.4);
    }
    QImage img = fillWorld(v, [&](double x, double y) {
        Rgb c = mix(Rgb{150, 178, 206}, Rgb{226, 222, 208}, std::pow(clamp01(y / horizon), 1.3));
        c = c * (1.0 + 0.03 * fbm(x * 0.03, y * 0.08, 225, 3));
        if (y < horizon - 6) {
            // Drifting banks of fair-weather cloud, thinning towards the horizon, their
            // undersides grey where the heap above shades them.
            auto cloud = [](double u, double w) {
                return fbm(u * 0.035, w * 0.1, 238, 5) + 0.35 * fbm(u * 0.12, w * 0.3, 239, 3);
            };
            const double k = cloud(x, y) - 0.02 - 0.012 * y;
            if (k > 0) {
                const double below = cloud(x + 0.8, y + 1.6) - 0.02 - 0.012 * (y + 1.6);
                const double lit = clamp01(0.6 + (k - below) * 2.5);
                const Rgb col = mix(Rgb{178, 182, 196}, Rgb{246, 244, 238}, lit);
                c = mix(c, col, smoothstep(0.0, 0.3, k) * smoothstep(horizon - 6, horizon - 16, y));
            }
        }
        const int column =
            std::clamp(static_cast<int>(std::lround((x - v.ox) * v.scale - 0.5)), 0, v.width - 1);
        const double farH = farCol[column];
        const double midTop = horizon + 0.8 - knollCol[column];
        if (y > farBase - farH && y <= midTop) { // the knolls hide what lies below their crest
            // The low range: worn, gullied slopes in the haze.
            const double up = (farBase - y) / std::max(1.0, farH);
            const double face = fbm(x * 0.2, 0.5, 237, 2);
            const double turn = (fbm(x * 0.2 + 0.05, 0.5, 237, 2) - face) / 0.05;
            double k = 1.0 + 0.05 * fbm(x * 0.4, y * 0.2, 226, 2);
            k *= 1.0 - 0.1 * std::clamp(turn, -0.8, 0.8) * smoothstep(0.3, 0.6, up);
            c = mix(c, Rgb{196, 160, 150} * k, 0.9);
        }
        if (y <= midTop) {
            const Rgb haze = mix(Rgb{150, 178, 206}, Rgb{226, 222, 208}, 0.85);
            for (const Butte &b : buttes) {
                const double bx = 2 * x, by = 2 * y;
                if (by < b.m.top - 1 ||
                    std::fabs(bx - b.m.cx) > b.m.halfTop * 1.3 + (by - b.m.top) * 2.4 + 3)
                    continue;
                const MesaAt at = mesaAt(b, bx, by);
                if (at.half > 0 && std::fabs(bx - b.m.cx) < at.half)
                    c = mesaColour(b, at, bx, by, 0.42, haze);
            }
        }
        if (y > midTop && y < horizon + 3) { // the plain covers the rest
            // Gullies down the knolls, each lit on its left flank.
            const double slope = knollSlope[column];
            const double gully = fbm(x * 0.5 + (y - midTop) * 0.1, y * 0.15, 231, 3);
            const double flank = fbm(x * 0.5 + 0.1 + (y - midTop) * 0.1, y * 0.15, 231, 3) - gully;
            const double band = std::sin(y * 1.7 + fbm(x * 0.1, 0.5, 235, 2) * 1.5);
            const Rgb clay = mix(Rgb{184, 128, 106}, Rgb{170, 110, 92}, 0.5 + 0.4 * band);
            c = clay * (1.0 + 0.5 * slope - 1.2 * flank + 0.04 * fbm(x * 0.3, y * 0.5, 228, 2));
            c = mix(c, Rgb{204, 180, 172}, 0.3);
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
    // Scrub in loose thickets across the plain, small with distance, and a few big bushes
    // near the viewer, painted over stones lying about, each lit and in its own shadow.
    {
        Rng sr(2241);
        struct B {
            double x, y, size;
        };
        std::vector<B> bushes;
        for (int i = 0; i < 16; ++i) {
            const double cy = horizon + 1.5 + 30 * std::pow(sr.uniform(), 1.7);
            const double cx = sr.range(-5, 155);
            const int n = 1 + sr.below(6);
            for (int k = 0; k < n; ++k) {
                const double y = cy + sr.range(-0.5, 0.5) * (cy - horizon) * 0.15;
                const double x = cx + sr.range(-1, 1) * (2 + (y - horizon) * 0.3);
                bushes.push_back({x, y, (0.3 + (y - horizon) * 0.09) * sr.range(0.5, 1.4)});
            }
        }
        bushes.push_back({4, 106, 11});
        bushes.push_back({146, 98, 7.0});
        bushes.push_back({126, 109, 4.0});
        for (int i = 0; i < 14; ++i) {
            const double y = sr.range(horizon + 12, 112);
            const double x = sr.range(-4, 154);
            const double size = (0.15 + (y - horizon) * 0.03) * sr.range(0.6, 1.8);
            if (std::fabs(y - 99) < 4 && std::fabs(x - 72) < 18)
                continue; // not under the feet
            QPainterPath rock;
            const int n = 7;
            const double flat = sr.range(0.45, 0.7);
            for (int k = 0; k < n; ++k) {
                const double a = 2 * M_PI * k / n + sr.range(-0.2, 0.2);
                const QPointF q(x + std::cos(a) * size * sr.range(0.75, 1.15),
                                y - flat * size * 0.4 +
                                    std::sin(a) * size * flat * sr.range(0.75, 1.1));
                if (k == 0)
                    rock.moveTo(q);
                else
                    rock.lineTo(q);
            }
            rock.closeSubpath();
            QPainterPath shadow;
            shadow.addEllipse(QPointF(x + size * 0.5, y + size * 0.1), size * 1.1, size * 0.3);
            paintForm(
                img, v, rasterise(v, shadow, 0), [](const FormPixel &q) { return q.under * 0.6; },
                0.7);
            const Rgb col =
                (sr.chance(0.5) ? Rgb{150, 112, 92} : Rgb{176, 160, 140}) * sr.range(0.85, 1.1);
            const uint32_t seed = sr.next() & 0xffff;
            paintForm(img, v, rasterise(v, rock, size * 0.6), [&](const FormPixel &q) {
                const double grain = fbm(q.wx * 3 / size, q.wy * 3 / size, seed, 3);
                return col * (0.45 + 0.8 * q.lambert + 0.12 * grain);
            });
        }
        std::sort(bushes.begin(), bushes.end(), [](const B &a, const B &b) { return a.y < b.y; });
        for (const B &b : bushes)
            paintScrub(img, v, b.x, b.y, b.size, smoothstep(horizon + 25, horizon + 2, b.y),
                       Rgb{206, 184, 170}, sr);
    }

    RaptorShape r = raptorShape();
    {
        // Mid-stride: the far foot has just left the ground behind, the shin swung back and
        // up about the knee, the toes hanging.
        QTransform swing;
        swing.translate(5.0, -21.4);
        swing.rotate(-24);
        swing.translate(-5.0, 21.4);
        r.farShin = swing.map(r.farShin);
        r.farFoot = swing.map(r.farFoot);
        for (QPainterPath &c : r.farClaws)
            c = swing.map(c);
    }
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
        for (const double bx : {-9.5}) { // only the near foot is down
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
    // The skin over the whole animal: small scales, each a little dome lit from the upper
    // left with a dark seam round it, blotches, muscles swelling under the skin, and the belly
    // and the undersides of the limbs in shadow.
    {
        const int w = v.width, h = v.height;
        std::vector<float> body = cover;
        const int reach = std::max(1, static_cast<int>(std::lround(2.5 * v.scale)));
        boxBlur(body, w, h, reach);
        const QTransform toAnimal = place.inverted();
        struct Muscle {
            double x, y, rx, ry;
        };
        const Muscle muscles[] = {{-24, -34, 5, 4}, {-10, -39, 11, 6}, {-36, -44, 4, 6},
                                  {-44, -53, 3, 4}, {20, -38, 9, 3.5}, {3, -37, 6, 4}};
        for (int py = 0; py < h; ++py) {
            auto *line = reinterpret_cast<QRgb *>(img.scanLine(py));
            for (int px = 0; px < w; ++px) {
                const float a = cover[static_cast<size_t>(py) * w + px];
                if (a <= 0.01f)
                    continue;
                const double wx = v.wx(px), wy = v.wy(py);
                const Cell c = voronoi(wx * 1.9, wy * 2.3, 251, 0.85);
                const double seam = smoothstep(0.0, 0.22, c.d2 - c.d1);
                const double sx = wx * 1.9 - c.cx, sy = wy * 2.3 - c.cy;
                double k = 1.0 - 0.16 * (1 - seam) + 0.1 * seam * (-0.6 * sx - 0.7 * sy);
                k *= 1.0 + 0.1 * fbm(wx * 0.5, wy * 0.5, 252, 3); // blotches
                const QPointF q = toAnimal.map(QPointF(wx, wy));
                for (const Muscle &m : muscles) {
                    const double u = (q.x() - m.x) / m.rx, t = (q.y() - m.y) / m.ry;
                    const double e = u * u + t * t;
                    if (e < 1)
                        k *= 1.0 + 0.16 * (-0.6 * u - 0.8 * t) * (1 - e);
                }
                const int up = std::max(0, py - reach), down = std::min(h - 1, py + reach);
                const double under = body[static_cast<size_t>(up) * w + px] -
                                     body[static_cast<size_t>(down) * w + px];
                k *= 1.0 - 0.38 * smoothstep(0.15, 0.7, under);
                // The back darker than the flanks: a dorsal band that follows the top outline,
                // its lower edge broken into spots.
                const int high = std::max(0, py - 2 * reach);
                const double over = body[static_cast<size_t>(py) * w + px] -
                                    body[static_cast<size_t>(high) * w + px];
                const double spots = 0.25 * fbm(wx * 1.1, wy * 1.1, 253, 2);
                k *= 1.0 - 0.3 * smoothstep(0.2 + spots, 0.6 + spots, over);
                line[px] = toQRgb(mix(fromQRgb(line[px]), fromQRgb(line[px]) * k, a));
            }
        }
    }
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
