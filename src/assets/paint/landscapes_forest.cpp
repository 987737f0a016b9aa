// SPDX-License-Identifier: GPL-3.0-or-later
// A coal swamp forest: ranks of scale trees with diamond-cushioned trunks and forking crowns,
// giant horsetails and tree ferns standing in still, dark water, each rank further veiled
// by the humid mist, shafts of light slanting through it from the upper left, a fallen
// trunk and low ferns on the mud banks in front.
#include "forest_plants.h"
#include "landscapes_kit.h"
#include "pictures.h"
#include "props.h"

#include <QPainter>

namespace paint {

namespace {

const double kWater = 62; // the far edge of the open water
const Rgb kMist{178, 196, 172};
const Rgb kSun{250, 240, 204};

// The far shore: where the water starts, a little uneven.
double shoreAt(double x)
{
    return kWater + 1.2 * fbm(x * 0.06, 3.1, 605, 3);
}

// Duckweed and scum lying on the water in drifts: 0 open water .. 1 a closed green mat.
double scumAt(double x, double y)
{
    const double d = y - shoreAt(x);
    if (d < 0)
        return 0;
    // Drifts drawn out across the view by the low angle, densest in the lee of the banks.
    const double drift = fbm(x * 0.05, y * 0.28, 631, 3) + 0.25 * smoothstep(6, 0, d) +
                         0.3 * fbm(x * 0.25, y * 0.9, 634, 2) - 0.12;
    return smoothstep(0.12, 0.5, drift);
}

// Paints one plant of the swamp, its kind drawn from the stream; `k` scales its size with
// nearness.
void swampPlant(QImage &img, const View &v, Rng &rng, double x, double foot, double k,
                const Tone &tone)
{
    const double u = rng.uniform();
    if (u < 0.4) {
        scaleTree(img, v, rng, x, foot, 74 * k * rng.range(0.7, 1.2), tone);
    } else if (u < 0.5) {
        ribbedTree(img, v, rng, x, foot, 58 * k * rng.range(0.8, 1.1), tone);
    } else if (u < 0.72) {
        QPainter p(&img);
        setWorld(p, v);
        giantHorsetail(p, rng, x, foot, 40 * k * rng.range(0.7, 1.15), tone);
    } else {
        swampTreeFern(img, v, rng, x, foot, 30 * k * rng.range(0.7, 1.2), tone);
    }
}

// Mist lying between two ranks, thicker low down and drifting in banks.
void mistVeil(QImage &img, const View &v, double strength, uint32_t seed)
{
    for (int py = 0; py < v.height; ++py) {
        const double wy = v.wy(py);
        if (wy > kWater + 2)
            break;
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(py));
        const double low = smoothstep(kWater - 40, kWater, wy);
        for (int px = 0; px < v.width; ++px) {
            const double wx = v.wx(px);
            // Banks of mist with clearer lanes between them, settling in the hollows.
            const double bank =
                smoothstep(-0.35, 0.45, fbm(wx * 0.022 + 0.3 * wy * 0.022, wy * 0.07, seed, 3));
            const double k = strength * (0.2 + 1.1 * low) * (0.3 + 1.0 * bank);
            line[px] = toQRgb(mix(fromQRgb(line[px]), kMist, clamp01(k)));
        }
    }
}

// Shafts of sunlight slanting down from the upper left through the mist.
void lightShafts(QImage &img, const View &v, double strength, uint32_t seed)
{
    const double dx = 0.45, dy = 0.89; // along the shafts
    struct Beam {
        double at, width, power;
    };
    const Beam beams[] = {
        {18, 3.5, 0.9}, {44, 7, 0.6}, {66, 2.5, 0.8}, {98, 5, 0.55}, {122, 3, 0.5}};
    for (int py = 0; py < v.height; ++py) {
        const double wy = v.wy(py);
        if (wy > kWater + 1)
            break;
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(py));
        const double fall = 1.0 - 0.55 * smoothstep(-10, kWater, wy);
        for (int px = 0; px < v.width; ++px) {
            const double wx = v.wx(px);
            const double across = wx * dy - wy * dx;
            const double along = wx * dx + wy * dy;
            double band = 0;
            for (const Beam &b : beams) {
                const double d = (across - b.at) / b.width;
                if (d * d < 9)
                    band += b.power * std::exp(-d * d);
            }
            const double rays = 0.55 + 0.45 * valueNoise(across * 0.4, along * 0.01, seed + 1);
            const double k = strength * band * rays * fall;
            line[px] = toQRgb(mix(fromQRgb(line[px]), kSun, clamp01(k)));
        }
    }
}

