// SPDX-License-Identifier: GPL-3.0-or-later
// A warm shallow sea seen from under its surface: a plesiosaur gliding over a reef of corals and
// sponges, an ichthyosaur passing higher up, shafts of light from the surface.
#include "landscapes_kit.h"
#include "pictures.h"
#include "props.h"
#include "sea_body.h"
#include "sea_corals.h"

#include <QPainter>

namespace paint {

namespace {

const Rgb kDeep{18, 84, 112};
const Rgb kShallow{92, 196, 196};
const Rgb kSurface{206, 246, 226};

double swell0(double sx, double sz)
{
    return valueNoise(sx * 0.3, sz * 0.3, 76);
}

// Shafts of light fanning from the sun at the upper left: how much of one falls on a point.
// They spread downwards from a point high above the surface, so they converge a little towards
// it; broad faint ones, a few narrow bright ones, their widths and gaps all different.
double shaftAt(double x, double y)
{
    const double u = (x + 28) / (y + 200) * 245; // across the shafts, constant along each one
    const double broad = std::max(0.0, valueNoise(u * 0.06, (y + 12) * 0.004, 71));
    const double mid = std::max(0.0, valueNoise(u * 0.17, y * 0.01, 72));
    const double narrow = smoothstep(0.5, 0.85, valueNoise(u * 0.23, y * 0.008, 77)) *
                          (0.4 + 0.6 * std::max(0.0, valueNoise(u * 0.05, 1.5, 78)));
    return 0.85 * broad + 0.45 * mid + 0.8 * narrow;
}

// The water itself at a depth, before anything swims in it.
Rgb waterAt(double x, double y)
{
    const double t = clamp01((y + 10) / 112);
    Rgb c = mix(kShallow, kDeep, std::pow(t, 0.8));
    // Shafts of light fanning from the sun at the upper left, fading with depth.
    c = mix(c, Rgb{210, 246, 220}, 0.32 * shaftAt(x, y) * std::pow(1 - t, 1.3));
    // The surface seen from below, receding towards a line where it melts into the haze: a
    // rippled mirror, bright in the window overhead through which the sky shows, the facets of
    // the waves catching the light, the sun's glare on the left.
    const double yh = 15.0;
    if (y < yh) {
        const double d = 1.0 / ((yh - y) / yh + 0.06); // how far off that part of the surface lies
        const double sx = (x - 75) * 0.06 / ((yh - y) / yh + 0.06);
        const double sz = d * 1.6;
        const double warp = 0.8 * fbm(sx * 0.5, sz * 0.5, 75, 2);
        const Cell cell = voronoi(sx * 1.8 + warp, sz * 1.8 - warp, 74);
        const double facet = smoothstep(0.3, 0.0, cell.d2 - cell.d1) * (0.6 + 0.4 * swell0(sx, sz));
        const double swell = fbm(sx * 0.35 + 0.3 * sz, sz * 0.7, 73, 3);
        // The window: the sky seen straight up, bright; lower, the surface mirrors the deep.
        const double window = smoothstep(0.55, 0.0, (y + 1.5 * swell) / yh) *
                              (0.75 + 0.25 * smoothstep(1, -0.4, swell));
        Rgb sfc = mix(Rgb{64, 150, 164}, Rgb{196, 238, 224}, window);
        sfc = mix(sfc, Rgb{236, 250, 236}, (0.15 + 0.3 * window) * facet);
        sfc = sfc * (1.0 + 0.12 * swell);
        const double sun = std::exp(-std::pow((x - 30) / 34, 2.0) - std::pow(y / 9, 2.0));
        sfc = mix(sfc, Rgb{252, 252, 236}, 0.6 * sun * (0.5 + 0.5 * facet));
        const double fade = smoothstep(yh, yh * 0.45, y);
        c = mix(c, sfc, fade);
    }
    return c;
}

// Haze of the water between the viewer and a thing `dist` units away (0 near, 1 lost).
Rgb hazed(Rgb c, double y, double dist)
{
    return mix(c, waterAt(40, y) * 0.96, clamp01(dist));
}

// A paddle or fin as a flattened chain: from its root it runs `len` out along a span that is
// swept back by `sweep` and raised by `lift` (radians), its chord `chord` wide a third of the
// way out, narrow at the root and drawn to a point swept back at the tip.
void addPaddle(Body &b, V3 root, double side, double sweep, double lift, double len, double chord,
               int part, double blend, double twist = 0)
{
    const V3 span = normalised(V3{-std::sin(sweep) * std::cos(lift), std::sin(lift),
                                  side * std::cos(sweep) * std::cos(lift)});
    const V3 fore = normalised(V3{1, 0, 0} - span * span.x);
    Plate p;
    p.origin = root;
    p.u = span;
    p.v = fore * std::cos(twist) + cross(span, fore) * (side * std::sin(twist));
    p.thick = chord * 0.16;
    p.blend = blend;
    p.part = part;
    // The leading edge runs nearly straight; the trailing edge carries the curve.
    const int n = 14;
    std::vector<double> lead, trail;
    for (int i = 0; i <= n; ++i) {
        const double s = static_cast<double>(i) / n;
        const double half = chord * (0.26 + 0.5 * std::sin(M_PI * std::min(1.0, s / 0.7) * 0.5)) *
                            0.5 * std::sqrt(std::max(0.0, 1.0 - std::pow(s, 2.4))) * 1.25;
        const double mid = chord * (0.06 - 0.36 * s * s);
        lead.push_back(s * len);
        lead.push_back(mid + half * 0.8);
        trail.push_back(s * len);
        trail.push_back(mid - half * 1.2);
    }
    p.outline = lead;
    for (int i = n - 1; i >= 1; --i) {
        p.outline.push_back(trail[2 * i]);
        p.outline.push_back(trail[2 * i + 1]);
    }
    p.outline.push_back(0);
    p.outline.push_back(trail[1]);
    b.plates.push_back(p);
}

void scaleBody(Body &b, double s)
{
    for (Piece &p : b.pieces) {
        p.a = p.a * s;
        p.b = p.b * s;
        p.ra *= s;
        p.rb *= s;
        p.blend *= s;
    }
    for (Plate &p : b.plates) {
        p.origin = p.origin * s;
        for (double &c : p.outline)
            c *= s;
        p.thick *= s;
        p.blend *= s;
    }
}

// The camera turns: the body's up is the picture's up, its right side faces away; `yaw` turns
// the head away from the viewer, `pitch` raises it, and the camera looks down by `elevation`.
Basis posed(double elevation, double yaw, double pitch, double roll)
{
    const Basis facing{{1, 0, 0}, {0, -1, 0}, {0, 0, -1}};
    return rotX(elevation) * facing * rotY(yaw) * rotZ(pitch) * rotX(roll);
}

enum Part { Trunk, Neck, Head, Tail, Paddle, Snout, Eye, FarPaddle };

struct Hide {
    Rgb back, belly;
    double dist; // water between the viewer and the animal, 0..1
    uint32_t seed;
    double fine = 1;      // 0 where the finest strokes and flecks would be smaller than a pixel
    double blotch = 0.26; // how dark the blotches on the back are
};

// Each channel scaled on its own: the hue of a light or of a shadow.
Rgb tinted(Rgb c, double r, double g, double b)
{
    return {static_cast<float>(c.r * r), static_cast<float>(c.g * g), static_cast<float>(c.b * b)};
}

// Counter-shaded skin painted as a reconstruction painter models a form: dark back, pale belly,
// the light laid on in a few broad planes of value whose edges the brush breaks, warm light on
// the lit side and blue in the shadow, the sand's glow reflected up into the belly, the net of
// light from the waves on the back, a dark edge where the form turns away.
Rgb skinAt(const BodyPoint &q, const Hide &h, double mottle)
{
    const V3 &p = q.local;
    const bool paddle = q.part == Paddle || q.part == FarPaddle;
    // Strokes run along the body: long one way, short across.
    const double stroke = 0.6 * valueNoise(p.x * 0.16, (p.y + p.z) * 1.1, h.seed + 5) * h.fine +
                          0.4 * valueNoise(p.x * 0.42, (p.y - p.z) * 2.4, h.seed + 6) * h.fine;
    const double n = fbm(p.x * 0.35, p.z * 0.35 + p.y * 0.2, h.seed, 3);
    // The pale belly meets the dark back along a ragged, dappled line, not a painted stripe.
    const double ragged = fbm(p.x * 0.9, p.y * 0.9 + p.z * 0.6, h.seed + 7, 3);
    const double up = q.normal.y + 0.14 * n + 0.22 * ragged + 0.1 * stroke + (paddle ? 0.3 : 0.0);
    // The back's hue wanders between olive, slate and brown, as a living hide does.
    const double hue = fbm(p.x * 0.12 + 3.1, p.y * 0.2 + p.z * 0.12, h.seed + 8, 2);
    const Rgb back = mix(h.back, tinted(h.back, 1.25, 1.08, 0.82), clamp01(0.5 + 1.4 * hue));
    Rgb c = mix(h.belly * 0.9, back * (1.0 + mottle * n), smoothstep(-0.42, -0.05, up));
    // Darker blotches and pale flecks on the back, as many living sea animals show.
    const double spot = smoothstep(0.3, 0.55, fbm(p.x * 0.45, p.z * 0.5, h.seed + 1, 3));
    c = c * (1.0 - h.blotch * spot * smoothstep(-0.2, 0.4, q.normal.y));
    const double fleck = valueNoise(p.x * 0.9 + p.y * 0.3, p.z * 0.9 + p.y * 0.5, h.seed + 4);
    c = c * (1.0 + 0.12 * h.fine * smoothstep(0.35, 0.7, fleck) * smoothstep(-0.6, 0.2, up));
    if (q.part == FarPaddle)
        c = c * 0.8;
    // The hide is not smooth: a pebbling of small rounded scales, each lit on its upper left,
    // and across the neck and at the roots of the paddles the folds of loose skin.
    const Cell scale = voronoi(p.x * 1.5 + 0.4 * p.z, p.y * 1.5 + 0.5 * p.z, h.seed + 9, 0.85);
    const Cell scaleTo =
        voronoi(p.x * 1.5 + 0.4 * p.z - 0.18, p.y * 1.5 + 0.5 * p.z - 0.18, h.seed + 9, 0.85);
    const double pebble =
        h.fine * (smoothstep(0.0, 0.5, scale.d1) - smoothstep(0.0, 0.5, scaleTo.d1));
    double fold = 0;
    if (q.part == Neck || q.part == Paddle || q.part == FarPaddle) {
        const double w = p.x * 1.9 + 1.2 * valueNoise(p.x * 0.3, p.y * 0.5, h.seed + 10);
        fold =
            h.fine * std::sin(w) * smoothstep(0.2, 0.8, valueNoise(p.x * 0.25, p.y, h.seed + 11));
    }
    // The light in three planes of value, blended half back towards the smooth turn.
    double L = smoothstep(0.25, 0.92,
                          q.light * (0.6 + 0.4 * q.occlusion) + 0.12 * stroke + 0.16 * pebble +
                              0.08 * fold);
    c = c * (1.0 - 0.08 * h.fine * smoothstep(0.25, 0.05, scale.d2 - scale.d1));
    const double s = L * 2.999, f = std::floor(s);
    L = lerp(L, (f + smoothstep(0.3, 0.7, s - f)) / 3.0, 0.6);
    const Rgb shadow = tinted(c, 0.36, 0.46, 0.58) * (0.75 + 0.25 * q.occlusion);
    const Rgb sunny = tinted(c, 1.34, 1.32, 1.14);
    c = mix(shadow, sunny, L);
    // The sand's warm light bounced into the underside, strongest in the shade.
    const double below = clamp01(q.viewNrm.y + 0.1);
    c = c + Rgb{74, 66, 44} * (0.5 * below * (1.0 - L) * q.occlusion);
    const Cell net = voronoi(p.x * 0.28 + 0.4 * n, p.z * 0.28 + p.y * 0.2, h.seed + 2);
    c = c * (1.0 + 0.18 * smoothstep(0.1, 0.0, net.d2 - net.d1) * q.light *
                       smoothstep(0.0, 0.6, q.normal.y));
    // The edge where the form turns away, a darker line the brush leaves.
    const double turn = 1.0 - std::abs(q.viewNrm.z) + 0.05 * stroke;
    c = mix(c, tinted(c, 0.55, 0.62, 0.7), 0.45 * smoothstep(0.62, 0.93, turn));
    return c;
}

// Long-necked reptile gliding right, seen a little from above: small head, very long neck,
// broad flat trunk, four long paddles beating like wings, short tail.
void paintPlesiosaur(QImage &img, const View &v, QPointF at, double size, double dist)
{
    Body b;
    // Skeleton proportions: the head a sixth of the neck, the trunk shorter than the neck and
    // broad, the tail short.
    b.curve({{-14, 0.3, 0}, {-5, 0, 0}, {5, 0.3, 0}, {12, 1.4, 0}}, {5.5, 10.5, 10.0, 6.2}, 2.0,
            Trunk, {0, 1, 0}, 1.4, 3);
    // The neck rises from the shoulders and bends forward again, turning a little away.
    b.curve({{11, 1.4, 0},
             {19, 3.8, -0.4},
             {27, 6.6, -1.4},
             {35, 8.4, -2.6},
             {43, 8.6, -3.6},
             {50, 7.6, -4.2},
             {54, 7.0, -4.4}},
            {4.6, 3.3, 2.7, 2.3, 1.9, 1.6, 1.45}, 3.0, Neck, {0, 0, 1}, 1.0, 3);
    b.curve({{53.5, 7.0, -4.4}, {55.8, 7.2, -4.5}, {58.8, 6.6, -4.6}, {62, 5.9, -4.7}},
            {2.3, 3.3, 2.4, 1.0}, 1.1, Head, {0, 1, 0}, 1.25, 3);
    b.curve({{-13, 0.3, 0}, {-21, -0.3, 0}, {-28, -0.8, 0}, {-34, -1.0, 0}}, {5.0, 2.6, 1.1, 0.25},
            2.0, Tail, {0, 1, 0}, 1.2, 3);
    // Fore paddles longer than the hind ones, set low on the flanks at the shoulder and the
    // hip. Mid-stroke: the fore pair raised, the far one showing above the back, the hind pair
    // trailing back and a little down, spread wider than the fore pair.
    addPaddle(b, {10, -3.4, 6.0}, 1, 0.42, -0.2, 31, 8.4, Paddle, 1.6, -0.45);
    addPaddle(b, {9, -2.6, -4.6}, -1, 0.7, 0.55, 27, 7.6, FarPaddle, 1.6, 0.3);
    addPaddle(b, {-11, -3.4, 5.6}, 1, 1.28, -0.22, 25, 7.0, Paddle, 1.4, -0.5);
    addPaddle(b, {-12, -4.0, -4.2}, -1, 0.85, -1.0, 22, 6.4, FarPaddle, 1.4, 0.3);
    scaleBody(b, size);
    b.pose = posed(0.45, -0.12, -0.04, 0.08);
    b.at = {at.x(), at.y(), 0};
    const Hide hide{
        Rgb{50, 68, 76}, Rgb{218, 210, 186}, dist, 501, smoothstep(1.2, 3.0, v.scale), 0.45};
    const double px = 1.0 / v.scale;
    paintBody(img, v, b, [&](const BodyPoint &q) {
        Rgb c = skinAt(q, hide, 0.4);
        const V3 l = q.local * (1.0 / size);
        if (q.part == Head || q.part == Neck) {
            // Small eye high on the head, the mouth line with a few teeth showing.
            const double de = std::hypot(l.x - 56.4, l.y - 8.5);
            const double eyeR = 0.85;
            const double eye = smoothstep(eyeR + px / size, eyeR - px / size, de) *
                               smoothstep(0.4, 1.0, std::abs(l.z + 4.5));
            // A pale lid round an amber iris and a dark pupil, so the eye tells on the dark head.
            const double lid = smoothstep(eyeR + 0.25 + px / size, eyeR + 0.25 - px / size, de) *
                               smoothstep(0.4, 1.0, std::abs(l.z + 4.5));
            c = mix(c, Rgb{170, 164, 134} * (0.6 + 0.5 * q.light), 0.8 * lid);
            const Rgb iris = mix(Rgb{150, 112, 50}, Rgb{70, 52, 30}, smoothstep(0.2, eyeR, de));
            c = mix(c, iris, eye);
            c = mix(c, Rgb{14, 14, 18}, eye * smoothstep(0.45 + px / size, 0.45 - px / size, de));
            const double glint = smoothstep(0.25, 0.05, std::hypot(l.x - 56.1, l.y - 8.8));
            c = mix(c, Rgb{210, 226, 220}, glint * eye * 0.8);
            if (l.x > 55.2) {
                const double ym = 6.6 - (l.x - 55.2) * 0.12;
                const double mouth =
                    smoothstep(0.22, 0.06, std::abs(l.y - ym)) * smoothstep(62.2, 61.2, l.x);
                c = mix(c, Rgb{40, 30, 32}, 0.8 * mouth);
                // Long, slender, interlocking teeth: those of the upper jaw between those of
                // the lower, overlapping the closed lips.
                const double off = l.y - ym;
                const double tooth =
                    std::abs(std::fmod(l.x * 1.05 + (off > 0 ? 0.5 : 0.0), 1.0) - 0.5) * 2.0;
                const double fang = smoothstep(0.85, 0.45, std::abs(off) / (1.0 - tooth + 0.05));
                c = mix(c, Rgb{236, 228, 206},
                        0.7 * fang * smoothstep(61.6, 60.4, l.x) *
                            smoothstep(0.06, 0.12, std::abs(l.y - ym)));
            }
        }
        return hazed(c, q.wy, dist);
    });
}

// Dolphin-shaped reptile swimming left: long narrow jaws lined with teeth, a very large eye
// in its ring of bony plates, a dorsal fin, paddles and an upright crescent tail.
void paintIchthyosaur(QImage &img, const View &v, QPointF at, double size, double dist)
{
    Body b;
    const V3 side{0, 0, 1};
    b.chain({{-22, 0.6, 0}, {-14, 0.4, 0}, {-5, 0, 0}, {3, 0.2, 0}, {9, 0.6, 0}},
            {1.4, 3.6, 6.0, 6.2, 5.0}, 2.0, Trunk, side, 1.15);
    b.chain({{9, 0.6, 0}, {14, 0.6, 0}, {17.5, -0.3, 0}}, {5.0, 3.7, 1.7}, 2.5, Head);
    // The rounded forehead swelling above the eye, then a long slender beak of a jaw.
    b.pieces.push_back({{11.5, 2.0, 0}, {15.5, 1.0, 0}, 3.3, 1.9, side, 1, 1.6, Head});
    b.curve({{17.0, -0.4, 0}, {22, -0.75, 0}, {27.5, -1.0, 0}, {32.5, -1.15, 0}},
            {1.9, 1.3, 0.95, 0.45}, 1.0, Snout, side, 1.0, 3);
    for (double s : {-1.0, 1.0})
        b.pieces.push_back(
            {{12.2, 1.5, s * 2.3}, {12.2, 1.5, s * 2.31}, 2.1, 2.1, side, 1, 0.8, Eye});
    const auto outline = [&](std::vector<double> pts, double thick, double blend) {
        Plate p;
        p.outline = std::move(pts);
        p.thick = thick;
        p.blend = blend;
        p.part = Tail;
        b.plates.push_back(p);
    };
    outline({6, 3.5, 1.0, 6.8, -3.8, 10.0, -8.8, 11.6, -7.6, 8.6, -6.8, 5.6, -6, 3.5}, 1.2, 1.6);
    // The crescent tail: the backbone turns down into the lower lobe.
    b.curve({{-20, 0.6, 0}, {-25, -1.4, 0}, {-29, -4.2, 0}}, {1.6, 1.2, 0.7}, 1.0, Tail, side, 1.3,
            2);
    outline({-21,   2.0,   -24.5, 4.2,  -28.5, 7.6,  -32.2, 10.6, -35.4, 12.4,
             -33.6, 8.2,   -32.6, 4.2,  -32.2, 0.6,  -32.8, -3.6, -33.8, -7.6,
             -35.2, -11.9, -31.2, -8.6, -27.6, -4.9, -24,   -1.8, -21,   -0.8},
            1.3, 1.2);
    addPaddle(b, {7, -4.0, 3.0}, 1, 1.05, -0.45, 8.5, 3.2, Paddle, 0.9, 0.5);
    addPaddle(b, {7, -4.0, -3.0}, -1, 1.1, -0.4, 8.0, 3.0, FarPaddle, 0.9, -0.5);
    addPaddle(b, {-10, -2.6, 2.4}, 1, 0.95, -0.45, 6.5, 2.8, Paddle, 0.8, 0.7);
    addPaddle(b, {-10, -2.6, -2.4}, -1, 0.95, -0.35, 6.5, 2.8, FarPaddle, 0.8, -0.7);
    scaleBody(b, size);
    b.pose = posed(0.12, M_PI + 0.18, 0.05, 0.0);
    b.at = {at.x(), at.y(), 0};
    const Hide hide{Rgb{58, 82, 114}, Rgb{208, 210, 200}, dist, 521, smoothstep(1.2, 3.0, v.scale)};
    const double px = 1.0 / v.scale / size;
    paintBody(img, v, b, [&](const BodyPoint &q) {
        Rgb c = skinAt(q, hide, 0.2);
        const V3 l = q.local * (1.0 / size);
        // The eye: a dark pupil and brown iris under a clear cornea, ringed by bony plates.
        const double de = std::hypot(l.x - 12.2, l.y - 1.5);
        if (std::abs(l.z) > 1.0 && de < 2.3) {
            const double ang = std::atan2(l.y - 1.5, l.x - 12.2);
            const double seam = std::abs(std::sin(ang * 7.0));
            Rgb ring = mix(c * 1.18, Rgb{150, 156, 150} * (0.5 + 0.6 * q.light), 0.35);
            ring = ring * (1.0 - 0.25 * smoothstep(0.12, 0.0, seam));
            c = mix(c, ring, smoothstep(2.05 + px, 2.05 - px, de));
            c = mix(c, Rgb{34, 34, 40}, 0.6 * smoothstep(0.12 + px, 0.0, std::abs(de - 2.05)));
            const Rgb iris = mix(Rgb{112, 86, 46}, Rgb{40, 32, 24}, smoothstep(0.4, 1.25, de));
            c = mix(c, iris, smoothstep(1.3 + px, 1.3 - px, de));
            c = mix(c, Rgb{12, 14, 18}, smoothstep(0.62 + px, 0.62 - px, de));
            const double glint = smoothstep(0.34, 0.1, std::hypot(l.x - 12.6, l.y - 2.1));
            c = mix(c, Rgb{214, 230, 228}, 0.85 * glint);
        }
        // The jaws: a closed mouth line running the length of the snout, small conical teeth
        // overlapping it from both jaws.
        if (l.x > 10.5 && std::abs(l.z) > 0.15) {
            const double ym = -1.0 - (l.x - 10.5) * 0.012;
            const double off = l.y - ym;
            const double fade = smoothstep(32.2, 30.4, l.x);
            c = mix(c, Rgb{38, 28, 32}, 0.85 * fade * smoothstep(0.16, 0.05, std::abs(off)));
            const double phase = std::fmod(l.x * 1.45 + (off > 0 ? 0.5 : 0.0), 1.0);
            const double tri = 1.0 - std::abs(phase - 0.5) * 2.0; // 1 at a tooth's middle
            const double tip = 0.08 + 0.3 * tri * smoothstep(32.0, 16.0, l.x);
            const double t = smoothstep(tip + 0.04, tip - 0.04, std::abs(off)) *
                             smoothstep(0.04, 0.09, std::abs(off));
            c = mix(c, Rgb{238, 232, 214} * (0.7 + 0.4 * q.light), 0.85 * fade * t);
        }
        return hazed(c, q.wy, dist);
    });
}

// ---- the reef ----

struct Reef {
    const View &v;
    QImage &img;
    Rng rng;
};

// Haze grows with distance: dist 0 at the front, 1 lost in blue.
Rgb reefLight(Rgb base, const FormPixel &q, double dist, double grain)
{
    double k = 0.38 + 0.9 * q.lambert + 0.1 * grain;
    k *= 1.0 - 0.25 * (1 - q.inside);
    return hazed(base * k, q.wy, dist);
}

void paintReef(QImage &img, const View &v)
{
    Reef r{v, img, Rng(1313)};
    // The sea floor: pale sand, rippled, in the distance lost in the blue.
    const double floorY = 66;
    for (int py = 0; py < v.height; ++py) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(py));
        const double wy = v.wy(py);
        for (int px = 0; px < v.width; ++px) {
            const double wx = v.wx(px);
            const double edge = floorY + 2.5 * fbm(wx * 0.04, 3, 405, 3);
            if (wy < edge)
                continue;
            const double d = wy - edge;
            const double z = 1.0 / (d + 3);
            const double ripple =
                std::sin(wx * 0.3 * (1 + d * 0.04) + fbm(wx * 0.05, d * 0.2, 406, 2) * 4 + d * 1.3);
            Rgb c = mix(Rgb{212, 196, 150}, Rgb{232, 214, 166}, 0.5 + 0.5 * ripple * 0.6);
            c = c * (1.0 + 0.06 * fbm(wx * 0.3, wy * 0.6, 407, 3));
            const double caustic = voronoi(wx * 0.25 + wy * 0.05, wy * 0.5, 408).d2 -
                                   voronoi(wx * 0.25 + wy * 0.05, wy * 0.5, 408).d1;
            c = c * (1.0 + 0.18 * smoothstep(0.15, 0.0, caustic));
            const Rgb here = fromQRgb(line[px]);
            c = mix(c, waterAt(wx, wy) * 0.98, clamp01(z * 6.0 - 0.1));
            line[px] = toQRgb(mix(here, c, smoothstep(0, 1.2, d)));
        }
    }
    const Rgb tones[] = {{178, 120, 74}, {188, 152, 96}, {128, 104, 110},
                         {184, 118, 92}, {132, 132, 88}, {196, 170, 120}};
    const Rgb sponges[] = {{126, 90, 100}, {160, 134, 84}, {142, 96, 72}, {112, 100, 112}};
    // Rows of reef from far to near, each a lumpy mound of old coral rock crowded with living
    // corals and sponges; smaller and bluer in the distance, the reef higher on the right.
    for (int row = 0; row < 4; ++row) {
        const double dist = 0.86 - row * 0.27;
        const double yBase = floorY + 4 + row * 8.5;
        const double scale = 0.5 + row * 0.32;
        std::vector<double> bx, bh, bw;
        const int bumps = 3 + r.rng.below(2);
        for (int i = 0; i < bumps; ++i) {
            bx.push_back((i + r.rng.range(0.1, 0.9)) * 170.0 / bumps - 10);
            bh.push_back(r.rng.range(3, 7) * scale * (bx.back() > 90 ? 1.4 : 1.0));
            bw.push_back(r.rng.range(10, 22) * (0.6 + 0.4 * scale));
        }
        auto top = [&](double x) {
            double h = 0;
            for (size_t i = 0; i < bx.size(); ++i)
                h = std::max(h, bh[i] * std::exp(-std::pow((x - bx[i]) / bw[i], 2)));
            return yBase - h - 0.8 * scale * fbm(x * 0.3 / scale, row, 420, 2);
        };
        QPainterPath mound;
        mound.moveTo(-12, yBase + 20);
        for (double x = -12; x <= 162; x += 0.5)
            mound.lineTo(x, top(x));
        mound.lineTo(162, yBase + 20);
        mound.closeSubpath();
        const Form mf = rasterise(v, mound, 3 * scale);
        paintForm(img, v, mf, [&](const FormPixel &q) {
            const double lump = fbm(q.wx * 0.5 / scale, q.wy * 0.5 / scale, 421 + row, 4);
            const double spots = smoothstep(0.25, 0.45, fbm(q.wx * 0.3, q.wy * 0.3, 430, 3));
            // Old reef rock furred with algae: ochre and grey, greener in patches.
            Rgb c = mix(Rgb{170, 150, 116}, Rgb{120, 128, 92}, spots) * (1.0 + 0.15 * lump);
            // Crusts of small corals, sponges and coralline algae pave the rock between the
            // colonies, each patch rounded in the light, dark cracks between them.
            const Cell crust = voronoi(q.wx * 0.8 / scale + 0.6 * lump, q.wy * 1.7 / scale,
                                       440 + static_cast<uint32_t>(row), 0.9);
            const double seen = smoothstep(1.0, 3.0, v.scale * scale * 1.2);
            const double pick = hashUnit(static_cast<int>(crust.id), row, 441);
            if (pick < 0.45) {
                const Rgb crusts[] = {{176, 120, 120}, {150, 140, 90}, {190, 170, 120},
                                      {120, 110, 130}, {168, 110, 80}, {140, 150, 110}};
                const Rgb cc = crusts[static_cast<int>(pick * 13.3) % 6];
                const double dome = smoothstep(0.55, 0.1, crust.d1);
                c = mix(c, cc * (0.85 + 0.25 * dome), (0.25 + 0.45 * seen) * dome);
            }
            c = c * (1.0 - 0.25 * seen * smoothstep(0.12, 0.0, crust.d2 - crust.d1));
            FormPixel l = q;
            l.lambert = clamp01(q.lambert + 0.3 * lump);
            return reefLight(c, l, dist, 0);
        });
        // Corals grow in thickets over the whole face of the mound, crowding and overgrowing
        // one another down to the next row, big heads among many small; the farthest row is
        // only a bumpy silhouette in the haze.
        struct Spot {
            double y, x, big;
        };
        std::vector<Spot> spots;
        const int clumps = row == 0 ? 0 : 6 + 3 * row + r.rng.below(3);
        for (int c = 0; c < clumps; ++c) {
            const double cx = r.rng.range(-8, 158);
            const double down = r.rng.range(0.0, 1.0);
            const int n = 5 + r.rng.below(5 + row);
            const double spread = r.rng.range(5, 12) * (0.6 + 0.4 * scale);
            for (int i = 0; i < n; ++i) {
                const double x = cx + spread * (r.rng.uniform() + r.rng.uniform() - 1);
                const double y =
                    top(x) + (0.3 + 6.5 * clamp01(down + r.rng.range(-0.25, 0.25))) * scale;
                spots.push_back({y, x, std::pow(r.rng.uniform(), 1.8)});
            }
        }
        std::sort(spots.begin(), spots.end(),
                  [](const Spot &a, const Spot &b) { return a.y < b.y; });
        for (const Spot &sp : spots) {
            const double x = sp.x;
            const double y = sp.y;
            const double size = scale * lerp(3.4, 12.0, sp.big) * (x > 95 ? 1.15 : 1.0);
            const Rgb col = tones[r.rng.below(6)] * r.rng.range(0.85, 1.08);
            Colony3 c;
            c.base = QPointF(x, y);
            c.elevation = 0.32;
            c.colour = col;
            c.tip = mix(col, Rgb{250, 238, 214}, 0.45);
            c.seed = static_cast<uint32_t>(r.rng.next() & 0xFFFFFu);
            c.ridges = 12; // a painter's simpler maze
            // Painted, not rendered: the light laid on in planes of value, a stroke's texture,
            // a darker edge where the form turns away, then the water's haze.
            const uint32_t brush = c.seed;
            // Higher up the mound is further off: those colonies sink further into the blue.
            const double far = clamp01((yBase + 2 * scale - y) / (9 * scale));
            const double spotDist = std::min(0.95, dist + 0.16 * far);
            const double footH = size * 0.35;
            const WaterFn water = [spotDist, brush, footH](Rgb lit, const BodyPoint &q) {
                const double stroke =
                    valueNoise(q.local.x * 0.9 + q.local.y * 0.4, q.local.z * 2.2, brush + 1);
                const double l = clamp01(q.light + 0.1 * stroke);
                const double s = l * 2.999, f = std::floor(s);
                const double planes = (f + smoothstep(0.3, 0.7, s - f)) / 3.0;
                Rgb c = lit * (0.88 + 0.34 * (planes - l) + 0.05 * stroke);
                // The water's blue creeps round the edges that turn up and away, not along the
                // underside, which sits in the shade of the crowd of colonies around its foot.
                const double turn = 1.0 - std::abs(q.viewNrm.z);
                const double upper = smoothstep(0.35, -0.2, q.viewNrm.y);
                c = mix(c, tinted(c, 0.5, 0.56, 0.66), 0.6 * upper * smoothstep(0.66, 0.95, turn));
                const double foot = smoothstep(footH, 0.0, q.local.y);
                c = mix(c * (1.0 - 0.4 * foot), Rgb{96, 104, 84}, 0.3 * foot);
                return hazed(c, q.wy, spotDist);
            };
            contactShade(img, v, QPointF(x, y), size * 0.75, size * 0.22, 0.5 * (1 - spotDist));
            switch (r.rng.below(7)) {
            case 0:
            case 1:
                c.size = size * 1.25;
                staghorn3(img, v, c, water);
                break;
            case 2:
            case 3:
                c.size = size * 1.15;
                brainCoral3(img, v, c, water);
                break;
            case 4:
                // Tube and barrel sponges, some small, some standing tall over the corals.
                c.size = size * (sp.big > 0.5 ? 1.15 : 0.7);
                c.colour = sponges[c.seed % 4] * (0.85 + 0.05 * static_cast<double>(c.seed % 5));
                c.tip = c.colour * 1.08;
                tubeSponges3(img, v, c, water);
                break;
            case 5:
                c.size = size * 1.0;
                // Sea whips: dull violet, rust or ochre, paler at the tips.
                c.colour = (c.seed % 3 == 0   ? Rgb{130, 96, 124}
                            : c.seed % 3 == 1 ? Rgb{158, 100, 74}
                                              : Rgb{170, 140, 86}) *
                           r.rng.range(0.8, 1.1);
                c.tip = Rgb{214, 196, 140};
                softCoral3(img, v, c, water);
                break;
            default:
                if (r.rng.chance(0.5)) {
                    c.size = size * 1.1;
                    staghorn3(img, v, c, water);
                } else {
                    c.size = size * 1.2;
                    brainCoral3(img, v, c, water);
                }
                break;
            }
        }
    }
}

