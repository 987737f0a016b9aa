// SPDX-License-Identifier: GPL-3.0-or-later
// Red clayey sandstone: a bed of mud that dried into polygons after a three-toed reptile
// walked across it.
#include "fossils_kit.h"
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

    Track()
    {
        struct ToeShape {
            double spread, along, side, length, bend, width, depth;
            int pads;
        };
        // spread (radians from the heading), base position along and across the foot,
        // length, tip curvature, base half-width, depth, pads.
        const ToeShape shapes[3] = {{-0.46, 10.5, -1.2, 23.0, 0.14, 3.9, 1.5, 2},
                                    {0.03, 11.5, 0.2, 32.0, -0.05, 4.2, 1.9, 3},
                                    {0.47, 8.0, 1.5, 26.5, -0.18, 3.8, 1.6, 4}};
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
        }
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
            const double pads = 1.0 + 0.16 * std::cos(2 * M_PI * (umin * t.pads / 0.74 + 0.5));
            const double claw = umin > 0.74 ? clamp01((1.0 - umin) / 0.26) : 1.0;
            const double hw = t.halfWidth * (0.7 + 0.3 * smoothstep(0.0, 0.3, umin)) *
                              (1.0 - 0.2 * umin) * pads * (0.06 + 0.94 * std::pow(claw, 0.9));
            const double sd = dmin - hw;
            // Deepest under the claw, shallower in the creases between the pads.
            const double crease =
                std::pow(0.5 + 0.5 * std::cos(2 * M_PI * umin * t.pads / 0.74), 4.0);
            const double weight = std::exp(-sd / 0.6);
            blend += weight;
            weighted += weight * t.depth * (1.0 + 0.3 * smoothstep(0.75, 0.95, umin)) * 2.5 *
                        (1.0 - 0.4 * crease);
        }
        depth = weighted / blend;
        return -0.6 * std::log(blend); // a smooth union: the toes run into the sole
    }
};

