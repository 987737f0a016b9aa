// SPDX-License-Identifier: GPL-3.0-or-later
// Red clayey sandstone: a bed of mud that dried into polygons after a three-toed reptile
// walked across it.
#include "fossils_kit.h"
#include "mud_kit.h"
#include "pictures.h"
#include "props.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace paint {

namespace {

// One digit of the foot: a slightly curved centreline from its base to the claw tip, its
// phalangeal pads and how deep it was pressed.
struct Toe {
    std::vector<double> xs, ys; // centreline, base first
    double halfWidth = 3;
    int pads = 3;
    double depth = 1.6;
};

// The track of a right foot: digit III longest and straight ahead, IV longer than II and set
// further back, the heel pad under IV; no two toes alike.
struct Track {
    double hx = 96, hy = 80;          // back of the heel
    double size = 1.3;                // all lengths below are multiplied by it
    double heading = -M_PI / 2 + 0.2; // towards the top of the slab, turned a little right
    std::vector<Toe> toes;
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9; // bounds of what near() reports
    static constexpr double margin = 16;

    Track()
    {
        struct ToeShape {
            double spread, along, side, length, bend, width, depth;
            int pads;
        };
        // spread (radians from the heading), base position along and across the foot,
        // length, tip curvature, base half-width, depth, pads.
        const ToeShape shapes[3] = {{-0.53, 10.5, -1.4, 22.0, 0.16, 3.0, 1.4, 2},
                                    {0.02, 11.5, 0.1, 32.0, -0.06, 3.4, 1.9, 3},
                                    {0.5, 8.0, 1.6, 26.5, -0.2, 2.9, 1.6, 4}};
        const double cx = std::cos(heading), cy = std::sin(heading);
        for (const ToeShape &sp : shapes) {
            Toe t;
            t.halfWidth = sp.width * size;
            t.pads = sp.pads;
            t.depth = sp.depth;
            const double bx = hx + (cx * sp.along - cy * sp.side) * size;
            const double by = hy + (cy * sp.along + cx * sp.side) * size;
            const int n = 14;
            for (int i = 0; i <= n; ++i) {
                const double u = static_cast<double>(i) / n;
                const double a = heading + sp.spread + sp.bend * u * u;
                // Integrate the bending direction along the toe.
                if (i == 0) {
                    t.xs.push_back(bx);
                    t.ys.push_back(by);
                } else {
                    t.xs.push_back(t.xs.back() + std::cos(a) * sp.length * size / n);
                    t.ys.push_back(t.ys.back() + std::sin(a) * sp.length * size / n);
                }
            }
            toes.push_back(t);
            for (size_t i = 0; i < t.xs.size(); ++i) {
                x0 = std::min(x0, t.xs[i]);
                x1 = std::max(x1, t.xs[i]);
                y0 = std::min(y0, t.ys[i]);
                y1 = std::max(y1, t.ys[i]);
            }
        }
        x0 = std::min(x0, hx) - margin;
        y0 = std::min(y0, hy) - margin;
        x1 = std::max(x1, hx) + margin;
        y1 = std::max(y1, hy) + margin;
    }

    // Whether (x, y) is close enough to the print for its outline or rim to matter.
    bool near(double x, double y) const { return x > x0 && x < x1 && y > y0 && y < y1; }

    // How deep a claw cut as the foot slid in: a narrow groove running on from the tip of a
    // toe, shallowing out; 0 away from one.
    double clawMark(double x, double y) const
    {
        double mark = 0;
        for (size_t k = 0; k < toes.size(); ++k) {
            const Toe &t = toes[k];
            const size_t n = t.xs.size() - 1;
            const double dx = t.xs[n] - t.xs[n - 1], dy = t.ys[n] - t.ys[n - 1];
            const double len = std::hypot(dx, dy);
            const double reach = (2.0 + 1.5 * k) * size; // digit IV dragged furthest
            const double u = ((x - t.xs[n]) * dx + (y - t.ys[n]) * dy) / len / reach;
            if (u < -0.3 || u > 1.0)
                continue;
            const double w = std::abs((x - t.xs[n]) * dy - (y - t.ys[n]) * dx) / len;
            const double half = 0.55 * size * (1.0 - 0.7 * clamp01(u));
            mark = std::max(mark, smoothstep(half, 0.2 * half, w) * (1.0 - clamp01(u)));
        }
        return mark;
    }

