// SPDX-License-Identifier: GPL-3.0-or-later
#include "desert_scrub.h"

#include "landscapes_kit.h"
#include "props.h"

#include <QPainter>

namespace paint {

void paintScrub(QImage &img, const View &v, double x, double y, double size, double far, Rgb haze,
                Rng &rng)
{
    QPainterPath shadow; // a small contact shadow, a little to the right
    shadow.addEllipse(QPointF(x + size * 0.45, y + size * 0.05), size * 0.9, size * 0.22);
    paintForm(
        img, v, rasterise(v, shadow, 0), [](const FormPixel &q) { return q.under * 0.7; }, 0.6);
    const int kind = rng.below(3);
    const double wide = rng.range(0.7, 1.4);
    QPainterPath clump;
    clump.setFillRule(Qt::WindingFill);
    // Many small lobes of uneven size make a ragged, open crown rather than a ball.
    const int lobes =
        (kind == 2 ? 5 + rng.below(4) : 7 + rng.below(8)) + static_cast<int>(size * 4);
    for (int k = 0; k < lobes; ++k) {
        const double a = M_PI * (0.05 + 0.9 * rng.uniform());
        const double r = size * rng.range(0.1, 0.32) * (kind == 2 ? 0.7 : 1.0);
        const double reach = size * (kind == 1 ? 0.9 : 0.6) * std::sqrt(rng.range(0.15, 1.0));
        clump.addEllipse(QPointF(x - std::cos(a) * reach * wide,
                                 y - std::sin(a) * reach * (kind == 1 ? 1.3 : 0.8) + r * 0.5),
                         r, r * rng.range(0.7, 1.0));
    }
    const Form f = rasterise(v, clump, size * 0.5);
    const uint32_t seed = rng.next() & 0xffff;
    const Rgb kinds[] = {{98, 102, 62}, {122, 122, 92}, {140, 114, 76}};
    const Rgb base = kinds[kind] * rng.range(0.85, 1.12);
    paintForm(img, v, f, [&](const FormPixel &q) {
        const double twig = valueNoise(q.wx * 5 / size, q.wy * 5 / size, seed);
        const double gap =
            smoothstep(0.2, 0.6, valueNoise(q.wx * 9 / size, q.wy * 9 / size, seed + 1));
        Rgb c = base * (0.4 + 0.85 * q.lambert + 0.35 * twig * q.inside);
        c = mix(c, Rgb{80, 60, 44}, 0.45 * gap * q.inside);             // dark twigs seen through
        return mix(mix(c, Rgb{176, 140, 108}, 0.15), haze, 0.35 * far); // dusty
    });
    if (size > 1.2 && (kind == 2 || rng.chance(0.4))) { // bare twigs poking out
        QPainter p(&img);
        setWorld(p, v);
        const Rgb twig = mix(Rgb{96, 74, 56}, haze, 0.35 * far);
        p.setPen(QPen(QColor::fromRgbF(clamp01(twig.r / 255.0), clamp01(twig.g / 255.0),
                                       clamp01(twig.b / 255.0)),
                      0.06 * size, Qt::SolidLine, Qt::RoundCap));
        for (int k = 0; k < 3; ++k) {
            const double a = M_PI * rng.range(0.25, 0.75);
            const double l = size * rng.range(0.5, 0.8);
            p.drawLine(QPointF(x, y),
                       QPointF(x - std::cos(a) * l * wide, y - std::sin(a) * l * 1.1));
        }
    }
}

Butte makeButte(const Mesa &m)
{
    Butte b;
    b.m = m;
    Rng rng(m.seed);
    const double cliff = m.base - m.top;
    b.half[0] = m.halfTop * rng.range(0.8, 1.15);
    b.half[1] = m.halfTop * rng.range(0.8, 1.15);
    const double steep[2] = {rng.range(0.6, 1.5), rng.range(0.6, 1.5)};
    double u = 0;
    bool hard = true;
    while (u < cliff - 1e-6) {
        Unit n;
        n.u0 = u;
        n.cliff = hard;
        const double t = cliff * (hard ? (u == 0 ? rng.range(0.26, 0.4) : rng.range(0.03, 0.09))
                                       : rng.range(0.12, 0.34));
        n.u1 = cliff - (u + t) < cliff * 0.1 ? cliff : u + t;
        for (int side = 0; side < 2; ++side)
            n.step[side] =
                hard ? rng.range(0.0, 0.3) : (n.u1 - n.u0) * rng.range(0.8, 1.8) * steep[side];
        b.units.push_back(n);
        u = n.u1;
        hard = !hard;
    }
    return b;
}

MesaAt mesaAt(const Butte &b, double x, double y)
{
    const Mesa &m = b.m;
    MesaAt r;
    const int side = x < m.cx ? 0 : 1;
    const double top =
        m.top + 0.5 * fbm(x * 0.12, 0.5, m.seed + 3, 2) + 0.15 * fbm(x * 0.9, 1.5, m.seed + 4, 2);
    // Here and there a block has fallen from the rim and left a notch.
    const int block = static_cast<int>(std::floor(x * 0.35 + 0.3 * fbm(x * 0.2, 2.5, m.seed, 1)));
    const double notch = hashUnit(block, 5, m.seed);
    r.depth = y - top - (notch > 0.8 ? 0.35 + 2.5 * (notch - 0.8) : 0);
    // The rim is worn lower towards the ends, block by block, so the cap has broken
    // shoulders, not corners.
    const double end = std::fabs(x - m.cx) / std::max(0.5, b.half[side]);
    if (r.depth <
        0.14 * (m.base - m.top) * smoothstep(0.6, 1.1, end) * (0.5 + hashUnit(block, 6, m.seed))) {
        r.depth = -1;
        return r;
    }
    const double cliff = m.base - m.top;
    const double u = std::min(r.depth, cliff);
    double hw = b.half[side];
    for (size_t i = 0; i < b.units.size(); ++i) {
        const Unit &n = b.units[i];
        if (u >= n.u1 && i + 1 < b.units.size()) {
            hw += n.step[side];
            continue;
        }
        r.unit = static_cast<int>(i);
        r.cliff = n.cliff;
        r.inUnit = clamp01((u - n.u0) / std::max(0.01, n.u1 - n.u0));
        if (n.cliff) // a wall, a little ragged where blocks have fallen from it
            hw += n.step[side] + 0.2 * fbm(y * 0.6, side * 3.1 + i, m.seed + 7, 2) + 0.03 * u +
                  0.7 * (hashUnit(static_cast<int>(std::floor(u * 0.8)), side, m.seed + 9) - 0.5);
        else // a slope, steep under the ledge and easing out, its outline rubbly
            hw += n.step[side] * std::pow(r.inUnit, 1.5) +
                  0.35 * fbm(y * 1.4, side * 3.1 + i, m.seed + 8, 3);
        break;
    }
    if (r.depth > cliff) { // the talus: a concave apron of fallen rock with spurs and bays
        const double t = r.depth - cliff;
        r.talus = t;
        hw += t * m.talus * (1.0 + 0.1 * t) * (0.8 + 0.4 * hashUnit(side, 4, m.seed)) *
              (1.0 + 0.5 * fbm(y * 0.4, side + 7.5, m.seed + 11, 3));
    }
    r.half = hw;
    return r;
}

Rgb mesaColour(const Butte &b, const MesaAt &a, double x, double y, double haze, Rgb hazeColour)
{
    const Mesa &m = b.m;
    const double s = (x - m.cx) / std::max(0.5, a.half);
    const uint32_t us = m.seed + 97 * static_cast<uint32_t>(a.unit);
    Rgb c;
    double k = 1.0;
    // The thin ledges below the cap stand out only in stretches; elsewhere the debris of the
    // slope above has buried them and the slope runs on over them.
    const bool wall = a.cliff && (a.unit == 0 || fbm(x * 0.12, a.unit * 2.9, us + 13, 2) > -0.1);
    if (wall) {
        const Rgb sand[] = {{194, 96, 60}, {204, 118, 76}, {182, 88, 58}, {200, 110, 70}};
        c = sand[hash3(a.unit, 1, m.seed) % 4];
        if (a.unit == 0) // the cap weathers paler towards its rim
            c = mix(c, Rgb{214, 164, 120}, 0.5 * smoothstep(0.35, 0.0, a.inUnit));
        // Buttresses and recesses: the face turns towards the sun or away from it, and a few
        // open joints split it from the rim down.
        auto relief = [&](double u) {
            return fbm(u * 0.2, a.unit * 1.7, us + 1, 3) + 0.1 * fbm(u * 0.8, y * 0.05, us + 2, 2);
        };
        const double turn = (relief(x + 0.1) - relief(x)) / 0.1;
        k *= 1.0 - 0.2 * std::clamp(turn, -0.5, 0.5);
        // Joints split the wall into pillars of uneven width; each pillar's face is a plane
        // turned its own way to the sun, lit along its left edge where it stands forward,
        // and some joints open into dark clefts.
        const double jx = x * 0.3 + 0.6 * fbm(x * 0.1, y * 0.15 + a.unit, us + 5, 2);
        const int pillar = static_cast<int>(std::floor(jx));
        const double f = jx - pillar;
        const double open = hashUnit(pillar, 3, us);
        k *= 1.0 + 0.3 * (hashUnit(pillar, 4, us) - 0.5);
        k *= 1.0 + 0.12 * smoothstep(0.25, 0.0, f) * (hashUnit(pillar, 5, us) < 0.5 ? 1 : 0);
        k *= 1.0 - 0.5 * smoothstep(0.45, 1.0, open) * smoothstep(0.07, 0.0, f);
        // The grain of the rock itself.
        k *= 1.0 + 0.07 * fbm(x * 1.3, y * 1.3, us + 11, 2);
        // Bedding partings: thin, uneven, only faintly darker.
        const double bed = (a.inUnit * 2.6) + 0.3 * fbm(x * 0.15, y * 0.2, us + 2, 2);
        k *= 1.0 - 0.08 * smoothstep(0.08, 0.0, std::fabs(bed - std::round(bed)));
        // Desert varnish running down from the rim of each cliff.
        const double streak =
            smoothstep(0.3, 0.75, valueNoise(x * 0.55, a.unit * 3.1, us + 3)) *
            smoothstep(0.3 + 0.7 * clamp01(0.5 + fbm(x * 0.4, 0.5, us + 8, 2)), 0.0, a.inUnit);
        c = mix(c, Rgb{110, 58, 44}, 0.4 * streak);
        k *= 1.0 + 0.1 * smoothstep(0.12, 0.0, a.inUnit); // the lit lip of the ledge
    } else {
        const Rgb mud[] = {
            {164, 90, 78}, {184, 112, 86}, {176, 128, 108}, {150, 84, 72}, {176, 98, 70}};
        // Gullies: V-shaped furrows cut down the slope, shallow under the ledge and deepening
        // downhill, their left flanks facing the sun; finer rills between them.
        const double deep = 0.35 + 0.65 * a.inUnit;
        auto furrows = [&](double u) {
            const double w = 0.5 * fbm(y * 0.15, u * 0.05, us + 5, 2);
            const double g = std::fabs(fbm(u * 0.3 + w, a.unit * 2.3 + y * 0.03, us + 6, 2));
            const double r = fbm(u * 1.3 + w, y * 0.1, us + 9, 2);
            return deep * (smoothstep(0.0, 0.3, g) + 0.15 * r);
        };
        const double h0 = furrows(x);
        const double rs = (furrows(x + 0.1) - h0) / 0.1;
        // The beds, of unequal thickness, bent upwards where a gully cuts through them.
        const double n = 2.0 + 3.0 * hashUnit(a.unit, 7, m.seed);
        const double bed = a.inUnit * n + 0.45 * fbm(a.inUnit * n * 0.6, 0.5, us + 4, 1) +
                           0.25 * fbm(x * 0.1, y * 0.3, us + 4, 2) - 0.3 * (deep - h0);
        const Rgb b0 = mud[hash3(static_cast<int>(std::floor(bed)), a.unit, m.seed) % 5];
        const Rgb b1 = mud[hash3(static_cast<int>(std::floor(bed)) + 1, a.unit, m.seed) % 5];
        c = mix(b0, b1, smoothstep(0.6, 1.0, bed - std::floor(bed)));
        k *= 1.05 * (1.0 + 0.45 * std::clamp(rs, -1.0, 1.0)) * (0.85 + 0.15 * h0 / deep);
        k *= 1.0 - 0.3 * smoothstep(0.25, 0.0, a.inUnit); // under the overhanging ledge
    }
    if (a.talus > 0) { // paler, duller rubble furrowed by gullies, with fallen blocks
        const double t = smoothstep(0, 1.2, a.talus);
        // Spurs and gullies running down the apron, each spur lit on its left flank.
        const double w = 0.3 * fbm(y * 0.2, 1.5, m.seed + 8, 2);
        auto spurs = [&](double u) {
            return valueNoise(u * 5 + w, y * 0.05, m.seed + 2) +
                   0.35 * valueNoise(u * 16 + w, y * 0.1, m.seed + 14);
        };
        const double g = spurs(s), gs = (spurs(s + 0.02) - g) / 0.02;
        const Rgb debris = mix(Rgb{190, 108, 74}, Rgb{160, 86, 64},
                               clamp01(0.5 + fbm(s * 8, y * 0.4, m.seed + 16, 3)));
        c = mix(c, debris, t * 0.9);
        k = lerp(k, (1.0 - 0.045 * gs) * (1.0 + 0.1 * fbm(x * 1.5, y * 1.5, m.seed + 15, 2)), t);
        const Cell bl = voronoi(x * 0.7, y * 1.4, m.seed + 13, 0.8);
        const double r = 0.2 + 0.25 * hashUnit(static_cast<int>(bl.id), 1, m.seed);
        if (hashUnit(static_cast<int>(bl.id), 2, m.seed) < 0.3 * (1 - t)) {
            const double ex = x * 0.7 - bl.cx, ey = y * 1.4 - bl.cy;
            const double d = std::max(std::fabs(ex) * 1.2, std::fabs(ey));
            const double blk = smoothstep(r, r * 0.8, d);
            const double lit = ex < -0.3 * ey ? 1.25 : 0.7; // sunlit face, shaded face
            c = mix(c, Rgb{184, 96, 64}, blk);
            k = lerp(k, lit, blk);
            k *= 1.0 - 0.35 * smoothstep(r * 1.5, r, d) * (ey > r * 0.5 ? 1 : 0) * (1 - blk);
        }
    }
    // A front face between two flanks: the left one in full sun, the right one in shade.
    // The shadow's edge follows the buttresses and spurs, so it wanders down the butte.
    const double corner = 0.38 + 0.14 * fbm(y * 0.25, 0.5, m.seed + 12, 2);
    const double shadeSide = smoothstep(corner - 0.03, corner + 0.03, s);
    k *= (s < -0.6 ? 1.16 : 1.0 - 0.1 * (s + 0.6) / (corner + 0.6)) * (1.0 - 0.6 * shadeSide);
    c = mix(c * k, Rgb{70, 74, 120}, 0.25 * shadeSide); // shade lit by the blue sky
    return mix(c, hazeColour, haze);
}

} // namespace paint
