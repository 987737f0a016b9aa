// SPDX-License-Identifier: GPL-3.0-or-later
// A living reef photographed under water: brain corals, staghorn and table corals, boulder
// colonies on a sandy floor receding into blue haze, with small reef fish above them.
//
// The floor is seen in perspective: a point of the floor at distance d (metres) lies at
// screen row horizon + kFloor / d, and an object h metres tall there is kFocal * h / d units
// tall. Everything is shaded as a lit volume and then fades into the water with distance,
// red first.
#include "pictures.h"
#include "props.h"

#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <vector>

namespace paint {

namespace {

constexpr double kHorizon = 40;
constexpr double kFloor = 96;
constexpr double kFocal = 70;

// The open water behind everything at a screen position: brighter up towards the sun.
Rgb openWater(double x, double y)
{
    const double t = clamp01(y / (kHorizon + 10));
    Rgb c = mix(Rgb{104, 192, 214}, Rgb{34, 124, 160}, std::pow(t, 0.8));
    c = c * (1.0 + 0.18 * clamp01(1.0 - (x + y) / 140.0));
    if (y > kHorizon + 10)
        c = mix(c, Rgb{30, 108, 142}, clamp01((y - kHorizon - 10) / 60));
    return c;
}

// What the water between the camera and a thing d metres away does to its colour.
Rgb throughWater(Rgb c, double d, double x, double y)
{
    const Rgb bg = openWater(x, y);
    const double tr = std::exp(-d * 0.2), tg = std::exp(-d * 0.085), tb = std::exp(-d * 0.075);
    return {static_cast<float>(c.r * tr + bg.r * (1 - tr)),
            static_cast<float>(c.g * tg + bg.g * (1 - tg)),
            static_cast<float>(c.b * tb + bg.b * (1 - tb))};
}

// Sunlight focused by the waves into a moving net of bright lines, at a position in metres.
double caustics(double x, double z)
{
    const double wx = x * 3.2 + 0.6 * valueNoise(x * 1.2, z * 1.2, 301);
    const double wz = z * 3.2 + 0.6 * valueNoise(x * 1.2 + 7, z * 1.2, 302);
    const Cell c = voronoi(wx, wz, 303, 0.95);
    const Cell f = voronoi(wx * 2.3 + 3, wz * 2.3, 304, 0.95);
    return 0.7 * std::pow(smoothstep(0.16, 0.0, c.d2 - c.d1), 1.6) +
           0.3 * std::pow(smoothstep(0.2, 0.0, f.d2 - f.d1), 1.6);
}

// Light from the sun, high and a little to the left, through the water.
struct Sun {
    double x = -0.3, y = -0.88, z = 0.37;
};

// A colony being painted: a box of output pixels with, for each, coverage, normal, colour,
// an occlusion factor and the depth used to sort overlapping branches.
struct Sprite {
    int x0 = 0, y0 = 0, w = 0, h = 0;
    std::vector<float> alpha, nx, ny, nz, ao, depth, caust;
    std::vector<Rgb> albedo;
    Sprite(const View &v, double wx0, double wy0, double wx1, double wy1)
    {
        x0 = std::max(0, static_cast<int>(std::floor((wx0 - v.ox) * v.scale)) - 1);
        y0 = std::max(0, static_cast<int>(std::floor((wy0 - v.oy) * v.scale)) - 1);
        const int x1 = std::min(v.width, static_cast<int>(std::ceil((wx1 - v.ox) * v.scale)) + 1);
        const int y1 = std::min(v.height, static_cast<int>(std::ceil((wy1 - v.oy) * v.scale)) + 1);
        w = std::max(0, x1 - x0);
        h = std::max(0, y1 - y0);
        const size_t n = static_cast<size_t>(w) * h;
        alpha.assign(n, 0.0f);
        nx.assign(n, 0.0f);
        ny.assign(n, 0.0f);
        nz.assign(n, 1.0f);
        ao.assign(n, 1.0f);
        depth.assign(n, -1e9f);
        caust.assign(n, 1.0f);
        albedo.assign(n, Rgb{});
    }
    size_t at(int x, int y) const { return static_cast<size_t>(y) * w + x; }
};

// Lights a sprite and lays it over the picture, faded by the water in front of it.
void composite(QImage &img, const View &v, const Sprite &s, double dist, double causticDepth)
{
    const Sun sun;
    for (int y = 0; y < s.h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y + s.y0));
        for (int x = 0; x < s.w; ++x) {
            const size_t i = s.at(x, y);
            const double a = s.alpha[i];
            if (a <= 0.002)
                continue;
            const double px = s.x0 + x, py = s.y0 + y;
            const double wx = v.ox + (px + 0.5) / v.scale, wy = v.oy + (py + 0.5) / v.scale;
            const double nx = s.nx[i], ny = s.ny[i], nz = s.nz[i];
            const double diffuse = std::max(0.0, nx * sun.x + ny * sun.y + nz * sun.z);
            const double sky = 0.36 + 0.24 * std::max(0.0, -ny) + 0.08 * nz;
            const double up = std::max(0.0, -ny * 0.8 + nz * 0.2);
            const double glow = 1.0 + 0.35 * s.caust[i] * up * causticDepth;
            const double hx = sun.x, hy = sun.y, hz = sun.z + 1;
            const double hl = std::sqrt(hx * hx + hy * hy + hz * hz);
            const double specular = std::pow(std::max(0.0, (nx * hx + ny * hy + nz * hz) / hl), 18);
            Rgb c = s.albedo[i] * ((sky + 0.95 * diffuse * glow) * s.ao[i]);
            c = c + Rgb{200, 230, 235} * (0.06 * specular * s.ao[i]);
            c = throughWater(c, dist, wx, wy);
            line[s.x0 + x] = toQRgb(mix(fromQRgb(line[s.x0 + x]), c, a));
        }
    }
}

