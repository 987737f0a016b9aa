// SPDX-License-Identifier: GPL-3.0-or-later
// Today's drying mud, seen from above: flat plates of silt and clay parted by cracks of several
// generations, some curling up at their edges, some chipped, sand and damp mud in the cracks.
#include "fossils_kit.h"
#include "mud_kit.h"
#include "pictures.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace paint {

namespace {

double unit(uint32_t id, int k, uint32_t seed)
{
    return hashUnit(static_cast<int32_t>(id & 0x7fffffffu), k, seed);
}

// Something the wind left on the mud: a straw, a twig or a small pebble, as a rounded
// capsule from a to b.
struct Bit {
    double ax, ay, bx, by, r, flat;
    Rgb colour;
    uint32_t id;

    // Distance from (x, y) to the capsule's axis, and where along it (0 at a, 1 at b).
    double distance(double x, double y, double &along) const
    {
        const double ex = bx - ax, ey = by - ay;
        const double l2 = ex * ex + ey * ey;
        along = l2 > 0 ? std::clamp(((x - ax) * ex + (y - ay) * ey) / l2, 0.0, 1.0) : 0.0;
        return std::hypot(x - ax - along * ex, y - ay - along * ey);
    }
};

std::vector<Bit> scatterBits(const View &v)
{
    Rng rng(257);
    const double w = v.width / v.scale, h = v.height / v.scale;
    std::vector<Bit> bits;
    for (int i = 0; i < 13; ++i) {
        Bit b;
        b.id = static_cast<uint32_t>(i);
        const double x = v.ox + rng.range(0.05, 0.95) * w, y = v.oy + rng.range(0.05, 0.95) * h;
        const double a = rng.range(0, M_PI);
        double len;
        if (i < 3) { // dry grass straws
            len = rng.range(9, 20);
            b.r = rng.range(0.35, 0.5);
            b.flat = 0.7;
            b.colour = mix(Rgb{186, 172, 134}, Rgb{150, 136, 104}, rng.uniform());
        } else if (i < 5) { // twigs
            len = rng.range(5, 11);
            b.r = rng.range(0.5, 0.75);
            b.flat = 0.9;
            b.colour = mix(Rgb{92, 76, 60}, Rgb{118, 96, 72}, rng.uniform());
        } else { // pebbles
            len = rng.range(0.0, 1.0);
            b.r = rng.range(0.7, 1.8);
            b.flat = 0.5;
            b.colour =
                mix(Rgb{150, 144, 132}, Rgb{168, 140, 108}, rng.uniform()) * rng.range(0.8, 1.1);
        }
        b.ax = x - 0.5 * len * std::cos(a);
        b.ay = y - 0.5 * len * std::sin(a);
        b.bx = x + 0.5 * len * std::cos(a);
        b.by = y + 0.5 * len * std::sin(a);
        bits.push_back(b);
    }
    return bits;
}

} // namespace

