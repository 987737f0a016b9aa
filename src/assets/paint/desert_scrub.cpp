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

} // namespace paint