template <typename Draw> void withReflection(QImage &img, const View &v, double foot, Draw draw)
{
    const QImage before = img.copy();
    draw();
    const int py0 = std::max(0, static_cast<int>((foot - v.oy) * v.scale));
    const QImage after = img.copy();
    for (int py = py0; py < v.height; ++py) {
        const double wy = v.wy(py);
        const double my = 2 * foot - wy;
        const int sy = static_cast<int>((my - v.oy) * v.scale);
        if (sy < 0 || sy >= v.height)
            continue;
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(py));
        const auto *bl = reinterpret_cast<const QRgb *>(before.constScanLine(py));
        const auto *al = reinterpret_cast<const QRgb *>(after.constScanLine(sy));
        const auto *bs = reinterpret_cast<const QRgb *>(before.constScanLine(sy));
        for (int px = 0; px < v.width; ++px) {
            if (line[px] != bl[px] || al[px] == bs[px])
                continue; // covered by the new thing itself, or nothing new up there
            const Rgb c = fromQRgb(al[px]);
            const Rgb w = fromQRgb(line[px]);
            const double scum = scumAt(v.wx(px), wy);
            line[px] = toQRgb(mix(w, mix(c * 0.62, Rgb{36, 52, 36}, 0.3), 0.75 * (1 - scum)));
        }
    }
}

// A low bank of mud and moss with its waterline broken into bays and spits.
void mudBank(QImage &img, const View &v, Rng &rng, double x0, double x1, double y)
{
    const double k = 0.4 + (y - kWater) * 0.05;
    const double thick = 0.8 + 0.08 * (y - kWater);
    QPainterPath bank;
    const int n = 48;
    bank.moveTo(x0, y);
    for (int i = 0; i <= n; ++i) {
        const double x = x0 + (x1 - x0) * i / n;
        const double e = std::pow(std::sin(M_PI * i / n), 0.5);
        const double lump = fbm(x * 0.25 / k, y, 630, 3);
        bank.lineTo(x, y - (1.2 + 2.2 * k) * e * (0.55 + 0.7 * lump) - 0.2);
    }
    for (int i = n; i >= 0; --i) {
        const double x = x0 + (x1 - x0) * i / n;
        const double e = std::pow(std::sin(M_PI * i / n), 0.5);
        bank.lineTo(x, y + thick * e * (0.3 + 0.9 * clamp01(0.5 + fbm(x * 0.2 / k, y, 633, 3))));
    }
    bank.closeSubpath();
    const Form f = rasterise(v, bank, 1.2 * k + 0.4);
    paintForm(img, v, f, [&](const FormPixel &q) {
        const double moss = smoothstep(-0.1, 0.3, fbm(q.wx * 0.2, q.wy * 0.5, 631, 3));
        Rgb c = mix(Rgb{64, 52, 36}, Rgb{78, 104, 44}, moss * smoothstep(0.1, 0.5, q.inside));
        c = mix(c, Rgb{34, 30, 24},
                0.5 * smoothstep(0.35, 0.0, q.inside) * smoothstep(y - 0.5, y + 0.5, q.wy));
        c = c * (1.0 + 0.15 * fbm(q.wx * 1.2, q.wy * 2, 632, 2));
        return mix(c * (0.4 + 0.75 * q.lambert), kMist, 0.3 * smoothstep(95, kWater, q.wy));
    });
    QPainter p(&img);
    setWorld(p, v);
    const Tone near{0.25 * smoothstep(100, kWater, y), kMist};
    const int ferns = 2 + static_cast<int>((x1 - x0) / 14);
    for (int i = 0; i < ferns; ++i)
        lowFern(p, rng, rng.range(x0 + 3, x1 - 3), y - 0.6, 5.5 * k * rng.range(0.6, 1.3), near);
    for (int i = 0; i < 2; ++i)
        horsetails(p, rng, rng.range(x0 + 2, x1 - 2), y + rng.range(-0.5, 0.8),
                   9 * k * rng.range(0.7, 1.3), near);
}

