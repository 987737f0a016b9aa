// SPDX-License-Identifier: GPL-3.0-or-later
#include "shells.h"

#include <algorithm>
#include <cmath>

namespace paint {

namespace {

double frac(double x)
{
    return x - std::floor(x);
}

// Smooth noise along one coordinate, in [-1, 1].
double noise1(double x, uint32_t seed)
{
    return valueNoise(x, 0.37, seed);
}

struct Form {
    int kind = 0;
    double thetaMax = 0.8; // half the angle the valve opens at its beak
    double relief = 0.15;  // height of the valve's crown, per size
    double ribDepth = 0.04;
    double earSize = 0; // scallops: the two ears beside the hinge
    double aspect = 1;  // width over length
    double skew = 0;    // beak off centre
    double growth = 26; // fine growth lines from beak to rim
    double growthDepth = 0.01;
    double checks[4] = {2, 2, 2, 2}; // strong growth checks (pauses), t in (0, 1)
    double bandFreq = 6, bandStrength = 0.4;
    double tone = 1;
    double rays = 0; // scallops with radial colour rays
    // What makes one valve of a kind differ from the next: ribs unevenly spaced and of
    // unequal strength, fine riblets on them, scales where growth lamellae cross them, a rim
    // chipped in places, ears of unequal size (one sometimes lost) and a beak rubbed smooth.
    double ribWarp = 0.3, ribVar = 0.2, riblets = 0, scales = 0;
    double chip = 0;
    double rearEar = 0.78;
    double umbo = 0;
};

Form formOf(const Shell &sh, uint32_t seed)
{
    Rng rng(seed);
    Form f;
    const double pick = rng.uniform();
    f.kind = sh.kind >= 0 ? sh.kind : (pick < 0.4 ? 0 : (pick < 0.72 ? 1 : 2));
    switch (f.kind) {
    case 0: // scallop: straight hinge with ears, flat fan of strong ribs
        f.thetaMax = rng.range(0.7, 0.9);
        f.relief = rng.range(0.1, 0.15);
        f.ribDepth = rng.range(0.045, 0.07);
        f.earSize = rng.range(0.26, 0.36);
        f.aspect = rng.range(0.95, 1.08);
        f.skew = rng.range(-0.05, 0.05);
        f.growth = rng.range(28, 44);
        f.growthDepth = 0.006;
        f.rays = rng.chance(0.3) ? rng.range(0.05, 0.12) : 0;
        break;
    case 1: // cockle: swollen, rounded, ribs to the very edge
        f.thetaMax = rng.range(1.0, 1.18);
        f.relief = rng.range(0.2, 0.28);
        f.ribDepth = rng.range(0.03, 0.05);
        f.aspect = rng.range(0.92, 1.05);
        f.skew = rng.range(-0.15, 0.15);
        f.growth = rng.range(18, 30);
        f.growthDepth = 0.01;
        break;
    default: // smooth clam: oval, beak to one side, strong concentric lines
        f.thetaMax = rng.range(1.15, 1.32);
        f.relief = rng.range(0.13, 0.18);
        f.ribDepth = 0;
        f.aspect = rng.range(1.12, 1.32);
        f.skew = rng.range(0.18, 0.38) * (rng.chance(0.5) ? 1 : -1);
        f.growth = rng.range(26, 40);
        f.growthDepth = 0.018;
        break;
    }
    f.ribWarp = rng.range(0.15, 0.6);
    f.ribVar = rng.range(0.1, 0.5);
    f.riblets = rng.chance(0.45) ? rng.range(0.2, 0.5) : 0;
    f.scales = rng.chance(0.4) ? rng.range(0.5, 1.5) : 0;
    f.chip = rng.chance(0.5) ? rng.range(0.03, 0.12) : 0;
    f.rearEar = rng.chance(0.15) ? 0.0 : rng.range(0.45, 0.95);
    f.earSize *= rng.range(0.7, 1.2);
    f.umbo = rng.range(0.0, 1.0);
    const int nChecks = 1 + rng.below(4);
    for (int i = 0; i < nChecks; ++i)
        f.checks[i] = rng.range(0.3, 0.92);
    f.bandFreq = rng.range(3, 9);
    f.bandStrength = rng.chance(0.5) ? rng.range(0.1, 0.3) : rng.range(0.35, 0.8);
    f.tone = rng.range(0.92, 1.06);
    return f;
}

// An oyster valve: no ribs but a rough, irregular outline and a surface of stacked, frilled
// growth lamellae, thick and flat, grey to purplish brown.
void stampOyster(Surface &s, const Shell &sh, uint32_t seed)
{
    Rng rng(seed);
    const double size = sh.size;
    const double A = 0.5 * size, B = 0.5 * size * rng.range(0.55, 0.85) * sh.squash;
    const double relief = rng.range(0.06, 0.11) * size * sh.convexity;
    const double lamellae = rng.range(9, 15);
    const double bend = rng.range(-0.35, 0.35); // the valve curves to one side
    const double ca = std::cos(sh.angle), sa = std::sin(sh.angle);
    const double cc = std::cos(sh.cutAngle), sc = std::sin(sh.cutAngle);
    const double reach = size * 0.75;
    const Rgb chalk = sh.worn;
    forWorldRect(
        s.view, sh.x - reach, sh.y - reach, sh.x + reach, sh.y + reach,
        [&](int px, int py, double wx, double wy) {
            const double dx = wx - sh.x, dy = wy - sh.y;
            const double u = dx * ca + dy * sa, v0 = -dx * sa + dy * ca;
            const double v = v0 - bend * u * u / size;
            const double ang = std::atan2(v / B, (u - A) / A);
            const double ax = std::cos(ang), ay = std::sin(ang);
            const double ragged = 1 + 0.16 * fbm(ax * 1.2, ay * 1.2, seed + 1, 3) +
                                  0.05 * valueNoise(ax * 5, ay * 5, seed + 2);
            const double rho = std::hypot((u - A) / A, v / B) / ragged;
            if (rho >= 1)
                return;
            if (sh.broken &&
                (u - 0.5 * size) * cc + v * sc - sh.cutOffset * size -
                        0.08 * size * valueNoise(u * 4 / size, v * 4 / size, seed + 3) >
                    0)
                return;
            // Growth from the hinge at u = 0: lamellae stacked like roof tiles, each
            // ending in a frilled edge that overhangs the next.
            // The lamellae are frilled and flaking: their edges wander, crowd together and
            // break off, so no two rings run parallel.
            const double g = std::hypot(u / (2 * A), v / (1.4 * B)) * lamellae +
                             0.5 * fbm(ax * 1.5, ay * 1.5, seed + 4, 2) +
                             0.7 * fbm(u * 5 / size, v * 5 / size, seed + 6, 3);
            const double fr = g - std::floor(g);
            const double px1 = size / lamellae * s.view.scale;
            const double step = (1 - fr) * smoothstep(0.0, 0.1, fr) * smoothstep(0.8, 2.0, px1);
            const double dome = std::sqrt(1 - rho * rho);
            double hgt = sh.base + 0.03 * size + relief * dome +
                         0.016 * size * step * (1 - 0.6 * sh.wear) + sh.slopeU * u + sh.slopeV * v;
            if (sh.inside)
                hgt = sh.base + 0.03 * size + relief * (1.2 - dome) * 0.8;
            float &cur = s.h(px, py);
            if (hgt <= cur)
                return;
            cur = static_cast<float>(hgt);
            Rgb c = mix(sh.colour, sh.band,
                        0.5 * smoothstep(0.0, 0.7, valueNoise(g * 0.7, ax + ay, seed + 5)));
            c = c * (0.92 +
                     0.1 * fr *
                         smoothstep(-0.4, 0.4, valueNoise(u * 3 / size, v * 3 / size, seed + 7)));
            if (sh.inside)
                c = mix(sh.colour, chalk, 0.45) * (0.96 + 0.04 * dome);
            c = mix(c, chalk, clamp01(sh.wear * (0.2 + 0.4 * dome)));
            s.a(px, py) = c;
        });
}

} // namespace

void stampShell(Surface &s, const Shell &sh)
{
    const uint32_t seed =
        sh.seed ? sh.seed
                : hash3(static_cast<int32_t>(std::lround(sh.x * 64)),
                        static_cast<int32_t>(std::lround(sh.y * 64)), 0x5e11u + sh.ribs);
    if (sh.kind == 3) {
        stampOyster(s, sh, seed);
        return;
    }
    Form f = formOf(sh, seed);
    f.relief *= sh.convexity;
    f.growthDepth *= 1 - 0.7 * sh.wear;
    const double size = sh.size;
    // Outline: the hull of the beak and a circle, so the sides run straight from the beak
    // and the rim is round. cx is the circle's centre on the axis, R its radius.
    const double sinT = std::sin(f.thetaMax);
    const double cx = size / (1 + sinT), R = cx * sinT;
    const double across = f.aspect * sh.squash;
    const double reach = size * std::max(1.2, 1.2 * across + std::fabs(f.skew));
    const double ca = std::cos(sh.angle), sa = std::sin(sh.angle);
    const double cc = std::cos(sh.cutAngle), sc = std::sin(sh.cutAngle);
    const double pxPerUnit = s.view.scale;
    const Rgb chalk = sh.worn;
    const double earLen = f.earSize * size * 0.75;
    forWorldRect(
        s.view, sh.x - reach, sh.y - reach, sh.x + reach, sh.y + reach,
        [&](int px, int py, double wx, double wy) {
            // Local frame: u from the beak to the rim, v across.
            const double dx = wx - sh.x, dy = wy - sh.y;
            const double u = dx * ca + dy * sa, v = -dx * sa + dy * ca;
            const double vs = (v - f.skew * u) / across;
            const double r = std::hypot(u, vs);
            if (r > 1.07 * size && (f.earSize <= 0 || u > earLen || u < -0.02 * size))
                return; // beyond the rim and the ears
            const double th = std::atan2(vs, u);
            const double sNorm = th / f.thetaMax; // -1 .. 1 across the fan
            bool inDisc = std::fabs(th) <= f.thetaMax;
            double t = 2, tGrowth = 2; // tGrowth ignores the crenelated rim
            double ribPhase = 0;
            if (inDisc) {
                const double sn = std::sin(th);
                double edge =
                    cx * std::cos(th) + std::sqrt(std::max(0.0, R * R - cx * cx * sn * sn));
                ribPhase = (sNorm + 1) * 0.5 * sh.ribs + 0.35 * noise1(sNorm * 3, seed + 1) +
                           f.ribWarp * noise1(sNorm * sh.ribs * 0.3, seed + 13);
                const double crenel =
                    f.ribDepth > 0 ? 0.5 - 0.5 * std::cos(2 * M_PI * ribPhase) : 0;
                edge *= 1 + 0.035 * noise1(th * 2.2, seed + 2);
                // Chips knocked out of the thin margin.
                edge *= 1 - f.chip * smoothstep(0.35, 0.75, noise1(th * 9, seed + 14));
                tGrowth = r / std::max(1e-6, edge);
                edge *= 1 + 0.02 * crenel * (1 - 0.7 * sh.wear);
                t = r / std::max(1e-6, edge);
            }
            bool inEar = false;
            double earT = 0;
            if (f.earSize > 0 && u > -0.02 * size && u < earLen) {
                const double side = vs > 0 ? 1.0 : f.rearEar; // the front ear is larger
                const double w = f.earSize * size * side * (1 - 0.45 * std::max(0.0, u) / earLen);
                if (std::fabs(vs) < w) {
                    inEar = true;
                    earT = std::fabs(vs) / w;
                }
            }
            if (t > 1 && !inEar)
                return;
            if (t > 1)
                inDisc = false;
            // Broken valves end at a ragged line.
            double breakDist = -1e9;
            if (sh.broken) {
                const double along = -(u - 0.5 * size) * sc + v * cc;
                breakDist = (u - 0.5 * size) * cc + v * sc - sh.cutOffset * size -
                            0.09 * size * fbm(along / size * 3.5, 0.5, seed + 5, 2);
                if (breakDist > 0)
                    return;
            }
            const double thick = 0.03 * size;
            double hgt, ribV = 0.5;
            double checkLine = 0, beak = 0;
            double dome;
            if (inDisc) {
                dome = f.kind == 0 ? std::pow(std::max(0.0, 1 - t * t), 0.65)
                                   : std::sqrt(std::max(0.0, 1 - t * t));
                dome *= 1 - 0.15 * sNorm * sNorm;
                // Ribs: fade out where they would be finer than the pixels.
                const double ribPx = r * 2 * f.thetaMax / std::max(1, sh.ribs) * pxPerUnit;
                const double ribAa = smoothstep(0.5, 1.6, ribPx);
                const double fr = frac(ribPhase);
                // Each rib its own width and strength.
                const int rib = static_cast<int>(std::floor(ribPhase));
                const double ribHash = hashUnit(rib, 7, seed + 15);
                if (f.kind == 0) { // flat-topped ribs, narrow furrows
                    const double furrow = 0.12 + 0.16 * ribHash;
                    ribV = smoothstep(0.0, furrow, fr) * smoothstep(1.0, 1.0 - furrow, fr);
                } else {
                    ribV = std::pow(0.5 - 0.5 * std::cos(2 * M_PI * fr), 0.7);
                }
                // Fine riblets along the ribs, where the pixels can hold them.
                if (f.riblets > 0)
                    ribV -= f.riblets * ribV * (0.5 - 0.5 * std::cos(6 * M_PI * fr)) *
                            smoothstep(3.5, 6.0, ribPx);
                // The beak is rubbed smooth first.
                beak = f.umbo * smoothstep(0.4, 0.08, t);
                const double ribAmp = f.ribDepth * size * std::pow(t, 0.6) *
                                      (1 - f.ribVar + 2 * f.ribVar * ribHash) * (1 - beak) *
                                      (1 - 0.85 * sh.wear * (0.4 + 0.6 * dome)) * ribAa;
                // Growth lines: each increment ends in a slight lamella.
                const double gPhase = tGrowth * f.growth + 0.25 * noise1(sNorm * 2.5, seed + 3);
                const double gPx = size / f.growth * pxPerUnit;
                // A smooth ridge per increment, sharper only where the pixels can hold it (a
                // hard-edged line on a fine pitch would beat against the pixel grid).
                const double lamSharp = std::clamp(gPx / 3.0, 1.0, 4.0);
                const double lam =
                    std::pow(0.5 - 0.5 * std::cos(2 * M_PI * frac(gPhase)), lamSharp) *
                    smoothstep(1.5, 3.5, gPx);
                double step = 0;
                for (double ck : f.checks) {
                    step += smoothstep(ck - 0.015, ck + 0.01, tGrowth);
                    checkLine = std::max(checkLine, smoothstep(0.03, 0.0, std::fabs(tGrowth - ck)));
                }
                // Scales: each growth lamella stands up a little where it crosses a rib.
                const double scale = f.scales * f.growthDepth * size * lam * ribV * (1 - sh.wear) *
                                     smoothstep(0.2, 0.6, t);
                const double surf = ribAmp * (ribV - 0.5) - f.growthDepth * size * lam + scale -
                                    0.012 * size * step * (1 - sh.wear);
                if (!sh.inside) {
                    hgt = thick + f.relief * size * dome + surf;
                } else { // hollow up: a bowl, the rim highest, faint ribs near it
                    const double bowl = f.relief * size * (1 - dome) * 1.1;
                    hgt = thick + bowl + 0.35 * ribAmp * (ribV - 0.5) * smoothstep(0.75, 1.0, t);
                    const double fillLevel = thick + f.relief * size * 1.1 * sh.fill;
                    if (sh.fill > 0 && hgt < fillLevel && t < 0.94) {
                        hgt = fillLevel + 0.006 * size * valueNoise(wx * 2, wy * 2, seed + 9);
                        hgt += sh.base + sh.slopeU * u + sh.slopeV * v;
                        float &cur = s.h(px, py);
                        if (hgt <= cur)
                            return;
                        cur = static_cast<float>(hgt);
                        const double grit = hashUnit(static_cast<int>(std::floor(wx * 3)),
                                                     static_cast<int>(std::floor(wy * 3)), seed);
                        const double tone = valueNoise(wx * 0.8, wy * 0.8, seed + 10);
                        s.a(px, py) = sh.fillColour * (0.93 + 0.06 * tone + 0.1 * grit);
                        return;
                    }
                }
            } else { // ear: low, flat, lined parallel to the hinge
                dome = 0.3;
                const double lines = 0.5 + 0.5 * std::cos(earT * 9 * M_PI);
                const double lPx = f.earSize * size / 4.5 * pxPerUnit;
                hgt = thick + f.relief * size * 0.25 * (1 - 0.5 * earT) +
                      0.01 * size * lines * smoothstep(1.3, 3, lPx);
                if (sh.inside)
                    hgt = thick + f.relief * size * 0.3;
                t = 0.3 + 0.7 * earT;
                ribV = lines;
            }
            // Pits where the shell has dissolved or been rubbed.
            const double pit = valueNoise(wx * 9 / size, wy * 9 / size, seed + 11);
            const double pitted = sh.wear * smoothstep(0.7, 0.9, pit) * 0.5;
            hgt -= pitted * 0.015 * size;
            hgt += sh.base + sh.slopeU * u + sh.slopeV * v;
            float &cur = s.h(px, py);
            if (hgt <= cur)
                return;
            cur = static_cast<float>(hgt);

            Rgb c = sh.colour * f.tone;
            const double bands = noise1(t * f.bandFreq + 3, seed + 4);
            c = mix(c, sh.band, smoothstep(-0.2, 0.6, bands) * f.bandStrength);
            if (f.rays > 0)
                c = mix(c, sh.band,
                        f.rays * 4 * smoothstep(0.3, 0.8, noise1(sNorm * 3.5, seed + 6)));
            if (sh.inside) {
                // The inside: smoother and paler, the growth bands showing faintly through.
                c = mix(mix(sh.colour, chalk, 0.3), sh.band, 0.12 * smoothstep(-0.2, 0.6, bands));
                c = c * (0.97 + 0.04 * ribV);
                const double scar = std::hypot((t - 0.55) / 0.14, (sNorm - 0.45) / 0.22);
                c = mix(c, sh.band, 0.25 * smoothstep(1.0, 0.7, scar));
            } else {
                c = c * (0.92 + 0.12 * ribV);
                c = c * (1 - 0.14 * checkLine);
            }
            // Wear shows the chalky shell under the surface, most on the crown.
            c = mix(c, chalk, clamp01(sh.wear * (0.25 + 0.5 * dome) + pitted * 0.3 + 0.4 * beak));
            if (breakDist > -0.05 * size) // fresh broken edge: the shell's thickness
                c = mix(c, chalk, 0.35);
            c = c * (0.93 + 0.07 * smoothstep(1.0, 0.9, t)); // a slightly darker lip
            s.a(px, py) = c;
        });
}

void stampSpiral(Surface &s, const Spiral &sp)
{
    // A turret shell lying on its side: a long tapering cone of whorls, each with two spiral
    // keels and a sunk suture, the apex often broken off.
    Rng rng(sp.seed);
    const double turns = rng.range(11, 16);
    const double apex = sp.broken ? rng.range(0.15, 0.45) : 0.0;
    const double slender = rng.range(0.22, 0.3);
    const double ca = std::cos(sp.angle), sa = std::sin(sp.angle);
    const double size = sp.size;
    const double r = size * 0.6;
    forWorldRect(s.view, sp.x - r, sp.y - r, sp.x + r, sp.y + r,
                 [&](int px, int py, double wx, double wy) {
                     const double dx = wx - sp.x, dy = wy - sp.y;
                     const double along = (dx * ca + dy * sa) / size + 0.5; // 0 apex .. 1 mouth
                     if (along < apex || along > 1)
                         return;
                     const double v = (-dx * sa + dy * ca) / size;
                     const double halfW = slender * (0.12 + 0.88 * along) *
                                          (along > 0.92 ? std::sqrt((1 - along) / 0.08) : 1.0);
                     if (std::fabs(v) >= halfW)
                         return;
                     const double across = v / halfW;
                     const double w = along * turns + across * 0.35;
                     const double f = w - std::floor(w);
                     const double whorl = std::sin(M_PI * f);
                     const double keels = 0.5 + 0.5 * std::cos(4 * M_PI * f);
                     const double pxPerWhorl = size / turns * s.view.scale;
                     const double detail = smoothstep(1.2, 3.0, pxPerWhorl);
                     const double round = std::sqrt(1 - across * across);
                     double hgt = sp.base + size * halfW * round *
                                                (1 - detail * (0.22 * (1 - whorl) - 0.06 * keels));
                     float &cur = s.h(px, py);
                     if (hgt <= cur)
                         return;
                     cur = static_cast<float>(hgt);
                     Rgb c = sp.colour * (0.94 + 0.06 * keels * detail);
                     c = c * (1 - 0.14 * detail * smoothstep(0.2, 0.0, std::min(f, 1 - f)));
                     if (along < apex + 0.02 && apex > 0) // the broken apex shows the hollow
                         c = c * 0.7;
                     s.a(px, py) = c;
                 });
}

void stampShellSection(Surface &s, uint32_t seed, double x, double y, double length, double angle,
                       double bend, double thickness, double base, Rgb colour)
{
    const double ca = std::cos(angle), sa = std::sin(angle);
    const double half = length / 2;
    const double reach = half + std::fabs(bend) * length + thickness;
    forWorldRect(s.view, x - reach, y - reach, x + reach, y + reach,
                 [&](int px, int py, double wx, double wy) {
                     const double dx = wx - x, dy = wy - y;
                     const double u = dx * ca + dy * sa, v = -dx * sa + dy * ca;
                     const double ragged = 0.12 * length * noise1(v * 3 / thickness, seed + 1);
                     if (std::fabs(u) > half + ragged)
                         return;
                     const double a = u / half;
                     const double centre = bend * length * (0.25 - 0.25 * a * a);
                     const double w = thickness * 0.5 * (1 - 0.5 * a * a) *
                                      (1 + 0.3 * noise1(u / length * 6, seed + 2));
                     const double d = std::fabs(v - centre) / std::max(1e-6, w);
                     if (d > 1)
                         return;
                     const double hgt = base + thickness * 0.5 * std::sqrt(1 - d * d);
                     float &cur = s.h(px, py);
                     if (hgt <= cur)
                         return;
                     cur = static_cast<float>(hgt);
                     // The outer layer a little darker than the white calcite inside.
                     s.a(px, py) = colour * (0.9 + 0.12 * (1 - d));
                 });
}

} // namespace paint