// A soft dark patch on the floor under and around a colony, where it blocks the light.
void contactShadow(QImage &img, const View &v, double cx, double cy, double rx, double ry,
                   double depth)
{
    forWorldRect(v, cx - rx * 1.4, cy - ry * 1.4, cx + rx * 1.4, cy + ry * 1.4,
                 [&](int px, int py, double wx, double wy) {
                     const double u = (wx - cx) / rx, w = (wy - cy) / ry;
                     const double k = depth * smoothstep(1.3, 0.2, std::sqrt(u * u + w * w));
                     auto *line = reinterpret_cast<QRgb *>(img.scanLine(py));
                     line[px] = toQRgb(fromQRgb(line[px]) * (1.0 - k));
                 });
}

struct Colony {
    int kind = 0;          // 0 brain, 1 staghorn, 2 table, 3 boulder
    double fx = 0, fz = 0; // on the floor, metres: across and away
    double size = 0.5;     // metres
    uint32_t seed = 0;
    Rgb colour, tip;
};

// Brain coral: a dome covered by meandering ridges and grooves, the grooves running like a
// maze over the whole colony and crowding together towards its rim.
void brainCoral(QImage &img, const View &v, const Colony &c, double bx, double by, double k)
{
    // Each colony its own: flatter or taller, with a finer or coarser maze.
    const double rx = c.size * k * 0.55,
                 ry = rx * (0.45 + 0.35 * hashUnit(static_cast<int>(c.seed), 1, 320));
    const double cy = by - ry * 0.55;
    contactShadow(img, v, bx + rx * 0.15, by, rx * 1.05, rx * 0.22, 0.45);
    Sprite s(v, bx - rx, cy - ry, bx + rx, by + rx * 0.2 + 1);
    const double lambda = 0.035 + 0.035 * hashUnit(static_cast<int>(c.seed), 2, 320);
    const double R = c.size * 0.55;
    for (int y = 0; y < s.h; ++y) {
        for (int x = 0; x < s.w; ++x) {
            const double wx = v.ox + (s.x0 + x + 0.5) / v.scale;
            const double wy = v.oy + (s.y0 + y + 0.5) / v.scale;
            // The rim is a little lumpy, never a perfect ellipse.
            const double ang = std::atan2(wy - cy, wx - bx);
            const double lump =
                1.0 + 0.09 * fbm(std::cos(ang) * 2 + c.seed % 17, std::sin(ang) * 2, c.seed, 3);
            const double u = (wx - bx) / (rx * lump), w = (wy - cy) / (ry * lump);
            const double r2 = u * u + w * w;
            const double edge = (1.0 - std::sqrt(r2)) * std::min(rx, ry) * v.scale;
            // It sits on the sand along a curve, the near side of its base lower.
            const double foot = by + rx * 0.16 * std::sqrt(std::max(0.0, 1 - u * u));
            if (edge < -1 || wy > foot + 0.4)
                continue;
            const size_t i = s.at(x, y);
            const double nzs = std::sqrt(std::max(0.0, 1.0 - r2));
            // Position on the dome, metres, unrolled so the maze keeps its width.
            const double tu = std::atan2(u, nzs + 1e-6) * R, tw = std::atan2(w, nzs + 1e-6) * R;
            auto ridge = [&](double a, double b) {
                const double warp = 2.2 * fbm(a * 7, b * 7, c.seed + 1, 3) +
                                    0.3 * valueNoise(a * 18, b * 18, c.seed + 2);
                const double dir = 3.6 * fbm(a * 5, b * 5, c.seed + 3, 2);
                const double ph = (a * std::cos(dir) + b * std::sin(dir)) / lambda + warp;
                const double q = 0.5 + 0.5 * std::cos(2 * M_PI * ph);
                // Rounded ridges with a fine groove along their crest.
                return std::pow(q, 0.7) - 0.22 * smoothstep(0.9, 1.0, q);
            };
            const double e = lambda * 0.08;
            const double r0 = ridge(tu, tw);
            const double du = (ridge(tu + e, tw) - r0) / e * lambda * 0.2;
            const double dw = (ridge(tu, tw + e) - r0) / e * lambda * 0.2;
            double nx = u - du * nzs, ny = w - dw * nzs, nz = nzs;
            const double nl = std::sqrt(nx * nx + ny * ny + nz * nz) + 1e-9;
            nx /= nl;
            ny /= nl;
            nz /= nl;
            s.alpha[i] =
                static_cast<float>(clamp01(edge + 0.5) * clamp01((foot - wy) * v.scale + 0.5));
            s.nx[i] = static_cast<float>(nx);
            s.ny[i] = static_cast<float>(ny);
            s.nz[i] = static_cast<float>(nz);
            const double mottle = fbm(tu * 6, tw * 6, c.seed + 4, 3);
            Rgb col = mix(c.colour * 0.68, c.colour, r0);
            col = mix(col, c.tip, smoothstep(0.75, 1.0, r0) * 0.35);
            col = col * (1.0 + 0.15 * mottle + 0.08 * valueNoise(tu * 300, tw * 300, c.seed + 5));
            s.albedo[i] = col;
            const double low = smoothstep(foot, cy - ry * 0.2, wy); // darker where it meets sand
            // Silt settles on the flanks near the base; dead patches go grey with turf.
            col = mix(col, Rgb{176, 166, 140}, smoothstep(0.5, 0.0, low) * 0.45);
            col = mix(col, Rgb{120, 116, 90},
                      smoothstep(0.25, 0.5, fbm(tu * 3, tw * 3, c.seed + 6, 2)) * 0.5);
            s.ao[i] = static_cast<float>((0.72 + 0.28 * r0) * (0.55 + 0.45 * low));
            s.caust[i] = static_cast<float>(caustics(wx * 0.05, wy * 0.05 + c.fz));
        }
    }
    composite(img, v, s, c.fz, 1.0);
}

