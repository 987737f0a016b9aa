// SPDX-License-Identifier: GPL-3.0-or-later
#include "props.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace paint {

void setWorld(QPainter &p, const View &v)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    p.scale(v.scale, v.scale);
    p.translate(-v.ox, -v.oy);
}

namespace {

// The hammer is modelled in its own units: its length is 1, the handle's axis runs from the
// head's centre (hy = 0) to the end of the grip (hy = 1), and hx runs along the head, the
// pick towards -hx and the square striking face at +hx. It lies on its side, so seen from
// above the head shows one flank and the handle the broad side of its oval section. Heights
// are in the same units, from the ground it rests on.

struct Knot {
    double at, value;
};

// Piecewise linear through knots in increasing order of `at`.
template <size_t N> double through(const Knot (&k)[N], double t)
{
    if (t <= k[0].at)
        return k[0].value;
    for (size_t i = 1; i < N; ++i) {
        if (t <= k[i].at)
            return lerp(k[i - 1].value, k[i].value, (t - k[i - 1].at) / (k[i].at - k[i - 1].at));
    }
    return k[N - 1].value;
}

// A forged head, dropped-forged in one piece: a square poll ending in a flat striking face,
// a short neck, the swelling round the eye with its collar running down the handle, and a
// pick tapering to a point and curving a little towards the handle.
const double kPickEnd = -0.37, kFaceEnd = 0.215;
const Knot kHeadHalfWidth[] = {{-0.37, 0.003},  {-0.33, 0.01},   {-0.25, 0.021}, {-0.14, 0.034},
                               {-0.075, 0.045}, {-0.055, 0.068}, {0.03, 0.07},   {0.058, 0.051},
                               {0.075, 0.05},   {0.105, 0.064},  {0.215, 0.064}};
const Knot kHeadHalfThick[] = {{-0.37, 0.004}, {-0.33, 0.01},   {-0.22, 0.022},
                               {-0.08, 0.034}, {-0.052, 0.044}, {0.215, 0.044}};
const Knot kHeadCentre[] = {{-0.37, 0.036},  {-0.27, 0.018}, {-0.16, 0.006}, {-0.07, 0.0},
                            {-0.052, 0.008}, {0.034, 0.008}, {0.05, 0.0}};
// The pick is forged to a ridge along its top, so its two facets take the light differently.
const Knot kHeadSquareness[] = {{-0.37, 1.15}, {-0.2, 1.3}, {-0.09, 2.4},
                                {-0.06, 4.0},  {0.06, 4.0}, {0.1, 7.0}};
const double kHeadRest = 0.044; // the head lies on its flank: its half thickness

// A hickory handle, oval in section, thickening into the grip and flaring at the butt.
const Knot kHandleHalfWidth[] = {{0.0, 0.03},   {0.1, 0.031},   {0.3, 0.034}, {0.55, 0.037},
                                 {0.88, 0.043}, {0.975, 0.048}, {1.0, 0.043}};
const double kHandleFlat = 0.8; // thickness over width of its section
const double kHandleRest = 0.048 * kHandleFlat;

// Height across a section, 1 on the axis. The rounded pick keeps a smooth superellipse; the
// squarer poll and eye are forged flats: a plane flank meeting a narrow chamfer at a crease,
// so the flank, the chamfer and the edge beyond each catch the light on their own.
double section(double a, double p)
{
    const double round = std::pow(std::max(0.0, 1 - std::pow(std::fabs(a), p)), 1 / p);
    const double chamfer = 0.17, edge = 0.38;
    const double faceted = 1 - (1 - edge) * clamp01((std::fabs(a) - (1 - chamfer)) / chamfer);
    return lerp(round, faceted, smoothstep(2.4, 4.0, p));
}

// Height of the head's upper surface; `a` gets the position across the flank (-1..1).
double headTop(double hx, double hy, double *a = nullptr)
{
    hx = std::clamp(hx, kPickEnd, kFaceEnd);
    double w = through(kHeadHalfWidth, hx), t = through(kHeadHalfThick, hx);
    if (hx > 0.2) { // the striking face's chamfered rim
        const double s = (hx - 0.2) / (kFaceEnd - 0.2);
        w *= 1 - 0.1 * s * s;
        t *= 1 - 0.04 * s * s;
    }
    const double across = std::clamp((hy - through(kHeadCentre, hx)) / w, -0.995, 0.995);
    if (a)
        *a = across;
    // The forging left the flanks faintly dimpled, so they mirror the sky unevenly.
    const double dimple =
        0.0025 * valueNoise(hx * 38, hy * 38, 4062) + 0.001 * valueNoise(hx * 110, hy * 110, 4063);
    const double sec = section(across, through(kHeadSquareness, hx));
    return kHeadRest + t * sec + dimple * std::min(1.0, 4 * sec);
}

double handleHalfWidth(double hy)
{
    double w = through(kHandleHalfWidth, hy);
    if (hy > 0.985) { // the rounded end of the butt
        const double s = std::min(1.0, (hy - 0.985) / 0.015);
        w *= std::sqrt(std::max(0.0, 1 - s * s * 0.9));
    }
    return w;
}

double handleTop(double hx, double hy, double *a = nullptr)
{
    hy = std::clamp(hy, 0.0, 1.0);
    const double w = handleHalfWidth(hy);
    const double across = std::clamp(hx / w, -0.995, 0.995);
    if (a)
        *a = across;
    return kHandleRest + kHandleFlat * w * std::sqrt(1 - across * across);
}

struct Px {
    float cover = 0;               // of the pixel by the hammer, before the ground hides any of it
    float top = -1e9f, bottom = 0; // world heights of the hammer's surfaces
    float ground = 0;
    float hx = 0, hy = 0, across = 0;
    uint8_t part = 0; // 1 head, 2 handle
};

const double kAmbient = 0.38, kDiffuse = 0.72;

Rgb tinted(Rgb c, Rgb k)
{
    return Rgb{c.r * k.r, c.g * k.g, c.b * k.b};
}

double percentile(std::vector<float> v, double q, double fallback)
{
    if (v.empty())
        return fallback;
    const size_t k = std::min(v.size() - 1, static_cast<size_t>(q * v.size()));
    std::nth_element(v.begin(), v.begin() + static_cast<long>(k), v.end());
    return v[k];
}

} // namespace