// A scale tree's trunk fallen into the water: diamond cushions, moss along its top, the
// broken end showing pale wood.
void fallenTrunk(QImage &img, const View &v, QPointF a, QPointF c, QPointF b, double r0)
{
    QPainterPath spine;
    spine.moveTo(a);
    spine.quadTo(c, b);
    auto rad = [r0](double t) { return r0 * (1.0 - 0.3 * t); };
    const Form f = rasterise(v, tube(spine, rad, rad, 40), r0 * 1.6);
    const double len = spine.length();
    paintForm(img, v, f, [&](const FormPixel &q) {
        // Position along the trunk, near enough for a gentle curve.
        const double t = clamp01((q.wx - a.x()) / (b.x() - a.x()));
        const QPointF on = spine.pointAtPercent(t);
        const double across = (q.wy - on.y()) / rad(t);
        double scar = 0;
        const double rel =
            diamondBark(t * len / (r0 * 0.7), std::asin(std::clamp(across, -1.0, 1.0)) * 2.4, scar);
        Rgb c = mix(Rgb{40, 36, 28}, Rgb{104, 96, 70}, rel);
        c = mix(c, Rgb{28, 24, 20}, 0.6 * scar);
        const double moss = smoothstep(0.5, 0.9, q.inside) * smoothstep(0.0, 0.4, -q.ny) *
                            smoothstep(-0.2, 0.3, fbm(q.wx * 0.4, q.wy, 641, 2));
        c = mix(c, Rgb{92, 122, 50}, moss);
        const double end = smoothstep(0.965, 0.985, t); // the broken end
        c = mix(c, Rgb{150, 126, 88}, end * 0.8);
        c = c * (0.3 + 0.9 * q.lambert);
        // Half sunk: the side dark and wet down to the waterline, slime along it; below,
        // only a dim shape seen through the water, and a bright meniscus where it meets it.
        const double line = 0.1 + 0.06 * valueNoise(t * len * 0.8, 0.5, 642);
        c = mix(c, Rgb{30, 36, 28}, 0.6 * smoothstep(line - 0.45, line, across));
        c = mix(c, Rgb{70, 86, 42}, 0.5 * smoothstep(line - 0.12, line, across));
        const double under = smoothstep(line, line + 0.08, across);
        c = mix(c, mix(Rgb{30, 40, 32}, c * 0.7, 0.25), under);
        const double meniscus = std::exp(-std::pow((across - line - 0.1) / 0.06, 2));
        return mix(c, Rgb{150, 166, 142}, 0.45 * meniscus);
    });
    QPainter p(&img);
    setWorld(p, v);
    const double px = pxScale(p);
    // Splinters at the broken end and two stubs of branches.
    p.setPen(
        QPen(qcol(Rgb{140, 118, 84}), std::max(0.25 / px, r0 * 0.18), Qt::SolidLine, Qt::RoundCap));
    const QPointF tip = spine.pointAtPercent(1.0);
    for (int k = 0; k < 4; ++k)
        p.drawLine(tip + QPointF(0, (k - 1.5) * r0 * 0.4),
                   tip + QPointF(r0 * (0.5 + 0.35 * (k % 3)), (k - 1.5) * r0 * 0.45));
    for (const double t : {0.3, 0.62}) {
        const QPointF at = spine.pointAtPercent(t) + QPointF(0, -rad(t) * 0.6);
        p.setPen(QPen(qcol(Rgb{70, 62, 44}), std::max(0.3 / px, r0 * 0.45), Qt::SolidLine,
                      Qt::RoundCap));
        p.drawLine(at, at + QPointF(r0 * 0.8, -r0 * 2.2 * (t < 0.5 ? 1 : 0.6)));
        p.setPen(QPen(qcol(Rgb{118, 108, 78}), std::max(0.2 / px, r0 * 0.15), Qt::SolidLine,
                      Qt::RoundCap));
        p.drawLine(at + QPointF(-r0 * 0.1, 0),
                   at + QPointF(r0 * 0.7, -r0 * 2.2 * (t < 0.5 ? 1 : 0.6)));
    }
}

