// SPDX-License-Identifier: GPL-3.0-or-later
// The three rocks of the first stage: shelly limestone, rippled sandstone, conglomerate.
#include "ground.h"
#include "pictures.h"
#include "props.h"
#include "shells.h"

#include <cmath>

namespace paint {

QImage shellyLimestone(const View &v)
{
    Surface s(v);
    sandyMatrix(s, 11, Rgb{188, 160, 118}, Rgb{150, 122, 86}, 0.4);
    Rng rng(1101);
    // Small fragments first, then whole and broken valves, so nothing bare is left.
    for (int i = 0; i < 320; ++i) {
        Shell sh;
        sh.x = rng.range(-8, 158);
        sh.y = rng.range(-8, 122);
        sh.size = rng.range(3, 7);
        sh.angle = rng.range(0, 2 * M_PI);
        sh.ribs = 10 + rng.below(10);
        sh.broken = true;
        sh.cutAngle = rng.range(0, 2 * M_PI);
        sh.cutOffset = rng.range(-0.3, 0.2);
        sh.inside = rng.chance(0.4);
        sh.base = rng.range(0.0, 0.3);
        sh.colour = mix(Rgb{178, 158, 122}, Rgb{198, 182, 148}, rng.uniform());
        sh.band = sh.colour * 0.82;
        stampShell(s, sh);
    }
    for (int i = 0; i < 150; ++i) {
        Shell sh;
        sh.x = rng.range(-10, 160);
        sh.y = rng.range(-10, 124);
        sh.size = rng.range(8, 18);
        sh.angle = rng.range(0, 2 * M_PI);
        sh.ribs = 12 + rng.below(12);
        sh.broken = rng.chance(0.35);
        sh.cutAngle = rng.range(0, 2 * M_PI);
        sh.cutOffset = rng.range(-0.2, 0.3);
        sh.inside = rng.chance(0.3);
        sh.base = rng.range(0.2, 1.6);
        const double tone = rng.uniform();
        sh.colour = mix(Rgb{190, 172, 136}, Rgb{208, 194, 162}, tone);
        if (rng.chance(0.2))
            sh.colour = Rgb{188, 164, 126};
        sh.band = mix(sh.colour, Rgb{170, 140, 104}, 0.6);
        stampShell(s, sh);
    }
    Light light;
    light.relief = 1.3;
    light.shadowReach = 6;
    light.shadowDepth = 0.7;
    light.cavity = 0.35;
    QImage img = shade(s, light);
    finish(img, v, 12, Finish{});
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
