// SPDX-License-Identifier: GPL-3.0-or-later
#include "sea_corals.h"

#include <algorithm>

namespace paint {

namespace {

Basis seenFrom(double elevation, double turn)
{
    // Body frame: x across, y up, z towards the camera; the camera looks down a little.
    const Basis upright{{1, 0, 0}, {0, -1, 0}, {0, 0, -1}};
    return rotX(elevation) * upright * rotY(turn);
}

void placeAndScale(Body &b, const Colony3 &c, double turn)
{
    for (Piece &p : b.pieces) {
        p.a = p.a * c.size;
        p.b = p.b * c.size;
        p.ra *= c.size;
        p.rb *= c.size;
        p.blend *= c.size;
    }
    for (Plate &p : b.plates) {
        p.origin = p.origin * c.size;
        for (double &x : p.outline)
            x *= c.size;
        p.thick *= c.size;
        p.blend *= c.size;
    }
    b.pose = seenFrom(c.elevation, turn);
    b.at = {c.base.x(), c.base.y(), 0};
    b.floor = -0.02 * c.size;
}

// Sunlight and the blue light of the water from above, darkened in the creases.
Rgb lit(Rgb albedo, const BodyPoint &q)
{
    const double sky = 0.5 + 0.5 * (-q.viewNrm.y);
    const double k = (0.3 + 0.32 * sky) * q.occlusion + 0.9 * q.light * (0.6 + 0.4 * q.occlusion);
    return albedo * k + Rgb{20, 40, 44} * (0.3 * q.occlusion);
}

// Noise over a solid: three value noises each taken across a different plane through the
// point, so no surface of the body sees all of them edge on and smears them into streaks.
double solidNoise(V3 p, uint32_t seed)
{
    return (valueNoise(p.x + 0.31 * p.z, p.y, seed) +
            valueNoise(p.z - 0.27 * p.x + 5.3, p.y + 0.5 * p.x, seed + 1) +
            valueNoise(p.y * 0.9 + 0.4 * p.x - 2.1, p.z + 0.3 * p.y, seed + 2)) /
           1.7;
}

double solidFbm(V3 p, uint32_t seed, int octaves)
{
    double sum = 0, amp = 1, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * solidNoise(p, seed + 3 * static_cast<uint32_t>(i));
        norm += amp;
        amp *= 0.5;
        p = p * 2.03;
    }
    return sum / norm;
}

// The polyp cups of a stony coral, a close skin of small craters or knobs over its surface:
// a factor for the colour at a point. Each cup is laid on whichever plane through the point
// faces the surface most squarely, so the cups stay round all over the colony instead of
// smearing into streaks where the surface turns. A pit's wall on the side of the light is in
// shade and its far wall lit, with a dark hole in the middle; a knob (raised) is lit on the
// side of the light instead, with a small dark cup at its top.
double polypCups(V3 p, V3 n, double fine, uint32_t seed, bool raised)
{
    const double ax = std::abs(n.x), ay = std::abs(n.y), az = std::abs(n.z);
    double u, w, lu, lw; // the point in the chosen plane, and the way the light comes in it
    if (ay >= ax && ay >= az) {
        u = p.x, w = p.z, lu = -0.7, lw = -0.7;
    } else if (az >= ax) {
        u = p.x, w = p.y, lu = -0.7, lw = 0.7;
        seed += 11;
    } else {
        u = p.z, w = p.y, lu = n.x < 0 ? 0.2 : -0.2, lw = 0.95;
        seed += 23;
    }
    const Cell c = voronoi(u * fine, w * fine, seed, 0.8);
    const double ou = u * fine - c.cx, ow = w * fine - c.cy;
    const double len = std::max(1e-6, std::hypot(ou, ow));
    const double toLight = (ou * lu + ow * lw) / len;
    const double r = 0.34;
    const double inside = smoothstep(r, r * 0.75, c.d1);
    const double wall = smoothstep(0.04, r * 0.9, c.d1) * inside;
    const double ridge = smoothstep(0.14, 0.0, c.d2 - c.d1);
    if (raised) {
        const double hole = smoothstep(0.12, 0.04, c.d1);
        return (1.0 + 0.3 * toLight * wall - 0.12 * (1.0 - inside)) * (1.0 - 0.45 * hole);
    }
    const double hole = smoothstep(r * 0.55, 0.0, c.d1);
    return (1.0 - 0.38 * toLight * wall) * (1.0 - 0.35 * hole) *
           (1.0 + 0.16 * ridge + 0.1 * toLight * (1.0 - inside));
}

// Two passes of a box blur along each axis of a square grid that wraps round at its edges.
void wrapBlur(std::vector<float> &f, std::vector<float> &tmp, int n, int rx, int ry)
{
    const auto wrap = [n](int i) { return i < 0 ? i + n : (i >= n ? i - n : i); };
    for (int pass = 0; pass < 2; ++pass) {
        const float kx = 1.0f / static_cast<float>(2 * rx + 1);
        for (int y = 0; y < n; ++y) {
            const float *row = &f[static_cast<size_t>(y * n)];
            float *out = &tmp[static_cast<size_t>(y * n)];
            float acc = 0;
            for (int k = -rx; k <= rx; ++k)
                acc += row[wrap(k)];
            for (int x = 0; x < n; ++x) {
                out[x] = acc * kx;
                acc += row[wrap(x + rx + 1)] - row[wrap(x - rx)];
            }
        }
        const float ky = 1.0f / static_cast<float>(2 * ry + 1);
        std::vector<float> acc(static_cast<size_t>(n), 0.0f);
        for (int k = -ry; k <= ry; ++k) {
            const float *row = &tmp[static_cast<size_t>(wrap(k) * n)];
            for (int x = 0; x < n; ++x)
                acc[static_cast<size_t>(x)] += row[x];
        }
        for (int y = 0; y < n; ++y) {
            float *out = &f[static_cast<size_t>(y * n)];
            const float *in = &tmp[static_cast<size_t>(wrap(y + ry + 1) * n)];
            const float *gone = &tmp[static_cast<size_t>(wrap(y - ry) * n)];
            for (int x = 0; x < n; ++x) {
                out[x] = acc[static_cast<size_t>(x)] * ky;
                acc[static_cast<size_t>(x)] += in[x] - gone[x];
            }
        }
    }
}

// A maze grown the way a brain coral's valleys settle: noise sharpened again and again by the
// difference of a narrow and a wide blur turns into meandering bands of one width that fork,
// end and join; a wide blur stretched one way lines them up. The grid wraps round.
struct Labyrinth {
    int n = 0;
    std::vector<float> f;
    // Bilinear, in cells.
    double at(double x, double y) const
    {
        const double fx = std::floor(x), fy = std::floor(y);
        const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
        const double tx = x - fx, ty = y - fy;
        const auto g = [this](int i, int j) {
            return static_cast<double>(
                f[static_cast<size_t>(((j % n + n) % n) * n + (i % n + n) % n)]);
        };
        return lerp(lerp(g(x0, y0), g(x0 + 1, y0), tx), lerp(g(x0, y0 + 1), g(x0 + 1, y0 + 1), tx),
                    ty);
    }
};

Labyrinth growLabyrinth(uint32_t seed, int n, int narrow, int wide, double stretch)
{
    Labyrinth l;
    l.n = n;
    l.f.resize(static_cast<size_t>(n) * n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            l.f[static_cast<size_t>(y * n + x)] = static_cast<float>(2 * hashUnit(x, y, seed) - 1);
    std::vector<float> a, b, tmp(l.f.size());
    const int wideX = std::max(wide, static_cast<int>(std::lround(wide * stretch)));
    for (int i = 0; i < 6; ++i) {
        a = l.f;
        b = l.f;
        wrapBlur(a, tmp, n, narrow, narrow);
        wrapBlur(b, tmp, n, wideX, wide);
        for (size_t k = 0; k < l.f.size(); ++k)
            l.f[k] = std::clamp((a[k] - b[k]) * 6.0f, -1.0f, 1.0f);
    }
    wrapBlur(l.f, tmp, n, narrow, narrow); // rounded ridges
    return l;
}

} // namespace

void contactShade(QImage &img, const View &v, QPointF at, double rx, double ry, double depth)
{
    forWorldRect(v, at.x() - rx * 1.4, at.y() - ry * 1.4, at.x() + rx * 1.6, at.y() + ry * 1.6,
                 [&](int px, int py, double wx, double wy) {
                     const double dx = (wx - at.x() - rx * 0.15) / rx, dy = (wy - at.y()) / ry;
                     const double k = depth * smoothstep(1.3, 0.2, std::hypot(dx, dy));
                     auto *line = reinterpret_cast<QRgb *>(img.scanLine(py));
                     line[px] = toQRgb(fromQRgb(line[px]) * (1.0 - k));
                 });
}

void brainCoral3(QImage &img, const View &v, const Colony3 &c, const WaterFn &water)
{
    Rng rng(c.seed);
    Body b;
    const double h = rng.range(0.36, 0.66);
    b.pieces.push_back({{0, 0, 0}, {0, 0.001, 0}, 0.5, 0.5, {0, 1, 0}, 1.0 / h, 0, 0});
    // Up to three lobes make it lumpy rather than a perfect dome.
    const int lobes = rng.below(4);
    for (int i = 0; i < lobes; ++i) {
        const double a = rng.range(0, 2 * M_PI), out = rng.range(0.15, 0.3);
        b.pieces.push_back({{out * std::cos(a), 0.02, out * std::sin(a)},
                            {out * std::cos(a), 0.021, out * std::sin(a)},
                            rng.range(0.22, 0.36),
                            0.3,
                            {0, 1, 0},
                            1.0 / h,
                            0.15,
                            0});
    }
    placeAndScale(b, c, rng.range(0, 6.28));
    // Every colony grows its own maze: finer or coarser, its valleys narrow or wide, lined up
    // along a direction of its own or wandering.
    const double count = c.ridges * rng.range(1.3, 2.2);
    const double level = rng.range(-0.45, 0.35); // where ridge gives way to valley
    const double angle = rng.range(0, M_PI);
    const double stretch = rng.chance(0.5) ? rng.range(1.2, 2.0) : 1.0;
    const int kind = rng.below(3);
    const int narrow = kind == 2 ? 2 : 1, wide = kind == 0 ? 3 : (kind == 1 ? 4 : 6);
    const double wave = kind == 0 ? 7.0 : (kind == 1 ? 9.0 : 14.0); // cells between valleys
    // The valleys' floor a little greener, browner or greyer than the ridges: the living
    // tissue is one colour over the whole colony, only the shade of the grooves separates them.
    const Rgb valleys[] = {{110, 120, 70}, {96, 70, 48}, {120, 112, 100}, {140, 104, 70}};
    const Rgb valleyTone = valleys[rng.below(4)];
    const double valleyMix = rng.range(0.05, 0.22);
    // Part of some old colonies has died back under a turf of algae.
    const double deadAt = rng.chance(0.3) ? rng.range(0.0, 0.35) : -2.0;
    const double deadAngle = rng.range(0, 2 * M_PI);
    const uint32_t seed = c.seed;
    const double inv = 1.0 / c.size;
    // Too fine to resolve, the maze gives way to its average tone, and is not grown at all.
    const double sharp = smoothstep(2.0, 4.5, c.size / count * v.scale);
    // The unrolled dome spans about 1.4 across; the grid holds `count` valleys over that.
    const int n =
        sharp > 0
            ? std::clamp(static_cast<int>(count * wave / 1.4), 24,
                         std::max(24, std::min(160, static_cast<int>(2.0 * c.size * v.scale))))
            : 0;
    const Labyrinth maze =
        sharp > 0 ? growLabyrinth(seed + 21, n, narrow, wide, stretch) : Labyrinth{};
    const double cells = n / 1.4, ca = std::cos(angle), sa = std::sin(angle);
    const double ox = rng.range(0, n), oz = rng.range(0, n);
    const auto height = [&](V3 p) {
        // Unrolled over the dome, so the valleys keep their width down its flanks.
        const double lift = std::max(0.0, p.y * inv) + 0.12;
        const double x = 0.5 * std::atan2(p.x * inv, lift), z = 0.5 * std::atan2(p.z * inv, lift);
        const double u = maze.at(ox + (x * ca + z * sa) * cells, oz + (z * ca - x * sa) * cells);
        return smoothstep(level - 0.75, level + 0.75, u);
    };
    const Rgb col = c.colour, tip = c.tip;
    paintBody(img, v, b, [&](const BodyPoint &q) {
        // The maze is cut into the surface: its slope tilts the light across each ridge, less
        // so towards the silhouette where the grooves crowd together.
        const double graze = smoothstep(0.15, 0.55, std::abs(q.viewNrm.z));
        const double ang = std::atan2(q.local.z, q.local.x);
        const double dead =
            smoothstep(0.05, -0.05,
                       q.local.y * inv - deadAt - 0.08 * std::cos(ang - deadAngle) -
                           0.05 * valueNoise(std::cos(ang) * 2, std::sin(ang) * 2, seed + 12));
        const double k = n > 0 ? sharp * (0.35 + 0.65 * graze) * (1.0 - dead) : 0.0;
        const double r = k > 0 ? lerp(0.55, height(q.local), k) : 0.55;
        const double e = 0.012 * c.size;
        const double gx = k > 0 ? (height(q.local + V3{e, 0, 0}) - r) / e * c.size * 0.009 : 0.0;
        const double gz = k > 0 ? (height(q.local + V3{0, 0, e}) - r) / e * c.size * 0.009 : 0.0;
        const double tilt = k * std::clamp(-0.4 * gx + 0.35 * gz, -1.0, 1.0);
        // Colour drifts over the colony: greener or browner patches, paler towards the top.
        const double drift = fbm(q.local.x * 3 * inv, q.local.z * 3 * inv, seed + 11, 2);
        Rgb base = mix(col, mix(col, Rgb{150, 150, 96}, 0.5), clamp01(0.5 + drift));
        const Rgb floorTone = mix(base * 0.84, valleyTone, valleyMix);
        Rgb a = mix(floorTone * 0.9, base, smoothstep(0.05, 0.6, r)); // the valleys' floors
        a = mix(a, tip, 0.12 * smoothstep(0.7, 1.0, r));              // paler ridge crests
        a = a * (0.93 + 0.08 * valueNoise(q.local.x * 40 * inv, q.local.z * 40 * inv, seed + 9));
        const Rgb turf =
            Rgb{112, 104, 70} *
            (0.85 + 0.2 * valueNoise(q.local.x * 25 * inv, q.local.z * 25 * inv, seed + 13));
        a = mix(a, turf, 0.85 * dead);
        const double foot = smoothstep(0.06 * c.size, 0.0, q.local.y);
        a = mix(a, Rgb{150, 140, 110}, 0.35 * foot); // silt and turf at the foot
        return water(lit(a, q) * (1.0 + 0.45 * tilt * (0.3 + q.light)), q);
    });
}

void boulderCoral3(QImage &img, const View &v, const Colony3 &c, const WaterFn &water)
{
    Rng rng(c.seed);
    Body b;
    // Each head grows its own way: low and spreading or tall and hummocky, lumpier or
    // smoother, its knobs of every size.
    // Some heads are a few big lobes, others a crowd of small ones, all grown together into
    // one low mound rather than a pile of balls.
    const int lobes = 4 + rng.below(9);
    const double lobeScale = std::sqrt(14.0 / lobes);
    const double squash = rng.range(1.3, 2.1), rise = rng.range(0.12, 0.45);
    const double core = rng.range(0.24, 0.32);
    const double merge = rng.range(0.06, 0.12);
    for (int i = 0; i < lobes; ++i) {
        const double a = rng.range(0, 2 * M_PI), r = i == 0 ? 0 : rng.range(0.1, 0.46);
        const double rad = i == 0 ? core : rng.range(0.08, 0.24) * std::min(1.3, lobeScale);
        const V3 at{r * std::cos(a), rad * 0.35 + (0.4 - r) * rise, r * std::sin(a)};
        b.pieces.push_back({at, at + V3{0, 0.001, 0}, rad, rad, {0, 1, 0}, squash, merge, 0});
    }
    placeAndScale(b, c, 0);
    const uint32_t seed = c.seed;
    // The skin heaves in hummocks and dips of its own, so no lobe is a smooth ball.
    const double lumpF = rng.range(5.0, 8.0) / c.size;
    const double depth = rng.range(0.025, 0.045) * c.size;
    if (c.size * v.scale > 120) { // on small distant heads the hummocks would not show
        b.reliefDepth = depth;
        b.relief = [depth, lumpF, seed](V3 p) { return depth * solidNoise(p * lumpF, seed + 40); };
    }
    // Each colony its own polyp size and depth of pitting.
    const double fine = rng.range(13.0, 26.0) / c.size;
    const double pitDepth = rng.range(0.5, 1.3);
    const double pitSharp = smoothstep(1.2, 3.0, c.size / 26.0 * v.scale);
    paintBody(img, v, b, [&](const BodyPoint &q) {
        const V3 u = q.local * (1.0 / c.size);
        Rgb a = c.colour * (0.9 + 0.2 * solidFbm(u * 4, seed + 3, 3));
        // Knobbly: broad bumps tilt the light, a skin of tiny pits darkens it.
        const double kf = 10.0 / c.size;
        // Noise over two planes through the colony, so no view of it sees the lattice edge on.
        const auto knob = [&](V3 p) { return solidNoise(p * kf, seed + 5); };
        const double k0 = knob(q.local);
        const double e = 0.05 / kf;
        const double kx = knob(q.local + V3{e, 0, 0}) - k0;
        const double kz = knob(q.local + V3{0, e, 0}) - k0;
        // Smaller hummocks on the knobs, where the surface grows unevenly, lit like the knobs
        // from the upper left.
        const double hf = 22.0 / c.size, he = 0.05 / hf;
        const auto hummock = [&](V3 p) { return solidNoise(p * hf, seed + 6); };
        const double h0 = hummock(q.local);
        const double hx = hummock(q.local + V3{he, 0, 0}) - h0;
        const double hy = hummock(q.local + V3{0, he, 0}) - h0;
        const double tilt = std::clamp((-0.5 * kx + 0.5 * kz) / (e * kf) * 0.7 +
                                           (-0.5 * hx + 0.5 * hy) / 0.05 * 0.3 * pitSharp,
                                       -1.0, 1.0);
        // The polyps: a close skin of small cups, each a tiny crater.
        const double cups = polypCups(q.local, q.normal, fine, seed + 4, false);
        a = a * (1.0 + pitDepth * (cups - 1.0) * pitSharp) * (0.94 + 0.1 * k0);
        // Here and there the hole of a boring worm or clam, dark and ragged.
        const Cell bore = voronoi(u.x * 9 + u.y * 3, u.z * 9 - u.y * 5, seed + 9, 0.9);
        if (bore.id % 7 == 0)
            a = a * (1.0 - 0.6 * pitSharp * smoothstep(0.13, 0.06, bore.d1));
        a = mix(a, c.tip, 0.08 * smoothstep(0.4, 0.9, q.normal.y));
        // Patches of the old colony have died and been grazed pale or furred with turf, and
        // the foot is grown over by algae and silt.
        const double patch = 1.2 * solidFbm(u * 2.2, seed + 7, 3);
        a = mix(a, Rgb{196, 192, 170}, 0.55 * smoothstep(0.25, 0.45, patch));
        a = mix(a, Rgb{110, 108, 76} * (0.9 + 0.2 * k0), 0.7 * smoothstep(-0.25, -0.45, patch));
        // Crusts of coralline algae and sponge, pink, violet or rust, in blotches.
        const double crust = solidFbm(u * 3.1 + V3{4, 0, 0}, seed + 10, 3);
        const Rgb crustCol = (seed % 3 == 0)   ? Rgb{176, 112, 132}
                             : (seed % 3 == 1) ? Rgb{150, 110, 150}
                                               : Rgb{178, 110, 76};
        a = mix(a, crustCol * (0.9 + 0.2 * k0), 0.6 * smoothstep(0.28, 0.42, crust));
        const double foot = smoothstep(
            0.14 * c.size, 0.02 * c.size,
            q.local.y + 0.05 * c.size * valueNoise(q.local.x * kf, q.local.z * kf, seed + 8));
        a = mix(a, Rgb{120, 114, 84}, 0.7 * foot);
        // Matte living tissue under water: soft light from the whole bright surface above, the
        // sun's share smaller than on a dry rock, no gloss anywhere.
        const double sky = 0.5 + 0.5 * (-q.viewNrm.y);
        const double k =
            (0.4 + 0.3 * sky) * q.occlusion + 0.62 * q.light * (0.6 + 0.4 * q.occlusion);
        const Rgb shaded = a * k + Rgb{20, 40, 44} * (0.3 * q.occlusion);
        return water(shaded * (1.0 + 0.35 * tilt * (0.3 + q.light)), q);
    });
}

void staghorn3(QImage &img, const View &v, const Colony3 &c, const WaterFn &water)
{
    Rng rng(c.seed);
    Body b;
    struct Branch {
        V3 p, d;
        double r, len;
        int depth;
    };
    std::vector<Branch> todo;
    // Each colony its own habit: a dense thicket of antlers forking again and again, the
    // branches thick and upright or thin and spreading. Seen small, the last forks would not
    // show and are left out.
    const double thick = rng.range(0.018, 0.03);
    const double spread = rng.range(0.35, 0.8), rise = rng.range(0.05, 0.35);
    const double reach = rng.range(0.75, 1.2) * (0.6 + 6.0 * thick);
    const double onScreen = c.size * v.scale;
    const int depthMax = onScreen > 100 ? 4 : (onScreen > 40 ? 3 : 2);
    const double forkChance = rng.range(0.55, 0.85);
    const int stems = onScreen > 40 ? 5 + rng.below(6) : 3 + rng.below(4);
    for (int i = 0; i < stems; ++i) {
        const double a = rng.range(0, 2 * M_PI), out = rng.range(0.3, 0.8) * (0.5 + spread);
        todo.push_back({{rng.range(-0.25, 0.25), 0, rng.range(-0.2, 0.2)},
                        normalised(V3{out * std::cos(a), 1.0, out * std::sin(a)}),
                        thick * rng.range(0.8, 1.25),
                        rng.range(0.14, 0.22) * reach * (5.0 / (depthMax + 1)),
                        0});
    }
    double maxTip = 0;
    while (!todo.empty()) {
        const Branch br = todo.back();
        todo.pop_back();
        // Each branch bends a little as it grows.
        const V3 bend{rng.range(-0.25, 0.25), rng.range(-0.05, 0.15), rng.range(-0.25, 0.25)};
        const V3 mid = br.p;
        const V3 end = br.p + normalised(br.d + bend * 0.6) * br.len;
        const double rEnd = br.r * 0.82;
        const bool forks =
            br.depth < depthMax - 1 || (br.depth < depthMax && rng.chance(forkChance));
        // The last length of every branch is young growth, paler than the old wood below.
        b.pieces.push_back({br.p, end, br.r, rEnd, {0, 1, 0}, 1, 0.0, forks ? 0 : 2});
        maxTip = std::max(maxTip, end.y);
        if (forks) {
            const V3 d = normalised(end - mid);
            const int kids = rng.chance(0.25) ? 3 : 2;
            for (int k = 0; k < kids; ++k) {
                const double a = rng.range(0, 2 * M_PI), s = rng.range(0.5, 1.2) * spread;
                V3 side = normalised(cross(d, V3{std::cos(a), 0.3, std::sin(a)}));
                V3 nd = normalised(d + side * s + V3{0, rise, 0});
                todo.push_back({end, nd, rEnd * (k == 0 ? 0.95 : 0.82),
                                br.len * rng.range(0.7, 0.95), br.depth + 1});
            }
        } else {
            // The growing tip: a tapering end, palest, blunt-pointed round its axial cup.
            b.pieces.push_back({end,
                                end + normalised(end - mid) * (rEnd * rng.range(2.0, 3.5)),
                                rEnd,
                                rEnd * 0.45,
                                {0, 1, 0},
                                1,
                                0.0,
                                1});
        }
    }
    placeAndScale(b, c, 0);
    const uint32_t seed = c.seed;
    const double top = maxTip * c.size;
    const double fine = 30.0 / c.size;
    paintBody(img, v, b, [&](const BodyPoint &q) {
        const double up = clamp01(q.local.y / top);
        Rgb a = mix(c.colour * 0.75, c.colour, up);
        if (q.part == 1)
            a = mix(a, c.tip, 0.75);
        else if (q.part == 2)
            a = mix(a, c.tip, 0.3);
        // Small corallites stud the branches: each a bump lit on its upper left, its cup a
        // dark dot; older parts lower down are duller and furred with algae.
        const double r = solidNoise(q.local * fine, seed);
        const double seen = smoothstep(1.5, 3.5, c.size / 30.0 * v.scale);
        const double knobs = polypCups(q.local, q.normal, fine * 2.2, seed + 6, true);
        a = a * (0.9 + 0.12 * r) * (1.0 + (knobs - 1.0) * seen);
        a = mix(a, Rgb{104, 104, 74},
                0.35 * smoothstep(0.35, 0.0, up) *
                    (0.6 + 0.4 * solidNoise(q.local * fine * 0.3, seed + 4)));
        return water(lit(a, q), q);
    });
}

void rubble3(QImage &img, const View &v, const Colony3 &c, const WaterFn &water)
{
    Rng rng(c.seed);
    Body b;
    // Broken-off branches lying on the sand, bleached or furred with algae, a few forked.
    const int bits = 2 + rng.below(4);
    for (int i = 0; i < bits; ++i) {
        const double a = rng.range(-0.6, 0.6), len = rng.range(0.12, 0.35);
        const double r = rng.range(0.035, 0.07);
        const V3 at{rng.range(-0.35, 0.35), r * 0.7, rng.range(-0.3, 0.3)};
        const V3 d{std::cos(a) * len, 0, std::sin(a) * len};
        // Half sunk in the sand, knobbly and a little crooked.
        const V3 kink{rng.range(-0.05, 0.05), 0, rng.range(-0.05, 0.05)};
        b.chain({at - V3{0, r * 0.5, 0}, at + d * 0.5 + kink, at + d - V3{0, r * 0.3, 0}},
                {r * rng.range(0.8, 1.1), r, r * rng.range(0.6, 0.9)}, r * 0.3, i % 3);
        if (rng.chance(0.4)) {
            const V3 m = at + d * rng.range(0.3, 0.7);
            const V3 e{std::cos(a + 0.7) * len * 0.4, 0.02, std::sin(a + 0.7) * len * 0.4};
            b.pieces.push_back({m, m + e, r * 0.8, r * 0.6, {0, 1, 0}, 1, 0, i % 3});
        }
    }
    placeAndScale(b, c, 0);
    const double fine = 45.0 / c.size;
    paintBody(img, v, b, [&](const BodyPoint &q) {
        Rgb a =
            q.part == 0 ? c.tip : (q.part == 1 ? c.colour : mix(c.colour, Rgb{110, 110, 76}, 0.5));
        const Cell cup = voronoi(q.local.x * fine, q.local.z * fine + q.local.y * fine, c.seed + 2);
        a = a * (0.8 + 0.25 * smoothstep(0.05, 0.4, cup.d1)) *
            (0.92 + 0.05 * static_cast<double>(cup.id % 3));
        return water(lit(a, q), q);
    });
}

void tableCoral3(QImage &img, const View &v, const Colony3 &c, const WaterFn &water)
{
    Rng rng(c.seed);
    Body b;
    // A short thick stalk holds up a main plate; smaller tiers grow out beside and under it,
    // each with its own lobed, scalloped rim where the branch tips fan out.
    const double topY = rng.range(0.2, 0.3);
    b.pieces.push_back({{0, 0, 0}, {0.02, topY, 0}, 0.1, 0.065, {0, 1, 0}, 1, 0.05, 0});
    const int tiers = 2 + rng.below(2);
    for (int t = 0; t < tiers; ++t) {
        Plate p;
        const double rad = t == 0 ? 0.5 : rng.range(0.24, 0.36);
        const double ang0 = rng.range(0, 2 * M_PI);
        const double off = t == 0 ? 0 : rng.range(0.3, 0.45);
        p.origin = {off * std::cos(ang0), topY - (t == 0 ? 0 : rng.range(0.05, 0.1)),
                    off * std::sin(ang0)};
        p.u = {1, 0, 0};
        p.v = {0, 0, 1};
        p.thick = t == 0 ? 0.045 : 0.035;
        p.blend = 0.05;
        p.part = 1;
        const double lobes = rng.range(7, 11), phase = rng.range(0, 6.3);
        for (int i = 0; i < 40; ++i) {
            const double a = 2 * M_PI * i / 40;
            const double scallop = 1.0 - std::pow(std::abs(std::sin(a * lobes * 0.5 + phase)), 3);
            const double r =
                rad * (1.0 + 0.14 * valueNoise(std::cos(a) * 2, std::sin(a) * 2, c.seed + t) -
                       0.07 * scallop);
            p.outline.push_back(r * std::cos(a));
            p.outline.push_back(r * std::sin(a));
        }
        b.plates.push_back(p);
    }
    placeAndScale(b, c, 0);
    const uint32_t seed = c.seed;
    paintBody(img, v, b, [&](const BodyPoint &q) {
        const double rr = std::hypot(q.local.x, q.local.z) / (0.5 * c.size);
        const double ang = std::atan2(q.local.z, q.local.x);
        // Fine branches fused into the plate run out from its middle, with growth rings
        // towards the rim; the underside is dark, the living rim pale.
        const double ribs = valueNoise(ang * 60, rr * 4, seed + 2);
        const double rings = 0.5 + 0.5 * std::sin(rr * 38 + 2 * valueNoise(ang * 6, 0, seed + 3));
        Rgb a = c.colour * (0.78 + 0.26 * ribs + 0.1 * rings);
        a = a * (0.85 + 0.3 * solidFbm(q.local * (6.0 / c.size), seed + 4, 2));
        a = mix(a, c.tip, 0.45 * smoothstep(0.75, 1.0, rr));
        if (q.normal.y < -0.3)
            a = a * 0.6;
        return water(lit(a, q), q);
    });
}

void tubeSponges3(QImage &img, const View &v, const Colony3 &c, const WaterFn &water)
{
    // A clump of vase sponges: narrow at the foot, flaring to a thick lip round a dark mouth,
    // each leaning its own way, the wall pitted with pores.
    Rng rng(c.seed);
    Body b;
    const int n = 1 + rng.below(4);
    std::vector<V3> mouths;
    std::vector<double> mouthR;
    for (int i = 0; i < n; ++i) {
        const double x = rng.range(-0.25, 0.25), z = rng.range(-0.2, 0.2);
        const double h = rng.range(0.5, 1.0), r = rng.range(0.09, 0.15);
        const V3 top{x + rng.range(-0.15, 0.15), h, z + rng.range(-0.1, 0.1)};
        const V3 mid = V3{x, 0, z} * 0.5 + top * 0.5 + V3{rng.range(-0.04, 0.04), 0, 0};
        b.chain({{x, 0, z}, mid, top}, {r * 0.7, r * 1.0, r * 1.15}, 0.05, 0);
        mouths.push_back(top);
        mouthR.push_back(r * 1.15);
    }
    placeAndScale(b, c, 0);
    const uint32_t seed = c.seed;
    const double pores = 34.0 / c.size;
    paintBody(img, v, b, [&](const BodyPoint &q) {
        Rgb a = c.colour *
                (0.9 + 0.15 * valueNoise(q.local.x * 30 / c.size, q.local.y * 9 / c.size, seed));
        const Cell pore = voronoi(q.local.x * pores + q.local.z * pores * 0.5,
                                  q.local.y * pores * 0.8, seed + 1, 0.85);
        a = a * (1.0 - 0.22 * smoothstep(0.28, 0.12, pore.d1));
        // The open mouth at the top of each vase: dark inside a paler lip.
        for (size_t i = 0; i < mouths.size(); ++i) {
            const V3 d = q.local - mouths[i] * c.size;
            const double rad = std::hypot(d.x, d.z) / (mouthR[i] * c.size);
            if (d.y > -0.3 * mouthR[i] * c.size && q.normal.y > 0.3) {
                a = mix(a, c.tip, smoothstep(0.55, 0.75, rad));
                a = mix(a, c.colour * 0.18, smoothstep(0.72, 0.55, rad));
            }
        }
        return water(lit(a, q), q);
    });
}

void softCoral3(QImage &img, const View &v, const Colony3 &c, const WaterFn &water)
{
    // A sea whip clump: thin, flexible, gently curving rods.
    Rng rng(c.seed);
    Body b;
    // Many slender whips of unequal length, bowing outwards as they rise and swaying in the
    // swell, each its own way.
    const int n = 9 + rng.below(9);
    const double thick = rng.range(0.006, 0.011);
    for (int i = 0; i < n; ++i) {
        const double a = rng.range(0, 2 * M_PI), lean = rng.range(0.15, 0.7);
        const double h = rng.range(0.45, 1.0);
        const double sway = rng.range(-0.25, 0.25);
        const V3 dir{lean * std::cos(a), 1, lean * std::sin(a)};
        std::vector<V3> pts;
        std::vector<double> radii;
        for (int k = 0; k <= 4; ++k) {
            const double t = k / 4.0;
            pts.push_back(V3{dir.x * t * h + (0.4 * lean * std::cos(a) + sway) * t * t,
                             t * h * (1.0 - 0.15 * t * lean), dir.z * t * h} +
                          V3{rng.range(-0.02, 0.02), 0, rng.range(-0.02, 0.02)});
            radii.push_back(thick * (1.0 - 0.4 * t));
        }
        b.curve(pts, radii, 0.01, 0, {0, 1, 0}, 1, 2);
    }
    placeAndScale(b, c, 0);
    paintBody(img, v, b, [&](const BodyPoint &q) {
        Rgb a = mix(c.colour, c.tip, 0.4 * clamp01(q.local.y / c.size));
        return water(lit(a, q), q);
    });
}

} // namespace paint