// Boulder coral: a lumpy mound with a fine, even surface of tiny pores.
void boulderCoral(QImage &img, const View &v, const Colony &c, double bx, double by, double k)
{
    const double rx = c.size * k * 0.6, ry = rx * 0.62;
    const double cy = by - ry * 0.5;
    contactShadow(img, v, bx + rx * 0.15, by, rx * 1.05, rx * 0.2, 0.45);
    Sprite s(v, bx - rx * 1.15, cy - ry * 1.2, bx + rx * 1.15, by + 1);
    auto height = [&](double u, double w) {
        const double base = 1.0 - u * u - w * w;
        return base + 0.22 * fbm(u * 2.2, w * 2.2, c.seed, 3);
    };
    for (int y = 0; y < s.h; ++y) {
        for (int x = 0; x < s.w; ++x) {
            const double wx = v.ox + (s.x0 + x + 0.5) / v.scale;
            const double wy = v.oy + (s.y0 + y + 0.5) / v.scale;
            if (wy > by + 0.4)
                continue;
            const double u = (wx - bx) / rx, w = (wy - cy) / ry;
            const double h0 = height(u, w);
            if (h0 < -0.05)
                continue;
            const size_t i = s.at(x, y);
            const double e = 0.01;
            const double gx = (height(u + e, w) - h0) / e, gy = (height(u, w + e) - h0) / e;
            const double hz = std::sqrt(std::max(0.0, h0));
            double nx = -gx * 0.5, ny = -gy * 0.5, nz = hz * 1.2 + 0.05;
            const double nl = std::sqrt(nx * nx + ny * ny + nz * nz) + 1e-9;
            s.alpha[i] = static_cast<float>(clamp01(h0 * rx * v.scale * 0.9 + 0.5) *
                                            smoothstep(by + 0.4, by, wy));
            s.nx[i] = static_cast<float>(nx / nl);
            s.ny[i] = static_cast<float>(ny / nl);
            s.nz[i] = static_cast<float>(nz / nl);
            const double pore =
                hashUnit(static_cast<int>(wx * 3 / std::max(0.4, k * 0.02)),
                         static_cast<int>(wy * 3 / std::max(0.4, k * 0.02)), c.seed + 5);
            Rgb col = c.colour * (0.9 + 0.2 * fbm(u * 5, w * 5, c.seed + 6, 3));
            col = col * (pore < 0.2 ? 0.88 : 1.0);
            col = mix(col, c.tip, smoothstep(0.3, 0.9, -w) * 0.25);
            s.albedo[i] = col;
            s.ao[i] = static_cast<float>(0.55 + 0.45 * smoothstep(by, cy - ry * 0.3, wy));
            s.caust[i] = static_cast<float>(caustics(wx * 0.05, wy * 0.05 + c.fz));
        }
    }
    composite(img, v, s, c.fz, 1.0);
}

// Staghorn coral: a thicket of tapering branches forking upwards and outwards, each ending
// in a paler growing tip, their surface rough with small tubular corallites.
struct Segment {
    double x0, y0, z0, x1, y1, z1, r0, r1; // metres: x across, y up, z towards the camera
    double along0, along1;                 // distance from the root, metres
};

