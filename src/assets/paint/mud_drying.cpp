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

// One length of a twig or straw: a capsule from a to b whose radius tapers from ra to rb.
struct Segment {
    double ax, ay, bx, by, ra, rb;
};

// Something the wind left on the mud: a straw, a twig or a pebble.
struct Bit {
    enum Kind { Straw, Twig, Pebble, Seedling } kind = Pebble;
    std::vector<Segment> segments; // straws and twigs
    double cx = 0, cy = 0, r = 1;  // pebbles: centre and mean radius
    double corner[7] = {};         // pebbles: radius of each corner of the outline
    double rise = 1, bury = 0;     // pebbles: height and how much of it is under the mud
    Rgb colour;
    uint32_t id = 0;
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;

    void grow(double x, double y, double pad)
    {
        x0 = std::min(x0, x - pad);
        y0 = std::min(y0, y - pad);
        x1 = std::max(x1, x + pad);
        y1 = std::max(y1, y + pad);
    }
    bool near(double x, double y) const { return x > x0 && x < x1 && y > y0 && y < y1; }
};

// A crooked run of segments from (x, y) heading a, tapering from r0 to r1.
void addRun(Bit &b, Rng &rng, double x, double y, double a, double length, int n, double r0,
            double r1, double crook)
{
    for (int i = 0; i < n; ++i) {
        const double l = length / n * rng.range(0.7, 1.3);
        const double nx = x + l * std::cos(a), ny = y + l * std::sin(a);
        const double ra = lerp(r0, r1, static_cast<double>(i) / n);
        const double rb = lerp(r0, r1, static_cast<double>(i + 1) / n);
        b.segments.push_back({x, y, nx, ny, ra, rb});
        b.grow(x, y, ra + 0.5);
        b.grow(nx, ny, ra + 0.5);
        x = nx;
        y = ny;
        a += rng.range(-crook, crook);
    }
}

std::vector<Bit> scatterBits(const View &v)
{
    Rng rng(257);
    const double w = v.width / v.scale, h = v.height / v.scale;
    std::vector<Bit> bits;
    // Colours of the pebbles: grey limestone, dark basalt, milky quartz, rusty and buff sandstone.
    const Rgb stones[5] = {
        {150, 146, 138}, {82, 80, 78}, {206, 200, 188}, {150, 102, 74}, {178, 152, 112}};
    for (int i = 0; i < 24; ++i) {
        Bit b;
        b.id = static_cast<uint32_t>(i);
        const double x = v.ox + rng.range(0.05, 0.95) * w, y = v.oy + rng.range(0.05, 0.95) * h;
        const double a = rng.range(0, 2 * M_PI);
        if (i < 2) { // dry grass straws, gently bent and flattened
            b.kind = Bit::Straw;
            const double r = rng.range(0.4, 0.5);
            addRun(b, rng, x, y, a, rng.range(14, 24), 6, r, 0.5 * r, 0.38);
            b.colour = mix(Rgb{150, 138, 110}, Rgb{124, 112, 90}, rng.uniform());
        } else if (i < 5) { // twigs: crooked, tapering, forked
            b.kind = Bit::Twig;
            const double r = rng.range(1.1, 1.5), len = rng.range(16, 26);
            addRun(b, rng, x, y, a, len, 6, r, 0.3 * r, 0.4);
            const Segment &at = b.segments[2];
            const double side = rng.uniform() < 0.5 ? -1 : 1;
            addRun(b, rng, at.bx, at.by, std::atan2(at.by - at.ay, at.bx - at.ax) + side * 0.7,
                   0.45 * len, 3, 0.6 * at.rb, 0.2 * r, 0.35);
            b.colour = mix(Rgb{84, 70, 58}, Rgb{112, 94, 76}, rng.uniform());
        } else { // pebbles and grit, angular or worn, some half sunk in the mud
            b.cx = x;
            b.cy = y;
            b.r = i < 10 ? rng.range(1.1, 2.3) : rng.range(0.6, 1.4);
            for (double &c : b.corner)
                c = rng.range(0.55, 1.25);
            b.rise = b.r * rng.range(0.45, 0.8);
            b.bury = rng.range(0.12, 0.45);
            b.colour = stones[static_cast<int>(rng.uniform() * 5) % 5] * rng.range(0.85, 1.08);
            b.grow(x, y, 2.2 * b.r + 0.5);
        }
        bits.push_back(b);
    }
    // A few seedlings that sprouted from the damp mud and withered as it dried, a rosette of
    // small brown leaves each.
    Rng sprout(263);
    for (int i = 0; i < 3; ++i) {
        Bit b;
        b.kind = Bit::Seedling;
        b.id = static_cast<uint32_t>(40 + i);
        const double x = v.ox + sprout.range(0.1, 0.9) * w, y = v.oy + sprout.range(0.1, 0.9) * h;
        const int leaves = 2 + sprout.below(3);
        const double size = sprout.range(0.8, 1.4), turn = sprout.range(0, 2 * M_PI);
        for (int k = 0; k < leaves; ++k) {
            // The first pair opposite, any later leaves smaller and wherever they came.
            const double a =
                turn + (k < 2 ? k * M_PI : sprout.range(0, 2 * M_PI)) + sprout.range(-0.35, 0.35);
            const double len = size * sprout.range(3.0, 5.0) * (k < 2 ? 1.0 : 0.6);
            addRun(b, sprout, x, y, a, 0.4 * len, 1, 0.2 * size, 0.85 * size, 0.2);
            const Segment &mid = b.segments.back();
            addRun(b, sprout, mid.bx, mid.by, a + sprout.range(-0.25, 0.25), 0.6 * len, 2,
                   0.85 * size, 0.1 * size, 0.3);
        }
        b.colour = mix(Rgb{100, 82, 58}, Rgb{136, 114, 80}, sprout.uniform());
        bits.push_back(b);
    }
    return bits;
}

} // namespace

