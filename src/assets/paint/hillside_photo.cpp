// SPDX-License-Identifier: GPL-3.0-or-later
// The present-day hillside photographed from its foot. One camera and one section of the
// ground, from the ploughed field the photographer stands in to the limestone cliff at the top:
// every row of the picture is a distance, and every clod, vine, tree and rock bed is drawn at
// the size that distance gives it.
#include "hillside_photo.h"
#include "pictures.h"
#include "props.h"

#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <vector>

namespace paint {
namespace hill {

Slope::Slope()
{
    // The section in metres (distance ahead, height above the field): the field, the vineyard
    // rising ever steeper, the red outcrop, the wooded slope, the scree and the cliff.
    std::vector<double> z = {0, 45, 62, 140, 220, 236, 284, 300, 470, 486, 493, 498, 499.5};
    std::vector<double> g = {0, 0.3, 1.6, 17, 44, 53, 91, 103, 224, 241, 252, 338, 372};
    // Rounded corners: a few Chaikin passes.
    for (int pass = 0; pass < 3; ++pass) {
        std::vector<double> nz{z.front()}, ng{g.front()};
        for (size_t i = 0; i + 1 < z.size(); ++i) {
            nz.push_back(0.75 * z[i] + 0.25 * z[i + 1]);
            ng.push_back(0.75 * g[i] + 0.25 * g[i + 1]);
            nz.push_back(0.25 * z[i] + 0.75 * z[i + 1]);
            ng.push_back(0.25 * g[i] + 0.75 * g[i + 1]);
        }
        nz.push_back(z.back());
        ng.push_back(g.back());
        z.swap(nz);
        g.swap(ng);
    }
    // Resampled at even steps of arc length.
    double s = 0;
    for (size_t i = 0; i + 1 < z.size(); ++i) {
        const double len = std::hypot(z[i + 1] - z[i], g[i + 1] - g[i]);
        for (; s < m_arc0 + len; s += kStep) {
            const double t = (s - m_arc0) / len;
            m_z.push_back(lerp(z[i], z[i + 1], t));
            m_g.push_back(lerp(g[i], g[i + 1], t));
        }
        m_arc0 += len;
    }
    m_y.resize(m_z.size());
    for (size_t i = 0; i < m_z.size(); ++i)
        m_y[i] = kHorizon - kFocal * (m_g[i] - kEye) / std::max(m_z[i], 0.5);
}

Slope::At Slope::atRow(double y) const
{
    // Rows fall as the arc length grows; the first samples are under the camera.
    size_t lo = 20, hi = m_y.size() - 1;
    At a;
    if (y >= m_y[lo]) {
        a.s = lo * kStep;
    } else if (y <= m_y[hi]) {
        a.s = hi * kStep;
    } else {
        while (hi - lo > 1) {
            const size_t mid = (lo + hi) / 2;
            (m_y[mid] > y ? lo : hi) = mid;
        }
        const double t = (m_y[lo] - y) / (m_y[lo] - m_y[hi]);
        a.s = (lo + t) * kStep;
    }
    a.z = distAt(a.s);
    a.g = heightAt(a.s);
    return a;
}

double Slope::sample(const std::vector<double> &v, double s) const
{
    const double i = std::clamp(s / kStep, 0.0, static_cast<double>(v.size() - 1));
    const size_t k = std::min(static_cast<size_t>(i), v.size() - 2);
    return lerp(v[k], v[k + 1], i - k);
}

} // namespace hill

namespace {

using namespace hill;

double frac(double v)
{
    return v - std::floor(v);
}

// Fractal noise whose finer octaves fade out once they are smaller than an output pixel;
// (fu, fv) is the pixel's footprint in the noise's own units.
double fbmFiltered(double u, double v, uint32_t seed, int octaves, double fu, double fv)
{
    double sum = 0, amp = 1, norm = 0, freq = 1;
    for (int i = 0; i < octaves; ++i) {
        const double pixels = 1.0 / (freq * std::max(fu, 0.35 * fv));
        const double keep = smoothstep(0.8, 2.5, pixels);
        sum += amp * keep * valueNoise(u * freq, v * freq, seed + static_cast<uint32_t>(i) * 101u);
        norm += amp;
        amp *= 0.5;
        freq *= 2.03;
    }
    return sum / norm;
}

// The places the ground changes along the slope, in metres of arc, wandering across it.
double headlandAt(double X)
{
    // The field's far edge climbs to the right along the foot of the slope, bulging where the
    // wall bends round a bank.
    return 46.5 + 0.85 * X + 4.5 * valueNoise(X * 0.3, 1.5, 301) +
           1.5 * valueNoise(X * 1.1, 1.5, 316);
}
// Fans of red debris spreading down from the outcrop's gullies into the vines, in metres.
double talusFan(double X)
{
    double fan = 0;
    for (const double c : {-13.0, 6.0, 19.0})
        fan = std::max(fan, std::exp(-std::pow((X - c) / (2.5 + 0.12 * std::fabs(c)), 2)));
    return 11 * fan;
}
double vinesTopAt(double X)
{
    // The vines reach higher on the left; on the right the red talus runs down into them.
    return 226 - 0.7 * std::min(X, 0.0) - 0.35 * std::max(X, 0.0) +
           11 * fbm(X * 0.03, 2.5, 302, 3) + 9 * valueNoise(X * 0.15, 2.5, 314) +
           4 * valueNoise(X * 0.6, 2.5, 317) + 4 * smoothstep(10, 40, X) - talusFan(X);
}
double woodFootAt(double X)
{
    // The outcrop swells up the slope on the right, where the stage windows point at it; on
    // the left the wood comes down it in tongues along the gullies.
    return 303 + 0.3 * (X - 25) + 24 * fbm(X * 0.035, 3.5, 303, 3) +
           8 * valueNoise(X * 0.13, 3.5, 311) + 3 * valueNoise(X * 0.5, 3.5, 313) +
           8 * smoothstep(-5, 25, X) - 16 * smoothstep(-25, -50, X) -
           22 * std::pow(std::max(0.0, valueNoise(X * 0.09, 3.5, 310)), 2) * smoothstep(8, -8, X);
}
double screeFootAt(double X)
{
    // Fans of scree spread down into the wood below the cliff's gullies.
    double fan = 0;
    for (const double c : {-41.0, -12.0, 17.0, 33.0, 51.0})
        fan = std::max(fan, std::exp(-std::pow((X - c) / (6 + 0.1 * std::fabs(c)), 2)));
    return 524 - 0.1 * X + 8 * fbm(X * 0.05, 4.5, 304, 3) + 9 * valueNoise(X * 0.11, 4.5, 318) +
           3 * valueNoise(X * 0.4, 4.5, 319) - 32 * fan;
}
double cliffFootAt(double X)
{
    // The scree climbs highest into the recesses between the buttresses (see cliff()), in cones
    // whose tops point up the gullies; the buttresses stand on it squarely.
    const double bw = X + 8 * fbm(X * 0.02, 2.5, 206, 2);
    const double arete = std::fabs(valueNoise(bw * 0.05, 1.0, 207));
    return 550 - 0.35 * X + 24 * std::pow(std::max(0.0, 1 - arete / 0.4), 1.3) +
           5 * valueNoise(X * 0.12, 5.5, 305) + 4 * valueNoise(X * 0.35, 5.5, 315) +
           2 * valueNoise(X * 0.5, 5.5, 312) + 2.5 * fbm(X * 1.1, 5.5, 320, 3);
}
// Height of the cliff's rim above the field; it falls away left of the middle, where the sky
// shows over it; on the right the face rises out of the picture.
double rimHeightAt(double X)
{
    return 366 + 3 * fbm(X * 0.05, 6.5, 306, 3) + 1.5 * valueNoise(X * 0.4, 6.5, 307) -
           36 * smoothstep(32, 4, X) - 14 * smoothstep(4, -60, X) +
           1.4 * std::max(0.0, valueNoise(X * 1.3, 6.5, 322)) -
           4 * std::fabs(fbm(X * 0.15, 7.5, 308, 2)) * smoothstep(5, -30, X);
}

// The same boundaries, tabulated once across the view: every pixel asks for several of them.
class Bounds {
public:
    enum { Headland, VinesTop, WoodFoot, ScreeFoot, CliffFoot, Rim, Count };
    Bounds()
    {
        for (int k = 0; k < Count; ++k)
            m_v[k].resize(kN);
        for (int i = 0; i < kN; ++i) {
            const double X = kX0 + i * kDX;
            m_v[Headland][i] = headlandAt(X);
            m_v[VinesTop][i] = vinesTopAt(X);
            m_v[WoodFoot][i] = woodFootAt(X);
            m_v[ScreeFoot][i] = screeFootAt(X);
            m_v[CliffFoot][i] = cliffFootAt(X);
            m_v[Rim][i] = rimHeightAt(X);
        }
    }
    double at(int k, double X) const
    {
        const double f = std::clamp((X - kX0) / kDX, 0.0, kN - 1.001);
        const int i = static_cast<int>(f);
        return lerp(m_v[k][i], m_v[k][i + 1], f - i);
    }

private:
    static constexpr double kX0 = -130, kDX = 0.02;
    static constexpr int kN = 13001;
    std::vector<double> m_v[Count];
};
const Bounds &bounds()
{
    static const Bounds b;
    return b;
}
double headland(double X)
{
    return bounds().at(Bounds::Headland, X);
}
double vinesTop(double X)
{
    return bounds().at(Bounds::VinesTop, X);
}
double woodFoot(double X)
{
    return bounds().at(Bounds::WoodFoot, X);
}
double screeFoot(double X)
{
    return bounds().at(Bounds::ScreeFoot, X);
}
double cliffFoot(double X)
{
    return bounds().at(Bounds::CliffFoot, X);
}
double rimHeight(double X)
{
    return bounds().at(Bounds::Rim, X);
}

// The farm track climbing through the vines to the house, as a lateral position.
double trackX(double s)
{
    return -9.5 + 0.07 * (s - 50) + 1.2 * fbm(s * 0.02, 8.5, 309, 2);
}
const double kHouseS = 158, kHouseX = 2.5;
// The vine rows of the parcel facing the camera, and the field's furrows, which follow them.
const double kRowSpacing = 2.3, kRowBearing = -0.04;

const Rgb kHaze{196, 208, 222};

// Air between the camera and the ground veils the far slope, shadows and all.
double hazeAt(double z)
{
    return 0.64 * (1 - std::exp(-z / 520));
}

struct Px {
    double X, s, z, g;
    double ppm;    // world units per metre across the view at this distance
    double fx, fs; // the output pixel's footprint in metres, across and along the slope
    double scale;
};

void sky(double x, double y, float &h, Rgb &c)
{
    h = 0;
    c = mix(Rgb{162, 186, 214}, Rgb{214, 222, 232}, clamp01((y + 10) / 45));
    const double cloud = fbm(x * 0.03, y * 0.06, 138, 4);
    c = mix(c, Rgb{236, 238, 240}, 0.7 * smoothstep(0.05, 0.5, cloud));
    c = mix(c, Rgb{194, 198, 208},
            0.3 * smoothstep(0.3, 0.6, cloud) *
                smoothstep(0.1, 0.4, fbm(x * 0.1, y * 0.1, 192, 2)));
}

// The limestone face: (X, G) in metres, across and up; it stands about 500 m away, so a metre
// is about one picture unit.
void cliff(const Px &p, float &h, Rgb &c)
{
    const double x = p.X * 1.7, y = (380 - p.g) * 1.7;
    const double warp = 4 * fbm(x * 0.04, y * 0.02, 140, 2);
    const double column = fbm((x + warp) * 0.05, y * 0.015, 141, 4);
    // Banks of limestone a few metres thick, dipping gently to the right.
    const double bedCoord = (y - 0.06 * x + 2.5 * fbm(x * 0.03, y * 0.03, 142, 2)) / 7.5;
    const int bed = static_cast<int>(std::floor(bedCoord));
    const double bf = frac(bedCoord);
    const double ridge = 1 - std::fabs(valueNoise((x + warp) * 0.085, y * 0.02, 190));
    double hgt = column * 1.4 + ridge * ridge * 1.5 + 0.4 * std::sqrt(bf * (1 - bf));
    const double hard = hashUnit(bed, 1, 208);
    // A hard bank stands out as a ledge only here and there; between, it has weathered back
    // flush with the face.
    const double ledge =
        smoothstep(0.55, 0.85, hard) * smoothstep(-0.25, 0.3, valueNoise(x * 0.05, bed * 1.9, 216));
    hgt += 1.8 * ledge * (0.5 - bf) * smoothstep(0.0, 0.08, bf) *
           (0.6 + 0.4 * valueNoise(x * 0.05, bed, 210));
    // Rough, pitted rock at the scale of a metre or less, where the picture is fine enough.
    const double pits = fbmFiltered(x * 0.45, y * 0.6, 217, 3, p.fx * 1.7 * 0.45, p.fx * 1.7 * 0.6);
    hgt += 0.7 * pits;
    // Long vertical joints running through many beds.
    const double jx = (x + warp + 6 * valueNoise(x * 0.02, y * 0.01, 209)) / 16;
    const double jointOpen = smoothstep(0.1, 0.5, valueNoise(std::floor(jx), y * 0.01, 211));
    hgt -= 0.45 * jointOpen * smoothstep(0.08, 0.0, std::fabs(frac(jx) - 0.5) - 0.42);
    // Buttresses between recesses, the large planes of light and shade: each buttress lit on
    // its left flank, shaded on its right, the recesses dark.
    // Each bank breaks back a little from the one below, so the edges of the buttresses step
    // block by block instead of running down smoothly.
    const double bw = p.X + 8 * fbm(p.X * 0.02, 2.5 + (p.g - 250) * 0.01, 206, 2) +
                      0.5 * (hashUnit(bed, 5, 215) - 0.5);
    const double arete = std::fabs(valueNoise(bw * 0.05, 1 + (p.g - 250) * 0.004, 207));
    // Smaller ribs and flutes on the buttresses, worn down the face by running water; they
    // fade out and come back, and die under a ledge that overhangs.
    // Here and there a massive bank breaks the flutes: they start afresh across it.
    const double breakBank = hashUnit(bed, 6, 223) > 0.75 ? 7 * hashUnit(bed, 7, 223) : 0.0;
    const double rib = std::fabs(valueNoise(
        (bw + breakBank + 3 * valueNoise(p.X * 0.1, p.g * 0.03, 212)) * 0.16, p.g * 0.01, 213));
    const double ribDepth = (0.6 + 0.4 * valueNoise(p.X * 0.08, p.g * 0.025, 222)) *
                            (1 - 0.5 * ledge * smoothstep(0.3, 0.0, bf));
    hgt +=
        14 * std::pow(arete, 0.75) + 4 * rib * ribDepth + 10 * fbm(p.X * 0.03, p.g * 0.006, 205, 3);
    Rgb col =
        mix(Rgb{212, 204, 186}, Rgb{172, 166, 152}, clamp01(0.5 + fbm(x * 0.08, y * 0.05, 144, 3)));
    col = col * (0.93 + 0.1 * hashUnit(bed, 0, 145)) * (0.78 + 0.22 * smoothstep(0.0, 0.35, arete));
    // Shadow under the lip of each harder bank, and broad patches of grey weathering and of
    // fresh buff rock where slabs have fallen.
    col = col * (1 - 0.35 * ledge * smoothstep(0.25, 0.0, bf)) * (0.95 + 0.1 * pits);
    const double patch = fbm(p.X * 0.025, p.g * 0.02, 214, 3);
    col = mix(col, Rgb{150, 150, 146}, 0.4 * smoothstep(0.1, 0.4, patch));
    col = mix(col, Rgb{220, 196, 156}, 0.45 * smoothstep(-0.15, -0.4, patch));
    const double streak = smoothstep(0.15, 0.7, valueNoise(x * 0.32, y * 0.012, 146)) *
                          (0.6 + 0.4 * valueNoise(x * 0.1, y * 0.05, 149));
    col = mix(col, Rgb{120, 118, 112}, 0.5 * streak);
    // Dark tracks of rainwater and lichen hanging from the ledges, fading downwards; rusty
    // ones below seams of clay.
    const double tearX = x + 2 * valueNoise(x * 0.1, y * 0.03, 218);
    const double tear = smoothstep(0.45, 0.85, valueNoise(tearX * 0.7, y * 0.015, 219)) *
                        smoothstep(1.0, 0.2, bf + 0.3 * valueNoise(x * 0.3, y * 0.1, 220));
    col = mix(col, Rgb{92, 92, 88}, 0.5 * tear);
    const double rust = smoothstep(0.5, 0.85, valueNoise(tearX * 0.4, y * 0.01, 221));
    col = mix(col, Rgb{190, 146, 100}, 0.35 * rust);
    col =
        mix(col, Rgb{208, 176, 130}, 0.4 * smoothstep(0.35, 0.7, fbm(x * 0.05, y * 0.04, 147, 2)));
    // Shrubs on the ledges.
    const double crack = jointOpen * smoothstep(0.1, 0.0, std::fabs(frac(jx) - 0.5) - 0.4);
    const double shrub =
        fbm(x * 0.18, y * 0.25, 148, 3) + 0.5 * smoothstep(0.25, 0.0, bf) * ledge + 0.4 * crack;
    if (shrub > 0.8) {
        const double k = smoothstep(0.8, 0.95, shrub);
        hgt += 0.8 * k;
        col = mix(col, Rgb{92, 102, 64} * (0.85 + 0.3 * valueNoise(x * 1.2, y * 1.2, 150)), k);
    }
    // Garrigue along the rim, dark against the sky.
    const double rim = rimHeight(p.X) - p.g;
    const double scrub = smoothstep(2.6, 0.5, rim + 1.5 * valueNoise(x * 0.5, y * 0.3, 193));
    if (scrub > 0) {
        hgt += 1.2 * scrub;
        col = mix(col, Rgb{80, 88, 60} * (0.8 + 0.3 * valueNoise(x * 1.5, y * 1.5, 194)), scrub);
    }
    // The face darkens into the cleft at its foot, where the scree piles against it.
    // The face's foot sinks into its scree rather than standing on it.
    const double foot = p.s - cliffFoot(p.X);
    col = col * (0.9 + 0.1 * smoothstep(0, 6, foot));
    h = static_cast<float>(hgt * smoothstep(-1, 4, foot));
    c = col;
}

// Low bushes and boulders scattered on a slope, one to a cell of `cell` metres where
// `density` allows; laid out by height rather than by distance up the slope, so that they
// stand round instead of flattened. Returns how much of the pixel the object covers (its
// dome's height, 0 outside it) and sets its colour.
double scatterAt(const Px &p, double cell, double density, uint32_t seed, Rgb tone, Rgb &col)
{
    if (density <= 0 || p.fx > cell * 0.8)
        return 0;
    const Cell b = voronoi(p.X / cell, p.g / cell, seed, 0.9);
    if ((b.id % 97) / 97.0 > density)
        return 0;
    const double r = 0.2 + 0.22 * ((b.id >> 6) % 61) / 61.0;
    const double ang = std::atan2(p.g / cell - b.cy, p.X / cell - b.cx);
    const double edge = r * (1 + 0.18 * std::cos(3 * ang + b.id % 5) + 0.1 * std::cos(5 * ang));
    if (b.d1 >= edge)
        return 0;
    col = tone * (0.82 + 0.3 * ((b.id >> 12) % 41) / 41.0);
    return std::sqrt(1 - b.d1 * b.d1 / (edge * edge));
}

// Grey scree fans below the cliff, streaked down the fall line, strewn with fallen blocks,
// with patches of garrigue.
void scree(const Px &p, float &h, Rgb &c)
{
    const double n = fbmFiltered(p.X * 0.6, p.s * 0.6, 311, 4, p.fx * 0.6, p.fs * 0.6);
    const double streak = fbmFiltered(p.X * 0.25, p.s * 0.03, 312, 3, p.fx * 0.25, p.fs * 0.03);
    const double grit = fbmFiltered(p.X * 1.5, p.g * 1.5, 314, 3, p.fx * 1.5, p.fx * 1.5);
    c = mix(Rgb{186, 180, 164}, Rgb{140, 136, 122}, clamp01(0.5 + n + 0.8 * streak + 0.4 * grit));
    const double greenN = fbm(p.X * 0.07, p.s * 0.1, 313, 3);
    const double green = smoothstep(0.05, 0.35, greenN);
    c = mix(c, Rgb{96, 102, 64} * (0.8 + 0.3 * n), 0.8 * green);
    double hm = 0.4 * n + 0.6 * streak + 0.8 * green + 0.2 * grit;
    Rgb obj;
    const double block = scatterAt(p, 2.6, 0.2, 315, Rgb{172, 166, 150}, obj);
    if (block > 0) {
        c = mix(c, obj, smoothstep(0.0, 0.3, block));
        hm += 1.2 * block;
    }
    const double bush =
        scatterAt(p, 1.8, 0.1 + 0.6 * smoothstep(-0.2, 0.2, greenN), 316, Rgb{70, 80, 50}, obj);
    if (bush > 0) {
        c = mix(c, obj, smoothstep(0.0, 0.25, bush));
        hm += 1.5 * bush;
    }
    h = static_cast<float>(hm * p.ppm);
}

// The wooded slope's floor, mostly hidden by the crowns: shade, dry grass and pale rock.
void woodFloor(const Px &p, float &h, Rgb &c)
{
    const double open = smoothstep(0.1, 0.4, fbm(p.X * 0.05, p.s * 0.05, 180, 2));
    const double rockN = fbm(p.X * 0.12, p.s * 0.12, 181, 3);
    const double fine = fbmFiltered(p.X * 0.5, p.s * 0.5, 182, 3, p.fx * 0.5, p.fs * 0.5);
    const double rock = smoothstep(0.1, 0.5, rockN + 0.3 * fine);
    Rgb ground = mix(Rgb{134, 128, 84}, Rgb{174, 166, 146}, 0.85 * rock);
    ground = ground * (0.85 + 0.2 * fine);
    c = mix(Rgb{52, 58, 38}, ground, open);
    // Red earth shows through where the wood comes down onto the outcrop, in patches that
    // reach up between the trees.
    const double above = p.s - woodFoot(p.X) + 14 * fbm(p.X * 0.08, p.s * 0.06, 183, 3);
    c = mix(c, Rgb{150, 84, 60} * (0.9 + 0.2 * fine), 0.75 * smoothstep(16, 0, above) * open);
    double hm = (0.5 * rockN + 0.3 * fine) * open;
    // Box and kermes oak in the clearings, and blocks of the pale rock.
    Rgb obj;
    const double bush = scatterAt(p, 1.7, 0.55 * open, 184, Rgb{66, 78, 46}, obj);
    if (bush > 0) {
        c = mix(c, obj, smoothstep(0.0, 0.25, bush));
        hm += 1.4 * bush;
    }
    const double block = scatterAt(p, 2.4, 0.3 * rock * open, 185, Rgb{160, 154, 138}, obj);
    if (block > 0) {
        c = mix(c, obj, smoothstep(0.0, 0.3, block));
        hm += 1.0 * block;
    }
    h = static_cast<float>(hm * p.ppm);
}

// Gullies in the red outcrop follow the fall line but wander and fork: the zero lines of a
// warped noise. 0 in a gully's floor, 1 on the spurs between.
double spurAt(double X, double s)
{
    const double wx = X + 7 * fbm(X * 0.03, s * 0.04, 321, 2);
    return smoothstep(0.0, 0.3, std::fabs(fbm(wx * 0.075, s * 0.014, 320, 3)));
}

// The red outcrop: soft red mudstone cut by wandering, branching gullies and scored by rills
// down the fall line, with harder sandy beds standing out as broken ledges; garrigue creeps
// over it from the left and from the wood above, so bare rock shows in patches; below it a
// talus of red earth, fallen blocks and scrub, a path along its foot.
void outcrop(const Px &p, float &h, Rgb &c)
{
    const double X = p.X, s = p.s;
    const double base = vinesTop(X), top = woodFoot(X);
    // The ledges stand at the same height above and between the debris fans.
    const double foot = base + talusFan(X);
    const double up = clamp01((s - foot) / std::max(10.0, top - foot));
    const double spur = spurAt(X, s);
    // Beds of uneven thickness: the count of beds runs faster and slower up the slope.
    const double bu = s + 0.2 * X + 2.5 * fbm(X * 0.04, s * 0.04, 322, 2);
    const double bedCoord = bu / 2.6 + 0.7 * valueNoise(bu * 0.12, 0.5, 336);
    const int bed = static_cast<int>(std::floor(bedCoord));
    const double bf = frac(bedCoord);
    const double kind = hashUnit(bed, 0, 323);
    // A bed crops out here and there along the slope, buried under its own debris between.
    const double shows = smoothstep(0.0, 0.35, valueNoise(X * 0.09, bed * 1.3, 338));
    const bool hardBed = kind > 0.58;
    const bool greenBed = kind < 0.08;
    const double blocks = X / (3 + 3 * hashUnit(bed, 1, 324)) + hashUnit(bed, 2, 324);
    const double joint = smoothstep(0.8, 1.0, std::fabs(frac(blocks) - 0.5) * 2);
    // The steeper upper part is bare rock in ledges, the lower part a slope of its debris.
    const double scarp = smoothstep(0.3, 0.6, up);
    // Rills a metre or two apart run straight down the soft rock, joining as they go.
    const double rw = X + 1.5 * valueNoise(X * 0.2, s * 0.05, 339);
    const double rill =
        std::max(std::pow(1 - std::fabs(valueNoise(rw * 0.55, s * 0.045, 340)), 6) *
                     smoothstep(0.6, 0.25, p.fx),
                 0.8 * std::pow(1 - std::fabs(valueNoise(rw * 0.22, s * 0.03, 347)), 8) *
                     smoothstep(1.4, 0.6, p.fx)) *
        (0.4 + 0.6 * spur);
    double hm = 2.6 * std::sqrt(spur) - 1.3 * rill;
    if (hardBed)
        hm += scarp * shows *
                  (0.7 + 0.6 * hashUnit(bed, static_cast<int>(std::floor(blocks)), 325)) *
                  smoothstep(0.0, 0.15, bf) * (0.6 + 0.4 * bf) -
              0.5 * joint * scarp;
    hm += 0.35 * fbmFiltered(X * 0.4, s * 0.4, 326, 3, p.fx * 0.4, p.fs * 0.4);
    // Reds from brick to wine, mottled at every scale.
    const double tint = fbm(X * 0.04, s * 0.05, 341, 3);
    Rgb col = mix(Rgb{172, 80, 56}, Rgb{140, 66, 58}, clamp01(0.5 + tint)) *
              (0.92 + 0.1 * hashUnit(bed, 4, 327));
    if (hardBed)
        col = mix(col, Rgb{194, 116, 84} * (0.9 + 0.15 * hashUnit(bed, 3, 327)),
                  (0.15 + 0.7 * scarp) * shows);
    if (greenBed) // lenses of greenish-grey mudstone
        col = mix(col, Rgb{150, 146, 124},
                  0.5 * shows * smoothstep(0.0, 0.3, valueNoise(X * 0.06, bed * 0.7, 335)));
    col = col * (0.9 + 0.14 * fbmFiltered(X * 0.3, s * 0.3, 328, 3, p.fx * 0.3, p.fs * 0.3));
    // Crumbling mudstone: flakes and pebbles a hand to a metre across over the face.
    const double flakes = fbmFiltered(X * 1.3, p.g * 1.3, 346, 3, p.fx * 1.3, p.fx * 1.3);
    col = col * (0.92 + 0.16 * flakes);
    hm += 0.3 * flakes;
    // Darker wet mud in the gullies and rills, dust paler on the spurs, and pale wash streaked
    // down the face below the ledges.
    col = mix(col, Rgb{118, 54, 46}, 0.5 * (1 - spur) + 0.5 * rill);
    col = mix(col, Rgb{190, 128, 100}, 0.25 * spur * (1 - scarp));
    const double wash = smoothstep(0.2, 0.6, valueNoise(rw * 0.3, s * 0.02, 342)) * scarp;
    col = mix(col, Rgb{196, 150, 124}, 0.25 * wash);
    // Garrigue: thicker towards the wood above and over the left of the outcrop, thin on the
    // bare scarp on the right.
    const double edge = smoothstep(12, 0, top - s + 8 * fbm(X * 0.07, s * 0.05, 345, 2));
    const double cover = 0.55 * smoothstep(-5, -35, X) + 0.6 * edge + 0.25 * spur * (1 - scarp) -
                         0.25 * smoothstep(0, 15, X) * scarp;
    const double grass = smoothstep(0.5, 0.8, fbm(X * 0.09, s * 0.12, 330, 3) + cover);
    col = mix(col, Rgb{116, 114, 70} * (0.85 + 0.25 * valueNoise(X * 0.8, s * 0.8, 331)), grass);
    // Bushes of kermes oak and box dotted over the covered parts, each a dark rounded clump.
    double bush = 0;
    {
        // Laid out by height rather than by distance up the slope, so they stand round.
        const Cell b = voronoi(X / 1.4, p.g / 1.4, 343, 0.9);
        const double r = 0.22 + 0.2 * ((b.id >> 6) % 61) / 61.0;
        const double there = smoothstep(0.3, 0.6, cover + 0.3 * ((b.id % 97) / 97.0));
        if (b.d1 < r && there > 0.5 && p.fx < 1.2) {
            bush = std::sqrt(1 - b.d1 * b.d1 / (r * r));
            col = mix(col, Rgb{62, 72, 46} * (0.85 + 0.3 * ((b.id >> 12) % 41) / 41.0),
                      smoothstep(0.0, 0.3, bush));
        }
    }
    // The talus at the foot: red earth, fallen blocks and scrub running down into the vines.
    const double talus = smoothstep(base + 14, base + 6, s);
    if (talus > 0) {
        const double lump = fbmFiltered(X * 0.5, s * 0.5, 332, 3, p.fx * 0.5, p.fs * 0.5);
        Rgb earth = Rgb{168, 100, 72} * (0.9 + 0.15 * lump);
        double block = 0;
        const Cell bc = voronoi(X / 1.3, s / 1.3, 344, 0.9);
        if (bc.id % 3 == 0) {
            const double r = 0.15 + 0.25 * ((bc.id >> 5) % 71) / 71.0;
            if (bc.d1 < r) {
                block = std::sqrt(1 - bc.d1 * bc.d1 / (r * r));
                earth = mix(earth, Rgb{196, 124, 92} * (0.85 + 0.3 * ((bc.id >> 11) % 43) / 43.0),
                            smoothstep(0.0, 0.25, block));
            }
        }
        const double sprigs = smoothstep(0.1, 0.5, fbm(X * 0.15, s * 0.2, 333, 3));
        col = mix(col, mix(earth, Rgb{112, 112, 68}, 0.75 * sprigs * (1 - block)), talus);
        hm = lerp(hm, 0.6 * lump + 0.5 * sprigs + 1.2 * block, talus);
    }
    // A footpath along the top of the vineyard.
    const double path = std::fabs(s - (base + 3 + 1.5 * fbm(X * 0.04, 9.5, 334, 2)));
    // Grassed over in places, so it comes and goes along the slope.
    const double onPath = smoothstep(0.8 + p.fs * 0.5, 0.3, path) *
                          smoothstep(-0.35, 0.1, valueNoise(X * 0.06, 9.5, 337));
    col = mix(col, Rgb{196, 172, 138}, 0.8 * onPath);
    hm -= 0.2 * onPath;
    // The rock's relief dies away under the wood's floor at the top.
    hm *= smoothstep(0, 6, top - s);
    h = static_cast<float>((hm + 0.3 * grass + 1.4 * bush) * p.ppm * 0.5);
    c = col;
}

// The vineyard's parcels either side of the farm track, each with its own rows: bearing,
// bend, age and the way its ground is kept. The low parcel on the right carries the field's
// furrows on; its bearing and offset must stay as they are.
struct Parcel {
    int id;
    double bearing, offset;
    double vigour;   // how full the rows' foliage is
    double grass;    // how grassed the inter-rows are
    double from, to; // the rows' start and end along the slope, in metres of arc
};

Parcel parcelAt(double X, double s, bool left)
{
    // The parcels meet along grassy headlands that wander across the slope.
    const double splitRight = 118 + 7 * valueNoise(X * 0.04, 0.5, 357) + 0.12 * X;
    const double splitLeft = 176 + 6 * valueNoise(X * 0.05, 1.5, 357) - 0.1 * X;
    if (left) {
        if (s < splitLeft)
            return {0, 0.11, 0.35, 1.0, 0.15, 0, splitLeft - 2};
        return {1, -0.05, 0.1, 0.7, 0.6, splitLeft + 2, 1e9};
    }
    if (s < splitRight)
        return {2, kRowBearing, 0.0, 1.0, 0.7, 0, splitRight - 2};
    return {3, 0.09, 0.6, 0.85, 0.1, splitRight + 2, 1e9};
}

// The vineyard: rows of vines running up the slope, the farm track between the parcels, a
// yard round the house.
void vineyard(const Px &p, float &h, Rgb &c)
{
    const double X = p.X, s = p.s;
    // Tilled soil: broad damp and dry patches, and the crumbs and small clods of the last
    // working where they are large enough to see.
    const double crumbs = fbmFiltered(X * 6, s * 6, 365, 3, p.fx * 6, p.fs * 6);
    Rgb soil = Rgb{160, 120, 90} *
               (0.88 + 0.16 * fbmFiltered(X * 0.8, s * 0.8, 340, 4, p.fx * 0.8, p.fs * 0.8)) *
               (0.92 + 0.16 * crumbs);
    // Pale limestone pebbles in the soil.
    {
        const double u = X / 0.35, v = s / 0.35;
        const Cell cell = voronoi(u, v, 341);
        const double r = 0.12 + 0.18 * ((cell.id >> 8) % 97) / 97.0;
        const double fade = smoothstep(0.35, 0.12, p.fx / 0.35);
        if (cell.id % 5 == 0 && cell.d1 < r)
            soil = mix(soil, Rgb{206, 196, 176}, 0.7 * fade);
    }
    const double tx = trackX(s);
    // Its verges are frayed by grass and by the wheels that cut the corners.
    const double trackHalf = 1.4 + 0.25 * valueNoise(s * 0.2, X * 0.5, 366);
    if (std::fabs(X - tx) < trackHalf && s < kHouseS - 4) {
        const double across = (X - tx) / trackHalf;
        const double rut = smoothstep(0.2, 0.0, std::fabs(std::fabs(across) - 0.5));
        const double grass = smoothstep(0.25, 0.0, std::fabs(across)) *
                             smoothstep(0.0, 0.4, fbm(X * 0.8, s * 0.5, 342, 2));
        c = mix(Rgb{200, 180, 146} * (0.92 - 0.12 * rut), Rgb{132, 128, 80}, 0.6 * grass);
        c = c * (0.94 + 0.1 * fbmFiltered(X * 2, s * 2, 343, 3, p.fx * 2, p.fs * 2));
        h = static_cast<float>(-0.08 * rut * p.ppm);
        return;
    }
    const bool left = X < tx;
    const Parcel pc = parcelAt(X, s, left);
    // Rows 2.3 m apart, slightly across the line of sight; they bend with the ground's swells.
    const double bend = pc.id == 2 ? 0.0 : 2.2 * fbm(s * 0.012, pc.id * 3.7, 356, 2);
    const double row = (X - pc.bearing * (s - 100) - bend) / kRowSpacing + pc.offset;
    const int rowNo = static_cast<int>(std::floor(row));
    const double across = (frac(row) - 0.5) * kRowSpacing; // metres from the row's middle
    const uint32_t rowSeed = static_cast<uint32_t>(pc.id) * 7919u;
    // Seen along the slope, the farther rows hide more of the ground between them.
    const double halfWidth = 0.42 + 0.62 * smoothstep(70, 230, p.z);
    // Each stock is its own bush, a metre apart along the row; a few have died and left a gap,
    // and whole stretches have been replanted with young vines.
    const double along = s / 1.05 + hashUnit(rowNo, 0, 344 + rowSeed);
    const int stock = static_cast<int>(std::floor(along));
    const double seeStocks = smoothstep(0.9, 0.35, p.fs);
    const double bulge = 1 + seeStocks * (0.3 * std::cos(2 * M_PI * (frac(along) - 0.5)) - 0.12 +
                                          0.3 * (hashUnit(rowNo, stock, 345 + rowSeed) - 0.5));
    const double dead = hashUnit(rowNo, stock, 358 + rowSeed) < 0.06 ? 1 - seeStocks : 1.0;
    const double replanted =
        smoothstep(0.45, 0.6, valueNoise(s * 0.04, rowNo * 0.37 + pc.id, 359)) *
        (hashUnit(rowNo, 3, 359) < 0.3 ? 1.0 : 0.0);
    const double vigour = pc.vigour * (0.82 + 0.3 * hashUnit(rowNo, 4, 360 + rowSeed)) *
                          (0.85 + 0.25 * fbm(X * 0.06, s * 0.03, 361, 2)) * (1 - 0.55 * replanted) *
                          dead;
    const double w =
        halfWidth * bulge * vigour + 0.15 * valueNoise(X * 2.2, s * 1.5, 346) * seeStocks;
    const double aa = std::max(p.fx, 0.04);
    const double leaf = smoothstep(w + aa, w - aa, std::fabs(across));
    const double round = std::sqrt(std::max(0.0, 1 - std::pow(across / std::max(w, 0.1), 2)));
    // The rows stop one by one below the talus or at the parcel's headland, leaving a strip
    // of grass and red earth.
    const double endHere = std::min(vinesTop(X) - 1, pc.to) -
                           16 * std::pow(hashUnit(rowNo, left ? 1 : 2, 353 + rowSeed), 2) *
                               (pc.to < vinesTop(X) ? 0.15 : 1.0);
    const double startHere = pc.from + 3 * hashUnit(rowNo, 5, 353 + rowSeed);
    if (s > endHere || s < startHere) {
        const double g = smoothstep(-0.1, 0.4, fbm(X * 0.3, s * 0.3, 354, 3));
        c = mix(Rgb{168, 104, 74}, Rgb{120, 118, 72}, g) *
            (0.9 + 0.15 * fbmFiltered(X, s, 355, 3, p.fx, p.fs));
        h = static_cast<float>(0.3 * g * p.ppm);
        return;
    }
    // Foliage: a hedge of leaves in clumps, some catching the light, holes of shade between;
    // each row and stretch of row its own green, yellowing where the vines are weaker.
    const double clump = fbmFiltered(X * 4, s * 2, 362, 3, p.fx * 4, p.fs * 2);
    Rgb green = (left ? Rgb{88, 112, 50} : Rgb{98, 118, 54}) *
                (0.8 + 0.3 * fbmFiltered(X * 1.4, s * 1.4, 347, 3, p.fx * 1.4, p.fs * 1.4));
    green = mix(green, Rgb{128, 126, 62},
                0.5 * clamp01(1.1 - vigour) + 0.25 * hashUnit(rowNo, 6, 363 + rowSeed));
    green = green * (0.92 + 0.16 * hashUnit(rowNo, stock, 348) * seeStocks) * (0.9 + 0.25 * clump);
    // Grassed or tilled inter-rows, a tractor's wheel tracks worn into them; the rows' shadow
    // falls to the right, away from the sun.
    const double weeds =
        clamp01(pc.grass + 0.5 * fbmFiltered(X * 0.5, s * 0.3, 364, 3, p.fx * 0.5, p.fs * 0.3));
    Rgb between = mix(soil, Rgb{134, 130, 82}, weeds);
    const double wheel = smoothstep(
        0.18, 0.05,
        std::fabs(std::fabs(frac(row) - 0.5) * kRowSpacing - 0.62 * kRowSpacing / 2 - 0.2));
    between = mix(between, soil * 0.92, 0.6 * wheel * weeds);
    const double shadow =
        across > 0 ? smoothstep(w + 0.7, w, across) : 0.4 * smoothstep(w + 0.3, w, -across);
    c = mix(between * (1 - 0.4 * shadow), green, leaf);
    double hm = leaf * (0.5 + 0.6 * round) * (0.6 + 0.4 * vigour) + 0.15 * leaf * clump +
                0.04 * valueNoise(X * 3, s * 3, 349) + 0.05 * (1 - leaf) * crumbs;
    // The yard of trodden earth and grass round the house.
    const double yx = (X - kHouseX) / 13, ys = (s - kHouseS - 1) / 8;
    const double yard =
        smoothstep(1.0, 0.8, std::hypot(yx, ys) + 0.12 * valueNoise(X * 0.3, s * 0.3, 350));
    if (yard > 0) {
        const double worn = valueNoise(X * 0.5, s * 0.8, 351);
        const Rgb ground = mix(Rgb{168, 152, 114}, Rgb{118, 120, 72}, clamp01(0.5 + worn));
        c = mix(c, ground * (0.92 + 0.08 * valueNoise(X * 2, s * 2, 352)), yard);
        hm = lerp(hm, 0.1 * worn, yard);
    }
    h = static_cast<float>(hm * p.ppm);
}

// The ploughed field the photographer stands in: heavy dark clay turned in furrows running
// towards the hill and broken into clods of every size, each its own lump with its own tilted
// faces, cracks between them; pale stones turned up by the plough, straw left from the stubble.
void field(const Px &p, float &h, Rgb &c)
{
    const double X = p.X, z = p.z;
    // Ground coordinates scaled so a clod looks as a lump does from eye height: half as tall
    // as it is wide on the picture, whatever its distance.
    const double lnz = -std::log(z) * kEye;
    // The plough followed the vine rows' line: three furrows to a row, on the same bearing,
    // so each row of vines runs on from the field's furrows beyond the wall. The furrows wander
    // a little and their ridges rise and slump along their length.
    const double furrow = (X - kRowBearing * (p.s - 100)) / (kRowSpacing / 3) + 0.8 +
                          0.12 * valueNoise(z * 0.12, X * 0.1, 177) +
                          0.18 * valueNoise(lnz * 2.5, X * 0.3, 185);
    const int ridgeNo = static_cast<int>(std::floor(furrow));
    const double across = frac(furrow);
    // The plough turns each slice over to the right: a steep face on the left, a long back.
    const double ridge =
        across < 0.3 ? smoothstep(0.0, 0.3, across) : 1 - smoothstep(0.3, 1.0, across) * 0.9;
    const double ridgeH =
        (0.8 + 0.4 * hashUnit(ridgeNo, 0, 178)) *
        (0.55 + 0.45 * smoothstep(-0.5, 0.4, valueNoise(lnz * 1.6, ridgeNo, 186)));
    // Clods: lumps of every size heaped on the slices, their outlines warped so no crack runs
    // straight, each with a top tilted its own way; crumbs down in the troughs.
    const double clodSize = 0.17;
    const double cu = X / clodSize, cv = lnz / (0.55 * clodSize);
    const double wu = cu + 0.3 * valueNoise(cu * 1.3, cv * 1.3, 187);
    const double wv = cv + 0.3 * valueNoise(cu * 1.3 + 7.1, cv * 1.3, 188);
    const Cell cell = voronoi(wu, wv, 171, 0.95);
    const double size = 0.45 + 0.75 * ((cell.id % 89) / 89.0);
    const double seeClods = smoothstep(0.7, 0.25, p.fx / clodSize);
    // Distance from the clod's heart to its edge, 0 to 1: the clods stand apart or jam
    // together, with voids of dark earth between.
    const double t = cell.d1 / std::max(0.05, 0.5 * (cell.d1 + cell.d2));
    const double reach = 0.72 + 0.2 * size + 0.12 * valueNoise(wu * 2.1, wv * 2.1, 192);
    const double body = smoothstep(reach, reach - 0.25, t);
    const double tiltU = (((cell.id >> 7) % 101) / 101.0 - 0.5) * 0.9;
    const double tiltV = (((cell.id >> 14) % 103) / 103.0 - 0.5) * 0.9;
    const double facet = 1 + tiltU * (wu - cell.cx) + tiltV * (wv - cell.cy);
    const double rough = 0.22 * valueNoise(wu * 4.5, wv * 4.5, 189) +
                         0.16 * valueNoise(wu * 11, wv * 11, 193) * seeClods;
    const double clod = size * std::pow(std::max(0.0, 1 - std::pow(t / reach, 2)), 0.7) *
                        std::max(0.3, facet + rough);
    const Cell fine = voronoi(X / 0.05, lnz / 0.028, 172, 0.95);
    const double crumb =
        smoothstep(0.0, 0.3, fine.d2 - fine.d1) * smoothstep(0.6, 0.25, p.fx / 0.05);
    // The furrows are broad smooth forms: their light is worked out here from their slope
    // across the view (a sunlit steep face on the left, a long back turned away), so that only
    // the clods on them go into the lit height field.
    const double slopeX = (across < 0.3 ? 1 / 0.3 : -0.9 / 0.7) * 0.17 * ridgeH / 0.85;
    const double furrowLight =
        std::clamp(0.9 + 0.55 * slopeX, 0.66, 1.16) * (0.8 + 0.2 * smoothstep(0.0, 0.3, ridge));
    const double heap = 0.35 + 0.65 * ridge * ridgeH;
    double hm = 0.02 * ridge + seeClods * 0.13 * clod * heap + 0.012 * crumb;
    Rgb col = mix(Rgb{84, 68, 54}, Rgb{60, 50, 42}, clamp01(0.5 + fbm(X * 0.3, z * 0.3, 173, 3)));
    // Dry, paler tops of the clods; damp dark earth in the cracks, the troughs and the clods'
    // undersides.
    const double dry = seeClods * body * clamp01(facet - 0.6) * heap;
    col = mix(col, Rgb{128, 112, 94}, 0.55 * dry);
    col = mix(col, Rgb{40, 33, 28}, 0.6 * seeClods * (1 - body));
    col = mix(col, Rgb{44, 36, 30}, 0.45 * smoothstep(0.35, 0.0, ridge));
    col = mix(col, Rgb{108, 94, 78}, 0.25 * smoothstep(0.1, 0.5, fbm(X * 0.5, z * 0.2, 176, 3)));
    col = col * (1 + seeClods * 0.28 * ((cell.id % 97) / 97.0 - 0.5));
    // Big clods the plough left whole, lying on the smaller ones and shading them.
    {
        const double bs = 0.42;
        const double bu = X / bs + 0.35 * valueNoise(X / bs * 1.6, lnz / (0.55 * bs) * 1.6, 194);
        const double bv = lnz / (0.55 * bs) + 0.35 * valueNoise(X / bs * 1.6 + 3.3, lnz, 195);
        const Cell big = voronoi(bu, bv, 196, 0.8);
        const double seeBig = smoothstep(0.7, 0.25, p.fx / bs);
        if (big.id % 5 < 2 && seeBig > 0) {
            const double r = 0.3 + 0.14 * ((big.id >> 5) % 53) / 53.0;
            const double ang = std::atan2(bv - big.cy, bu - big.cx);
            const double edge = r * (1 + 0.2 * std::cos(2 * ang + big.id % 7) +
                                     0.1 * std::cos(5 * ang + big.id % 3));
            if (big.d1 < edge) {
                const double k = std::pow(1 - big.d1 * big.d1 / (edge * edge), 0.6);
                const double tilt = 1 + 0.6 * (bu - big.cx) * (((big.id >> 9) % 11) / 11.0 - 0.5) +
                                    0.6 * (bv - big.cy) * (((big.id >> 13) % 13) / 13.0 - 0.5);
                // Crumbly surfaces, cracked across.
                const double crust =
                    valueNoise(bu * 7, bv * 7, 197) + 0.5 * valueNoise(bu * 15, bv * 15, 198);
                const double lump = bs * 0.5 * k * tilt * (1 + 0.12 * crust) * seeBig;
                if (lump > hm) {
                    hm = lump;
                    col = mix(Rgb{74, 61, 50}, Rgb{106, 92, 76},
                              clamp01(k * tilt - 0.5 + 0.2 * crust)) *
                          (0.85 + 0.3 * ((big.id >> 17) % 31) / 31.0);
                }
            }
        }
    }
    // Stubble and weeds left in the troughs.
    const double weed = smoothstep(0.55, 0.8, fbm(X * 2.5, lnz * 4, 179, 3)) *
                        smoothstep(0.4, 0.1, ridge) * seeClods;
    col = mix(col, Rgb{96, 100, 58} * (0.8 + 0.3 * valueNoise(X * 20, lnz * 40, 181)), 0.7 * weed);
    // Straw from the last harvest, half buried: short pale stalks lying every which way.
    {
        const Cell sc = voronoi(X / 0.12, lnz / 0.07, 190, 0.9);
        if (sc.id % 4 == 0) {
            const double ang = (sc.id >> 5) % 628 / 100.0;
            const double du = X / 0.12 - sc.cx, dv = lnz / 0.07 - sc.cy;
            const double along = du * std::cos(ang) + dv * std::sin(ang);
            const double off = -du * std::sin(ang) + dv * std::cos(ang);
            const double len = 0.3 + 0.35 * ((sc.id >> 15) % 37) / 37.0;
            const double see = smoothstep(0.5, 0.15, p.fx / 0.12);
            const double k = see * smoothstep(len, len - 0.05, std::fabs(along)) *
                             smoothstep(0.07, 0.03, std::fabs(off));
            col =
                mix(col, Rgb{176, 160, 118} * (0.8 + 0.2 * valueNoise(along * 6, 0, 191)), 0.8 * k);
            hm += 0.004 * k;
        }
    }
    // Stones turned up by the plough, each its own size, outline and tone, half buried.
    {
        const Cell st = voronoi(X / 0.6, lnz / 0.3, 183, 0.7);
        if (st.id % 4 == 0) {
            const double r = 0.025 + 0.06 * ((st.id >> 4) % 89) / 89.0;
            const double ang = std::atan2(lnz / 0.3 - st.cy, X / 0.6 - st.cx);
            const double edge =
                r * (1 + 0.25 * std::cos(3 * ang + st.id % 7) + 0.12 * std::cos(5 * ang));
            const double d = st.d1 * 0.6;
            if (d < edge) {
                const double k = std::sqrt(1 - d * d / (edge * edge));
                const double see = smoothstep(1.0, 0.35, p.fx / r);
                // Limestone, grey to buff, stained with earth at its foot.
                const double pale = ((st.id >> 9) % 53) / 53.0;
                const Rgb tone = mix(Rgb{124, 116, 100}, Rgb{164, 156, 138}, pale);
                col = mix(col, mix(Rgb{108, 92, 76}, tone, smoothstep(0.1, 0.6, k)),
                          0.9 * see * smoothstep(0.0, 0.25, k));
                hm += see * 0.6 * r * std::sqrt(k);
            }
        }
    }
    col = col * furrowLight;
    // The headland: a strip of grass and weeds along the field's far edge.
    const double verge = smoothstep(headland(X) - 5, headland(X) - 2, p.s);
    if (verge > 0) {
        const double tuft = fbmFiltered(X * 3, p.s * 1.5, 184, 3, p.fx * 3, p.fs * 1.5);
        col = mix(col, Rgb{126, 124, 72} * (0.8 + 0.35 * tuft), verge);
        hm = lerp(hm, 0.3 + 0.2 * tuft, verge);
    }
    h = static_cast<float>(hm * p.ppm);
    c = col;
}

// One tree or bush, its crown lit by the shading afterwards. Oaks are clusters of rounded
// lobes, cypresses taper to a point, umbrella pines spread flat on a bare trunk.
enum class Crown { Oak, Cypress, Umbrella };

struct Tree {
    double s, x, y, r; // contact on the ground (arc length), picture position and radius
    Rgb colour;
    uint32_t seed;
    Crown kind;
};

class Sprites {
public:
    explicit Sprites(Surface &s) : m_s(s), m_owner(s.height.size(), -1) {}
    void crown(const Tree &t, int id);

private:
    Surface &m_s;
    std::vector<int> m_owner;
};

void Sprites::crown(const Tree &t, int id)
{
    Rng rng(t.seed);
    struct Lobe {
        double x, y, r;
        Rgb c;
    };
    std::vector<Lobe> lobes;
    const double r = t.r, x = t.x;
    double y = t.y - r * 0.8; // the crown stands on its trunk
    double trunk = r * 0.5;
    if (t.kind == Crown::Oak) {
        const int n = 3 + rng.below(4);
        for (int i = 0; i < n; ++i) {
            const double a = rng.range(0, 2 * M_PI), d = rng.range(0.2, 0.55) * r;
            lobes.push_back({x + d * std::cos(a), y + d * std::sin(a) * 0.8 - 0.1 * r,
                             r * rng.range(0.5, 0.72), t.colour * rng.range(0.88, 1.1)});
        }
        lobes.push_back({x, y, r * 0.7, t.colour});
    } else if (t.kind == Crown::Cypress) {
        const double tall = r * rng.range(2.4, 3.2);
        y = t.y - r * 0.5;
        for (double k = 0; k < 1; k += 0.14) {
            const double rr = r * 0.55 * (1 - 0.8 * k) * rng.range(0.85, 1.1);
            lobes.push_back(
                {x + rng.range(-0.1, 0.1) * r, y - tall * k, rr, t.colour * rng.range(0.9, 1.05)});
        }
        trunk = r * 0.1;
    } else {
        y = t.y - r * 1.5;
        const int n = 4 + rng.below(3);
        for (int i = 0; i < n; ++i) {
            const double d = rng.range(-0.8, 0.8) * r;
            lobes.push_back({x + d, y + rng.range(-0.15, 0.1) * r,
                             r * rng.range(0.35, 0.5) * (1 - 0.3 * std::fabs(d) / r),
                             t.colour * rng.range(0.9, 1.08)});
        }
        trunk = r * 1.4;
    }
    const View &v = m_s.view;
    auto put = [&](int px, int py, double hgt, Rgb col) {
        const size_t i = static_cast<size_t>(py) * v.width + px;
        if (m_owner[i] == id && hgt <= m_s.height[i])
            return;
        m_owner[i] = id;
        m_s.height[i] = static_cast<float>(hgt);
        m_s.albedo[i] = col;
    };
    const double base = m_s.height[static_cast<size_t>(std::clamp(static_cast<int>(t.y * v.scale),
                                                                  0, v.height - 1)) *
                                       v.width +
                                   static_cast<size_t>(std::clamp(static_cast<int>(t.x * v.scale),
                                                                  0, v.width - 1))];
    if (r * v.scale > 2.5) {
        const double tw = 0.09 * r + 0.2 / v.scale;
        const double ty0 = y, ty1 = t.y;
        forWorldRect(v, x - tw, ty0, x + tw, ty1 + trunk * 0,
                     [&](int px, int py, double wx, double wy) {
                         const double u = (wx - x) / tw;
                         if (std::fabs(u) > 1 || wy < ty0 || wy > ty1)
                             return;
                         put(px, py, base + 0.3 * r * std::sqrt(1 - u * u),
                             Rgb{70, 58, 46} * (0.8 + 0.2 * valueNoise(wx * 3, wy * 3, t.seed)));
                     });
    }
    double top = y, bottom = y;
    for (const Lobe &l : lobes) {
        top = std::min(top, l.y - l.r * 1.2);
        bottom = std::max(bottom, l.y + l.r * 1.2);
    }
    forWorldRect(
        v, x - r * 1.6, top, x + r * 1.6, bottom, [&](int px, int py, double wx, double wy) {
            double best = -1e9;
            Rgb col;
            // Sprays of leaves, each a small rounded clump with a gap of shade round it, where
            // the picture is fine enough to show them; they also fray the crown's outline.
            const double lc = 0.17 * std::sqrt(r);
            const double sprays = smoothstep(0.5, 1.4, lc * v.scale);
            double spray = 0.5;
            if (sprays > 0) {
                const Cell leafCell = voronoi(wx / lc, wy / lc, t.seed + 5, 0.95);
                spray = std::sqrt(std::max(0.0, 1 - leafCell.d1 * leafCell.d1 * 2.2));
            }
            const double ragged = 0.22 * valueNoise(wx * 4 / r, wy * 4 / r, t.seed + 3) +
                                  0.22 * sprays * (spray - 0.5);
            for (const Lobe &l : lobes) {
                const double dx = (wx - l.x) / l.r, dy = (wy - l.y) / l.r;
                const double d2 = dx * dx + dy * dy;
                if (d2 > (1 + ragged) * (1 + ragged))
                    continue;
                const double hh = l.r * 0.8 * std::sqrt(std::max(0.0, 1 - d2)) - (l.y - y) * 0.15;
                if (hh > best) {
                    best = hh;
                    col = l.c;
                }
            }
            if (best < -1e8)
                return;
            // Leaf clusters: small bumps that catch the light, dark gaps between.
            const double clump =
                valueNoise(wx * 3.2 / std::sqrt(r), wy * 3.2 / std::sqrt(r), t.seed + 1);
            put(px, py, base + r * 0.5 + best + 0.15 * r * clump + 0.1 * r * sprays * spray,
                col * (0.8 + 0.28 * (clump * 0.5 + 0.5)) * (1 + sprays * (0.4 * spray - 0.25)));
        });
}

// Every tree and bush on the slope, placed on the ground and drawn at its distance.
std::vector<Tree> plantTrees(const Slope &slope)
{
    std::vector<Tree> trees;
    const Rgb species[] = {{50, 64, 42},  {72, 90, 50},  {62, 80, 46}, {112, 118, 84},
                           {96, 112, 58}, {84, 100, 64}, {44, 58, 40}};
    auto place = [&](double X, double s, double radius, Rgb col, uint32_t seed, Crown kind) {
        const double z = slope.distAt(s);
        const double x = kAxis + kFocal * X / z;
        const double r = radius * kFocal / z;
        const double y = slope.rowAt(s);
        if (x < -2 * r || x > 141 + 2 * r)
            return;
        // Keep the red rock bare where the stage windows' line points at it.
        if (s < woodFoot(X) && x > 92 - r && std::fabs(y - 234) < 9 + 2 * r)
            return;
        trees.push_back({s, x, y, r, col, seed, kind});
    };
    Rng rng(176);
    // The wood, from the top of the outcrop to the scree: a tree to every cell of a jittered
    // grid, but for the clearings; thinning out up the slope.
    const double cell = 5.5;
    for (int j = 0; j < 64; ++j) {
        for (int i = -14; i < 14; ++i) {
            const double s = 236 + (j + rng.range(0.1, 0.9)) * cell;
            const double X = (i + rng.range(0.1, 0.9)) * cell;
            const double radius = rng.range(1.6, 3.4);
            const Rgb col = species[rng.below(7)] * rng.range(0.85, 1.12);
            const double pick = rng.uniform();
            const uint32_t seed = static_cast<uint32_t>(rng.next());
            const double up = (s - woodFoot(X)) / (screeFoot(X) - woodFoot(X));
            // Below the wood's edge, trees and bushes straggle down the outcrop's gullies.
            double keep =
                up < 0 ? 0.6 * (1 - spurAt(X, s)) * smoothstep(-0.15, 0.0, up) : 0.95 - 0.55 * up;
            if (up > 1)
                keep = 0.3 * smoothstep(cliffFoot(X) - 2, cliffFoot(X) - 12, s);
            if (fbm(X * 0.05, s * 0.05, 180, 2) > 0.25) // clearings of grass and rock
                keep *= 0.2;
            if (hashUnit(i, j, 360) > keep)
                continue;
            const Crown kind =
                pick < 0.75 ? Crown::Oak : (pick < 0.9 ? Crown::Cypress : Crown::Umbrella);
            place(X, s, up > 1 || up < 0 ? radius * 0.7 : radius, col, seed, kind);
        }
    }
    // Scrub on the outcrop and along its foot, where the talus meets the vines.
    for (int i = 0; i < 120; ++i) {
        const double X = rng.range(-60, 60);
        const double s = rng.range(vinesTop(X) + 1, woodFoot(X) - 2);
        const double radius = rng.range(0.7, 1.6);
        const Rgb col = species[rng.below(7)] * rng.range(0.85, 1.05);
        const uint32_t seed = static_cast<uint32_t>(rng.next());
        const bool talus = s < vinesTop(X) + 10;
        if (!talus && !rng.chance(0.35))
            continue;
        place(X, s, radius, col, seed, Crown::Oak);
    }
    // Cypresses and an umbrella pine round the farmhouse, an olive by the track.
    place(kHouseX - 9.5, kHouseS + 1, 1.8, Rgb{44, 60, 38}, 377, Crown::Cypress);
    place(kHouseX - 11.5, kHouseS + 2, 1.6, Rgb{48, 62, 40}, 378, Crown::Cypress);
    place(kHouseX + 15, kHouseS + 3, 4.0, Rgb{74, 94, 50}, 379, Crown::Umbrella);
    place(trackX(118) + 3, 118, 2.2, Rgb{112, 118, 84}, 380, Crown::Oak);
    // Bushes along the wall at the foot of the vineyard: bramble, fig, broom.
    for (const double X : {-5.6, -4.9, -3.3, -1.9, 0.2, 1.2, 2.3, 4.7, 5.4}) {
        const uint32_t seed = static_cast<uint32_t>(rng.next());
        place(X + rng.range(-0.3, 0.3), headland(X) + 0.8, rng.range(0.45, 1.1),
              species[rng.below(7)] * 1.05, seed, Crown::Oak);
    }
    std::stable_sort(trees.begin(), trees.end(),
                     [](const Tree &a, const Tree &b) { return a.s > b.s; });
    return trees;
}

// The dry-stone wall between the field and the vineyard, drawn column by column over the ground.
void wall(Surface &surf, const Slope &slope)
{
    const View &v = surf.view;
    for (int px = 0; px < v.width; ++px) {
        const double x = v.wx(px);
        // The wall's foot, found at its own distance.
        double s = headland(0);
        for (int k = 0; k < 3; ++k)
            s = headland((x - kAxis) * slope.distAt(s) / kFocal);
        const double z = slope.distAt(s), X = (x - kAxis) * z / kFocal;
        const double foot = slope.rowAt(s);
        const double ppm = kFocal / z;
        // Here and there the wall has slumped to a low bank of rubble.
        const double slump = std::max(smoothstep(0.25, 0.55, valueNoise(X * 0.12, 0.5, 365)),
                                      smoothstep(0.9, 0.5, std::fabs(X - 3.6)));
        if (std::fabs(X - 3.6) < 0.55) // a gap where a tractor passes between field and vines
            continue;
        // Its top is ragged: the coping stones stand proud or have fallen.
        const double tall =
            (0.75 + 0.15 * valueNoise(X * 0.3, 0.5, 361) + 0.07 * valueNoise(X * 4, 0.5, 368)) *
            (1 - 0.6 * slump) * ppm;
        for (int py = static_cast<int>((foot - tall) * v.scale) - 1;
             py <= static_cast<int>(foot * v.scale); ++py) {
            if (py < 0 || py >= v.height)
                continue;
            const double y = v.wy(py);
            const double up = (foot - y) / ppm; // metres above the foot
            if (up < 0 || up > tall / ppm)
                continue;
            // Courses of rough stones that sag and rise along the wall, each block its own
            // size, outline and tone, grey to buff; lichen and ivy on them.
            const double course = up / 0.2 + 0.35 * valueNoise(X * 1.2, 0.5, 369);
            const int cn = static_cast<int>(std::floor(course));
            const double bx = X / (0.22 + 0.2 * hashUnit(cn, 0, 362)) + hashUnit(cn, 1, 362) +
                              0.15 * valueNoise(X * 6, up * 6, 370);
            const int bn = static_cast<int>(std::floor(bx));
            const double ex = std::fabs(frac(bx) - 0.5) * 2, ey = std::fabs(frac(course) - 0.5) * 2;
            const double stone =
                std::sqrt(std::max(0.0, 1 - std::pow(ex, 3) - std::pow(ey, 3) -
                                            0.25 * std::fabs(valueNoise(bx * 3, course * 3, 371))));
            const Rgb tone = mix(Rgb{164, 156, 138}, Rgb{172, 150, 118}, hashUnit(cn, bn, 372)) *
                             (0.66 + 0.4 * hashUnit(cn, bn, 363));
            const double lichen = smoothstep(0.3, 0.7, valueNoise(X * 1.5, up * 3, 364));
            const double ivy = smoothstep(0.45, 0.7,
                                          valueNoise(X * 0.7, up * 1.5, 373) +
                                              0.3 * valueNoise(X * 5, up * 5, 374));
            const size_t i = static_cast<size_t>(py) * v.width + px;
            Rgb col = mix(mix(Rgb{54, 48, 40}, tone, smoothstep(0.05, 0.35, stone)),
                          Rgb{120, 124, 84}, 0.4 * lichen);
            col = mix(col, Rgb{58, 74, 40} * (0.8 + 0.4 * valueNoise(X * 9, up * 9, 375)), ivy);
            surf.albedo[i] = col;
            surf.height[i] = static_cast<float>((0.6 + 0.12 * stone + 0.1 * ivy) * ppm);
        }
    }
}

// The farmhouse, drawn in its own units (the house front about 34 units, 11 m, wide) and set
// on the slope at its distance.
void farmhouse(QImage &img, const View &v, const Slope &slope)
{
    const double z = slope.distAt(kHouseS);
    const double k = kFocal / z * 0.32;
    QPainter p(&img);
    setWorld(p, v);
    p.translate(kAxis + kFocal * kHouseX / z, slope.rowAt(kHouseS));
    p.scale(k, k);
    p.translate(-74, -324);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 34, 24, 90));
    QPainterPath shadow;
    shadow.moveTo(60, 324);
    shadow.lineTo(96, 324);
    shadow.lineTo(99, 327);
    shadow.lineTo(64, 327.5);
    shadow.closeSubpath();
    p.drawPath(shadow);
    // The gable end facing left catches the sun; the long front is in half-light.
    QPainterPath gable;
    gable.moveTo(52, 324);
    gable.lineTo(52, 311);
    gable.lineTo(58, 306);
    gable.lineTo(64, 310);
    gable.lineTo(64, 324);
    gable.closeSubpath();
    p.setBrush(QColor(222, 204, 170));
    p.drawPath(gable);
    p.setBrush(QColor(184, 164, 132));
    p.drawRect(QRectF(64, 310.5, 22, 13.5));
    p.setBrush(QColor(168, 148, 118));
    p.drawRect(QRectF(86, 314, 10, 10));
    {
        QPainterPath walls = gable;
        walls.addRect(QRectF(64, 310.5, 22, 13.5));
        walls.addRect(QRectF(86, 314, 10, 10));
        p.save();
        p.setClipPath(walls);
        Rng rng(195);
        for (int i = 0; i < 260; ++i) {
            const double sx = rng.range(51, 97), sy = rng.range(305, 325);
            const int tone = rng.below(3);
            p.setBrush(tone == 0
                           ? QColor(120, 100, 80, 50)
                           : (tone == 1 ? QColor(250, 240, 220, 50) : QColor(150, 130, 100, 40)));
            p.drawEllipse(QPointF(sx, sy), rng.range(0.4, 0.9), rng.range(0.25, 0.5));
        }
        QLinearGradient damp(QPointF(0, 320), QPointF(0, 324));
        damp.setColorAt(0, QColor(70, 60, 50, 0));
        damp.setColorAt(1, QColor(70, 60, 50, 90));
        p.fillRect(QRectF(50, 319, 48, 6), damp);
        p.restore();
    }
    // Roofs of round tiles, seen from below: only a thin strip of them shows over the eaves.
    QPainterPath roof;
    roof.moveTo(58, 307);
    roof.lineTo(86.5, 308.2);
    roof.lineTo(87.5, 311);
    roof.lineTo(63.5, 311);
    roof.closeSubpath();
    QLinearGradient tiles(QPointF(0, 307), QPointF(0, 311));
    tiles.setColorAt(0, QColor(186, 102, 70));
    tiles.setColorAt(1, QColor(152, 82, 60));
    p.setBrush(tiles);
    p.drawPath(roof);
    QPainterPath barnRoof;
    barnRoof.moveTo(85.5, 312);
    barnRoof.lineTo(96.5, 312.4);
    barnRoof.lineTo(97, 314.5);
    barnRoof.lineTo(85.5, 314.5);
    barnRoof.closeSubpath();
    p.setBrush(QColor(148, 84, 62));
    p.drawPath(barnRoof);
    QPen tileLine(QColor(110, 56, 40, 120));
    tileLine.setWidthF(0.25);
    p.setPen(tileLine);
    for (double x = 60; x < 87; x += 0.9)
        p.drawLine(QPointF(x + 0.3, 307.4), QPointF(x + 0.9 * (x - 57) / 30, 310.8));
    p.setPen(Qt::NoPen);
    // Eave shadow, windows with shutters, door.
    p.setBrush(QColor(90, 70, 54, 150));
    p.drawRect(QRectF(64, 311, 22, 1.2));
    p.setBrush(QColor(58, 48, 40));
    p.drawRect(QRectF(67, 313.5, 2.2, 2.6));
    p.drawRect(QRectF(74, 313.5, 2.2, 2.6));
    p.drawRect(QRectF(81, 313.5, 2.2, 2.6));
    p.drawRect(QRectF(70, 318.5, 3, 5.5));
    p.drawRect(QRectF(57, 314, 2, 2.4));
    p.setBrush(QColor(84, 104, 86));
    for (double x : {66.2, 69.4, 73.2, 76.4, 80.2, 83.4})
        p.drawRect(QRectF(x, 313.4, 0.8, 2.8));
    p.setBrush(QColor(74, 60, 48));
    p.drawRect(QRectF(88, 317, 5, 7));
}