void growBranch(std::vector<Segment> &out, Rng &rng, double x, double y, double z, double dx,
                double dy, double dz, double len, double r, double along, int depth)
{
    const int pieces = 3;
    for (int p = 0; p < pieces; ++p) {
        // Branches bend a little as they grow, turning upwards.
        dx += rng.range(-0.15, 0.15);
        dz += rng.range(-0.15, 0.15);
        dy += 0.12;
        const double l = std::sqrt(dx * dx + dy * dy + dz * dz);
        dx /= l;
        dy /= l;
        dz /= l;
        const double step = len / pieces;
        const double r1 = r * (1.0 - 0.12 * (p + 1) / pieces);
        out.push_back(
            {x, y, z, x + dx * step, y + dy * step, z + dz * step, r, r1, along, along + step});
        x += dx * step;
        y += dy * step;
        z += dz * step;
        along += step;
        r = r1;
    }
    if (depth <= 0 || r < 0.004)
        return;
    const int children = rng.chance(0.35) ? 3 : 2;
    for (int c = 0; c < children; ++c) {
        const double spread = rng.range(0.35, 0.8);
        const double az = rng.range(0, 2 * M_PI);
        double ndx = dx + std::cos(az) * spread, ndz = dz + std::sin(az) * spread;
        double ndy = dy * rng.range(0.6, 1.0);
        growBranch(out, rng, x, y, z, ndx, ndy, ndz, len * rng.range(0.65, 0.9),
                   r * rng.range(0.72, 0.85), along, depth - 1);
    }
}

void staghornCoral(QImage &img, const View &v, const Colony &c, double bx, double by, double k)
{
    Rng rng(c.seed);
    std::vector<Segment> segs;
    const int trunks = 3 + rng.below(4);
    for (int t = 0; t < trunks; ++t) {
        const double az = rng.range(0, 2 * M_PI);
        const double lean = rng.range(0.2, 0.9);
        growBranch(segs, rng, rng.range(-0.08, 0.08) * c.size, 0, rng.range(-0.08, 0.08) * c.size,
                   std::cos(az) * lean, 1.0, std::sin(az) * lean, c.size * rng.range(0.3, 0.42),
                   c.size * 0.095, 0, 3);
    }
    double xmin = 1e9, xmax = -1e9, ymax = -1e9, maxAlong = 0;
    for (const Segment &g : segs) {
        xmin = std::min({xmin, g.x0 - g.r0, g.x1 - g.r1});
        xmax = std::max({xmax, g.x0 + g.r0, g.x1 + g.r1});
        ymax = std::max({ymax, g.y0 + g.r0, g.y1 + g.r1});
        maxAlong = std::max(maxAlong, g.along1);
    }
    // Seen from a little above: height rises on the screen, depth towards the camera drops.
    auto sx = [&](double x) { return bx + x * k; };
    auto sy = [&](double y, double z) { return by - (y - z * 0.3) * k; };
    contactShadow(img, v, bx + (xmin + xmax) * 0.5 * k + c.size * 0.1 * k, by,
                  (xmax - xmin) * 0.5 * k * 1.1, c.size * 0.18 * k, 0.5);
    Sprite s(v, sx(xmin) - 1, sy(ymax, -0.5 * c.size) - 1, sx(xmax) + 1, by + c.size * 0.3 * k);
    std::vector<float> along(s.alpha.size(), 0.0f);
    for (const Segment &g : segs) {
        const double ax = sx(g.x0), ay = sy(g.y0, g.z0), bxs = sx(g.x1), bys = sy(g.y1, g.z1);
        const double rmax = std::max(g.r0, g.r1) * k;
        const double ddx = bxs - ax, ddy = bys - ay;
        const double len2 = ddx * ddx + ddy * ddy + 1e-12;
        const double len = std::sqrt(len2);
        forWorldRect(v, std::min(ax, bxs) - rmax, std::min(ay, bys) - rmax,
                     std::max(ax, bxs) + rmax, std::max(ay, bys) + rmax,
                     [&](int px, int py, double wx, double wy) {
                         const int x = px - s.x0, y = py - s.y0;
                         if (x < 0 || y < 0 || x >= s.w || y >= s.h)
                             return;
                         double t = ((wx - ax) * ddx + (wy - ay) * ddy) / len2;
                         t = std::clamp(t, 0.0, 1.0);
                         const double qx = ax + ddx * t, qy = ay + ddy * t;
                         const double r = lerp(g.r0, g.r1, t) * k;
                         const double ox = wx - qx, oy = wy - qy;
                         const double d = std::sqrt(ox * ox + oy * oy);
                         if (d > r + 0.6 / v.scale)
                             return;
                         const double q = std::min(1.0, d / r);
                         const double zc = lerp(g.z0, g.z1, t) * k + std::sqrt(1 - q * q) * r;
                         const size_t i = s.at(x, y);
                         if (zc <= s.depth[i])
                             return;
                         s.depth[i] = static_cast<float>(zc);
                         const double cov = clamp01((r - d) * v.scale + 0.5);
                         s.alpha[i] = std::max(s.alpha[i], static_cast<float>(cov));
                         // Across the branch the normal turns from facing us to its side.
                         const double sxn = -ddy / len, syn = ddx / len;
                         const double side = (ox * sxn + oy * syn) / r;
                         const double tilt = std::clamp(side, -0.97, 0.97);
                         // Small corallites roughen the surface.
                         const double al = lerp(g.along0, g.along1, t);
                         const double around = std::asin(tilt) * lerp(g.r0, g.r1, t);
                         const Cell cc = voronoi(al * 110, around * 110 + g.x0 * 50, c.seed, 0.8);
                         const double bump = smoothstep(0.42, 0.05, cc.d1);
                         const double nxx = sxn * tilt + (al * 110 - cc.cx) * bump * 0.25;
                         const double nyy = syn * tilt + (around * 110 - cc.cy) * bump * 0.25;
                         const double nzz = std::sqrt(std::max(0.02, 1 - tilt * tilt));
                         const double nl = std::sqrt(nxx * nxx + nyy * nyy + nzz * nzz);
                         s.nx[i] = static_cast<float>(nxx / nl);
                         s.ny[i] = static_cast<float>(nyy / nl);
                         s.nz[i] = static_cast<float>(nzz / nl);
                         along[i] = static_cast<float>(al);
                         const double pit = cc.d1 < 0.12 ? 0.7 : 1.0;
                         s.albedo[i] = c.colour * ((0.9 + 0.15 * bump) * pit);
                     });
    }
    for (int y = 0; y < s.h; ++y) {
        for (int x = 0; x < s.w; ++x) {
            const size_t i = s.at(x, y);
            if (s.alpha[i] <= 0)
                continue;
            const double wx = v.ox + (s.x0 + x + 0.5) / v.scale;
            const double wy = v.oy + (s.y0 + y + 0.5) / v.scale;
            // The growing tips are pale; the heart of the thicket and its back are shaded.
            const double tip = smoothstep(0.55, 0.95, along[i] / maxAlong);
            s.albedo[i] = mix(s.albedo[i], c.tip, tip * 0.8);
            const double back = clamp01((s.depth[i] / k + c.size * 0.5) / c.size);
            const double low = clamp01((by - wy) / (c.size * 0.5 * k));
            s.ao[i] = static_cast<float>((0.45 + 0.55 * back) * (0.6 + 0.4 * low));
            s.caust[i] = static_cast<float>(caustics(wx * 0.05, wy * 0.05 + c.fz));
        }
    }
    composite(img, v, s, c.fz, 0.8);
}

