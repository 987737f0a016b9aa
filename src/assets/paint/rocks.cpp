// SPDX-License-Identifier: GPL-3.0-or-later
// The three rocks of the first stage: shelly limestone, rippled sandstone, conglomerate.
#include "ground.h"
#include "pictures.h"
#include "props.h"
#include "rocks_kit.h"
#include "shells.h"

#include <cmath>

namespace paint {

namespace {

// Fine-grained lime mud between the shells: smooth at a distance, with small pores and a
// few glinting calcite grains close up.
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
            if (pore < 0.035) {
                h -= 0.12;
                c = c * 0.8;
            } else if (pore > 0.985) {
                c = mix(c, Rgb{236, 228, 210}, 0.5);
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

} // namespace

QImage shellyLimestone(const View &out)
{
    // Small views are painted finer and averaged down, so rims and ribs stay smooth.
    const int fine = out.scale < 2 ? 2 : 1;
    const View v = finerView(out, fine);
    Surface s(v);
    const Rgb matrixTone{184, 156, 116};
    limeMud(s, 11, matrixTone, Rgb{156, 130, 96});
    const Rgb tones[] = {{228, 216, 190}, {214, 204, 182}, {220, 196, 156}, {236, 228, 208},
                         {200, 180, 146}, {222, 210, 178}, {206, 190, 164}};
    auto pickTone = [&](Rng &rng) { return tones[rng.below(7)] * rng.range(0.94, 1.04); };
    Rng rng(1101);
    // Shell walls cut by the surface: thin curved bands of calcite between the valves.
    for (int i = 0; i < 70; ++i) {
        const double len = rng.range(2, 6);
        stampShellSection(s, static_cast<uint32_t>(rng.next()), rng.range(-5, 155),
                          rng.range(-5, 119), len, rng.range(0, 2 * M_PI),
                          rng.range(0.25, 0.6) * (rng.chance(0.5) ? 1 : -1), rng.range(0.6, 1.1),
                          rng.range(0.0, 0.3), pickTone(rng));
    }
    auto valve = [&](double sizeLo, double sizeHi, double baseLo, double baseHi, double brokenP,
                     double cutLo) {
        Shell sh;
        sh.x = rng.range(-12, 162);
        sh.y = rng.range(-12, 126);
        // Many small valves, few large ones.
        sh.size = sizeLo * std::pow(sizeHi / sizeLo, std::pow(rng.uniform(), 1.2));
        sh.angle = rng.range(0, 2 * M_PI);
        sh.seed = static_cast<uint32_t>(rng.next());
        sh.ribs = 14 + rng.below(16);
        sh.broken = rng.chance(brokenP);
        sh.cutAngle = rng.range(0, 2 * M_PI);
        sh.cutOffset = rng.range(cutLo, 0.3);
        sh.convexity = rng.range(0.6, 1.15);
        sh.inside = rng.chance(0.22);
        sh.fill = sh.inside && rng.chance(0.7) ? rng.range(0.2, 0.65) : 0;
        sh.fillColour = matrixTone * rng.range(0.95, 1.05);
        sh.base = rng.range(baseLo, baseHi);
        sh.squash = rng.chance(0.35) ? rng.range(0.55, 0.9) : rng.range(0.9, 1.0);
        sh.slopeU = rng.range(-0.05, 0.05);
        sh.slopeV = rng.range(-0.05, 0.05);
        sh.wear = std::pow(rng.uniform(), 1.5);
        sh.colour = pickTone(rng);
        sh.band = mix(sh.colour, Rgb{150, 118, 82}, rng.range(0.3, 0.6));
        stampShell(s, sh);
    };
    // Fragments first, then whole and broken valves, the largest last and highest.
    for (int i = 0; i < 1300; ++i)
        valve(1.5, 6, 0.0, 0.4, 0.95, -0.8);
    for (int i = 0; i < 520; ++i)
        valve(4.5, 9, -0.1, 0.9, 0.45, -0.45);
    for (int i = 0; i < 110; ++i)
        valve(9, 20, -0.2, 1.5, 0.3, -0.45);
    stain(s, 13, Rgb{180, 146, 104}, 0.4);
    dustHollows(s, Rgb{196, 174, 136}, 2.0, 0.5, 0.45);
    Light light;
    light.relief = 1.25;
    light.shadowReach = 5;
    light.shadowDepth = 0.6;
    light.cavity = 0.35;
    light.cavityRadius = 2.5;
    QImage img = averageDown(shade(s, light), fine);
    Finish fin;
    fin.vignette = 0.2;
    finish(img, out, 12, fin);
    return img;
}

QImage rippledSandstone(const View &v)
{
    Surface s(v);
    for (int py = 0; py < v.height; ++py) {
        for (int px = 0; px < v.width; ++px) {
            const double x = v.wx(px), y = v.wy(py);
            // Crests run from lower left to upper right, across the light.
            const double prof = rippleHeight(x, y, 13.5, 0.95);
            const double grain = valueNoise(x * 1.6, y * 1.6, 23) * 0.12;
            const double hgt = prof * 1.9 + grain + fbm(x * 0.05, y * 0.05, 24, 3) * 0.8;
            s.h(px, py) = static_cast<float>(hgt);
            const double broad = fbm(x * 0.03, y * 0.03, 25, 3);
            Rgb c = mix(Rgb{160, 146, 124}, Rgb{118, 104, 88}, clamp01(0.5 + broad));
            c = mix(c, Rgb{176, 160, 134}, prof * 0.25); // crests dry paler
            const double speck = hashUnit(static_cast<int>(std::floor(x * 2.2)),
                                          static_cast<int>(std::floor(y * 2.2)), 26);
            c = c * (0.94 + (speck > 0.9 ? 0.12 : 0.0) - (speck < 0.07 ? 0.14 : 0.0));
            s.a(px, py) = c;
        }
    }
    Light light;
    light.relief = 1.2;
    light.ambient = 0.3;
    light.diffuse = 0.85;
    light.elevation = 32;
    light.shadowReach = 8;
    light.shadowDepth = 0.35;
    light.cavity = 0.1;
    QImage img = shade(s, light);
    finish(img, v, 27, Finish{});
    return img;
}

QImage conglomerate(const View &v)
{
    Surface s(v);
    sandyMatrix(s, 31, Rgb{168, 96, 72}, Rgb{124, 66, 50}, 0.5);
    const std::vector<Rgb> palette = {{146, 144, 138}, {214, 208, 194}, {176, 140, 88},
                                      {146, 80, 62},   {100, 96, 92},   {186, 170, 148},
                                      {116, 90, 72}};
    PebbleField field;
    field.x0 = -10;
    field.y0 = -10;
    field.x1 = 160;
    field.y1 = 131;
    field.rmax = 12.5;
    field.rmin = 2.0;
    field.count = 260;
    field.keepOut = QRectF(-10, 0, 40, 116); // room for the hammer
    stampPebbles(s, 3101, field, palette);
    Light light;
    light.relief = 1.2;
    light.shadowReach = 6;
    light.shadowDepth = 0.7;
    light.cavity = 0.4;
    QImage img = shade(s, light);
    paintHammer(img, v, 16, 12, 92, 100);
    finish(img, v, 32, Finish{});
    return img;
}

} // namespace paint
