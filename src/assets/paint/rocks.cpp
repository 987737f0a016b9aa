// SPDX-License-Identifier: GPL-3.0-or-later
// The three rocks of the first stage: shelly limestone, rippled sandstone, conglomerate.
#include "ground.h"
#include "pictures.h"
#include "props.h"
#include "rocks_kit.h"
#include "shells.h"

#include <algorithm>
#include <cmath>

namespace paint {

namespace {

// The cement between the shells: a packed hash of shell grit of every size in a little lime
// mud, pitted by pores and by holes where shells have dissolved out of the rock.
void limeMud(Surface &s, uint32_t seed, Rgb base, Rgb dark)
{
    const View &v = s.view;
    for (int py = 0; py < v.height; ++py) {
        for (int px = 0; px < v.width; ++px) {
            const double x = v.wx(px), y = v.wy(py);
            const double broad = fbm(x * 0.05, y * 0.05, seed, 3);
            const double mid = fbm(x * 0.4, y * 0.4, seed + 3, 2);
            const double fineN = valueNoise(x * 2.2, y * 2.2, seed + 5);
            const double pore = hashUnit(static_cast<int>(std::floor(x * 2.5)),
                                         static_cast<int>(std::floor(y * 2.5)), seed + 9);
            double h = 0.25 * broad + 0.12 * mid + 0.03 * fineN;
            Rgb c = mix(base, dark, clamp01(0.45 + broad * 0.8 + mid * 0.25));
            c = c * (0.96 + 0.05 * fineN);
            if (pore < 0.08 * smoothstep(-0.1, 0.4, mid + broad)) {
                h -= 0.15;
                c = c * 0.72;
            } else if (pore > 0.985) {
                c = mix(c, Rgb{236, 228, 210}, 0.5);
            }
            // Shell grit: angular chips of calcite of three sizes, packed into the mud.
            for (int k = 0; k < 3; ++k) {
                const double f = k == 0 ? 0.55 : (k == 1 ? 1.1 : 2.3);
                const Cell cell = voronoi(x * f, y * f, seed + 20 + k, 0.9);
                const double pick = (cell.id & 0xffff) / 65536.0;
                if (pick < 0.4 && cell.d2 - cell.d1 > 0.16) {
                    const double lift = smoothstep(0.16, 0.4, cell.d2 - cell.d1);
                    h = std::max(h, 0.25 * broad + 0.1 * mid + (0.08 + 0.2 * pick) * lift / f);
                    const double tone = ((cell.id >> 16) & 0xff) / 255.0;
                    c = mix(c, mix(Rgb{222, 212, 190}, Rgb{150, 138, 118}, tone), 0.5);
                }
            }
            // Moulds and vugs: holes left where shells dissolved, dark and deep, each the
            // shape of what it held: a curved sliver of valve, long or short, lying any way.
            const Cell vug = voronoi(x * 0.3, y * 0.3, seed + 30, 0.9);
            const double vugPick = (vug.id & 0xffff) / 65536.0;
            if (vugPick < 0.22) {
                const double r = 0.12 + 0.25 * ((vug.id >> 16) & 0xff) / 255.0;
                const double ang = ((vug.id >> 8) & 0xff) / 255.0 * 2 * M_PI;
                const double dx = x * 0.3 - vug.cx, dy = y * 0.3 - vug.cy;
                const double along = dx * std::cos(ang) + dy * std::sin(ang);
                const double bend = (vugPick - 0.11) * 12; // -1.3 .. 1.3
                const double across = -dx * std::sin(ang) + dy * std::cos(ang) -
                                      bend * along * along / std::max(0.1, r);
                const double stretch = 1.2 + 1.6 * ((vug.id >> 28) & 0xf) / 15.0;
                const double d = std::hypot(along / std::sqrt(stretch), across * stretch * 0.8);
                const double warp = 0.05 * valueNoise(x * 1.5, y * 1.5, seed + 31);
                const double in = smoothstep(r + 0.04, r - 0.05, d + warp);
                h -= (0.5 + 0.6 * ((vug.id >> 24) & 0xf) / 15.0) * in;
                c = mix(c, Rgb{84, 74, 60}, 0.75 * in);
            }
            s.h(px, py) = static_cast<float>(h);
            s.a(px, py) = c;
        }
    }
}

// Iron staining and grime in broad patches over shells and matrix alike.
void stain(Surface &s, uint32_t seed, Rgb tint, double strength)
{
    const View &v = s.view;
    for (int py = 0; py < v.height; ++py) {
        for (int px = 0; px < v.width; ++px) {
            const double x = v.wx(px), y = v.wy(py);
            const double n =
                fbm(x * 0.05, y * 0.05, seed, 4) + 0.3 * valueNoise(x * 0.5, y * 0.5, seed + 1);
            Rgb &a = s.a(px, py);
            a = mix(a, tint, smoothstep(-0.15, 0.5, n) * strength);
        }
    }
}

// Crustose lichen on the exposed face: pale grey-green rosettes with a darker rim, black
// dots, and here and there a soft rusty stain.
void lichen(Surface &s, uint32_t seed)
{
    const View &v = s.view;
    for (int py = 0; py < v.height; ++py) {
        for (int px = 0; px < v.width; ++px) {
            const double x = v.wx(px), y = v.wy(py);
            const Cell cell = voronoi(x * 0.09, y * 0.09, seed, 0.8);
            const double pick = (cell.id & 0xffff) / 65536.0;
            Rgb &a = s.a(px, py);
            float &h = s.h(px, py);
            if (pick < 0.22) {
                const double size = 0.08 + 0.2 * ((cell.id >> 16) & 0xff) / 255.0;
                const double lobes = 0.05 * fbm(x * 0.6, y * 0.6, seed + 1, 2);
                const double d = cell.d1 + lobes - size;
                if (pick < 0.04) {
                    // Not lichen here but iron seeping out of the rock: a soft rusty wash with
                    // no edge, strongest in the pores, where the water lingers.
                    const double pore =
                        smoothstep(0.1, 0.7, valueNoise(x * 1.7, y * 1.7, seed + 5));
                    const double wash = smoothstep(0.2, -0.12, d) * (0.3 + 0.7 * pore);
                    a = mix(a, Rgb{168, 114, 64}, 0.4 * wash);
                } else if (d < 0.02) {
                    const double in = smoothstep(0.02, -0.01, d);
                    const Rgb body{196, 192, 172};
                    const Rgb rim{132, 126, 108};
                    const double areole = valueNoise(x * 3, y * 3, seed + 2);
                    Rgb c = mix(body, rim, smoothstep(-0.04, 0.0, d) * 0.7);
                    c = c * (0.92 + 0.1 * areole);
                    a = mix(a, c, in * 0.65);
                    h += static_cast<float>(0.04 * in);
                }
            }
            // Black dots of another lichen, scattered in small colonies.
            const Cell dot = voronoi(x * 0.8, y * 0.8, seed + 3, 0.9);
            const double colony = fbm(x * 0.07, y * 0.07, seed + 4, 2);
            if ((dot.id & 0xff) / 256.0 < 0.3 * smoothstep(0.15, 0.5, colony) && dot.d1 < 0.13)
                a = mix(a, Rgb{62, 58, 50}, smoothstep(0.13, 0.06, dot.d1) * 0.8);
        }
    }
}

} // namespace

QImage shellyLimestone(const View &out)
{
    // Small views are painted finer and averaged down, so rims and ribs stay smooth.
    const int fine = out.scale < 2 ? 2 : 1;
    const View v = finerView(out, fine);
    Surface s(v);
    const Rgb matrixTone{178, 158, 122};
    limeMud(s, 11, matrixTone, Rgb{140, 122, 94});
    const std::vector<float> mud = s.height;
    const std::vector<Rgb> mudColour = s.albedo;
    // Shell calcite: cream, chalky white, blue-grey, buff, brown, dark grey, all dulled
    // towards the cement by the same weathering.
    const Rgb tones[] = {{226, 214, 190}, {234, 228, 214}, {198, 192, 180},
                         {214, 190, 168}, {180, 150, 114}, {160, 150, 138},
                         {222, 206, 176}, {218, 204, 180}, {200, 172, 142}};
    auto pickTone = [&](Rng &rng) {
        return mix(tones[rng.below(9)], matrixTone, rng.range(0.1, 0.35)) * rng.range(0.94, 1.05);
    };
    // The shells lie in drifts: packed in places, sunk deeper in the mud elsewhere.
    auto packing = [](double x, double y) { return fbm(x * 0.025, y * 0.025, 1105, 3); };
    Rng rng(1101);
    auto valve = [&](double sizeLo, double sizeHi, double baseLo, double baseHi, double brokenP,
                     double cutLo) {
        Shell sh;
        sh.x = rng.range(-12, 162);
        sh.y = rng.range(-12, 126);
        // Many small valves, few large ones.
        sh.size = sizeLo * std::pow(sizeHi / sizeLo, std::pow(rng.uniform(), 1.2));
        sh.angle = rng.range(0, 2 * M_PI);
        sh.seed = static_cast<uint32_t>(rng.next());
        sh.ribs = 9 + rng.below(14);
        sh.kind = rng.chance(0.12) ? 3 : -1;
        sh.broken = rng.chance(brokenP);
        sh.cutAngle = rng.range(0, 2 * M_PI);
        sh.cutOffset = rng.range(cutLo, 0.3);
        sh.convexity = rng.range(0.6, 1.3);
        const bool hollowUp = rng.chance(0.3);
        sh.fill = rng.chance(0.3) ? rng.range(0.1, 0.4) : 0;
        sh.fillColour = matrixTone * rng.range(0.95, 1.05);
        const double sparse = smoothstep(-0.15, -0.55, packing(sh.x, sh.y));
        sh.base = rng.range(baseLo, baseHi) - sparse * 0.12 * sh.size;
        // A valve lying hollow side up shows only where it sits high: sunk in the mud, its
        // bowl would be filled level and leave a bare ring.
        sh.inside = hollowUp && sh.base > std::max(0.0, -0.06 * sh.size);
        // Half the valves lie at a slant in the rock, one side dipping under the cement, and
        // many are seen obliquely, narrowed.
        sh.squash = rng.chance(0.5) ? rng.range(0.4, 0.85) : rng.range(0.85, 1.0);
        const double slant = rng.chance(0.5) ? 0.3 : 0.08;
        sh.slopeU = rng.range(-slant, slant);
        sh.slopeV = rng.range(-slant, slant);
        // Small pieces are rubbed smooth; the large valves keep more of their ribs.
        sh.wear = sh.size > 8 ? 0.35 + 0.5 * std::pow(rng.uniform(), 1.2)
                              : 0.25 + 0.75 * std::pow(rng.uniform(), 1.2);
        if (sh.size > 8 && sh.kind == -1 && rng.chance(0.5)) {
            sh.kind = 0; // more scallops among the large valves, coarse-ribbed to fine
            sh.ribs = 8 + rng.below(11);
        }
        sh.colour = pickTone(rng);
        sh.band = mix(sh.colour, Rgb{150, 118, 82}, rng.range(0.1, 0.4));
        // Weathering dulls the exposed shell to the rock's own buff grey, not to fresh chalk.
        sh.worn = mix(Rgb{226, 218, 200}, matrixTone, rng.range(0.15, 0.45));
        if (sh.kind == 3) {
            sh.colour = mix(sh.colour, Rgb{150, 138, 134}, rng.range(0.2, 0.6));
            sh.band = mix(sh.colour, Rgb{112, 96, 100}, rng.range(0.3, 0.6));
            sh.size *= 1.2;
        }
        stampShell(s, sh);
    };
    auto turret = [&](double sizeLo, double sizeHi) {
        Spiral sp;
        sp.x = rng.range(-8, 158);
        sp.y = rng.range(-8, 122);
        sp.size = rng.range(sizeLo, sizeHi);
        sp.angle = rng.range(0, 2 * M_PI);
        sp.seed = static_cast<uint32_t>(rng.next());
        sp.broken = rng.chance(0.6);
        sp.base = rng.range(-0.3, 0.0) * sp.size;
        sp.colour = pickTone(rng);
        stampSpiral(s, sp);
    };
    // Shell walls cut by the surface: thin curved lines of calcite, the commonest sight on a
    // weathered face, from grit-sized curls to the long arcs of large valves cut across.
    auto section = [&](double lenLo, double lenHi) {
        const double len = lenLo * std::pow(lenHi / lenLo, std::pow(rng.uniform(), 1.5));
        const uint32_t seed = static_cast<uint32_t>(rng.next());
        const double x = rng.range(-5, 155), y = rng.range(-5, 119);
        const double angle = rng.range(0, 2 * M_PI);
        const double bend = rng.range(0.25, 0.8) * (rng.chance(0.5) ? 1 : -1);
        const double thick = rng.range(0.4, 0.65) + 0.03 * len;
        const Rgb tone = rng.chance(0.4) ? mix(Rgb{232, 226, 210}, matrixTone, rng.range(0.3, 0.6))
                                         : pickTone(rng) * 0.9;
        stampShellSection(s, seed, x, y, len, angle, bend, thick, rng.range(-0.1, 0.15), tone);
    };
    // Fragments first, then whole and broken valves, the largest last and highest, with
    // sections among them at every level. Their bases lie below the mud's surface, so the
    // rock covers their edges unevenly.
    for (int i = 0; i < 250; ++i)
        section(1.5, 6);
    for (int i = 0; i < 1700; ++i)
        valve(1.3, 5, -0.5, 0.15, 0.9, -0.45);
    for (int i = 0; i < 6; ++i)
        turret(5, 9);
    for (int i = 0; i < 200; ++i)
        section(2, 12);
    for (int i = 0; i < 650; ++i)
        valve(4.5, 9, -1.2, 0.2, 0.8, -0.45);
    for (int i = 0; i < 4; ++i)
        turret(9, 15);
    for (int i = 0; i < 130; ++i)
        valve(9, 20, -1.8, 0.2, 0.65, -0.45);
    for (int i = 0; i < 80; ++i)
        section(5, 16);
    // A few large valves the weather has freed almost whole: their ribs and growth bands are
    // what tell the stone for a shell limestone at a glance. No two are of one sort: the
    // three largest are scallops coarse- and finer-ribbed and a cockle, the others an oyster,
    // a valve lying hollow up full of cement and a smooth clam seen edge on.
    {
        Rng big(1121), pick(1123);
        int sorts[] = {0, 1, 2, 3, 4, 5};
        for (int i = 2; i > 0; --i) {
            std::swap(sorts[i], sorts[pick.below(i + 1)]);
            std::swap(sorts[i + 3], sorts[3 + pick.below(i + 1)]);
        }
        std::vector<std::pair<double, double>> spots;
        for (int i = 0; i < 80 && spots.size() < 6; ++i) {
            const double x = big.range(12, 140), y = big.range(10, 106);
            bool apart = true;
            for (const auto &[ox, oy] : spots)
                apart = apart && std::hypot(x - ox, y - oy) > 36;
            if (!apart)
                continue;
            spots.push_back({x, y});
            Shell sh;
            sh.x = x;
            sh.y = y;
            const bool large = spots.size() <= 3;
            sh.size = large ? big.range(20, 27) : big.range(13, 20);
            sh.angle = big.range(0, 2 * M_PI);
            sh.seed = static_cast<uint32_t>(big.next());
            const int sort = sorts[spots.size() - 1];
            sh.kind = sort <= 1 || sort == 4 ? 0 : (sort == 2 ? 1 : (sort == 3 ? 3 : 2));
            sh.ribs = big.below(4) + (sort == 0 ? 8 : (sort == 1 ? 12 : (sort == 4 ? 15 : 18)));
            sh.broken = big.chance(0.35) || sort == 4;
            sh.cutAngle = big.range(0, 2 * M_PI);
            sh.cutOffset = big.range(0.1, 0.3);
            sh.convexity = big.range(0.9, 1.2);
            sh.base = big.range(-0.5, 0.1) * sh.size * 0.1;
            sh.squash = big.range(0.8, 1.0);
            sh.slopeU = big.range(-0.08, 0.08);
            sh.slopeV = big.range(-0.08, 0.08);
            sh.wear = big.range(0.1, 0.3);
            sh.colour = mix(tones[big.chance(0.5) ? 0 : 6], matrixTone, 0.1);
            sh.band = mix(sh.colour, Rgb{150, 118, 82}, big.range(0.3, 0.5));
            sh.worn = mix(Rgb{226, 218, 200}, matrixTone, 0.2);
            if (sort == 3) {
                sh.colour = mix(sh.colour, Rgb{150, 138, 134}, 0.4);
                sh.band = mix(sh.colour, Rgb{112, 96, 100}, 0.45);
            } else if (sort == 4) {
                sh.inside = true;
                sh.fill = pick.range(0.35, 0.6);
                sh.fillColour = matrixTone * 0.97;
            } else if (sort == 5) {
                sh.squash = pick.range(0.45, 0.6);
                sh.slopeV = pick.range(0.15, 0.25);
            }
            stampShell(s, sh);
        }
    }
    // The cement is packed round the shells: it climbs their margins to a ragged line of grit,
    // so a valve's edge vanishes under the matrix instead of ending in a clean step, and it
    // fills the angle between valve and rock.
    std::vector<float> around = s.height;
    boxBlur(around, v.width, v.height, std::max(1, static_cast<int>(0.8 * v.scale)));
    for (int py = 0; py < v.height; ++py) {
        for (int px = 0; px < v.width; ++px) {
            const size_t i = static_cast<size_t>(py) * v.width + px;
            if (around[i] <= mud[i])
                continue; // nothing raised nearby
            const double x = v.wx(px), y = v.wy(py);
            const double reach = 0.25 +
                                 0.9 * smoothstep(-0.5, 0.6, fbm(x * 0.5, y * 0.5, 1108, 3)) +
                                 0.15 * valueNoise(x * 2.5, y * 2.5, 1109);
            const bool shell = s.height[i] > mud[i] + 0.02f;
            const double climb =
                std::min(reach, (shell ? 1.0 : 0.4) * std::max(0.0f, around[i] - mud[i]));
            const double level = mud[i] + climb;
            if (level <= s.height[i])
                continue;
            if (shell)
                s.albedo[i] =
                    mix(s.albedo[i], mudColour[i], smoothstep(0.0, 0.1, level - s.height[i]));
            s.height[i] = static_cast<float>(level);
        }
    }
    // Patches of cement still crust over the shells: the weathered face has not yet freed
    // them, so many valves vanish under the matrix along a ragged edge.
    for (int py = 0; py < v.height; ++py) {
        for (int px = 0; px < v.width; ++px) {
            const double x = v.wx(px), y = v.wy(py);
            const double n = fbm(x * 0.06, y * 0.06, 1107, 4);
            const double crust = smoothstep(0.32, 0.6, n);
            if (crust <= 0)
                continue;
            const size_t i = static_cast<size_t>(py) * v.width + px;
            const float level = mud[i] + static_cast<float>(2.4 * crust);
            if (level <= s.height[i])
                continue;
            const double cover = smoothstep(0.0, 0.06, level - s.height[i]);
            s.height[i] = level;
            s.albedo[i] = mix(s.albedo[i], mudColour[i] * 1.02, cover);
        }
    }
    // Weathering has planed the face: the crowns are worn down to one low surface, out of
    // which the shells stand only a little; ribs and growth lines keep their depth.
    std::vector<float> broad = s.height;
    boxBlur(broad, v.width, v.height, std::max(1, static_cast<int>(2.5 * v.scale)));
    for (size_t i = 0; i < broad.size(); ++i) {
        const double b = broad[i];
        s.height[i] += static_cast<float>(2.6 * std::tanh(b / 2.6) - b);
    }
    // The block's own form: the face undulates broadly where it has weathered unevenly, and
    // a joint crosses it corner to corner: an unbroken fracture, hairline in places and gaping
    // in others, the block on one side of it settled a little lower, its walls rust-stained
    // by the water that seeps down it.
    for (int py = 0; py < v.height; ++py) {
        for (int px = 0; px < v.width; ++px) {
            const double x = v.wx(px), y = v.wy(py);
            const size_t i = static_cast<size_t>(py) * v.width + px;
            double lift =
                8.0 * fbm(x * 0.012, y * 0.012, 1111, 3) + 1.0 * fbm(x * 0.045, y * 0.045, 1112, 2);
            // Signed distance across the joint, which wanders along its length.
            const double along = x * 0.6 + y * 0.8, across = -x * 0.8 + y * 0.6 + 20;
            const double off = across + 10 * fbm(along * 0.016, 0.3, 1113, 3) +
                               1.5 * fbm(along * 0.12, 0.9, 1119, 2) +
                               0.6 * valueNoise(along * 0.4, 0.7, 1114) +
                               0.3 * valueNoise(along * 1.5, 0.7, 1116);
            const double width = 0.2 + std::max(0.0, 2.2 * fbm(along * 0.03, 1.1, 1115, 3) + 0.15) +
                                 0.4 * std::max(0.0, valueNoise(along * 0.2, 2.3, 1120) - 0.2);
            // Each lip is chipped along its own ragged run of small flakes.
            const double chipW =
                1.6 * std::max(0.0, valueNoise(along * 0.6, off > 0 ? 3.1 : 5.7, 1121) - 0.25);
            const double crack = smoothstep(width + 0.3, width - 0.2, std::fabs(off));
            const double lip = smoothstep(width + 1.5, width, std::fabs(off));
            const double chipped =
                smoothstep(width + chipW + 0.2, width + chipW - 0.2, std::fabs(off)) * (1 - crack);
            const double settled =
                smoothstep(-width, width, off) * (0.9 + 0.6 * fbm(along * 0.02, 4.2, 1117, 2));
            lift -= 2.6 * crack + 0.3 * lip + 0.5 * chipped + 0.9 * settled;
            s.height[i] += static_cast<float>(lift);
            if (std::fabs(off) < 25) {
                const double rust =
                    std::exp(-std::fabs(off) /
                             (1.5 + 2.5 * clamp01(0.5 + fbm(along * 0.05, 6.1, 1118, 2)))) *
                    (1 - crack);
                s.albedo[i] = mix(s.albedo[i], Rgb{164, 120, 76}, 0.3 * rust);
            }
            // Fresh, paler stone where flakes broke off the lips.
            if (chipped > 0)
                s.albedo[i] = mix(s.albedo[i], Rgb{206, 190, 160}, 0.35 * chipped);
            // Inside: rusty walls darkening into the shadowed depth.
            if (crack > 0) {
                const double deep = smoothstep(0.8 * width, 0.15 * width, std::fabs(off));
                const Rgb inside = mix(Rgb{138, 96, 60}, Rgb{58, 48, 38}, deep);
                s.albedo[i] =
                    mix(s.albedo[i], inside, crack * (0.45 + 0.45 * smoothstep(0.3, 1.0, width)));
            }
        }
    }
    // Soften the steps where a valve's edge meets the cement: no edge is sharper than the
    // shell wall is thick, and a one-pixel cliff would light as a dotted line.
    if (v.scale >= 3) {
        std::vector<float> soft = s.height;
        boxBlur(soft, v.width, v.height, static_cast<int>(0.25 * v.scale));
        for (size_t i = 0; i < soft.size(); ++i)
            s.height[i] = 0.6f * s.height[i] + 0.4f * soft[i];
    }
    stain(s, 13, Rgb{180, 146, 98}, 0.4);
    stain(s, 17, Rgb{156, 150, 138}, 0.2); // grey weathering patina
    dustHollows(s, Rgb{150, 136, 110}, 1.5, 0.4, 0.45);
    // Cement still packs the furrows between ribs and the angles of the smallest chips.
    dustHollows(s, Rgb{166, 148, 116}, 0.6, 0.15, 0.4);
    lichen(s, 19);
    Light light;
    light.relief = 1.25;
    light.elevation = 40;
    light.shadowReach = 4;
    light.shadowDepth = 0.55;
    light.cavity = 0.18;
    light.cavityRadius = 2.0;
    QImage img = averageDown(shade(s, light), fine);
    Finish fin;
    fin.vignette = 0.12;
    fin.desaturate = 0.15;
    finish(img, out, 12, fin);
    return img;
}

namespace {

// Points where a crest ends or forks: pairs of opposite dislocations in the ripple train.
const double kRippleForks[][2] = {{62, 52}, {86, 70}, {24, 96}, {40, 112}, {118, 20}, {132, 44}};

// Current ripples on the slab: gentle stoss slopes facing the upper left, steeper lee faces
// towards the lower right, crests that wander, vary in spacing and height, and fork. The
// profile is one continuous wave, rounded at crest and trough, with no flat between ridges.
double currentRipple(double x, double y, double &lee)
{
    const double angle = 0.95, wavelength = 13.5;
    const double ca = std::cos(angle), sa = std::sin(angle);
    const double wx = x + 9 * fbm(x * 0.018, y * 0.018, 21, 3);
    const double wy = y + 9 * fbm(x * 0.018 + 5, y * 0.018, 22, 3);
    double phase = (wx * ca + wy * sa) / wavelength;
    phase += 0.35 * fbm(x * 0.012 + 3, y * 0.012, 28, 2); // uneven spacing
    // Near a fork the extra crest dies away: it tapers and flattens into the trough
    // rather than curling round the end point.
    double fade = 1;
    for (int i = 0; i < 6; ++i) {
        const double dx = x - kRippleForks[i][0], dy = y - kRippleForks[i][1];
        const double sign = i % 2 == 0 ? 1.0 : -1.0;
        phase += sign * std::atan2(dy, dx) / (2 * M_PI);
        fade *= 0.3 + 0.7 * smoothstep(1.5, 11, std::hypot(dx, dy));
    }
    const double f = phase - std::floor(phase);
    const double stoss = 0.7 + 0.08 * valueNoise(x * 0.05, y * 0.05, 29);
    const double g = f < stoss ? 0.5 * f / stoss : 0.5 + 0.5 * (f - stoss) / (1 - stoss);
    const double hgt = 0.5 - 0.5 * std::cos(2 * M_PI * g);
    lee = f < stoss ? 0 : std::sin(M_PI * (f - stoss) / (1 - stoss)) * fade;
    // Crest height varies along the crest.
    return hgt * fade * (0.75 + 0.35 * fbm(x * 0.04, y * 0.04, 30, 2));
}

} // namespace

QImage rippledSandstone(const View &v)
{
    Surface s(v);
    for (int py = 0; py < v.height; ++py) {
        for (int px = 0; px < v.width; ++px) {
            const double x = v.wx(px), y = v.wy(py);
            double lee = 0;
            // Where the top lamina has flaked off, the layer below shows the same ripples,
            // lower and subdued, behind a small ragged step.
            const double flakeN =
                fbm(x * 0.03, y * 0.03, 36, 3) + 0.05 * fbm(x * 0.15, y * 0.15, 37, 3);
            const double flaked = smoothstep(0.42, 0.5, flakeN);
            const double prof = currentRipple(x, y, lee) * (1 - 0.25 * flaked);
            // Sand grains of two sizes, each its own tone and a little bump.
            const Cell g = voronoi(x * 3.0, y * 3.0, 23, 0.95);
            const Cell big = voronoi(x * 1.4, y * 1.4, 38, 0.95);
            const double gTone = (g.id % 101) / 101.0;
            const double bump = std::sqrt(std::max(0.0, 1 - g.d1 * g.d1 * 2));
            // Mud drapes: thin dark clay left in the troughs, in patches, smoothing the grain.
            const double trough = smoothstep(0.35, 0.05, prof);
            const double drape =
                trough * smoothstep(-0.05, 0.3, fbm(x * 0.05 + 7, y * 0.05, 39, 3)) * (1 - flaked);
            double hgt = prof * 2.0 + 0.03 * bump * (1 - drape) +
                         fbm(x * 0.05, y * 0.05, 24, 3) * 0.8 - 0.2 * flaked + 0.08 * drape;
            // Chips of shell washed into the troughs, lying flat, each its own shape.
            const Cell chip = voronoi(x * 0.45 + 0.4 * y * 0.45, y * 0.45 * 1.6, 33, 0.9);
            const double chipR = 0.1 + 0.3 * ((chip.id >> 8) % 64) / 63.0;
            const double chipK = (chip.id % 67 == 0 && prof < 0.3)
                                     ? smoothstep(chipR + 0.08, chipR - 0.02,
                                                  chip.d1 + 0.08 * valueNoise(x * 2, y * 2, 34))
                                     : 0.0;
            hgt += (0.04 + 0.1 * ((chip.id >> 14) % 8) / 7.0) * chipK; // some half buried
            s.h(px, py) = static_cast<float>(hgt);
            // The rock runs from grey-buff to ochre in broad patches.
            const double broad = fbm(x * 0.03, y * 0.03, 25, 3);
            const double ochre = smoothstep(-0.2, 0.45, fbm(x * 0.02 + 11, y * 0.02, 40, 3));
            Rgb c = mix(Rgb{174, 166, 150}, Rgb{134, 126, 112}, clamp01(0.5 + broad));
            c = mix(c, Rgb{178, 146, 102}, 0.55 * ochre);
            c = mix(c, Rgb{186, 180, 164}, prof * 0.2); // crests paler, drier
            // The fresher layer under a flake is paler and pinker than the weathered top.
            c = mix(c, Rgb{196, 176, 148}, 0.5 * flaked);
            c = mix(c, Rgb{108, 100, 92}, 0.6 * drape);
            // Damp patches: the troughs hold moisture longer in places.
            const double damp =
                smoothstep(0.1, 0.5, fbm(x * 0.04, y * 0.04, 31, 3)) * smoothstep(0.5, 0.1, prof);
            c = c * (1 - 0.18 * damp);
            c = c * (0.92 + 0.14 * gTone * (1 - 0.6 * drape));
            // Dark heavy-mineral grains settle in the troughs, in streaks along them; pale
            // quartz and dark lithic grains of two sizes are strewn unevenly, in clusters.
            const double streak = smoothstep(-0.1, 0.4, fbm(x * 0.12, y * 0.12, 35, 2));
            const double cluster = smoothstep(-0.3, 0.5, fbm(x * 0.09, y * 0.09, 41, 2));
            const double grainK = smoothstep(0.9, 0.35, g.d1);
            const double bigK = smoothstep(0.6, 0.3, big.d1 + 0.15 * valueNoise(x * 4, y * 4, 42));
            const double pickFine = hashUnit(static_cast<int>(g.id), 7, 32);
            const double pickBig = hashUnit(static_cast<int>(big.id), 9, 43);
            if (g.id % 7 == 0 && pickFine < 0.85 * trough * trough * streak)
                c = mix(c, Rgb{86, 78, 70}, 0.55 * grainK);
            else if (pickFine > 1 - 0.05 * cluster)
                c = mix(c, Rgb{204, 198, 184}, 0.35 * grainK);
            if (pickBig < 0.03 * cluster)
                c = mix(c, Rgb{96, 88, 80}, 0.5 * bigK * (1 - drape));
            else if (pickBig > 1 - 0.02 * cluster)
                c = mix(c, Rgb{210, 202, 186}, 0.4 * bigK * (1 - drape));
            c = mix(c, Rgb{118, 112, 104}, 0.2 * lee * (0.5 + 0.5 * trough));
            if (chipK > 0)
                c = mix(c, chip.id % 3 == 0 ? Rgb{146, 136, 126} : Rgb{200, 192, 176}, 0.7 * chipK);
            s.a(px, py) = c;
        }
    }
    stain(s, 44, Rgb{150, 146, 136}, 0.18); // grey weathering patina
    Light light;
    light.relief = 1.1;
    light.ambient = 0.3;
    light.diffuse = 0.88;
    light.elevation = 24;
    light.shadowReach = 9;
    light.shadowDepth = 0.4;
    light.cavity = 0.05;
    QImage img = shade(s, light);
    Finish fin;
    fin.vignette = 0.08;
    fin.desaturate = 0.16;
    finish(img, v, 27, fin);
    return img;
}

namespace {

// The kinds of pebble a river brought down before the gravel set into rock, each with its
// own look: white quartzite, speckled granite, flint with its pale rind, red sandstone,
// pitted and veined limestone, banded schist.
enum class Clast { Quartz, Granite, Chert, RedSandstone, Limestone, Schist };

struct Stone {
    double x, y, r, elong, angle, flat, burial, tiltX, tiltY;
    double squareness;          // 2 rounded .. 4 blocky
    double cutAngle, cutOffset; // a broken face, when cutOffset < 1
    double sawn;                // broken off flush with the outcrop at this part of its height
    double rough;               // relief of its weathered skin
    double gloss;               // 0 matte .. 1 polished
    bool socket;                // plucked out, leaving its mould in the matrix
    Clast kind;
    Rgb colour;
    uint32_t seed;
};

// Colour of a pebble's skin, or of its fresh inside where it is broken (`face`); `relief`
// gets the small-scale height of its texture.
Rgb clastColour(const Stone &c, double wx, double wy, double u, double w, double d, bool face,
                double &relief)
{
    const uint32_t sd = c.seed;
    const double tex = fbm(wx * 0.6, wy * 0.6, sd, 3);
    const double fine = valueNoise(wx * 2.6, wy * 2.6, sd + 7);
    relief = c.rough * (0.75 * tex + 0.25 * fine);
    Rgb col = c.colour * (0.9 + 0.16 * tex + 0.05 * fine);
    switch (c.kind) {
    case Clast::Quartz: { // milky, with rusty cracks
        const double crack = std::fabs(valueNoise(wx * 0.35 + 9, wy * 0.35, sd + 1));
        col = mix(col, Rgb{170, 120, 86}, 0.55 * smoothstep(0.05, 0.0, crack));
        relief -= 0.15 * smoothstep(0.03, 0.0, crack);
        break;
    }
    case Clast::Granite: { // salt and pepper crystals
        const Cell g = voronoi(wx * 1.8, wy * 1.8, sd + 2, 0.9);
        const double k = (g.id % 97) / 97.0;
        col = col * (k < 0.22 ? 0.8 : (k > 0.85 ? 1.1 : 1.0));
        if (k > 0.93)
            col = mix(col, Rgb{206, 160, 146}, 0.5);
        relief += 0.06 * smoothstep(0.0, 0.25, g.d2 - g.d1);
        break;
    }
    case Clast::Chert: { // dark flint; its pale rind shows where it is broken, or all over
        const double rind = smoothstep(0.8 + 0.12 * tex, 0.97, d);
        const Rgb inner = Rgb{66, 64, 68} * (0.95 + 0.1 * tex);
        const Rgb cortex = Rgb{192, 182, 164} * (0.9 + 0.15 * tex);
        if (face)
            col = mix(inner, mix(cortex, inner, 0.3), rind);
        else
            col = (c.seed & 1) ? mix(c.colour * (0.95 + 0.1 * tex), cortex, 0.2 * rind)
                               : mix(cortex, c.colour, 0.35 * smoothstep(0.2, -0.3, tex));
        col = col * (0.97 + 0.05 * std::sin((u * 3 + w * 1.5 + tex) * 5));
        break;
    }
    case Clast::RedSandstone: { // grainy, faintly bedded
        const double g = hashUnit(static_cast<int>(std::floor(wx * 3)),
                                  static_cast<int>(std::floor(wy * 3)), sd + 3);
        col = col * (0.9 + 0.18 * g);
        const double bed = smoothstep(0.4, 0.9, std::sin(u * 8 + tex * 3));
        col = mix(col, Rgb{200, 168, 136}, 0.25 * bed);
        relief += 0.1 * g - 0.06 * bed;
        break;
    }
    case Clast::Limestone: { // white calcite veins, dissolution pits
        const double vein = std::fabs(valueNoise(wx * 0.25, wy * 0.25 + 4, sd + 4));
        col = mix(col, Rgb{232, 226, 212}, 0.7 * smoothstep(0.04, 0.0, vein));
        const Cell pit = voronoi(wx * 1.9, wy * 1.9, sd + 5, 0.8);
        if (pit.id % 3 == 0 && !face) {
            const double k = smoothstep(0.24, 0.08, pit.d1) * (0.5 + 0.5 * ((pit.id >> 4) % 2));
            relief -= 0.2 * k;
            col = mix(col, col * 0.74, k);
        }
        break;
    }
    case Clast::Schist: { // fine laminae, crumpled and of uneven thickness, a few pale
        const double freq = 8 + 10 * hashUnit(static_cast<int>(sd), 6, 3115);
        const double along = u * 0.3 + 0.25 * fbm(u * 1.2, w * 1.2, sd + 8, 2);
        const double band = std::sin((w + along) * freq + tex * 5);
        const double uneven = 0.5 + 0.5 * valueNoise(w * freq * 0.35, u, sd + 9);
        col = col * (0.95 + 0.06 * band * uneven);
        col = mix(col, Rgb{196, 192, 180}, 0.35 * smoothstep(0.93, 1.0, band) * uneven);
        relief += 0.04 * band * uneven;
        break;
    }
    }
    if (face) // a fresh break: unweathered, a shade lighter and cleaner
        col = mix(col, c.colour * 1.12, 0.25);
    return col;
}

// Where (u, w), in the pebble's own axes scaled by its radii, lies in its outline, squared:
// below 1 inside. Each outline is its own: egg-shaped with one end fatter than the other,
// some with a dent knocked out of their side, blocky or well rounded.
double clastShape(const Stone &c, double u, double w)
{
    const int hs = static_cast<int>(c.seed);
    const double amp = 0.06 + 0.14 * hashUnit(hs, 1, 3112);
    const double taper = (hashUnit(hs, 2, 3112) - 0.5) * 0.36;
    const double dent = hashUnit(hs, 3, 3112) < 0.35 ? 0.1 + 0.12 * hashUnit(hs, 4, 3112) : 0;
    const double dentAt = hashUnit(hs, 5, 3112) * 2 * M_PI;
    const double ang = std::atan2(w, u);
    const double lobe =
        (1 + amp * valueNoise(std::cos(ang) * 1.4 + 5, std::sin(ang) * 1.4, c.seed + 3)) *
        (1 + taper * std::cos(ang) - dent * std::exp(-(1 - std::cos(ang - dentAt)) * 7));
    const double e = c.squareness;
    return std::pow(std::pow(std::fabs(u), e) + std::pow(std::fabs(w), e), 2 / e) / (lobe * lobe);
}

// The pebbles of the conglomerate, painted into `s` over its matrix. They lie sorted into
// beds, packed tightly in some patches and scattered in sand in others; the matrix laps up
// their sides and hides their edges, some are broken off flush with the surface and some
// have fallen out, leaving their moulds. `gloss` gets how polished each pixel is.
void stampClasts(Surface &s, uint64_t seed, const QRectF &keepOut, std::vector<float> &gloss)
{
    const View &v = s.view;
    Rng rng(seed);
    std::vector<Stone> clasts;
    // Pebbles sorted in beds: a coarse bed across the upper part, finer gravel below it,
    // coarse again at the bottom.
    auto bedSize = [](double x, double y) {
        const double t = y + 8 * fbm(x * 0.03, y * 0.03, 3111, 2);
        return 0.55 + 0.45 * smoothstep(62, 44, t) + 0.35 * smoothstep(92, 112, t);
    };
    // Where the current dropped its load the pebbles touch; elsewhere sand holds them apart.
    auto packed = [](double x, double y) {
        return smoothstep(-0.35, 0.3, fbm(x * 0.03 + 4, y * 0.03, 3113, 3));
    };
    const double rmax = 14;
    const double cell = 2 * rmax;
    const double x0 = -14, y0 = -14, x1 = 164, y1 = 135;
    const int gw = static_cast<int>((x1 - x0) / cell) + 1;
    const int gh = static_cast<int>((y1 - y0) / cell) + 1;
    std::vector<std::vector<int>> grid(static_cast<size_t>(gw) * gh);
    const int tries = 26000;
    for (int i = 0; i < tries; ++i) {
        const double t = static_cast<double>(i) / tries;
        const double x = rng.range(x0, x1), y = rng.range(y0, y1);
        const double r = lerp(rmax, 0.5, std::pow(t, 0.42)) * bedSize(x, y) * rng.range(0.6, 1.0) *
                         (rng.chance(0.04) ? 1.3 : 1.0);
        const double pk = packed(x, y);
        if (rng.uniform() > 0.2 + 0.8 * pk + 0.5 * (1 - smoothstep(0.8, 3.0, r)))
            continue;
        if (r > 4 && keepOut.contains(x, y))
            continue;
        // Poorly sorted: only a few cobbles among many pebbles and much grit.
        if (r > 6.5 && rng.chance(0.55))
            continue;
        const int gx = std::clamp(static_cast<int>((x - x0) / cell), 0, gw - 1);
        const int gy = std::clamp(static_cast<int>((y - y0) / cell), 0, gh - 1);
        bool free = true;
        for (int j = std::max(0, gy - 1); free && j <= std::min(gh - 1, gy + 1); ++j)
            for (int k = std::max(0, gx - 1); free && k <= std::min(gw - 1, gx + 1); ++k)
                for (int n : grid[static_cast<size_t>(j) * gw + k]) {
                    const Stone &o = clasts[static_cast<size_t>(n)];
                    // Neighbours touch and overlap a little, as in a packed gravel; grit
                    // wedges right into the gaps between cobbles.
                    const double tight = r < 0.35 * o.r ? 0.8 : lerp(1.0, 0.86, pk);
                    const double reach = (o.r * (0.55 + 0.3 * o.elong) + r * 0.85) * tight;
                    if ((o.x - x) * (o.x - x) + (o.y - y) * (o.y - y) < reach * reach) {
                        free = false;
                        break;
                    }
                }
        if (!free)
            continue;
        Stone c;
        c.x = x;
        c.y = y;
        c.r = r;
        c.elong = rng.range(0.5, 0.95);
        c.angle = rng.range(0, M_PI);
        c.flat = rng.range(0.22, 0.6);
        c.burial = rng.chance(0.45) ? rng.range(0.25, 0.6) : rng.range(0.0, 0.2);
        c.tiltX = rng.range(-0.12, 0.12);
        c.tiltY = rng.range(-0.12, 0.12);
        c.squareness = rng.chance(0.25) ? rng.range(2.8, 4.0) : rng.range(1.9, 2.5);
        c.cutOffset = rng.chance(0.15) ? rng.range(0.2, 0.7) : 2.0;
        c.cutAngle = rng.range(0, 2 * M_PI);
        c.sawn = r > 2.5 && rng.chance(0.1) ? rng.range(0.3, 0.65) : 2.0;
        c.socket = r > 3.5 && rng.chance(0.06);
        c.rough = rng.range(0.06, 0.22) * std::min(1.0, r / 4);
        c.gloss = 0;
        c.seed = static_cast<uint32_t>(rng.next() & 0xFFFFu);
        const double pick = rng.uniform();
        if (pick < 0.2) {
            c.kind = Clast::Quartz;
            c.colour = rng.chance(0.3) ? Rgb{212, 188, 170} : Rgb{214, 208, 196};
            c.gloss = rng.chance(0.3) ? 0.6 : 0.15;
        } else if (pick < 0.34) {
            c.kind = Clast::Granite;
            c.colour = Rgb{168, 160, 150};
            c.rough *= 1.4;
        } else if (pick < 0.46) {
            c.kind = Clast::Chert;
            c.colour = Rgb{96, 92, 88};
            c.gloss = (c.seed & 1) ? 0.75 : 0.05;
            c.rough *= 0.4;
        } else if (pick < 0.72) {
            c.kind = Clast::RedSandstone;
            c.colour = rng.chance(0.5) ? Rgb{150, 86, 66} : Rgb{172, 112, 84};
        } else if (pick < 0.88) {
            c.kind = Clast::Limestone;
            c.colour = rng.chance(0.5) ? Rgb{184, 160, 116} : Rgb{196, 184, 160};
        } else {
            c.kind = Clast::Schist;
            c.colour = Rgb{110, 112, 104};
            c.gloss = 0.25;
        }
        c.colour = c.colour * rng.range(0.82, 1.08);
        grid[static_cast<size_t>(gy) * gw + gx].push_back(static_cast<int>(clasts.size()));
        clasts.push_back(c);
    }

    // The pebbles, on their own, over a matrix at height 0.
    const size_t n = s.height.size();
    std::vector<float> ph(n, -1e9f);
    std::vector<Rgb> pa(n);
    std::vector<float> pg(n, 0.0f);
    const std::vector<float> matrix = s.height;
    // The largest first, so smaller pebbles wedged between them overlap their edges.
    for (const Stone &c : clasts) {
        if (c.socket)
            continue;
        const double ca = std::cos(c.angle), sa = std::sin(c.angle);
        const double rx = c.r, ry = c.r * c.elong;
        const double ext = c.r * 1.15;
        const double peak = ry * c.flat + 0.6 - c.burial * ry * c.flat * 1.4;
        forWorldRect(v, c.x - ext, c.y - ext, c.x + ext, c.y + ext,
                     [&](int px, int py, double wx, double wy) {
                         const double dx = wx - c.x, dy = wy - c.y;
                         const double u = (dx * ca + dy * sa) / rx;
                         const double w = (-dx * sa + dy * ca) / ry;
                         const double d = clastShape(c, u, w);
                         // A broken pebble: one flat face cut across it, with a sharp edge.
                         const double cutDist =
                             c.cutOffset - (u * std::cos(c.cutAngle) + w * std::sin(c.cutAngle));
                         if (d >= 1 || cutDist < 0)
                             return;
                         // Flattish on top, rounding off quickly at the edge.
                         const double dome = std::pow(1 - d * d, 0.5);
                         double hgt = dome * ry * c.flat + (c.tiltX * dx + c.tiltY * dy) * dome +
                                      0.6 - c.burial * ry * c.flat * 1.4;
                         if (cutDist < 0.25) // the fresh face slopes steeply down to the break
                             hgt -= (0.25 - cutDist) * ry * 0.5;
                         const size_t i = static_cast<size_t>(py) * v.width + px;
                         if (hgt <= ph[i])
                             return;
                         // Broken off level with the outcrop: a flat face showing its inside.
                         const double top = lerp(0.6, peak, c.sawn);
                         const bool face = hgt > top;
                         double relief = 0;
                         Rgb col = clastColour(c, wx, wy, u, w, std::sqrt(d), face, relief);
                         if (face)
                             hgt = top + 0.12 * relief;
                         else
                             hgt += relief * std::min(1.0, 3 * dome);
                         if (cutDist < 0.25)
                             col = col * 1.08; // fresh, unweathered
                         ph[i] = static_cast<float>(hgt);
                         pa[i] = col;
                         pg[i] = static_cast<float>(face ? 0.5 * c.gloss + 0.15 : c.gloss);
                     });
    }

    // The matrix laps up the pebbles' sides: it stands higher the more stone there is round
    // it, and where it stands above a pebble's edge it hides it.
    std::vector<float> around(n);
    for (size_t i = 0; i < n; ++i)
        around[i] = std::max(matrix[i], ph[i]);
    boxBlur(around, v.width, v.height, std::max(1, static_cast<int>(std::lround(1.5 * v.scale))));
    for (int py = 0; py < v.height; ++py)
        for (int px = 0; px < v.width; ++px) {
            const size_t i = static_cast<size_t>(py) * v.width + px;
            const double x = v.wx(px), y = v.wy(py);
            const double lap = 0.52 + 0.3 * valueNoise(x * 0.5, y * 0.5, 3114);
            const double rise = std::max(0.0, static_cast<double>(around[i] - matrix[i]));
            const double fill = matrix[i] + lap * rise;
            if (ph[i] > fill) {
                s.h(px, py) = ph[i];
                s.a(px, py) = pa[i];
                gloss[i] = pg[i];
            } else {
                s.h(px, py) = static_cast<float>(fill);
                // Iron oxide gathers in the sand packed against the pebbles.
                const double stain = smoothstep(0.1, 1.2, rise);
                s.a(px, py) = mix(s.a(px, py), Rgb{132, 70, 44}, 0.35 * stain);
            }
        }

    // Moulds of the pebbles that fell out: hollows with the pebble's own outline and the
    // rounded floor of its underside, lined with the iron stain it left behind.
    for (const Stone &c : clasts) {
        if (!c.socket)
            continue;
        const double ca = std::cos(c.angle), sa = std::sin(c.angle);
        const double rx = c.r, ry = c.r * c.elong;
        const double deep = ry * (0.3 + 0.6 * c.flat);
        forWorldRect(
            v, c.x - c.r * 1.15, c.y - c.r * 1.15, c.x + c.r * 1.15, c.y + c.r * 1.15,
            [&](int px, int py, double wx, double wy) {
                const double dx = wx - c.x, dy = wy - c.y;
                const double u = (dx * ca + dy * sa) / rx;
                const double w = (-dx * sa + dy * ca) / ry;
                const double d = clastShape(c, u, w);
                if (d >= 1)
                    return;
                const double bowl = deep * std::pow(1 - d, 0.55);
                float &h = s.h(px, py);
                h = static_cast<float>(std::min(static_cast<double>(h), 0.4 - bowl));
                Rgb &a = s.a(px, py);
                const double rust = fbm(wx * 0.3, wy * 0.3, c.seed, 2);
                a = mix(a, mix(Rgb{104, 56, 38}, Rgb{146, 86, 48}, smoothstep(-0.3, 0.4, rust)),
                        0.6 * smoothstep(1.0, 0.6, d));
                gloss[static_cast<size_t>(py) * v.width + px] = 0;
            });
    }
}

// A glint on the few polished pebbles, where their surface turns the sun towards the eye.
void polish(QImage &img, const Surface &s, const std::vector<float> &gloss, double relief)
{
    const View &v = s.view;
    const int w = v.width, h = v.height;
    const double el = 30 * M_PI / 180;
    const double lx = -std::cos(el) * M_SQRT1_2, ly = lx, lz = std::sin(el);
    double hx = lx, hy = ly, hz = lz + 1;
    const double hn = std::sqrt(hx * hx + hy * hy + hz * hz);
    hx /= hn;
    hy /= hn;
    hz /= hn;
    auto at = [&](int x, int y) {
        return s.height[static_cast<size_t>(std::clamp(y, 0, h - 1)) * w + std::clamp(x, 0, w - 1)];
    };
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const double g = gloss[static_cast<size_t>(y) * w + x];
            if (g <= 0)
                continue;
            const double gx = (at(x + 1, y) - at(x - 1, y)) * v.scale * 0.5 * relief;
            const double gy = (at(x, y + 1) - at(x, y - 1)) * v.scale * 0.5 * relief;
            const double nh = (-gx * hx - gy * hy + hz) / std::sqrt(gx * gx + gy * gy + 1);
            const double glint = std::pow(std::max(0.0, nh), 60.0) * g;
            if (glint > 0.002)
                line[x] = toQRgb(fromQRgb(line[x]) + Rgb{250, 246, 236} * (0.6 * glint));
        }
    }
}

} // namespace