// Table coral: a broad flat plate of fused fine branches on a short stem, throwing a deep
// shadow under itself.
void tableCoral(QImage &img, const View &v, const Colony &c, double bx, double by, double k)
{
    const double rx = c.size * k * 0.5, ry = rx * 0.26;
    const double stem = c.size * 0.2 * k;
    const double cy = by - stem;
    const double thick = c.size * 0.035 * k;
    contactShadow(img, v, bx + rx * 0.2, by, rx * 1.05, ry * 0.9, 0.6);
    Sprite s(v, bx - rx * 1.1, cy - ry * 1.2, bx + rx * 1.1, by + 0.5);
    for (int y = 0; y < s.h; ++y) {
        for (int x = 0; x < s.w; ++x) {
            const double wx = v.ox + (s.x0 + x + 0.5) / v.scale;
            const double wy = v.oy + (s.y0 + y + 0.5) / v.scale;
            const size_t i = s.at(x, y);
            const double ang = std::atan2((wy - cy) / ry, (wx - bx) / rx);
            const double rim = 1.0 + 0.07 * fbm(std::cos(ang) * 3, std::sin(ang) * 3, c.seed, 3) +
                               0.03 * valueNoise(ang * 9, 0, c.seed + 1);
            const double u = (wx - bx) / (rx * rim), w = (wy - cy) / (ry * rim);
            const double r = std::sqrt(u * u + w * w);
            const double wl = (wy - cy - thick) / (ry * rim);
            const double rl = std::sqrt(u * u + wl * wl);
            if (r < 1) { // the upper face: fine radial branchlets
                const double rays =
                    0.5 + 0.5 * std::sin(ang * 90 + 4 * fbm(r * 3, ang, c.seed + 2, 2));
                s.alpha[i] = static_cast<float>(clamp01((1 - r) * ry * v.scale * 1.2 + 0.5));
                const double ny = -0.82 + 0.25 * r * w, nz = 0.55;
                s.nx[i] = static_cast<float>(u * 0.25 + (rays - 0.5) * 0.15);
                s.ny[i] = static_cast<float>(ny);
                s.nz[i] = static_cast<float>(nz);
                Rgb col = c.colour * (0.72 + 0.18 * rays + 0.1 * fbm(u * 4, w * 4, c.seed + 3, 2));
                col = mix(col, c.tip, smoothstep(0.85, 1.0, r) * 0.35);
                s.albedo[i] = col;
                s.ao[i] = 1.0f;
            } else if (rl < 1) { // its thick edge, seen below the upper face
                s.alpha[i] = static_cast<float>(clamp01((1 - rl) * ry * v.scale * 1.2 + 0.5));
                s.nx[i] = static_cast<float>(u * 0.4);
                s.ny[i] = 0.3f;
                s.nz[i] = 0.86f;
                s.albedo[i] = c.colour * 0.75;
                s.ao[i] = static_cast<float>(0.45 + 0.3 * std::max(0.0, -u));
            } else if (std::fabs(wx - bx) < rx * 0.07 * (1.0 + (wy - cy) / stem * 0.6) && wy > cy &&
                       wy < by + 0.3) { // the stem in the plate's shadow
                const double q = (wx - bx) / (rx * 0.07);
                s.alpha[i] = 1.0f;
                s.nx[i] = static_cast<float>(q * 0.8);
                s.ny[i] = 0.0f;
                s.nz[i] = static_cast<float>(std::sqrt(std::max(0.05, 1 - q * q * 0.64)));
                s.albedo[i] = c.colour * 0.7;
                s.ao[i] = 0.35f;
            } else {
                continue;
            }
            s.caust[i] = static_cast<float>(caustics(wx * 0.05, wy * 0.05 + c.fz));
        }
    }
    composite(img, v, s, c.fz, 1.0);
}