    // Signed distance to the print's outline (negative inside) and how deep the foot pressed
    // there, blended between the heel and the toes as smoothly as the outline.
    double distance(double x, double y, double &depth) const
    {
        const double cx = std::cos(heading), cy = std::sin(heading);
        // Heel pad: an egg under digit IV, the sole joining it to the toes.
        const double hcx = hx + (cx * 5.0 - cy * 1.5) * size;
        const double hcy = hy + (cy * 5.0 + cx * 1.5) * size;
        const double lu = ((x - hcx) * cx + (y - hcy) * cy) / size;
        const double lw = (-(x - hcx) * cy + (y - hcy) * cx) / size;
        const double heel =
            (std::hypot(lu / 5.6, lw / lerp(4.2, 5.2, smoothstep(-2.0, 2.0, lu))) - 1.0) * 4.8 *
            size;
        double blend = std::exp(-heel / 0.6);
        double weighted = 2.6 * blend;
        for (size_t k = 0; k < toes.size(); ++k) {
            const Toe &t = toes[k];
            double dmin = 1e9, umin = 0;
            const size_t n = t.xs.size() - 1;
            for (size_t i = 0; i < n; ++i) {
                const double ax = t.xs[i], ay = t.ys[i];
                const double ex = t.xs[i + 1] - ax, ey = t.ys[i + 1] - ay;
                const double l2 = ex * ex + ey * ey;
                const double s = std::clamp(((x - ax) * ex + (y - ay) * ey) / l2, 0.0, 1.0);
                const double d = std::hypot(x - ax - s * ex, y - ay - s * ey);
                if (d < dmin) {
                    dmin = d;
                    umin = (i + s) / n;
                }
            }
            // Pads bulge, the claw narrows to a point.
            const double bulge = k == 2 ? 0.1 : (k == 1 ? 0.15 : 0.2); // IV's pads are small
            const double pads = 1.0 + bulge * std::cos(2 * M_PI * (umin * t.pads / 0.74 + 0.5));
            const double claw = umin > 0.74 ? clamp01((1.0 - umin) / 0.26) : 1.0;
            const double hw = t.halfWidth * (0.7 + 0.3 * smoothstep(0.0, 0.3, umin)) *
                              (1.0 - 0.2 * umin) * pads * (0.3 + 0.7 * std::pow(claw, 0.7));
            const double sd = dmin - hw;
            // Deepest under the claw, shallower in the creases between the pads.
            const double crease =
                std::pow(0.5 + 0.5 * std::cos(2 * M_PI * umin * t.pads / 0.74), 4.0);
            const double weight = std::exp(-sd / 0.6);
            blend += weight;
            weighted += weight * t.depth * (1.0 + 0.3 * smoothstep(0.75, 0.95, umin)) * 2.5 *
                        (1.0 - 0.25 * crease);
        }
        depth = weighted / blend;
        return -0.6 * std::log(blend); // a smooth union: the toes run into the sole
    }
};

double unit(uint32_t id, int k, uint32_t seed)
{
    return hashUnit(static_cast<int32_t>(id & 0x7fffffffu), k, seed);
}

QImage paintClay(const View &out)
{
    int margin = 0;
    const View v = withShadowMargin(out, 8, margin);
    const Track track;
    MudNetwork net;
    net.seed = 353;
    net.cell = 25;
    net.width = 2.0;
    net.splitWidth = 0.65;
    net.split = 0.55;
    net.curling = 0.3;
    net.curlReach = 0.22;
    net.hairs = 0.08;
    net.hairCell = 5;
    net.prepare(v, 6);
    Surface s(v);
    const SmoothField broadF(v, 1.5,
                             [](double x, double y) { return fbm(x * 0.03, y * 0.03, 356, 4); });
    const SmoothField midF(v, 0.5,
                           [](double x, double y) { return fbm(x * 0.15, y * 0.15, 357, 3); });
    const SmoothField warpX(v, 0.5, [](double x, double y) {
        return 5.0 * fbm(x * 0.06, y * 0.06, 351, 3) + 0.75 * fbm(x * 0.3, y * 0.3, 358, 2);
    });
    const SmoothField warpY(v, 0.5, [](double x, double y) {
        return 5.0 * fbm(x * 0.06 + 3, y * 0.06, 352, 3) + 0.75 * fbm(x * 0.3 + 5, y * 0.3, 359, 2);
    });
    const SmoothField sandF(v, 1.0,
                            [](double x, double y) { return fbm(x * 0.07, y * 0.07, 362, 2); });
    const SmoothField dustF(
        v, 1.5, [](double x, double y) { return fbm(x * 0.05 + 17, y * 0.05, 372, 3); });
    const SmoothField hueF(v, 1.0,
                           [](double x, double y) { return fbm(x * 0.02 + 31, y * 0.02, 370, 3); });
    for (int py = 0; py < v.height; ++py) {
        for (int px = 0; px < v.width; ++px) {
            const double x = v.wx(px), y = v.wy(py);
            const double broad = broadF.at(x, y), mid = midF.at(x, y);
            const double fine = valueNoise(x * 1.4, y * 1.4, 355);
            const MudPoint m = net.at(x, y, warpX.at(x, y), warpY.at(x, y));
            double gap = m.gap, crackDepth = m.depth;

            // The footprint. The mud cracked after the foot left it, so the network runs on
            // across the print and splits its rim; only the thin film on the print's floor,
            // finer and wetter, broke into a finer net of its own.
            double depth = 0, sd = 1e9;
            if (track.near(x, y))
                sd = track.distance(x, y, depth) + 0.25 * valueNoise(x * 0.35, y * 0.35, 380) +
                     0.08 * valueNoise(x * 1.2, y * 1.2, 381);
            if (sd < -0.8) {
                const double fx = x / 7.0 + 0.06 * mid + 0.12 * valueNoise(x * 0.3, y * 0.3, 392);
                const double fy = y / 7.0 + 0.12 * valueNoise(x * 0.3 + 7, y * 0.3, 393);
                const BorderCell f = borderCell(fx, fy, 384, 0.9);
                const double fgap = f.border * 7.0 - 0.1 +
                                    0.6 * std::max(0.0, valueNoise(x * 0.15, y * 0.15, 385)) +
                                    2.0 * smoothstep(-2.0, -0.8, sd);
                if (fgap < gap) {
                    gap = fgap;
                    crackDepth = 0.22;
                }
            }

            // Each piece settled on its own tilt as it dried; the tops are otherwise flat.
            const double tilt = 0.025 * (unit(m.piece, 1, 371) - 0.5) * (x - m.px) +
                                0.025 * (unit(m.piece, 2, 371) - 0.5) * (y - m.py);
            double top =
                2.0 + 0.5 * broad + 0.2 * mid + 0.01 * fine + tilt + 0.7 * m.lift - 0.15 * m.hair;
            top -= 0.12 * smoothstep(0.3, 0.0, gap); // edges worn a little round
            // The grain of the silt: fine and sandy, coarser on some pieces than others.
            const double silt = 0.7 + 0.8 * unit(m.piece, 7, 371);
            top += 0.035 * valueNoise(x * 1.8, y * 1.8, 398) +
                   silt * 0.045 * valueNoise(x * 3.3, y * 3.3, 401);
            Rgb clay = mix(Rgb{172, 100, 76}, Rgb{138, 74, 58}, clamp01(0.5 + 1.2 * broad));
            // Each piece its own tone, a little redder, browner or paler.
            const double tone = unit(m.piece, 3, 371);
            clay = mix(clay, Rgb{162, 104, 80}, 0.7 * smoothstep(0.6, 1.0, tone));
            clay = mix(clay, Rgb{138, 76, 60}, 0.7 * smoothstep(0.35, 0.0, tone));
            clay = clay * (0.93 + 0.08 * mid + 0.04 * fine + 0.06 * unit(m.piece, 4, 371));
            // Red beds are variegated: purplish and ochre patches across the slab.
            const double hue = hueF.at(x, y);
            clay = mix(clay, Rgb{122, 80, 82}, 0.65 * smoothstep(0.02, 0.35, hue));
            clay = mix(clay, Rgb{178, 130, 88}, 0.55 * smoothstep(-0.02, -0.35, hue));
            // Pale green reduction spots, a few, each its own size.
            const Cell spot = voronoi(x * 0.07, y * 0.07, 363, 0.8);
            const double spotR = 0.05 + 0.1 * hashUnit(static_cast<int>(spot.id), 0, 364);
            if (spot.id % 7 == 0)
                clay = mix(clay, Rgb{160, 150, 122},
                           0.3 * smoothstep(spotR, spotR * 0.5, spot.d1 + 0.04 * mid));
            // Water that seeped down some of the old cracks bleached the clay beside them.
            if (unit(m.border, 6, 389) < 0.3 && sd > 4)
                clay =
                    mix(clay, Rgb{150, 132, 110},
                        0.35 * smoothstep(2.2 + 1.5 * mid, 0.3, m.gap1) * smoothstep(4.0, 8.0, sd));

            if (sd < 8) {
                const double cx = std::cos(track.heading), cy = std::sin(track.heading);
                const double fwd = ((x - track.hx) * cx + (y - track.hy) * cy) / 45.0;
                depth *= 0.85 + 0.3 * valueNoise(x * 0.3, y * 0.3, 365);
                // Steep walls, then a floor that is nearly flat across each toe: the foot
                // pressed down, it did not carve a groove.
                const double inside =
                    0.85 * smoothstep(0.25, -0.55, sd) + 0.15 * smoothstep(-0.6, -2.2, sd);
                // Mud squeezed out round the foot, most in front of the toes and on the outer
                // side, where the weight rolled.
                const double side = -(x - track.hx) * cy + (y - track.hy) * cx;
                const double rim =
                    (0.5 + 0.7 * smoothstep(0.2, 0.7, fwd) + 0.35 * smoothstep(0.0, 12.0, side)) *
                    std::exp(-(sd - 1.6) * (sd - 1.6) / 3.5) *
                    (0.7 + 0.45 * valueNoise(x * 0.4, y * 0.4, 366) +
                     0.3 * valueNoise(x * 1.1, y * 1.1, 397)) *
                    (0.35 + 0.65 * smoothstep(-0.5, 0.4, valueNoise(x * 0.12, y * 0.12, 396)));
                // The floor is not smooth: the sole's skin and the mud's give left it lumpy.
                top += rim - 1.6 * depth * inside +
                       inside * 0.35 * valueNoise(x * 0.55, y * 0.55, 399) -
                       1.6 * track.clawMark(x, y);
                // The floor kept a film of finer, darker mud, thinner in places.
                const double film =
                    0.4 + 0.2 * smoothstep(-0.4, 0.4, valueNoise(x * 0.2, y * 0.2, 369));
                clay = mix(clay, Rgb{112, 62, 48} * (0.95 + 0.15 * mid),
                           film * smoothstep(0.0, 0.45, inside));
                clay = mix(clay, Rgb{180, 118, 90}, 0.2 * rim);
            }

            // Sand washed into the open cracks here and there; elsewhere they stayed dark.
            const double sandFill =
                smoothstep(0.1, 0.5, sandF.at(x, y) + 0.4 * (unit(m.border, 5, 389) - 0.5));
            const double floorH = top - crackDepth * (2.6 - 1.3 * sandFill);
            // The walls broke rather than parted cleanly: they slope into the crack unevenly,
            // the lip ragged, and the clay inside is fresher and darker the deeper it goes.
            const double ragged = (0.2 * valueNoise(x * 1.1, y * 1.1, 386) +
                                   0.1 * valueNoise(x * 2.6, y * 2.6, 387)) *
                                  std::min(1.0, crackDepth * crackDepth);
            const double wall =
                crackWall(x, y, gap, 0.85 * std::min(1.0, crackDepth + 0.2), ragged, m.border, 374);
            s.h(px, py) = static_cast<float>(lerp(floorH, top, wall));
            const Rgb floor = mix(Rgb{58, 32, 26}, Rgb{164, 128, 94}, sandFill * 0.8);
            const Rgb inner = mix(Rgb{98, 54, 42}, clay, 0.25 + 0.45 * wall) *
                              (0.92 + 0.1 * valueNoise(x * 2.2, y * 2.2, 373));
            clay = mix(floor * (0.9 + 0.1 * fine), mix(inner, clay, smoothstep(0.88, 1.0, wall)),
                       smoothstep(0.0, 0.3, wall));
            // Dust blown into patches on the tops, paler and pinker than the clay.
            clay = mix(clay, Rgb{192, 150, 122},
                       0.35 * wall * smoothstep(0.1, 0.5, dustF.at(x, y) + 0.15 * fine));
            // Grit: grains of quartz, dark mineral and a few small stones, some half sunk.
            if (wall > 0.9) {
                const Cell gr = voronoi(x / 3.0, y / 3.0, 388, 0.9);
                // Grit gathered in drifts and thinned out between them.
                const double drift =
                    smoothstep(-0.45, 0.35, valueNoise(x * 0.06 + 5, y * 0.06, 402) + 0.5 * mid);
                const double u = unit(gr.id, 0, 389);
                if (u < 0.02 + 0.2 * drift || (u > 0.986 && sd > 3)) {
                    const double rg = u > 0.98 ? 0.22 + 0.2 * unit(gr.id, 1, 390)
                                               : 0.04 + 0.08 * unit(gr.id, 1, 390);
                    const double q = gr.d1 / rg * (1.0 + 0.35 * valueNoise(x * 2.5, y * 2.5, 391));
                    if (q < 1) {
                        const double rise = u > 0.98 ? 0.9 * unit(gr.id, 3, 390) + 0.2 : 0.25;
                        s.h(px, py) += static_cast<float>(3.0 * rg * rise * std::sqrt(1.0 - q * q));
                        const double c = unit(gr.id, 2, 390);
                        const Rgb grit = u > 0.98 ? (c < 0.35   ? Rgb{96, 86, 80}
                                                     : c < 0.7  ? Rgb{150, 128, 112}
                                                     : c < 0.88 ? Rgb{120, 70, 56}
                                                                : Rgb{196, 184, 166})
                                                  : (c < 0.25   ? Rgb{70, 56, 52}
                                                     : c < 0.45 ? Rgb{206, 190, 168}
                                                     : c < 0.8  ? Rgb{150, 140, 128}
                                                                : Rgb{176, 120, 88});
                        clay = mix(clay, grit * (0.9 + 0.15 * fine), smoothstep(1.0, 0.75, q));
                    }
                }
            }
            // Scattered grains of mica and dark mineral, round rather than on a grid.
            const double speck = valueNoise(x * 2.4, y * 2.4, 367);
            clay = clay *
                   (0.97 + 0.06 * valueNoise(x * 4.1, y * 4.1, 403) +
                    0.1 * smoothstep(0.55, 0.75, speck) - 0.1 * smoothstep(-0.55, -0.75, speck));
            s.a(px, py) = clay;
        }
    }
    settleDust(s, Rgb{178, 128, 98}, 2.0, 0.8, 0.2);
    Light light;
    light.relief = 1.1;
    light.elevation = 26; // low evening light, the way tracks are photographed
    light.ambient = 0.3;
    light.diffuse = 0.85;
    light.shadowReach = 8;
    light.shadowDepth = 0.7;
    light.cavity = 0.3;
    QImage img = shadeMatte(s, light, 0.25);
    // The hammer lies on the clay in the same low, warm evening light, its steel mirroring a
    // sky reddened by the sunset and the red ground round it.
    HammerLight sun;
    sun.elevation = 26;
    sun.shadowElevation = 22;
    sun.sunTint = Rgb{1.08f, 0.95f, 0.82f};
    sun.sky = Rgb{214, 192, 174};
    sun.cloud = Rgb{122, 100, 92};
    paintHammer(img, v, 25, 17, 72, 74, &s,
                sun); // the head at the left edge, the handle slanting down
    return img.copy(margin, margin, out.width, out.height);
}

} // namespace

QImage crackedClay(const View &v)
{
    QImage img = paintFine(v, 2.0, paintClay);
    lensFalloff(img, v, 0.35);
    Finish f;
    f.desaturate = 0.18;
    f.grain = 4.5;
    f.vignette = 0.1;
    finish(img, v, 368, f);
    return img;
}

} // namespace paint