// What floats on still swamp water: fallen twigs and leafy shoots, drifts of leaves and
// yellow films of spores caught in the lee of the banks, each flattened by the low view and
// dark along its waterline, breaking the reflections.
void floatingDebris(QImage &img, const View &v, uint32_t seed)
{
    QPainter p(&img);
    setWorld(p, v);
    const double px = pxScale(p);
    Rng r(seed);
    // Spore films first: pale, soft, in long streaks along the drift.
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 26; ++i) {
        const double x = r.range(-5, 155);
        const double y = shoreAt(x) + 0.6 + std::pow(r.uniform(), 1.6) * 30;
        const double k = 0.3 + 0.05 * (y - kWater);
        p.setBrush(qcol(mix(Rgb{160, 156, 98}, kMist, 0.3), r.range(0.18, 0.36)));
        p.drawEllipse(QPointF(x, y), k * r.range(4, 12), k * r.range(0.15, 0.35));
    }
    for (int i = 0; i < 110; ++i) {
        const double x = r.range(-5, 155);
        const double y = shoreAt(x) + 0.5 + std::pow(r.uniform(), 1.4) * 34;
        const double k = 0.25 + 0.05 * (y - kWater); // nearer, larger
        const double flat = 0.25 + 0.012 * (y - kWater);
        const double haze = 0.35 * smoothstep(80, kWater, y);
        const double kind = r.uniform();
        if (kind < 0.45) { // a twig, its waterline dark beneath it
            const double a = r.range(-0.35, 0.35);
            const double l = k * r.range(1.5, 5);
            const QPointF d(std::cos(a) * l, std::sin(a) * l * flat);
            const QPointF at(x, y);
            p.setPen(QPen(qcol(mix(Rgb{30, 28, 22}, kMist, haze)), std::max(0.3 / px, k * 0.22),
                          Qt::SolidLine, Qt::RoundCap));
            p.drawLine(at - d * 0.5 + QPointF(0, k * 0.08), at + d * 0.5 + QPointF(0, k * 0.08));
            p.setPen(QPen(qcol(mix(Rgb{108, 94, 66} * r.range(0.8, 1.2), kMist, haze)),
                          std::max(0.2 / px, k * 0.12), Qt::SolidLine, Qt::RoundCap));
            p.drawLine(at - d * 0.5, at + d * 0.5);
        } else { // a drift of fallen grassy leaves and bits of frond, some still green
            const int n = 3 + r.below(8);
            for (int j = 0; j < n; ++j) {
                const QPointF at(x + r.range(-2, 2) * k, y + r.range(-0.5, 0.5) * k * flat);
                const Rgb c = r.chance(0.35) ? Rgb{84, 100, 46} : Rgb{112, 88, 56};
                const double a = r.range(0, M_PI);
                const double l = k * r.range(0.5, 1.3);
                const QPointF d(std::cos(a) * l, std::sin(a) * l * flat);
                p.setPen(QPen(qcol(mix(Rgb{28, 26, 20}, kMist, haze)),
                              std::max(0.25 / px, k * 0.16), Qt::SolidLine, Qt::RoundCap));
                p.drawLine(at - d * 0.5 + QPointF(0, k * 0.06),
                           at + d * 0.5 + QPointF(0, k * 0.06));
                p.setPen(QPen(qcol(mix(c * r.range(0.75, 1.15), kMist, haze)),
                              std::max(0.2 / px, k * 0.1), Qt::SolidLine, Qt::RoundCap));
                p.drawLine(at - d * 0.5, at + d * 0.5);
            }
        }
    }
    // Fronds shed from the tree ferns, lying flat on the water, yellowing and browning.
    for (int i = 0; i < 9; ++i) {
        const double x = r.range(0, 150);
        const double y = shoreAt(x) + 3 + std::pow(r.uniform(), 1.2) * 30;
        const double k = 0.3 + 0.05 * (y - kWater);
        const double flat = 0.25 + 0.012 * (y - kWater);
        const double haze = 0.35 * smoothstep(80, kWater, y);
        const double len = k * r.range(5, 10);
        const double a = r.range(-0.5, 0.5) + (r.chance(0.5) ? 0 : M_PI);
        const QPointF dir(std::cos(a), std::sin(a));
        const QPointF side(-dir.y(), dir.x());
        const Rgb lit = mix(Rgb{138, 124, 62}, Rgb{104, 112, 52}, r.uniform()) * r.range(0.8, 1.1);
        p.save();
        p.translate(x, y);
        p.scale(1, flat);
        fernFrond(p, r, QPointF(0, 0), dir * len * 0.5 + side * len * r.range(-0.1, 0.1), dir * len,
                  len, mix(lit, kMist, haze), mix(Rgb{64, 60, 36}, kMist, haze), 0.22);
        p.restore();
    }
}