QImage dryingMud(const View &v)
{
    MudNetwork net;
    net.seed = 213;
    net.cell = 30;
    net.width = 1.9;
    net.splitWidth = 0.8;
    net.split = 0.65;
    net.curling = 0.6;
    net.hairs = 0.15;
    net.hairCell = 6;
    net.prepare(v, 12);
    Surface s(v);
    const SmoothField warpX(v, 1.0, [](double x, double y) {
        return 6.0 * fbm(x * 0.05, y * 0.05, 211, 3) + 0.8 * fbm(x * 0.3, y * 0.3, 225, 2);
    });
    const SmoothField warpY(v, 1.0, [](double x, double y) {
        return 6.0 * fbm(x * 0.05 + 3, y * 0.05, 212, 3) + 0.8 * fbm(x * 0.3 + 4, y * 0.3, 226, 2);
    });
    const SmoothField broadF(v, 2.0,
                             [](double x, double y) { return fbm(x * 0.03, y * 0.03, 215, 3); });
    const SmoothField dampF(v, 1.0,
                            [](double x, double y) { return fbm(x * 0.05, y * 0.05, 230, 3); });
    const SmoothField sandF(v, 1.0,
                            [](double x, double y) { return fbm(x * 0.04, y * 0.04, 231, 2); });
    const std::vector<Bit> bits = scatterBits(v);
    for (int py = 0; py < v.height; ++py) {
        for (int px = 0; px < v.width; ++px) {
            const double x = v.wx(px), y = v.wy(py);
            const MudPoint m = net.at(x, y, warpX.at(x, y), warpY.at(x, y));
            const double broad = broadF.at(x, y);
            // Each piece settled on its own slight tilt; its top is otherwise flat.
            const double tilt = 0.03 * (unit(m.piece, 1, 232) - 0.5) * (x - m.px) +
                                0.03 * (unit(m.piece, 2, 232) - 0.5) * (y - m.py);
            const double tex = 0.04 * valueNoise(x * 0.9, y * 0.9, 216) +
                               0.012 * valueNoise(x * 3.1, y * 3.1, 233);
            double top = 3.0 + 0.3 * broad + tilt + 2.6 * m.lift + tex - 0.18 * m.hair;
            // The sharp edge wore round a little.
            top -= 0.15 * smoothstep(0.35, 0.0, m.gap);
            // Flakes broke off some edges, leaving a lower step.
            double chipped = 0;
            if (m.gap < 4.0) {
                const Cell ch = voronoi(x / 5.0, y / 5.0, 240, 0.9);
                if (unit(ch.id, 0, 241) < 0.16) {
                    // A bite out of the rim, round-ish, as deep as it is wide.
                    const double r = 0.45 + 0.4 * unit(ch.id, 1, 241);
                    const double f = ch.d1 / r + 0.15 * valueNoise(x * 0.8, y * 0.8, 244);
                    const double reach = 5.0 * r * (1.0 - f * f);
                    chipped = smoothstep(reach + 0.15, reach - 0.15, m.gap);
                    top -= chipped * (0.5 + 0.8 * unit(ch.id, 2, 241)) * (0.5 + 0.5 * m.lift);
                }
            }
            // The crack floor: pale blown sand in some, dark damp mud in others, crumbs.
            const double sand =
                smoothstep(0.05, 0.35, sandF.at(x, y) + 0.5 * (unit(m.border, 3, 234) - 0.5));
            const double grain = valueNoise(x * 0.9, y * 0.9, 224);
            double floorH = 3.0 - 3.4 * m.depth + sand * 1.4 * m.depth + 0.25 * grain;
            double crumb = 0;
            if (m.gap < 0.5) {
                const Cell cr = voronoi(x / 1.6, y / 1.6, 242, 0.9);
                if (unit(cr.id, 0, 243) < 0.1) {
                    crumb = smoothstep(0.5, 0.3, cr.d1 + 0.2 * valueNoise(x * 1.5, y * 1.5, 246));
                    floorH += crumb * 0.6;
                }
            }
            // Grit: grains of sand and dark mineral caught in the crust.
            const double speck = valueNoise(x * 2.2, y * 2.2, 245);
            top += 0.04 * smoothstep(0.6, 0.8, speck);
            const double wall = smoothstep(-0.15, 0.12, m.gap);
            s.h(px, py) = static_cast<float>(lerp(floorH, top, wall));

            // Plates dry from their edges: some still have a damp dark heart.
            const double plateTone = unit(m.piece, 4, 235);
            const double wetPlate =
                unit(m.plate, 5, 235) < 0.45 ? 0.5 + 0.5 * unit(m.plate, 6, 235) : 0.0;
            const double damp =
                clamp01(wetPlate * smoothstep(2.0, 12.0, m.gap1) * (0.7 + 0.6 * dampF.at(x, y)) +
                        0.5 * smoothstep(0.2, 0.6, dampF.at(x, y)));
            Rgb col = mix(Rgb{190, 172, 142}, Rgb{158, 140, 114}, clamp01(0.5 + broad));
            // Greyer and browner plates among the buff ones.
            col = mix(col, Rgb{172, 164, 150}, 0.7 * smoothstep(0.5, 1.0, plateTone));
            col = mix(col, Rgb{160, 132, 104}, 0.6 * smoothstep(0.4, 0.0, plateTone));
            col = col * (0.9 + 0.14 * unit(m.piece, 7, 235));
            col = mix(col, Rgb{108, 94, 78}, 0.8 * damp);
            // Curled rims dry first and go palest; fresh breaks are darker than the crust.
            col = mix(col, Rgb{204, 192, 168}, clamp01(0.3 * m.lift));
            col = mix(col, Rgb{138, 120, 96}, 0.55 * chipped);
            col = mix(col, Rgb{112, 96, 78}, 0.3 * m.hair);
            col =
                col * (0.96 + 0.05 * tex / 0.04 + 0.03 * grain +
                       0.08 * smoothstep(0.6, 0.8, speck) - 0.14 * smoothstep(-0.62, -0.8, speck));
            const Rgb floor = mix(Rgb{62, 52, 42}, Rgb{196, 170, 126}, sand) * (0.9 + 0.15 * grain);
            col = mix(mix(floor, col * 0.9, crumb), col, wall);
            for (const Bit &b : bits) {
                if (x < std::min(b.ax, b.bx) - b.r || x > std::max(b.ax, b.bx) + b.r ||
                    y < std::min(b.ay, b.by) - b.r || y > std::max(b.ay, b.by) + b.r)
                    continue;
                double along;
                double d = b.distance(x, y, along);
                if (b.flat < 0.7) { // a pebble: an irregular, worn outline
                    const double t = std::atan2(y - b.ay, x - b.ax);
                    d /= 1.0 +
                         0.22 * valueNoise(std::cos(t) * 1.3 + b.id * 5.0, std::sin(t) * 1.3, 252);
                }
                if (d >= b.r)
                    continue;
                // It lies on the surface, bridging any crack beneath.
                const double rest = std::max(top, 3.0 + 0.3 * broad + 2.6 * m.lift - 0.3);
                const double bulge = b.r * b.flat * std::sqrt(1.0 - (d / b.r) * (d / b.r));
                const double cover = smoothstep(b.r, b.r - 0.15, d);
                s.h(px, py) = static_cast<float>(
                    std::max<double>(s.h(px, py), lerp(rest, rest + bulge, cover)));
                const double streak = valueNoise(along * 12.0, d * 3.0, 251 + b.id);
                col = mix(col, b.colour * (0.92 + 0.1 * streak), cover);
            }
            s.a(px, py) = col;
        }
    }
    settleDust(s, Rgb{176, 160, 130}, 2.0, 1.2, 0.25);
    Light light;
    light.relief = 1.0;
    light.elevation = 36;
    light.ambient = 0.32;
    light.diffuse = 0.8;
    light.shadowReach = 8;
    light.shadowDepth = 0.7;
    light.cavity = 0.04;
    QImage img = shade(s, light);
    Finish f;
    f.grain = 4.5;
    f.mottle = 0.04;
    finish(img, v, 217, f);
    return img;
}

} // namespace paint