QImage conglomerate(const View &v)
{
    Surface s(v);
    sandyMatrix(s, 31, Rgb{168, 96, 72}, Rgb{124, 66, 50}, 0.5);
    // Coarse sand grains of the matrix, so it is not one flat tone, and its weathered relief:
    // the sand crumbles into small pits and stands in low ridges between them.
    for (int py = 0; py < v.height; ++py)
        for (int px = 0; px < v.width; ++px) {
            const double x = v.wx(px), y = v.wy(py);
            const Cell g = voronoi(x * 1.3, y * 1.3, 3120, 0.9);
            const double grain = std::sqrt(std::max(0.0, 1 - g.d1 * g.d1 * 2.2));
            const Cell pit = voronoi(x * 0.45, y * 0.45, 3122, 0.9);
            const double hole = pit.id % 4 == 0 ? smoothstep(0.35, 0.1, pit.d1) : 0.0;
            s.h(px, py) += static_cast<float>(0.22 * grain - 0.35 * hole +
                                              0.3 * fbm(x * 0.15, y * 0.15, 3123, 2));
            const double tone = (g.id % 89) / 89.0;
            Rgb &a = s.a(px, py);
            a = a * (0.84 + 0.24 * tone - 0.15 * hole);
            if (g.id % 13 == 0)
                a = mix(a, Rgb{210, 196, 170}, 0.5 * grain);
            else if (g.id % 17 == 0)
                a = mix(a, Rgb{70, 52, 44}, 0.5 * grain);
            const double broad = fbm(x * 0.07, y * 0.07, 3121, 3);
            a = mix(a, Rgb{150, 110, 88}, 0.35 * smoothstep(0.2, 0.6, broad));
            a = mix(a, Rgb{120, 58, 38}, 0.3 * smoothstep(0.1, -0.4, broad));
        }
    std::vector<float> gloss(s.height.size(), 0.0f);
    stampClasts(s, 3101, QRectF(8, 4, 56, 34), gloss); // room for the hammer's head
    dustHollows(s, Rgb{150, 92, 70}, 2.0, 0.4, 0.35);
    // A low afternoon sun: each pebble throws its shadow on the matrix and the crevices
    // between touching pebbles go dark.
    Light light;
    light.relief = 1.2;
    light.elevation = 30;
    light.ambient = 0.32;
    light.diffuse = 0.8;
    light.shadowReach = 8;
    light.shadowDepth = 0.8;
    light.cavity = 0.34;
    light.cavityRadius = 2.0;
    QImage img = shade(s, light);
    polish(img, s, gloss, light.relief);
    paintHammer(img, v, 36, 24, 68, 96, &s);
    finish(img, v, 32, Finish{});
    return img;
}

} // namespace paint