// Where a stem stands in the water: a dark meniscus hugging it, and a ring or two of
// ripples spreading out across the surface in front, flattened by the low view.
void waterRings(QImage &img, const View &v, double x, double foot, double r, uint32_t seed)
{
    QPainter p(&img);
    setWorld(p, v);
    const double px = pxScale(p);
    Rng rr(seed);
    const double flat = 0.2;
    p.setBrush(Qt::NoBrush);
    p.setPen(
        QPen(qcol(Rgb{26, 32, 24}, 0.7), std::max(0.3 / px, r * 0.25), Qt::SolidLine, Qt::FlatCap));
    p.drawArc(QRectF(x - r * 1.1, foot - r * flat * 1.1, r * 2.2, r * flat * 2.2), 180 * 16,
              180 * 16);
    for (int k = 0; k < 3; ++k) {
        const double rk = r * (1.8 + 1.1 * k + rr.range(-0.2, 0.2));
        const double cx = x + rr.range(-0.15, 0.15) * r;
        p.setPen(QPen(qcol(Rgb{196, 208, 186}, 0.4 - 0.1 * k), std::max(0.25 / px, r * 0.12),
                      Qt::SolidLine, Qt::FlatCap));
        p.drawArc(QRectF(cx - rk, foot - rk * flat, rk * 2, rk * flat * 2),
                  static_cast<int>(rr.range(190, 215) * 16),
                  static_cast<int>(rr.range(100, 150) * 16));
        p.setPen(QPen(qcol(Rgb{24, 32, 24}, 0.35 - 0.08 * k), std::max(0.25 / px, r * 0.1),
                      Qt::SolidLine, Qt::FlatCap));
        const double rd = rk + r * 0.18;
        p.drawArc(QRectF(cx - rd, foot - rd * flat, rd * 2, rd * flat * 2),
                  static_cast<int>(rr.range(195, 220) * 16),
                  static_cast<int>(rr.range(90, 130) * 16));
    }
}

} // namespace