// A school of small fish wheeling together in mid-water: dark backs, silver flanks.
void fishSchool(QImage &img, const View &v, Rng &rng, QPointF centre, double radius, int n,
                double dist)
{
    QPainter p(&img);
    setWorld(p, v);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < n; ++i) {
        const double a = rng.range(0, 2 * M_PI), rr = radius * std::sqrt(rng.uniform());
        const QPointF at = centre + QPointF(std::cos(a) * rr * 1.6, std::sin(a) * rr * 0.7);
        const double len = rng.range(1.8, 2.6) * (1.0 - 0.3 * dist);
        const double dir = -1; // swimming left with the school
        const double tilt = rng.range(-0.2, 0.2);
        QTransform t;
        t.translate(at.x(), at.y());
        t.rotateRadians(tilt);
        t.scale(dir * len, len);
        QPainterPath body;
        body.moveTo(0.5, 0);
        body.cubicTo(0.3, -0.22, -0.2, -0.2, -0.38, 0);
        body.lineTo(-0.56, -0.16);
        body.lineTo(-0.5, 0);
        body.lineTo(-0.56, 0.16);
        body.lineTo(-0.38, 0);
        body.cubicTo(-0.2, 0.18, 0.3, 0.2, 0.5, 0);
        const QPointF top = t.map(QPointF(0, -0.2)), bot = t.map(QPointF(0, 0.18));
        QLinearGradient g(top, bot);
        const Rgb back = hazed(Rgb{44, 70, 86}, at.y(), dist);
        const Rgb flank = hazed(Rgb{196, 214, 212}, at.y(), dist);
        g.setColorAt(0, QColor(toQRgb(back)));
        g.setColorAt(0.55, QColor(toQRgb(flank)));
        g.setColorAt(1, QColor(toQRgb(flank * 0.85)));
        p.setBrush(g);
        p.drawPath(t.map(body));
    }
}

} // namespace

