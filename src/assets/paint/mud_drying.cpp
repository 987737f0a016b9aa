// SPDX-License-Identifier: GPL-3.0-or-later
// Today's drying mud, seen from above: flat plates of silt and clay parted by cracks of several
// generations, some curling up at their edges, some chipped, sand and damp mud in the cracks.
#include "fossils_kit.h"
#include "mud_kit.h"
#include "pictures.h"

#include <algorithm>
#include <cmath>

namespace paint {

namespace {

double unit(uint32_t id, int k, uint32_t seed)
{
    return hashUnit(static_cast<int32_t>(id & 0x7fffffffu), k, seed);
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
            double top = 3.0 + 0.3 * broad + tilt + 2.6 * m.lift + tex - 0.25 * m.hair;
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
            const double wetPlate = unit(m.plate, 5, 235) < 0.4 ? unit(m.plate, 6, 235) : 0.0;
            const double damp =
                clamp01(wetPlate * smoothstep(2.0, 12.0, m.gap1) * (0.7 + 0.6 * dampF.at(x, y)) +
                        0.5 * smoothstep(0.2, 0.6, dampF.at(x, y)));
            Rgb col = mix(Rgb{190, 172, 142}, Rgb{158, 140, 114}, clamp01(0.5 + broad));
            // Greyer and browner plates among the buff ones.
            col = mix(col, Rgb{172, 164, 150}, 0.7 * smoothstep(0.5, 1.0, plateTone));
            col = mix(col, Rgb{160, 132, 104}, 0.6 * smoothstep(0.4, 0.0, plateTone));
            col = col * (0.9 + 0.14 * unit(m.piece, 7, 235));
            col = mix(col, Rgb{118, 102, 84}, 0.75 * damp);
            // Curled rims dry first and go palest; fresh breaks are darker than the crust.
            col = mix(col, Rgb{204, 192, 168}, clamp01(0.5 * m.lift));
            col = mix(col, Rgb{138, 120, 96}, 0.55 * chipped);
            col = mix(col, Rgb{112, 96, 78}, 0.35 * m.hair);
            col =
                col * (0.96 + 0.05 * tex / 0.04 + 0.03 * grain +
                       0.08 * smoothstep(0.6, 0.8, speck) - 0.14 * smoothstep(-0.62, -0.8, speck));
            const Rgb floor = mix(Rgb{62, 52, 42}, Rgb{196, 170, 126}, sand) * (0.9 + 0.15 * grain);
            col = mix(mix(floor, col * 0.9, crumb), col, wall);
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
    light.cavity = 0.12;
    QImage img = shade(s, light);
    Finish f;
    f.grain = 4.5;
    f.mottle = 0.04;
    finish(img, v, 217, f);
    return img;
}

} // namespace paint