// Stalks of dry weeds at the headland and on the field, drawn as fine blades at their distance.
void weeds(QImage &img, const View &v, const Slope &slope)
{
    QPainter p(&img);
    setWorld(p, v);
    Rng rng(179);
    for (int i = 0; i < 90; ++i) {
        const bool verge = i < 60;
        const double u = rng.range(-72, 72); // picture units from the axis
        const double back = rng.range(0, 4);
        double s = verge ? 46 : rng.range(9, 40);
        for (int k = 0; verge && k < 3; ++k)
            s = headland(u * slope.distAt(s) / kFocal) - back;
        const double z = slope.distAt(s), ppm = kFocal / z;
        const double X = u * z / kFocal;
        const double x = kAxis + X * ppm, y = slope.rowAt(s);
        const double len = rng.range(0.15, 0.4) * ppm;
        // Dry stalks on the verge; in the field, stubble darkened by the turned earth.
        const QColor col = rng.chance(0.5)
                               ? (verge ? QColor(156, 144, 96, 210) : QColor(122, 108, 80, 200))
                               : QColor(104, 110, 62, 210);
        QPen pen(col);
        pen.setWidthF(std::max(0.25, 0.006 * ppm));
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        const int blades = 4 + rng.below(5);
        for (int b = 0; b < blades; ++b) {
            const double lean = rng.range(-0.7, 0.7);
            const double l = len * rng.range(0.6, 1.0);
            QPainterPath blade;
            blade.moveTo(x + rng.range(-0.3, 0.3) * len * 0.3, y);
            blade.quadTo(x + lean * l * 0.3, y - l * 0.6, x + lean * l * 0.7, y - l);
            p.drawPath(blade);
        }
    }
}

} // namespace