// A small reef fish side on: a deep or slender body, darker along the back than the belly,
// clear fins, a dark eye with a glint. len in world units; dir -1 faces left.
struct FishKind {
    double depthRatio; // body depth over length
    Rgb back, belly, fin;
    bool forked;
};

void fish(QPainter &p, QPointF at, double len, double dir, double turn, const FishKind &kind,
          double dist, double tiltDeg)
{
    p.save();
    p.translate(at);
    p.rotate(tiltDeg);
    p.scale(dir * len * turn, len); // one unit = the fish's length, head at x = -0.5
    const double d = kind.depthRatio * 0.5;
    auto faded = [&](Rgb c, int alpha) {
        const QRgb f = toQRgb(throughWater(c, dist, at.x(), at.y()));
        return QColor(qRed(f), qGreen(f), qBlue(f), alpha);
    };
    QPainterPath body;
    body.moveTo(-0.5, 0.02);
    body.cubicTo(-0.45, -d * 0.9, -0.15, -d * 1.05, 0.12, -d * 0.8);
    body.cubicTo(0.25, -d * 0.55, 0.3, -d * 0.25, 0.33, -d * 0.18);
    body.lineTo(0.33, d * 0.18);
    body.cubicTo(0.3, d * 0.25, 0.2, d * 0.6, 0.05, d * 0.8);
    body.cubicTo(-0.2, d * 0.95, -0.42, d * 0.7, -0.5, 0.02);
    QPainterPath tail;
    tail.moveTo(0.3, -d * 0.15);
    if (kind.forked) {
        tail.cubicTo(0.38, -d * 0.4, 0.45, -d * 0.8, 0.52, -d * 1.0);
        tail.quadTo(0.44, -d * 0.3, 0.42, 0);
        tail.quadTo(0.44, d * 0.3, 0.52, d * 1.0);
        tail.cubicTo(0.45, d * 0.8, 0.38, d * 0.4, 0.3, d * 0.15);
    } else {
        tail.quadTo(0.42, -d * 0.7, 0.5, -d * 0.8);
        tail.quadTo(0.47, 0, 0.5, d * 0.8);
        tail.quadTo(0.42, d * 0.7, 0.3, d * 0.15);
    }
    tail.closeSubpath();
    QPainterPath dorsal;
    dorsal.moveTo(-0.22, -d * 0.95);
    dorsal.cubicTo(-0.05, -d * 1.45, 0.15, -d * 1.35, 0.26, -d * 0.45);
    dorsal.lineTo(0.1, -d * 0.8);
    dorsal.closeSubpath();
    QPainterPath anal;
    anal.moveTo(-0.02, d * 0.85);
    anal.cubicTo(0.08, d * 1.3, 0.2, d * 1.1, 0.26, d * 0.45);
    anal.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(faded(kind.fin, 150));
    p.drawPath(tail);
    p.drawPath(dorsal);
    p.drawPath(anal);
    QLinearGradient g(QPointF(0, -d), QPointF(0, d));
    g.setColorAt(0.0, faded(kind.back * 0.8, 255));
    g.setColorAt(0.35, faded(kind.back, 255));
    g.setColorAt(0.65, faded(kind.belly, 255));
    g.setColorAt(1.0, faded(kind.belly * 0.85, 255));
    p.setBrush(g);
    p.drawPath(body);
    // The gill cover and the light along the back.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(faded(kind.back * 0.7, 90), 0.012));
    QPainterPath gill;
    gill.moveTo(-0.3, -d * 0.6);
    gill.quadTo(-0.24, 0, -0.3, d * 0.6);
    p.drawPath(gill);
    p.setPen(Qt::NoPen);
    p.setBrush(faded(Rgb{255, 255, 250}, 40));
    p.drawEllipse(QPointF(-0.1, -d * 0.45), 0.25, d * 0.22);
    QPainterPath pectoral;
    pectoral.moveTo(-0.25, d * 0.1);
    pectoral.quadTo(-0.1, d * 0.2, -0.05, d * 0.55);
    pectoral.quadTo(-0.18, d * 0.45, -0.25, d * 0.1);
    p.setBrush(faded(kind.fin, 120));
    p.drawPath(pectoral);
    p.setBrush(faded(Rgb{14, 16, 18}, 255));
    p.drawEllipse(QPointF(-0.38, -d * 0.2), 0.045, 0.045 / turn * 0.9);
    p.setBrush(faded(Rgb{230, 240, 240}, 200));
    p.drawEllipse(QPointF(-0.393, -d * 0.24), 0.013, 0.013);
    p.restore();
}

} // namespace