QImage forestPainting(const View &v)
{
    QImage img = fillWorld(v, [](double x, double y) {
        // Misty light, brighter high up and towards the hidden sun at the upper left.
        const double t = clamp01((y + 12) / (kWater + 12));
        Rgb c = mix(Rgb{214, 222, 196}, Rgb{160, 180, 152}, t);
        c = mix(c, Rgb{246, 240, 210}, 0.55 * smoothstep(110, 0, x + 1.3 * y));
        return c * (1.0 + 0.03 * fbm(x * 0.04, y * 0.06, 601, 3));
    });
    Rng rng(1313);
    // Ranks of plants from far to near, each rank veiled by the mist in front of it; the
    // scale trees tower over the horsetails and the tree ferns beneath them.
    struct Rank {
        double haze, foot, gapLo, gapHi, k;
    };
    const Rank ranks[] = {{0.8, 58.5, 3.5, 8, 0.5},
                          {0.62, 59.6, 5, 11, 0.66},
                          {0.4, 60.6, 8, 16, 0.82},
                          {0.18, 61.4, 14, 26, 1.0}};
    int index = 0;
    for (const Rank &rk : ranks) {
        const Tone tone{rk.haze, kMist};
        double x = -10 + rng.range(0, rk.gapHi);
        while (x < 162) {
            swampPlant(img, v, rng, x, rk.foot + rng.range(-0.5, 0.5), rk.k, tone);
            x += rng.range(rk.gapLo, rk.gapHi);
        }
        mistVeil(img, v, 0.16 + 0.04 * (3 - index), 610 + index);
        lightShafts(img, v, 0.12 + 0.08 * index, 650);
        ++index;
    }
    // Still water: the forest mirrored, softened and darkened, with a few pale breeze lines.
    {
        const QImage src = img.copy();
        for (int py = 0; py < v.height; ++py) {
            auto *line = reinterpret_cast<QRgb *>(img.scanLine(py));
            const double wy = v.wy(py);
            for (int px = 0; px < v.width; ++px) {
                const double wx = v.wx(px);
                const double shore = shoreAt(wx);
                const double d = wy - shore;
                if (d < 0)
                    continue;
                // Cat's-paws of breeze: small ripples, drawn out across the view and finer
                // with distance, tilting the mirror here and there.
                const double rows = 14 * std::log(d + 2);
                const double ripple = valueNoise(wx * 0.5 / (1 + 0.12 * d), rows, 624) *
                                      smoothstep(-0.5, 0.4, fbm(wx * 0.04, wy * 0.2, 625, 2));
                Rgb c{0, 0, 0};
                for (int k = 0; k < 3; ++k) {
                    const double my =
                        shore - d * 1.05 - k * 0.25 * (0.3 + d * 0.04) + ripple * (0.3 + 0.05 * d);
                    const double wob =
                        0.35 * valueNoise(wx * 0.15, wy * 0.8, 620) * (0.2 + d * 0.04);
                    const int sx =
                        std::clamp(static_cast<int>((wx + wob - v.ox) * v.scale), 0, v.width - 1);
                    const int sy =
                        std::clamp(static_cast<int>((my - v.oy) * v.scale), 0, v.height - 1);
                    c = c + fromQRgb(src.pixel(sx, sy)) * (1.0 / 3);
                }
                c = mix(c * 0.6, Rgb{24, 34, 26}, 0.2 + 0.45 * clamp01(d / 32));
                // A ripple's face turned to the bright mist catches it, its back is dark.
                c = mix(c, Rgb{170, 186, 164}, 0.22 * smoothstep(0.25, 0.7, ripple));
                c = c * (1.0 - 0.15 * smoothstep(-0.2, -0.6, ripple));
                const double breeze = smoothstep(0.3, 0.65, fbm(wx * 0.03, wy * 0.3, 621, 3));
                c = mix(c, Rgb{150, 168, 150}, 0.15 * breeze * smoothstep(0, 6, d));
                const double sheen =
                    0.15 + 0.2 * smoothstep(-0.3, 0.5, valueNoise(wx * 0.12, 1.5, 622));
                c = mix(c, Rgb{208, 220, 200}, sheen * smoothstep(0.7, 0, d)); // at the edge
                // Mist lying on the water, in long drifting banks.
                const double drift = smoothstep(-0.2, 0.6, fbm(wx * 0.02, wy * 0.35, 623, 3));
                c = mix(c, kMist, 0.5 * drift * smoothstep(16, 0, d));
                // Duckweed: a film of tiny floating fronds, each its own green, flattened by
                // the low view and finer with distance, thinning out at the edge of a drift.
                const double scum = scumAt(wx, wy);
                if (scum > 0) {
                    const double fine = 1.0 / (1 + 0.03 * d);
                    const double size = 0.3 / fine; // one frond, in world units
                    const Cell f = voronoi(wx / size, wy * 3.2 / size, 632, 0.9);
                    const int id = static_cast<int>(f.id & 0xffffff);
                    const double sharp = smoothstep(0.8, 2.5, size * v.scale);
                    const double there = hashUnit(id, 1, 632) < scum * 1.05 ? 1.0 : 0.0;
                    const double blade = smoothstep(0.62, 0.38, f.d1) * there;
                    const double cover = lerp(scum * 0.75, blade, sharp);
                    const Rgb weed =
                        mix(Rgb{66, 84, 38}, Rgb{122, 136, 62},
                            0.6 * hashUnit(id, 2, 633) +
                                0.4 * smoothstep(-0.4, 0.6, valueNoise(wx * 0.3, wy, 633)));
                    c = mix(c, mix(weed, kMist, 0.4 * smoothstep(20, 0, d)), 0.9 * cover);
                }
                line[px] = toQRgb(c);
            }
        }
    }
    floatingDebris(img, v, 627);
    // Low ferns and horsetails in straggling clumps along the far shore.
    {
        QPainter p(&img);
        setWorld(p, v);
        const Tone far{0.45, kMist};
        for (double x = -6; x < 166; x += rng.range(2, 7)) {
            const double thick = fbm(x * 0.05, 8.5, 606, 2);
            if (thick < -0.1)
                continue;
            const double size = rng.range(1.5, 3.2) * (1.0 + thick);
            if (rng.chance(0.3))
                horsetails(p, rng, x, shoreAt(x) + 0.4, size * 1.4, far);
            else
                lowFern(p, rng, x, shoreAt(x) + 0.4, size, far);
        }
    }
    // Near the viewer: banks, a fallen trunk, and plants standing in the water.
    withReflection(img, v, 68, [&] { mudBank(img, v, rng, 96, 150, 68); });
    withReflection(img, v, 66.5, [&] {
        Rng tf(41);
        swampTreeFern(img, v, tf, 104, 66.5, 34, Tone{0.12, kMist});
    });
    withReflection(img, v, 75, [&] { mudBank(img, v, rng, 38, 92, 75); });
    withReflection(img, v, 78, [&] {
        fallenTrunk(img, v, QPointF(40, 74), QPointF(62, 75.5), QPointF(90, 80.5), 2.5);
    });
    withReflection(img, v, 71, [&] {
        Rng ht(52);
        QPainter p(&img);
        setWorld(p, v);
        giantHorsetail(p, ht, 58, 71, 46, Tone{0.1, kMist});
        giantHorsetail(p, ht, 62.5, 71.5, 38, Tone{0.1, kMist});
        p.end();
        waterRings(img, v, 58, 71, 1.1, 661);
        waterRings(img, v, 62.5, 71.5, 0.95, 662);
    });
    // The near giants: a scale tree at the right rising out of the frame, a tree fern at
    // the left arching over the water, horsetails and ferns in the corner.
    withReflection(img, v, 104, [&] {
        Rng big(63);
        scaleTree(img, v, big, 141, 104, 130, Tone{0.0, kMist}, 0);
    });
    withReflection(img, v, 90, [&] {
        Rng near(77);
        swampTreeFern(img, v, near, 4, 94, 104, Tone{0.0, kMist});
    });
    withReflection(img, v, 95, [&] {
        QPainter p(&img);
        setWorld(p, v);
        Rng near(88);
        const Tone none{0.0, kMist};
        giantHorsetail(p, near, 34, 96, 44, none);
        p.end();
        waterRings(img, v, 34, 96, 1.1, 664);
        p.begin(&img);
        setWorld(p, v);
        lowFern(p, near, 2, 94, 20, none);
        lowFern(p, near, 12, 96, 12, none);
    });
    // The shafts of light cross in front of the near plants too.
    lightShafts(img, v, 0.16, 650);
    // A giant dragonfly hunting low over the water.
    {
        QPainter p(&img);
        setWorld(p, v);
        const QPointF at(76, 69);
        const double span = 5.0;
        p.setPen(Qt::NoPen);
        for (int s = -1; s <= 1; s += 2) {
            for (int k = 0; k < 2; ++k) { // fore and hind wings, glassy with a dark vein
                QPainterPath wing;
                const QPointF root = at + QPointF(k * 0.45, 0);
                const QPointF tip =
                    root + QPointF(s * span * (k ? 0.92 : 1.0), -span * 0.1 * (k + 1));
                wing.moveTo(root);
                wing.quadTo(root + (tip - root) * 0.5 + QPointF(0, -span * 0.14), tip);
                wing.quadTo(root + (tip - root) * 0.5 + QPointF(0, span * 0.1), root);
                p.setBrush(qcol(Rgb{226, 230, 214}, 0.55));
                p.drawPath(wing);
                p.setBrush(Qt::NoBrush);
                p.setPen(QPen(qcol(Rgb{70, 62, 44}, 0.7), span * 0.025));
                p.drawLine(root, tip);
                p.setPen(Qt::NoPen);
            }
        }
        p.setPen(QPen(qcol(Rgb{52, 46, 34}), span * 0.09, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(at + QPointF(-span * 0.15, -span * 0.02), at + QPointF(span * 1.1, span * 0.12));
        p.setPen(Qt::NoPen);
        p.setBrush(qcol(Rgb{60, 74, 52}));
        p.drawEllipse(at + QPointF(-span * 0.18, -span * 0.02), span * 0.1, span * 0.08);
    }
    // A painter's palette: a little more saturation and contrast than the mist leaves.
    for (int py = 0; py < v.height; ++py) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(py));
        for (int px = 0; px < v.width; ++px) {
            const Rgb c = fromQRgb(line[px]);
            const double m = (c.r + c.g + c.b) / 3.0;
            auto grade = [m](double ch) { return 128 + ((m + (ch - m) * 1.2) - 128) * 1.12; };
            line[px] = toQRgb(Rgb{static_cast<float>(grade(c.r)), static_cast<float>(grade(c.g)),
                                  static_cast<float>(grade(c.b))});
        }
    }
    canvasFinish(img, v, 641, 0.012);
    return img;
}

} // namespace paint