void paintHammer(QImage &img, const View &v, double x, double y, double angle, double length,
                 const Surface *ground, const HammerLight &light)
{
    // Light as the scene's, from the upper left.
    const double kElevation = light.elevation * M_PI / 180;
    const double kLx = -std::cos(kElevation) * M_SQRT1_2, kLy = kLx, kLz = std::sin(kElevation);
    // The shadow it throws on the ground is taken a little lower, as the scene's relief shadows
    // are long: it falls clear of the hammer's outline instead of hiding under it.
    const double kShadowElevation = light.shadowElevation * M_PI / 180;
    if (ground && (ground->view.width != img.width() || ground->view.height != img.height()))
        ground = nullptr;
    const double rad = angle * M_PI / 180;
    const double exx = std::sin(rad), exy = -std::cos(rad); // along the head, towards the face
    const double eyx = std::cos(rad), eyy = std::sin(rad);  // along the handle
    const double L = length, sc = v.scale;
    const double tanEl = std::tan(kShadowElevation);
    const double reach = 0.18 * L + 3; // world units a shadow can fall from the hammer

    // The pixels that can change: the hammer's outline, its shadow down-right of it and the
    // contact shadow round it.
    double wx0 = 1e9, wy0 = 1e9, wx1 = -1e9, wy1 = -1e9;
    for (double cx : {kPickEnd - 0.02, kFaceEnd + 0.02})
        for (double cy : {-0.08, 1.02}) {
            const double wx = x + (cx * exx + cy * eyx) * L, wy = y + (cx * exy + cy * eyy) * L;
            wx0 = std::min(wx0, wx);
            wy0 = std::min(wy0, wy);
            wx1 = std::max(wx1, wx);
            wy1 = std::max(wy1, wy);
        }
    const double margin = 0.08 * L;
    // Beyond the top and left edges too: a part of the hammer out of the picture still
    // throws its shadow into it.
    const int bx0 = static_cast<int>(std::floor((wx0 - margin - v.ox) * sc));
    const int by0 = static_cast<int>(std::floor((wy0 - margin - v.oy) * sc));
    const int bx1 =
        std::min(img.width() - 1, static_cast<int>(std::ceil((wx1 + reach - v.ox) * sc)));
    const int by1 =
        std::min(img.height() - 1, static_cast<int>(std::ceil((wy1 + reach - v.oy) * sc)));
    if (bx1 < std::max(0, bx0) || by1 < std::max(0, by0))
        return;
    const int bw = bx1 - bx0 + 1, bh = by1 - by0 + 1;
    std::vector<Px> px(static_cast<size_t>(bw) * bh);
    auto at = [&](int i, int j) -> Px & { return px[static_cast<size_t>(j) * bw + i]; };

    // The hammer's shape: which part covers each pixel and how high its surface stands.
    const double pxUnit = 1.0 / (L * sc); // an output pixel in hammer units
    std::vector<float> headGround, gripGround;
    for (int j = 0; j < bh; ++j)
        for (int i = 0; i < bw; ++i) {
            Px &p = at(i, j);
            const double dx = v.wx(bx0 + i) - x, dy = v.wy(by0 + j) - y;
            const double hx = (dx * exx + dy * exy) / L, hy = (dx * eyx + dy * eyy) / L;
            p.hx = static_cast<float>(hx);
            p.hy = static_cast<float>(hy);
            if (ground)
                p.ground =
                    ground->height[static_cast<size_t>(std::max(0, by0 + j)) * ground->view.width +
                                   std::max(0, bx0 + i)];
            double z = -1, zb = 0, a = 0, cover = 0;
            if (hx > kPickEnd - 2 * pxUnit && hx < kFaceEnd + 2 * pxUnit) {
                const double cx = std::clamp(hx, kPickEnd, kFaceEnd);
                const double off = std::fabs(hy - through(kHeadCentre, cx));
                const double w = through(kHeadHalfWidth, cx);
                const double c = clamp01(
                    std::min(w - off, std::min(hx - kPickEnd, kFaceEnd - hx)) / pxUnit + 0.5);
                if (c > 0) {
                    z = headTop(hx, hy, &a);
                    zb = 2 * kHeadRest - z;
                    cover = c;
                    p.part = 1;
                }
            }
            if (hy > -2 * pxUnit && hy < 1 + 2 * pxUnit) {
                const double w = handleHalfWidth(std::clamp(hy, 0.0, 1.0));
                const double c =
                    clamp01(std::min(w - std::fabs(hx), std::min(hy, 1 - hy)) / pxUnit + 0.5);
                // The handle runs into the eye: wherever the head covers it, the head shows.
                if (c > 0 && p.part == 1) {
                    cover = cover + (1 - cover) * c;
                } else if (c > 0) {
                    z = handleTop(hx, hy, &a);
                    zb = 2 * kHandleRest - z;
                    cover = c;
                    p.part = 2;
                }
            }
            if (p.part == 0)
                continue;
            p.cover = static_cast<float>(cover);
            p.top = static_cast<float>(z * L);
            p.bottom = static_cast<float>(zb * L);
            p.across = static_cast<float>(a);
            if (ground && cover > 0.5) {
                if (hy < 0.12)
                    headGround.push_back(p.ground);
                else if (hy > 0.6)
                    gripGround.push_back(p.ground);
            }
        }
    // It settles on the highest stones under the head and under the grip, and sinks between
    // the others, so the ones that stand proud hide a little of it.
    // On loose gravel it beds down among the stones as far as their relief lets it: the
    // rougher the ground, the deeper, never more than half its thickness.
    const double rough = percentile(headGround, 0.95, 0.0) - percentile(headGround, 0.3, 0.0);
    const double sink = std::clamp(1.0 * rough, 0.0, 0.7 * kHeadRest * L);
    const double restHead = percentile(headGround, 0.6, 0.0) - sink;
    const double restGrip = percentile(gripGround, 0.55, restHead) - sink;
    for (Px &p : px) {
        if (p.part == 0)
            continue;
        const double rest = lerp(restHead, restGrip, clamp01((p.hy - 0.05) / 0.8));
        p.top += static_cast<float>(rest);
        p.bottom += static_cast<float>(rest);
    }

    // Sunlight: marched from each point towards the sun over the hammer's relief, the shadow
    // softening the further it falls, as the scene's shadows do.
    std::vector<float> shadow(px.size(), 0.0f);
    const double step = M_SQRT2 / sc; // a pixel across and a pixel up at a time
    const int steps = static_cast<int>(reach / step) + 1;
    for (int j = 0; j < bh; ++j)
        for (int i = 0; i < bw; ++i) {
            const Px &p = at(i, j);
            const bool onHammer = p.part != 0 && p.cover > 0.5;
            const double h0 = onHammer ? p.top : p.ground;
            double occ = 0;
            for (int k = 1; k <= steps; ++k) {
                const double t = k * step;
                const int qi = i - k, qj = j - k;
                if (qi < 0 || qj < 0)
                    break;
                const Px &q = at(qi, qj);
                const double ray = h0 + t * tanEl;
                const double soft = 0.2 + 0.1 * t;
                if (q.part != 0) {
                    const double o = q.cover * clamp01((q.top - ray) / soft + 0.5) *
                                     clamp01((ray - q.bottom) / soft + 0.5);
                    occ = std::max(occ, o);
                }
                if (onHammer && ground) // stones standing up beside it shade it too
                    occ = std::max(occ, clamp01((q.ground - ray) / soft + 0.5));
            }
            shadow[static_cast<size_t>(j) * bw + i] = static_cast<float>(occ);
        }

    // Where it touches, the ground round it gets little sky: a dark rim that fades out.
    std::vector<float> contact(px.size(), 0.0f), wide;
    for (size_t i = 0; i < px.size(); ++i)
        if (px[i].part != 0)
            contact[i] = px[i].cover * static_cast<float>(
                                           clamp01(1 - (px[i].bottom - px[i].ground) / (0.05 * L)));
    wide = contact;
    boxBlur(contact, bw, bh, std::max(1, static_cast<int>(std::lround(0.012 * L * sc))));
    boxBlur(wide, bw, bh, std::max(1, static_cast<int>(std::lround(0.05 * L * sc))));
    // Right at the edge the ground sees almost no sky: a tight dark line hugging the outline.
    for (float &c : contact)
        c = static_cast<float>(clamp01(1.8 * c));
    for (float &c : wide)
        c = static_cast<float>(clamp01(1.4 * c));

    // What the steel mirrors: an overcast sky overhead, the ground towards its sides.
    Rgb groundTone{0, 0, 0};
    {
        int n = 0;
        for (int j = std::max(0, -by0); j < bh; j += 2)
            for (int i = std::max(0, -bx0); i < bw; i += 2) {
                groundTone = groundTone + fromQRgb(img.pixel(bx0 + i, by0 + j));
                ++n;
            }
        groundTone = groundTone * (1.0 / std::max(1, n));
    }
    const Rgb sky = light.sky;
    const double flat = kAmbient + kDiffuse * kLz;
    // Half vector between the sun and the camera looking straight down.
    double hvx = kLx, hvy = kLy, hvz = kLz + 1;
    {
        const double n = std::sqrt(hvx * hvx + hvy * hvy + hvz * hvz);
        hvx /= n;
        hvy /= n;
        hvz /= n;
    }
    const double e = std::max(0.0015, 0.6 * pxUnit);
    // Which flank of the head, across it, is turned towards the sun.
    const double sunSide = std::clamp((eyx * kLx + eyy * kLy) / std::cos(kElevation), -1.0, 1.0);
    // And which side of the handle: across the handle is along the head.
    const double sunAlongHead =
        std::clamp((exx * kLx + exy * kLy) / std::cos(kElevation), -1.0, 1.0);
    for (int j = std::max(0, -by0); j < bh; ++j) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(by0 + j));
        for (int i = std::max(0, -bx0); i < bw; ++i) {
            const size_t idx = static_cast<size_t>(j) * bw + i;
            const Px &p = px[idx];
            Rgb g = fromQRgb(line[bx0 + i]);
            g = g * ((1 - 0.74 * shadow[idx]) * (1 - 0.7 * contact[idx]) * (1 - 0.4 * wide[idx]));
            if (p.part == 0 || p.cover <= 0) {
                line[bx0 + i] = toQRgb(g);
                continue;
            }
            const double hx = p.hx, hy = p.hy;
            // The surface's slope, from its height either side, in world terms.
            double dzx, dzy;
            if (p.part == 1) {
                dzx = (headTop(hx + e, hy) - headTop(hx - e, hy)) / (2 * e);
                dzy = (headTop(hx, hy + e) - headTop(hx, hy - e)) / (2 * e);
                // Forging left the flanks faintly dimpled.
                dzx += 0.05 * valueNoise(hx * 90, hy * 90, 4041);
                dzy += 0.05 * valueNoise(hx * 90 + 7, hy * 90, 4042);
            } else {
                dzx = (handleTop(hx + e, hy) - handleTop(hx - e, hy)) / (2 * e);
                dzy = (handleTop(hx, hy + e) - handleTop(hx, hy - e)) / (2 * e);
            }
            double gx = dzx * exx + dzy * eyx, gy = dzx * exy + dzy * eyy;
            const double gl = std::sqrt(gx * gx + gy * gy);
            if (gl > 6) {
                gx *= 6 / gl;
                gy *= 6 / gl;
            }
            const double inv = 1 / std::sqrt(gx * gx + gy * gy + 1);
            const double nx = -gx * inv, ny = -gy * inv, nz = inv;
            const double sun = 1 - 0.85 * shadow[idx];
            const double lam = std::max(0.0, nx * kLx + ny * kLy + nz * kLz) * sun;
            // Skylight reaches the underside of a round form less, and the ground reflects
            // a little of its own colour up into it.
            const double skyLight = kAmbient * (0.45 + 0.55 * nz);
            const double nh = std::max(0.0, nx * hvx + ny * hvy + nz * hvz);
            Rgb c;
            if (p.part == 1) {
                const double a = std::fabs(p.across);
                // Bright where use and the grinder have worn the forging skin off: the edges,
                // the striking face and the pick's point, and scuffs where it was knocked
                // against the rock.
                const double scuff = 0.5 + 0.5 * valueNoise(hx * 160, hy * 30, 4043);
                const double knock = smoothstep(0.5, 0.8, fbm(hx * 26, hy * 26, 4053, 3)) *
                                     (0.6 + 0.4 * valueNoise(hx * 220, hy * 220, 4054));
                double wear = smoothstep(0.7, 0.97, a) * (0.55 + 0.45 * scuff) +
                              smoothstep(0.17, 0.21, hx) + smoothstep(-0.26, -0.35, hx) * 0.8 +
                              0.7 * knock;
                // Scratches in every direction, each a fine bright line.
                double scratch = 0;
                for (int k = 0; k < 3; ++k) {
                    const double th = 0.7 + 1.3 * k;
                    const double along = hx * std::cos(th) + hy * std::sin(th);
                    const double off = -hx * std::sin(th) + hy * std::cos(th);
                    const double line = std::fabs(valueNoise(off * 260, along * 12, 4055 + k));
                    scratch = std::max(
                        scratch,
                        smoothstep(0.045, 0.0, line) *
                            smoothstep(0.1, 0.5, valueNoise(along * 40, off * 9, 4058 + k)));
                }
                wear = clamp01(wear + 0.6 * scratch);
                // Rust in freckles and in a bloom round the eye where the handle holds damp.
                const double bloom = fbm(hx * 22, hy * 22, 4044, 3);
                const double speck = valueNoise(hx * 140, hy * 140, 4045);
                double rust = smoothstep(0.3, 0.6, bloom) * 0.4 +
                              smoothstep(0.5, 0.8, speck) * 0.55 +
                              0.35 * smoothstep(0.06, 0.0, std::fabs(hx)) *
                                  smoothstep(0.02, 0.05, hy - through(kHeadCentre, 0.0));
                rust = clamp01(rust) * (1 - wear);
                // The forging skin: blue-black scale, mottled, dull.
                const double skin = fbm(hx * 55, hy * 55, 4056, 3);
                const double f0 = lerp(0.07, 0.6, wear) * (1 - 0.85 * rust);
                const double fres = f0 + (1 - f0) * std::pow(1 - nz, 5) * 0.5;
                // The reflected view: a cloudy sky overhead, the ground at grazing angles.
                const double rz = 2 * nz * nz - 1;
                const double cloud = smoothstep(-0.3, 0.5, fbm(nx * 3 + hx * 4, ny * 3, 4057, 3));
                const Rgb skyHere = mix(light.cloud, sky, cloud);
                const Rgb env = mix(groundTone * 0.6, skyHere, smoothstep(-0.2, 0.7, rz));
                const double shine = lerp(30, 160, wear);
                const double glint = std::pow(nh, shine) * (shine + 2) / 40 * sun;
                const Rgb forged =
                    mix(Rgb{34, 37, 44}, Rgb{70, 68, 66}, smoothstep(-0.5, 0.6, skin));
                const Rgb diffuseAlbedo =
                    mix(mix(forged, Rgb{84, 86, 88}, wear), Rgb{118, 64, 36}, rust);
                c = (diffuseAlbedo * (skyLight / flat) +
                     tinted(diffuseAlbedo, light.sunTint) * (kDiffuse * lam / flat)) *
                        (1 - fres) +
                    env * fres + tinted(Rgb{255, 250, 240}, light.sunTint) * (glint * f0 * 1.4);
                c = c * (0.96 + 0.06 * valueNoise(hx * 20, hy * 320, 4046)); // grinding marks
                // The bevelled edges: the one turned to the sun catches it in a bright line,
                // the one turned away goes dark.
                const double nh2 = std::sqrt(nx * nx + ny * ny) + 1e-9;
                const double facing = (nx * kLx + ny * kLy) / (nh2 * std::cos(kElevation));
                const double rim = smoothstep(0.6, 0.93, a) * smoothstep(0.05, 0.3, nh2);
                c = mix(c, Rgb{232, 234, 236}, 0.9 * rim * smoothstep(-0.1, 0.5, facing) * sun);
                c = c * (1 - 0.6 * rim * smoothstep(0.0, 0.5, -facing));
                // The flank mirrors the bright sky more towards its sunward side.
                c = mix(c, sky,
                        (0.02 + 0.11 * smoothstep(-0.6, 1.0, p.across * sunSide)) * (1 - rust) *
                            (0.4 + 0.6 * wear));
                // and a broad soft band of brighter cloud slides along it.
                const double band = smoothstep(-0.2, 0.7, valueNoise(hx * 5 + 3, hy * 2, 4068));
                c = mix(c, sky, 0.08 * band * (1 - rust) * sun);
            } else {
                // Straight-grained hickory: streaks along the handle wander and pinch,
                // with fine fibres, a darker heart and the grip worn dark by hands.
                // The lines drift across the handle and bunch up or spread apart, and each
                // one has its own width and darkness that change along its length.
                const double wander =
                    14 * fbm(hy * 1.3, hx * 5, 4047, 3) + 4 * fbm(hy * 5, hx * 12, 4064, 2);
                const double pitch = 380 + 240 * fbm(hy * 1.2 + 5, hx * 3, 4052, 2);
                const double phase = hx * pitch + wander + 2 * p.across;
                const double strand = std::floor(phase / (2 * M_PI));
                const double own = 0.5 + 0.5 * valueNoise(strand * 1.7, hy * 5, 4066);
                const double sharp = 3 + 7 * hashUnit(static_cast<int>(strand), 0, 4067);
                const double streak =
                    std::pow(0.5 + 0.5 * std::sin(phase), sharp / 6) * (0.25 + 0.9 * own);
                const double fibre = valueNoise(hx * 700, hy * 14, 4048);
                // Grain finer than the picture can resolve blends into an even tone.
                const double periodPx = 2 * M_PI / pitch * L * sc;
                const double resolved = smoothstep(2.0, 4.5, periodPx);
                Rgb alb =
                    mix(Rgb{168, 126, 82}, Rgb{104, 70, 42},
                        lerp(0.12, 0.75 * streak, resolved) + 0.15 * (1 + fbm(hy * 3, 1, 4049, 2)));
                alb = alb * (0.93 + 0.12 * fibre);
                // The grip is worn smooth and pale where the hand holds it, and greyed by
                // sweat and dirt round that patch.
                const double held = smoothstep(0.62, 0.72, hy) * smoothstep(0.93, 0.85, hy) *
                                    smoothstep(0.85, 0.2, std::fabs(p.across));
                alb = mix(alb, Rgb{176, 142, 104}, 0.35 * held);
                const double grime =
                    smoothstep(0.55, 0.95, hy) * (0.55 + 0.45 * fbm(hx * 40, hy * 10, 4050, 2));
                alb = mix(alb, Rgb{96, 72, 50}, 0.4 * grime);
                // Dried mud and sweat in patches along its length, darker along the sides.
                const double dirt = smoothstep(-0.15, 0.45, fbm(hx * 30, hy * 12, 4059, 3)) *
                                    (0.5 + 0.5 * std::fabs(p.across));
                alb = mix(alb, Rgb{100, 80, 62}, 0.5 * dirt);
                const double ding = smoothstep(0.72, 0.9, valueNoise(hx * 90, hy * 60, 4051));
                alb = alb * (1 - 0.25 * ding);
                // Old varnish: a narrow bright streak along the rounded side, broken where it is
                // worn.
                const double varnish = 0.55 + 0.45 * valueNoise(hx * 40, hy * 9, 4069);
                const double gloss = (std::pow(nh, 70) * 0.55 + std::pow(nh, 12) * 0.08) * varnish *
                                     (1 - 0.6 * grime) * (1 - 0.7 * dirt) * sun;
                c = alb * (skyLight / flat) + tinted(alb, light.sunTint) * (kDiffuse * lam / flat) +
                    tinted(Rgb{240, 230, 210}, light.sunTint) * gloss;
                // Its rounded side turned from the sun goes into shade down to its edge.
                c = c * (1 - 0.5 * smoothstep(-0.1, 0.9, -p.across * sunAlongHead)) *
                    (1 - 0.22 * smoothstep(0.75, 1.0, std::fabs(p.across)));
            }
            // Dust of the ground it lies on, thicker low down its flanks, and a few grains
            // of grit stuck to it.
            {
                const double lowSide = smoothstep(0.3, 0.95, std::fabs(p.across));
                const double dust =
                    clamp01(0.06 + 0.22 * lowSide +
                            0.18 * smoothstep(0.1, 0.6, fbm(hx * 16, hy * 16, 4060, 2)));
                const double lit = (skyLight + kDiffuse * lam) / flat;
                c = mix(c, groundTone * (1.05 * lit), dust * (p.part == 1 ? 0.7 : 0.5));
                const double gsz = 0.5; // world units
                const double grit = hashUnit(static_cast<int>(std::floor(hx * L / gsz)),
                                             static_cast<int>(std::floor(hy * L / gsz)), 4061);
                if (grit < 0.05 * lowSide)
                    c = groundTone * (lit * (0.75 + 8 * grit));
            }
            // Where the stones stand above the hammer they hide it, softly at the rim.
            const double hidden = clamp01((p.ground - p.top) / (0.25 + 0.5 / sc) + 0.5);
            const double alpha = p.cover * (ground ? 1 - hidden : 1.0);
            line[bx0 + i] = toQRgb(mix(g, c, alpha));
        }
    }
}

} // namespace paint