QImage dryingMud(const View &out)
{
    int margin = 0;
    const View v = withShadowMargin(out, 9, margin);
    MudNetwork net;
    net.seed = 213;
    net.cell = 30;
    net.width = 2.6;
    net.splitWidth = 0.8;
    net.split = 0.65;
    net.curling = 0.6;
    net.hairs = 0.05;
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
    // Where the ground lies lowest the mud is still damp and dark.
    const SmoothField moistF(v, 2.0, [](double x, double y) {
        return fbm(x * 0.012, y * 0.012, 236, 2) - 0.004 * (x + y - 130);
    });
    const SmoothField filmF(v, 1.5, [](double x, double y) {
        return fbm(x * 0.035 + 11, y * 0.035, 238, 3) + 0.3 * fbm(x * 0.2, y * 0.2, 239, 2);
    });
    const SmoothField sandF(v, 1.0,
                            [](double x, double y) { return fbm(x * 0.04, y * 0.04, 231, 2); });
    const std::vector<Bit> bits = scatterBits(out);
    for (int py = 0; py < v.height; ++py) {
        for (int px = 0; px < v.width; ++px) {
            const double x = v.wx(px), y = v.wy(py);
            const MudPoint m = net.at(x, y, warpX.at(x, y), warpY.at(x, y));
            const double broad = broadF.at(x, y);
            // Each piece settled on its own slight tilt; its top is otherwise flat.
            const double tilt = 0.03 * (unit(m.piece, 1, 232) - 0.5) * (x - m.px) +
                                0.03 * (unit(m.piece, 2, 232) - 0.5) * (y - m.py);
            // Some pieces dried smooth, others rough and grainy.
            const double rough = 0.4 + 1.4 * unit(m.piece, 8, 237);
            // and each its own grain: the silt settled finer or coarser from plate to plate.
            const double fq = 0.6 + 0.9 * unit(m.piece, 9, 237);
            const double sx = x * fq + 40 * unit(m.piece, 10, 237), sy = y * fq;
            const double tex = rough * (0.04 * valueNoise(sx * 0.9, sy * 0.9, 216) +
                                        0.012 * valueNoise(sx * 3.1, sy * 3.1, 233));
            const double plateTop = 3.0 + 0.3 * broad + 2.6 * m.lift;
            // Hairlines are grooves, some cut deeper than others.
            const double hairDepth = 0.3 + 0.3 * valueNoise(x * 0.15, y * 0.15 + 5, 264);
            double top = plateTop + tilt + tex - hairDepth * m.hair;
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
                if (unit(cr.id, 0, 243) < 0.22) {
                    crumb = smoothstep(0.5, 0.3, cr.d1 + 0.2 * valueNoise(x * 1.5, y * 1.5, 246));
                    floorH += crumb * (0.6 + 0.8 * unit(cr.id, 1, 243));
                }
            }
            // Grit: grains of sand and dark mineral caught in the crust.
            const double speck = valueNoise(x * 2.2, y * 2.2, 245);
            top += 0.04 * smoothstep(0.6, 0.8, speck);
            // The walls are broken, not cut: they slope into the crack unevenly, the lip
            // ragged.
            const double ragged =
                0.25 * valueNoise(x * 0.9, y * 0.9, 247) + 0.12 * valueNoise(x * 2.2, y * 2.2, 248);
            const double wall = crackWall(x, y, m.gap, m.depth, ragged, m.border, 250);
            s.h(px, py) = static_cast<float>(lerp(floorH, top, wall));

            // Plates dry from their edges: some still have a damp dark heart.
            const double plateTone = unit(m.piece, 4, 235);
            const double wetPlate =
                unit(m.plate, 5, 235) < 0.45 ? 0.5 + 0.5 * unit(m.plate, 6, 235) : 0.0;
            const double damp =
                clamp01(wetPlate * smoothstep(2.0, 12.0, m.gap1) * (0.7 + 0.6 * dampF.at(x, y)) +
                        0.5 * smoothstep(0.2, 0.6, dampF.at(x, y)) +
                        0.6 * smoothstep(0.05, 0.4, moistF.at(x, y)));
            Rgb col = mix(Rgb{190, 172, 142}, Rgb{158, 140, 114}, clamp01(0.5 + broad));
            // Greyer and browner plates among the buff ones.
            col = mix(col, Rgb{172, 164, 150}, 0.7 * smoothstep(0.5, 1.0, plateTone));
            col = mix(col, Rgb{160, 132, 104}, 0.6 * smoothstep(0.4, 0.0, plateTone));
            col = col * (0.9 + 0.14 * unit(m.piece, 7, 235));
            col = mix(col, Rgb{108, 94, 78}, 0.8 * damp);
            // A pale film of silt and salt left where the last water dried, in broad patches
            // that thin out towards the plates' edges.
            col = mix(col, Rgb{200, 192, 176},
                      0.45 * smoothstep(0.1, 0.45, filmF.at(x, y)) * smoothstep(0.5, 4.0, m.gap1) *
                          (1.0 - damp));
            // A faint green film of algae lingers in the damp hollows, and iron stained a few
            // patches rusty.
            const double hollow = smoothstep(0.1, -0.35, broad) * smoothstep(0.1, 0.5, damp);
            col = mix(col, Rgb{100, 106, 76}, 0.45 * hollow);
            const double iron = smoothstep(0.25, 0.6,
                                           valueNoise(x * 0.045, y * 0.045, 265) +
                                               0.25 * valueNoise(x * 0.3, y * 0.3, 266));
            col = mix(col, Rgb{170, 116, 80}, 0.4 * iron * (1.0 - 0.6 * damp));
            // Curled rims dry first and go palest; fresh breaks are darker than the crust.
            col = mix(col, Rgb{204, 192, 168}, clamp01(0.3 * m.lift));
            col = mix(col, Rgb{138, 120, 96}, 0.55 * chipped);
            col = mix(col, Rgb{96, 82, 66}, 0.35 * m.hair);
            col =
                col * (0.96 + 0.05 * tex / 0.04 / rough + 0.03 * grain +
                       0.08 * smoothstep(0.6, 0.8, speck) - 0.14 * smoothstep(-0.62, -0.8, speck));
            const Rgb floor = mix(Rgb{62, 52, 42}, Rgb{196, 170, 126}, sand) * (0.9 + 0.15 * grain);
            // Inside the crack the mud is fresher, damper and darker the deeper it goes.
            // The broken face is lumpy, not a clean cut.
            const Rgb inner = mix(Rgb{96, 82, 66}, col, 0.25 + 0.45 * wall) *
                              (0.9 + 0.12 * grain + 0.1 * valueNoise(x * 2.6, y * 2.6, 249));
            col = mix(mix(floor, col * 0.9, crumb), mix(inner, col, smoothstep(0.9, 1.0, wall)),
                      smoothstep(0.0, 0.3, wall));
            // Grit the wind blew on: grains of sand and gravel, each its own colour.
            if (wall > 0.9) {
                const Cell gr = voronoi(x / 2.5, y / 2.5, 260, 0.9);
                if (unit(gr.id, 0, 261) < 0.3 * smoothstep(0.0, 0.4, sandF.at(x, y) + 0.2)) {
                    const double rg = 0.05 + 0.1 * unit(gr.id, 1, 261);
                    const double q = gr.d1 / rg * (1.0 + 0.35 * valueNoise(x * 3.0, y * 3.0, 262));
                    if (q < 1) {
                        const double bump = 2.5 * rg * 0.3 * std::sqrt(1.0 - q * q);
                        s.h(px, py) += static_cast<float>(bump);
                        const double c = unit(gr.id, 2, 261);
                        const Rgb grit = c < 0.12  ? Rgb{84, 78, 70}
                                         : c < 0.6 ? Rgb{196, 188, 170}
                                         : c < 0.8 ? Rgb{150, 108, 80}
                                                   : Rgb{160, 150, 130};
                        col = mix(col, grit, smoothstep(1.0, 0.7, q));
                    }
                }
            }
            // It lies on the surface, bridging any crack beneath.
            const double rest = std::max(top, plateTop - 0.3);
            for (const Bit &b : bits) {
                if (!b.near(x, y))
                    continue;
                if (b.kind == Bit::Pebble) {
                    const double dx = x - b.cx, dy = y - b.cy;
                    const double t = (std::atan2(dy, dx) / (2 * M_PI) + 1.0) * 7.0;
                    const int k = static_cast<int>(t);
                    const double rr = b.r * lerp(b.corner[k % 7], b.corner[(k + 1) % 7], t - k);
                    const double q = std::hypot(dx, dy) / rr;
                    if (q >= 1) {
                        // The mud it fell into rose round it in a low, damp collar.
                        const double collar = smoothstep(1.7, 1.0, q) * (0.4 + b.bury);
                        s.h(px, py) += static_cast<float>(0.1 * b.rise * collar * collar);
                        col = col * (1.0 - 0.1 * collar);
                        continue;
                    }
                    // Flat-topped and steep-sided, its faces worn unevenly.
                    const double face =
                        0.3 * valueNoise(dx / b.r * 1.6 + b.id * 7.0, dy / b.r * 1.6, 253);
                    const double hp =
                        top - b.bury * b.rise + b.rise * (std::pow(1.0 - q * q, 0.35) + face);
                    const double cover = smoothstep(0.0, 0.12, hp - s.h(px, py));
                    if (cover <= 0)
                        continue;
                    s.h(px, py) = static_cast<float>(std::max<double>(s.h(px, py), hp));
                    const double mottle = valueNoise(x * 2.3, y * 2.3, 254 + b.id);
                    // Mud still clings where it came out of the ground.
                    // and a film of dried silt dulls the rest.
                    const Rgb stone = mix(b.colour * (0.9 + 0.12 * mottle), col * 0.85,
                                          0.2 + 0.6 * smoothstep(0.6, 0.0, hp - top));
                    col = mix(col, stone, cover);
                    continue;
                }
                double best = 1e9, q = 1, arc = 0, r = 1;
                for (size_t i = 0; i < b.segments.size(); ++i) {
                    const Segment &g = b.segments[i];
                    const double ex = g.bx - g.ax, ey = g.by - g.ay;
                    const double l2 = ex * ex + ey * ey;
                    const double u = std::clamp(((x - g.ax) * ex + (y - g.ay) * ey) / l2, 0.0, 1.0);
                    const double d = std::hypot(x - g.ax - u * ex, y - g.ay - u * ey);
                    const double ri = lerp(g.ra, g.rb, u);
                    if (d - ri < best) {
                        best = d - ri;
                        r = ri;
                        q = d / ri;
                        arc = (i + u) * std::sqrt(l2);
                    }
                }
                if (q >= 1)
                    continue;
                const bool straw = b.kind == Bit::Straw, leaf = b.kind == Bit::Seedling;
                // Dried leaves curl up at their edges; twigs lie half sunk in the mud, which
                // hides their lower flanks.
                const double bulge = leaf ? r * (0.25 + 0.7 * q * q)
                                          : r * (straw ? 0.55 : 0.95) * std::sqrt(1.0 - q * q);
                // A twig sank deeper along some stretches and stands proud along others.
                const double sunk =
                    -0.45 + 0.75 * smoothstep(-0.4, 0.4, valueNoise(arc * 0.12, b.id, 267));
                const double raised = leaf ? 0.8 : (straw ? 0.2 : sunk) * r;
                const double hb = lerp(rest, rest + raised + bulge, smoothstep(1.0, 0.85, q));
                const double cover = smoothstep(1.0, 0.85, q) *
                                     (straw || leaf ? 1.0 : smoothstep(0.0, 0.2, hb - top));
                if (cover <= 0)
                    continue;
                s.h(px, py) = static_cast<float>(std::max<double>(s.h(px, py), hb));
                Rgb tint = b.colour;
                if (leaf) {
                    // A paler midrib, the thin tips darker and brittle.
                    tint = mix(tint * (0.9 + 0.1 * valueNoise(arc * 3.0, q * 2.0, 258)),
                               Rgb{150, 128, 92}, 0.3 * smoothstep(0.3, 0.0, q));
                    tint = mix(tint, Rgb{84, 66, 48}, 0.4 * smoothstep(0.25, 0.05, r));
                } else if (straw) {
                    // Darker nodes every few units, fine veins along.
                    const double node = std::abs(std::fmod(arc + 7.0 * b.id, 4.2) - 2.1);
                    tint = tint * (0.94 + 0.08 * valueNoise(arc * 2.0, q * 4.0, 255));
                    tint = mix(tint, b.colour * 0.7, smoothstep(0.25, 0.05, node));
                } else {
                    // Bark: long fissures, grey patches, a paler broken end.
                    const double fissure = valueNoise(arc * 0.8, q * 3.5 + b.id, 256);
                    tint = tint * (0.85 + 0.25 * fissure);
                    tint = mix(tint, Rgb{128, 122, 112},
                               0.4 * smoothstep(0.2, 0.6, valueNoise(arc * 0.3, b.id, 257)));
                }
                col = mix(col, tint, cover);
            }
            s.a(px, py) = col;
        }
    }
    settleDust(s, Rgb{176, 160, 130}, 2.0, 1.2, 0.25);
    Light light;
    light.relief = 1.0;
    light.elevation = 27; // a low afternoon sun
    light.ambient = 0.3;
    light.diffuse = 0.85;
    light.shadowReach = 9;
    light.shadowDepth = 0.75;
    light.cavity = 0.1;
    QImage img = shadeMatte(s, light, 0.22).copy(margin, margin, out.width, out.height);
    Finish f;
    f.grain = 4.5;
    f.mottle = 0.04;
    finish(img, out, 217, f);
    return img;
}

} // namespace paint