QImage livingCorals(const View &v)
{
    // Open water above; the sandy floor below runs into the haze.
    QImage img = fillWorld(v, [](double x, double y) {
        Rgb c = openWater(x, y);
        // Shafts of light slanting down from the surface.
        const double ang = std::atan2(x - 40, y + 70);
        const double shaft = fbm(ang * 9, 0.3, 310, 3);
        c = c + Rgb{40, 56, 50} * (smoothstep(0.05, 0.6, shaft) * clamp01(1 - y / 80) * 0.5);
        if (y < 6) // the underside of the surface, rippled and bright
            c = mix(c, Rgb{170, 220, 226},
                    smoothstep(6, 0, y) * (0.3 + 0.4 * caustics(x * 0.05, y * 0.2)));
        if (y > kHorizon + 1) {
            const double d = kFloor / (y - kHorizon);
            const double fx = (x - 75) * d / kFocal, fz = d;
            const double ripple = std::sin((fx * 0.6 + fz) * 9 + 2 * fbm(fx, fz, 311, 2));
            const double broad = fbm(fx * 0.6, fz * 0.6, 312, 3);
            Rgb sand = mix(Rgb{206, 196, 168}, Rgb{176, 164, 136}, clamp01(0.5 + broad));
            sand = sand * (0.93 + 0.05 * ripple + 0.06 * valueNoise(fx * 12, fz * 12, 313));
            // Between the colonies: coral rubble, dark algal turf, pink crusts.
            const double near = std::exp(-d * 0.12);
            const Cell rub = voronoi(fx * 7, fz * 7, 316, 0.9);
            const double rubbly = smoothstep(-0.1, 0.3, fbm(fx * 0.5, fz * 0.5, 317, 3));
            if (rub.d1 < 0.32 && hashUnit(static_cast<int>(rub.id), 0, 318) < rubbly) {
                const double t = hashUnit(static_cast<int>(rub.id), 1, 318);
                Rgb bit = t < 0.5 ? Rgb{214, 206, 186}
                                  : (t < 0.8 ? Rgb{150, 140, 110} : Rgb{176, 130, 140});
                bit = bit * (0.8 + 0.3 * smoothstep(0.32, 0.1, rub.d1)); // rounded, shaded edge
                sand = mix(sand, bit, near * smoothstep(0.34, 0.26, rub.d1));
            }
            const double turf = smoothstep(0.1, 0.45, fbm(fx * 1.2, fz * 1.2, 319, 3));
            sand = mix(sand, Rgb{118, 112, 78} * (0.9 + 0.2 * valueNoise(fx * 20, fz * 20, 321)),
                       turf * 0.65);
            sand = sand * (0.86 + 0.3 * caustics(fx, fz) * std::exp(-d * 0.08) * (1 - turf * 0.5));
            const Rgb seen = throughWater(sand, d, x, y);
            c = mix(c, seen, smoothstep(kHorizon + 1, kHorizon + 4, y));
        }
        return c;
    });
    // Colonies scattered over the floor, denser in patches, none on top of another.
    Rng rng(2020);
    std::vector<Colony> colonies;
    const Rgb brains[] = {{186, 160, 96}, {164, 150, 88}, {194, 152, 106}, {170, 140, 100}};
    const Rgb branches[] = {{200, 150, 96}, {180, 128, 120}, {168, 150, 90}, {214, 170, 120}};
    const Rgb plates[] = {{160, 140, 96}, {176, 150, 110}, {140, 136, 104}};
    const Rgb boulders[] = {{196, 170, 112}, {170, 140, 140}, {186, 166, 120}, {160, 156, 120}};
    for (int tries = 0; tries < 9000 && colonies.size() < 240; ++tries) {
        const double fz = 1.3 + 13 * std::pow(rng.uniform(), 1.15);
        const double fx = rng.range(-1.15, 1.15) * fz * 75 / kFocal;
        const double patch = fbm(fx * 0.4, fz * 0.4, 315, 2);
        if (rng.uniform() > 0.6 + patch * 1.5)
            continue;
        Colony c;
        const double pick = rng.uniform();
        c.kind = pick < 0.3 ? 0 : (pick < 0.6 ? 1 : (pick < 0.8 ? 2 : 3));
        if (c.kind == 2 && fz < 2.6) // plates up close would hide the reef
            c.kind = 0;
        c.size = rng.range(0.35, 1.0) * (c.kind == 2 ? 1.3 : 1.0);
        c.fx = fx;
        c.fz = fz;
        bool free = true;
        for (const Colony &o : colonies) {
            const double dx = o.fx - fx, dz = o.fz - fz;
            if (dx * dx + dz * dz < std::pow(0.2 * (o.size + c.size), 2)) {
                free = false;
                break;
            }
        }
        if (!free)
            continue;
        c.seed = static_cast<uint32_t>(rng.next() & 0xFFFFFu);
        switch (c.kind) {
        case 0:
            c.colour = brains[rng.below(4)] * rng.range(0.9, 1.1);
            c.tip = Rgb{214, 204, 160};
            break;
        case 1:
            c.colour = branches[rng.below(4)] * rng.range(0.9, 1.1);
            c.tip = rng.chance(0.4) ? Rgb{176, 170, 226} : Rgb{240, 230, 210};
            break;
        case 2:
            c.colour = plates[rng.below(3)] * rng.range(0.9, 1.1);
            c.tip = Rgb{214, 214, 190};
            break;
        default:
            c.colour = boulders[rng.below(4)] * rng.range(0.9, 1.1);
            c.tip = Rgb{220, 200, 170};
            break;
        }
        colonies.push_back(c);
    }
    // Two colonies right in front of the lens frame the view at its lower corners.
    {
        Colony left;
        left.kind = 1;
        left.fx = -1.05;
        left.fz = 1.1;
        left.size = 0.8;
        left.seed = 90125;
        left.colour = Rgb{200, 160, 120};
        left.tip = Rgb{176, 170, 226};
        Colony right;
        right.kind = 0;
        right.fx = 1.0;
        right.fz = 1.05;
        right.size = 0.75;
        right.seed = 90126;
        right.colour = Rgb{190, 150, 104};
        right.tip = Rgb{214, 204, 160};
        colonies.push_back(left);
        colonies.push_back(right);
    }
    std::sort(colonies.begin(), colonies.end(),
              [](const Colony &a, const Colony &b) { return a.fz > b.fz; });
    for (const Colony &c : colonies) {
        const double by = kHorizon + kFloor / c.fz;
        const double bx = 75 + c.fx * kFocal / c.fz;
        const double k = kFocal / c.fz; // world units per metre at that distance
        switch (c.kind) {
        case 0:
            brainCoral(img, v, c, bx, by, k);
            break;
        case 1:
            staghornCoral(img, v, c, bx, by, k);
            break;
        case 2:
            tableCoral(img, v, c, bx, by, k);
            break;
        default:
            boulderCoral(img, v, c, bx, by, k);
            break;
        }
    }
    // Fish: a school of small blue-green damselfish over the thicket, a few orange ones, a
    // yellow one nearer.
    QPainter p(&img);
    setWorld(p, v);
    const FishKind chromis{0.42, {96, 176, 184}, {214, 238, 230}, {170, 220, 220}, true};
    const FishKind anthias{0.36, {246, 128, 70}, {246, 184, 160}, {250, 160, 110}, true};
    const FishKind tang{0.62, {226, 190, 36}, {240, 214, 70}, {230, 190, 40}, false};
    struct Swimmer {
        double z, x, y;
        const FishKind *kind;
        double len;
    };
    std::vector<Swimmer> school;
    for (int i = 0; i < 30; ++i) {
        const double z = rng.range(1.3, 3.2);
        const double h = rng.range(0.5, 1.2);
        school.push_back({z, 55 + rng.range(-1.0, 1.0) * kFocal / z,
                          kHorizon + (kFloor - h * kFocal) / z, &chromis,
                          0.1 * kFocal / z * rng.range(0.85, 1.15)});
    }
    for (int i = 0; i < 7; ++i) {
        const double z = rng.range(1.8, 5);
        const double h = rng.range(0.4, 0.9);
        school.push_back({z, rng.range(95, 145), kHorizon + (kFloor - h * kFocal) / z, &anthias,
                          0.09 * kFocal / z});
    }
    school.push_back({1.5, 26, 50, &tang, 0.15 * kFocal / 1.5});
    std::sort(school.begin(), school.end(),
              [](const Swimmer &a, const Swimmer &b) { return a.z > b.z; });
    for (const Swimmer &f : school) {
        const double dir = rng.chance(0.7) ? -1 : 1;
        fish(p, QPointF(f.x, f.y), f.len, dir, rng.range(0.6, 1.0), *f.kind, f.z,
             rng.range(-12, 12));
    }
    // Specks drifting in the water, a few out of focus near the lens.
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 140; ++i) {
        const double x = rng.range(0, 150), y = rng.range(0, 112);
        const bool near = rng.chance(0.08);
        const double r = near ? rng.range(0.6, 1.2) : rng.range(0.08, 0.22);
        p.setBrush(QColor(220, 236, 232, near ? 24 : 70));
        p.drawEllipse(QPointF(x, y), r, r);
    }
    p.end();
    Finish f;
    f.desaturate = 0.1;
    f.grain = 5;
    f.mottle = 0.03;
    f.vignette = 0.3;
    finish(img, v, 203, f);
    return img;
}

} // namespace paint