QImage hillside(double scale)
{
    View v;
    v.width = static_cast<int>(std::lround(141 * scale));
    v.height = static_cast<int>(std::lround(530 * scale));
    v.scale = scale;
    const Slope slope;
    Surface surf(v);
    std::vector<double> rowZ(v.height);
    std::vector<char> isSky(static_cast<size_t>(v.width) * v.height, 0);
    for (int py = 0; py < v.height; ++py) {
        const double y = v.wy(py);
        const Slope::At at = slope.atRow(y);
        const double dsdy =
            std::fabs(slope.atRow(y + 0.5 / scale).s - slope.atRow(y - 0.5 / scale).s) * scale;
        rowZ[py] = at.z;
        Px p;
        p.s = at.s;
        p.z = at.z;
        p.g = at.g;
        p.ppm = kFocal / at.z;
        p.fx = at.z / (kFocal * scale);
        p.fs = std::max(dsdy / scale, p.fx);
        p.scale = scale;
        for (int px = 0; px < v.width; ++px) {
            const double x = v.wx(px);
            p.X = (x - kAxis) / p.ppm;
            float &h = surf.h(px, py);
            Rgb &c = surf.a(px, py);
            if (p.s >= cliffFoot(p.X) - 4 && p.g > rimHeight(p.X)) {
                sky(x, y, h, c);
                rowZ[py] = -1;
                isSky[static_cast<size_t>(py) * v.width + px] = 1;
            } else if (p.s >= cliffFoot(p.X)) {
                cliff(p, h, c);
            } else if (p.s >= screeFoot(p.X)) {
                scree(p, h, c);
            } else if (p.s >= woodFoot(p.X)) {
                woodFloor(p, h, c);
            } else if (p.s >= vinesTop(p.X)) {
                outcrop(p, h, c);
            } else if (p.s >= headland(p.X)) {
                vineyard(p, h, c);
            } else {
                field(p, h, c);
            }
        }
    }
    wall(surf, slope);
    {
        Sprites sprites(surf);
        const std::vector<Tree> trees = plantTrees(slope);
        for (size_t i = 0; i < trees.size(); ++i)
            sprites.crown(trees[i], static_cast<int>(i));
    }
    Light light;
    light.relief = 0.9;
    light.shadowReach = 7;
    light.shadowDepth = 0.45;
    light.cavity = 0.12;
    light.cavityRadius = 2;
    QImage img = shade(surf, light);
    // The sky is not a surface: the cliff's relief must not shade it along the skyline.
    for (int py = 0; py < v.height; ++py) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(py));
        for (int px = 0; px < v.width; ++px) {
            const size_t i = static_cast<size_t>(py) * v.width + px;
            if (isSky[i])
                line[px] = toQRgb(surf.albedo[i]);
        }
    }
    farmhouse(img, v, slope);
    weeds(img, v, slope);
    // Haze by the distance of the ground each row shows; the sky keeps its own colour.
    for (int py = 0; py < v.height; ++py) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(py));
        const double y = v.wy(py);
        const Slope::At at = slope.atRow(y);
        const double k = hazeAt(at.z);
        for (int px = 0; px < v.width; ++px) {
            const double X = (v.wx(px) - kAxis) * at.z / kFocal;
            if (at.s >= cliffFoot(X) - 4 && at.g > rimHeight(X))
                continue;
            line[px] = toQRgb(mix(fromQRgb(line[px]), kHaze, k));
        }
    }
    Finish fin;
    fin.vignette = 0.1;
    fin.desaturate = 0.1;
    finish(img, v, 148, fin);
    return img;
}

} // namespace paint