QImage paintClay(const View &v)
{
    const Track track;
    Surface s(v);
    const SmoothField broadF(v, 1.5,
                             [](double x, double y) { return fbm(x * 0.03, y * 0.03, 356, 4); });
    const SmoothField midF(v, 0.5,
                           [](double x, double y) { return fbm(x * 0.15, y * 0.15, 357, 3); });
    const SmoothField warpX(v, 0.5, [](double x, double y) {
        return 0.2 * fbm(x * 0.06, y * 0.06, 351, 3) + 0.03 * fbm(x * 0.3, y * 0.3, 358, 2);
    });
    const SmoothField warpY(v, 0.5, [](double x, double y) {
        return 0.2 * fbm(x * 0.06 + 3, y * 0.06, 352, 3) + 0.03 * fbm(x * 0.3 + 5, y * 0.3, 359, 2);
    });
    const SmoothField widthF(v, 0.5, [](double x, double y) {
        return 0.7 + 0.9 * clamp01(0.5 + valueNoise(x * 0.08, y * 0.08, 354));
    });
    const double big = 25, small = 12.5;
    for (int py = 0; py < v.height; ++py) {
        for (int px = 0; px < v.width; ++px) {
            const double x = v.wx(px), y = v.wy(py);
            const double broad = broadF.at(x, y), mid = midF.at(x, y);
            const double fine = valueNoise(x * 1.4, y * 1.4, 355);
            const double wx = warpX.at(x, y), wy = warpY.at(x, y);
            // First-generation cracks bound large polygons; younger, thinner ones split some.
            const Cell c = voronoi(x / big + wx, y / big + wy, 353, 0.85);
            const double edge = (c.d2 - c.d1) * big;
            const double width = widthF.at(x, y);
            const Cell c2 = voronoi(x / small + 2 * wx, y / small + 2 * wy, 360, 0.9);
            const double edge2 = (c2.d2 - c2.d1) * small;
            // Some polygons split again, each along cracks that run from edge to edge.
            const double young = (c.id % 5 == 1) ? 1.0 : 0.0;
            const double crack1 = smoothstep(width, width * 0.35, edge);
            const double crack2 = young * smoothstep(width * 0.5, width * 0.15, edge2);
            const double crack = std::max(crack1, crack2);
            const double lip = smoothstep(width + 6.0, width, edge) * (1 - crack1);
            // Sand washed into the open cracks here and there.
            const double sandFill = smoothstep(0.1, 0.5, fbm(x * 0.07, y * 0.07, 362, 2));

            // Each polygon settled on its own tilt as it dried.
            const double tx = (x / big + wx - c.cx) * big, ty = (y / big + wy - c.cy) * big;
            const double tilt = 0.12 * (hashUnit(static_cast<int>(c.id), 1, 371) - 0.5) * tx +
                                0.12 * (hashUnit(static_cast<int>(c.id), 2, 372) - 0.5) * ty;
            double hgt = 2.0 + 0.5 * broad + 0.2 * mid + 0.005 * fine + 0.4 * lip * lip + tilt -
                         crack * (2.4 - 1.2 * sandFill);
            Rgb clay = mix(Rgb{172, 100, 76}, Rgb{138, 74, 58}, clamp01(0.5 + 1.2 * broad));
            clay = mix(clay, Rgb{156, 96, 74}, 0.5 * (c.id % 5) / 5.0); // each polygon its tone
            clay = clay * (0.95 + 0.07 * mid + 0.04 * fine);
            // Red beds are variegated: purplish and ochre patches across the slab.
            const double hue = fbm(x * 0.02 + 31, y * 0.02, 370, 3);
            clay = mix(clay, Rgb{128, 82, 80}, 0.5 * smoothstep(0.1, 0.45, hue));
            clay = mix(clay, Rgb{176, 122, 82}, 0.4 * smoothstep(-0.1, -0.45, hue));
            // Pale green reduction spots, a few, each its own size.
            const Cell spot = voronoi(x * 0.07, y * 0.07, 363, 0.8);
            const double spotR = 0.05 + 0.1 * hashUnit(static_cast<int>(spot.id), 0, 364);
            if (spot.id % 7 == 0)
                clay = mix(clay, Rgb{160, 150, 122},
                           0.3 * smoothstep(spotR, spotR * 0.5, spot.d1 + 0.04 * mid));

            // The footprint.
            double depth = 0;
            const double sd = track.distance(x, y, depth);
            if (sd < 6) {
                const double cx = std::cos(track.heading), cy = std::sin(track.heading);
                const double fwd = ((x - track.hx) * cx + (y - track.hy) * cy) / 45.0;
                depth *= 0.9 + 0.2 * valueNoise(x * 0.3, y * 0.3, 365);
                // Rounded walls and floor, so the light runs across the whole print.
                const double inside =
                    0.75 * smoothstep(0.4, -0.9, sd) + 0.25 * smoothstep(-0.8, -3.5, sd);
                // Mud squeezed out round the foot, most in front of the toes.
                const double rim = (0.55 + 0.6 * smoothstep(0.2, 0.7, fwd)) *
                                   std::exp(-(sd - 1.5) * (sd - 1.5) / 3.0) *
                                   (0.8 + 0.4 * valueNoise(x * 0.4, y * 0.4, 366));
                hgt += rim * (1 - crack) - depth * inside;
                // The floor kept a film of finer, darker mud.
                clay = mix(clay, Rgb{92, 50, 40} * (1.0 + 0.08 * valueNoise(x * 0.8, y * 0.8, 369)),
                           0.8 * smoothstep(0.1, 0.7, inside));
                clay = mix(clay, Rgb{190, 126, 96}, 0.45 * rim);
            }
            clay = mix(clay, Rgb{58, 32, 26}, crack * (1 - 0.55 * sandFill));
            clay = mix(clay, Rgb{150, 118, 88}, crack * sandFill * 0.55);
            // Scattered grains of mica and dark mineral, round rather than on a grid.
            const double speck = valueNoise(x * 2.4, y * 2.4, 367);
            clay = clay * (1.0 + 0.1 * smoothstep(0.55, 0.75, speck) -
                           0.1 * smoothstep(-0.55, -0.75, speck));
            s.h(px, py) = static_cast<float>(hgt);
            s.a(px, py) = clay;
        }
    }
    settleDust(s, Rgb{178, 128, 98}, 2.0, 0.8, 0.2);
    Light light;
    light.relief = 1.1;
    light.elevation = 32; // low evening light, the way tracks are photographed
    light.ambient = 0.3;
    light.diffuse = 0.85;
    light.shadowReach = 5.5;
    light.shadowDepth = 0.6;
    light.cavity = 0.3;
    return shade(s, light);
}

} // namespace

QImage crackedClay(const View &v)
{
    QImage img = paintFine(v, 2.0, paintClay);
    paintHammer(img, v, 25, 17, 72, 74); // the head at the left edge, the handle slanting down
    lensFalloff(img, v, 0.35);
    Finish f;
    f.desaturate = 0.18;
    f.grain = 4.5;
    f.vignette = 0.2;
    finish(img, v, 368, f);
    return img;
}

} // namespace paint