QImage seaPainting(const View &v)
{
    // The water laid on with long strokes slanting along the shafts of light.
    const double fine = smoothstep(1.2, 3.0, v.scale);
    const double ca = std::cos(1.17), sa = std::sin(1.17);
    QImage img = fillWorld(v, [fine, ca, sa](double x, double y) {
        const double u = x * ca + y * sa, w = y * ca - x * sa;
        double k = 1.0 + 0.035 * valueNoise(u * 0.09, w * 0.55, 141);
        if (fine > 0)
            k += 0.025 * fine * valueNoise(u * 0.2, w * 1.6, 142);
        return waterAt(x, y) * k;
    });
    paintReef(img, v);
    // The nearest reef falls into shade towards the lower edge, as a painter darkens the
    // foreground to frame the lit middle distance.
    for (int py = 0; py < v.height; ++py) {
        const double y = v.wy(py);
        const double k = smoothstep(72, 92, y);
        if (k <= 0)
            continue;
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(py));
        for (int px = 0; px < v.width; ++px) {
            const double x = v.wx(px);
            const double s = k * (0.75 + 0.25 * valueNoise(x * 0.05, y * 0.05, 145));
            line[px] =
                toQRgb(mix(fromQRgb(line[px]), fromQRgb(line[px]) * 0.55 + kDeep * 0.25, 0.7 * s));
        }
    }
    Rng rng(1414);
    fishSchool(img, v, rng, QPointF(22, 32), 7, 30, 0.4);
    fishSchool(img, v, rng, QPointF(134, 52), 4, 12, 0.25);
    paintIchthyosaur(img, v, QPointF(106, 26), 0.8, 0.26);
    paintPlesiosaur(img, v, QPointF(44, 52), 0.8, 0.12);
    // The shafts of light pass in front of the animals too, so they swim in the water rather
    // than over it.
    for (int py = 0; py < v.height; ++py) {
        const double y = v.wy(py);
        const double fade = 0.13 * std::pow(1 - clamp01((y + 10) / 112), 1.3);
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(py));
        for (int px = 0; px < v.width; ++px)
            line[px] =
                toQRgb(mix(fromQRgb(line[px]), Rgb{200, 240, 222}, fade * shaftAt(v.wx(px), y)));
    }
    canvasFinish(img, v, 131, 0.025);
    return img;
}

} // namespace paint
