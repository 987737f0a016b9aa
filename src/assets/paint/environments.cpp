// SPDX-License-Identifier: GPL-3.0-or-later
// Present-day places where sediments settle: a shell beach, rippled shallows, a river bed.
// The thumbnails are close views; the photographs step back to show the setting around them.
#include "ground.h"
#include "pictures.h"
#include "present_body.h"
#include "present_shells.h"
#include "props.h"
#include "rocks_kit.h"

#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <vector>

namespace paint {

namespace {

// The beach is seen obliquely from a standing height; everything below lives on the ground.
const GroundView kBeach;

// Where the sea reaches, in ground units (far up the picture).
double shoreline(double gx)
{
    // The swash runs up in lobes between the cusps of the beach.
    const double lobe = std::sin(gx * 0.04 + 1.5 * fbm(gx * 0.008, 1, 70, 2));
    return -110 + 9 * std::sin(gx * 0.012) + 8 * fbm(gx * 0.01, 0, 71, 3) + 6 * lobe * lobe;
}

// Fine detail fades where the ground recedes, as a lens would lose it.
double nearness(double k)
{
    return smoothstep(0.45, 0.95, k);
}

// The strandlines, up the beach from the water: the last tide's swash, the main wrack line
// and an old, bleached high line. Each wanders up and down the beach and is scalloped into
// cusps where the waves ran up further between them.
double strandLineAt(double gx, int which)
{
    const double lines[] = {30, 110, 210};
    const double cusp =
        std::fabs(std::sin(gx * 0.045 + which * 1.7 + 2 * fbm(gx * 0.01, 4, 77, 2)));
    return lines[which] + 30 * fbm(gx * 0.006, which, 78, 3) + 9 * fbm(gx * 0.03, which, 90, 2) +
           7 * cusp;
}

// How much the sea left at this point of a line: it comes in drifts, with gaps between.
double strandDriftAt(double gx, int which)
{
    return clamp01(0.3 + 1.6 * fbm(gx * 0.02, which * 7.0, 79, 3));
}

// Both along the beach, tabulated once: the sand asks for them at every pixel.
struct StrandTable {
    static constexpr double x0 = -400, step = 0.25;
    static constexpr int n = 3600;
    std::vector<float> line[3], drift[3];
    StrandTable()
    {
        for (int w = 0; w < 3; ++w) {
            line[w].resize(n);
            drift[w].resize(n);
            for (int i = 0; i < n; ++i) {
                line[w][i] = static_cast<float>(strandLineAt(x0 + i * step, w));
                drift[w][i] = static_cast<float>(strandDriftAt(x0 + i * step, w));
            }
        }
    }
    static double lookup(const std::vector<float> &t, double gx)
    {
        const double f = std::clamp((gx - x0) / step, 0.0, n - 1.001);
        const int i = static_cast<int>(f);
        return lerp(t[i], t[i + 1], f - i);
    }
};
const StrandTable &strands()
{
    static const StrandTable table;
    return table;
}
double strandLine(double gx, int which)
{
    return StrandTable::lookup(strands().line[which], gx);
}
double strandDrift(double gx, int which)
{
    return StrandTable::lookup(strands().drift[which], gx);
}

double beachSandHeight(double gx, double gy)
{
    return 0.3 * fbm(gx * 0.03, gy * 0.03, 72, 3);
}

// Someone walked up the beach a tide ago: a trail of footprints, softened by the wind and
// the dry sand sliding back, fading out where the swash has washed them away.
struct Footprint {
    double x, y, ca, sa, age;
    bool left;
};

std::vector<Footprint> footprints()
{
    std::vector<Footprint> prints;
    Rng rng(7011);
    double x = -95, y = 175;
    const double heading = -1.05; // up the beach and to the right
    for (int i = 0; i < 14; ++i) {
        const bool left = i % 2 == 0;
        const double a = heading + rng.range(-0.08, 0.08) + (left ? -0.12 : 0.12);
        const double side = left ? -7.5 : 7.5;
        prints.push_back({x - std::sin(heading) * side, y + std::cos(heading) * side, std::cos(a),
                          std::sin(a), clamp01(0.35 + 0.5 * rng.uniform()), left});
        x += std::cos(heading) * 44 + rng.range(-2, 2);
        y += std::sin(heading) * 44 + rng.range(-2, 2);
    }
    return prints;
}

// The depth a footprint leaves at ground (gx, gy): the heel and the ball of the foot pressed
// in, the toes faint, a low rim of sand pushed up round them.
double footprintDepth(const std::vector<Footprint> &prints, double gx, double gy, double shore)
{
    double depth = 0;
    for (const Footprint &f : prints) {
        const double dx = gx - f.x, dy = gy - f.y;
        if (dx * dx + dy * dy > 30 * 30)
            continue;
        const double u = (dx * f.ca + dy * f.sa) / 13.0; // -1 heel .. 1 toes
        const double v = (-dx * f.sa + dy * f.ca) / 6.5 * (f.left ? 1 : -1);
        // An egg narrowing at the arch on the inner side.
        const double width = 0.75 + 0.25 * u - (v > 0 ? 0.3 * std::exp(-u * u * 6) : 0.0);
        const double r = std::hypot(u, v / std::max(0.3, width));
        const double soft = 0.5 + 0.4 * f.age;
        double d = -1.5 * (1 - f.age * 0.5) * smoothstep(1.0 + soft * 0.3, 1.0 - soft, r) *
                   (0.75 + 0.25 * std::cos(u * 2.8));
        d += 0.2 * std::exp(-std::pow((r - 1.15) / (0.18 + 0.2 * soft), 2));
        for (int t = 0; t < 5 && f.age < 0.6; ++t) { // toe dimples
            const double tu = 1.25 - 0.06 * t * t, tv = -0.55 + 0.28 * t;
            const double q = std::hypot((u - tu) / 0.16, (v - tv) / 0.2);
            d -= 0.4 * (1 - f.age) * smoothstep(1.2, 0.3, q);
        }
        // The swash wipes them out near the water.
        depth += d * smoothstep(45, 85, gy - shore);
    }
    return depth;
}

// A gull walked along the damp sand since: a wandering trail of three-toed prints, the feet
// turned out a little, each toe a narrow groove with the web a shallow dip between the outer
// two.
struct BirdPrint {
    double x, y, ca, sa, toe[3];
    double depth; // pressed deeper where the bird landed its weight or the sand was softer
    double drag;  // how far the foot slid as it came down, smearing the toes backwards
};

std::vector<BirdPrint> birdPrints()
{
    std::vector<BirdPrint> prints;
    Rng rng(7021);
    // Two birds: the first strolls, stops and turns; the second crossed its trail later in a
    // hurry, with long strides and sliding feet.
    struct Walk {
        double x, y, heading, wander, strideLo, strideHi, dragMax;
        int steps;
    };
    const Walk walks[] = {{190, -40, 2.75, 0.22, 6, 13.5, 0.8, 44},
                          {-20, 30, -0.3, 0.1, 11, 16, 2.6, 16}};
    for (const Walk &w : walks) {
        double x = w.x, y = w.y, heading = w.heading;
        for (int i = 0; i < w.steps; ++i) {
            const double side = i % 2 == 0 ? 1 : -1;
            heading += rng.range(-w.wander, w.wander);
            const double a = heading + side * rng.range(0.0, 0.35);
            const double gait = rng.range(1.6, 2.8);
            BirdPrint p{x - std::sin(heading) * side * gait,
                        y + std::cos(heading) * side * gait,
                        std::cos(a),
                        std::sin(a),
                        {},
                        rng.range(0.25, 0.75),
                        w.dragMax * std::pow(rng.uniform(), 2.0)};
            for (double &t : p.toe)
                t = rng.range(4.2, 6.4);
            p.toe[1] += 0.8;
            // Now and then a foot scuffed and left only a blurred dent.
            if (rng.chance(0.15))
                p.drag += 2.5;
            prints.push_back(p);
            const double stride = rng.range(w.strideLo, w.strideHi);
            x += std::cos(heading) * stride;
            y += std::sin(heading) * stride * 0.8;
        }
    }
    return prints;
}

double birdPrintDepth(const std::vector<BirdPrint> &prints, double gx, double gy)
{
    double depth = 0;
    for (const BirdPrint &p : prints) {
        const double dx = gx - p.x, dy = gy - p.y;
        const double reach = 7.5 + p.drag;
        if (dx * dx + dy * dy > reach * reach)
            continue;
        double u = dx * p.ca + dy * p.sa;
        const double v = -dx * p.sa + dy * p.ca;
        // A sliding foot smears each toe back towards the heel.
        if (p.drag > 0 && u < 0)
            u = std::min(0.0, u + p.drag);
        double dent = 0;
        for (int t = 0; t < 3; ++t) {
            const double a = (t - 1) * 0.6;
            const double along = u * std::cos(a) + v * std::sin(a);
            const double perp = -u * std::sin(a) + v * std::cos(a);
            if (along < -0.4 || along > p.toe[t])
                continue;
            const double w = 0.45 * (1 - 0.45 * std::max(0.0, along) / p.toe[t]);
            dent = std::max(dent, smoothstep(1.3, 0.4, std::fabs(perp) / w));
        }
        // The web: a faint dip filling the angle between the outer toes.
        const double r = std::hypot(u, v), ang = std::atan2(v, u);
        if (u > 0 && std::fabs(ang) < 0.6)
            dent = std::max(dent, 0.3 * smoothstep(4.5, 2.0, r));
        // Smeared prints are shallower and softer.
        depth -= 0.6 * p.depth * dent / (1 + 0.25 * p.drag);
    }
    return depth;
}

void beachSand(Surface &s)
{
    static const std::vector<Footprint> prints = footprints();
    static const std::vector<BirdPrint> birds = birdPrints();
    const View &v = s.view;
    for (int py = 0; py < v.height; ++py) {
        const double k = kBeach.scaleAt(v.wy(py));
        const double near = nearness(k);
        for (int px = 0; px < v.width; ++px) {
            double x, y;
            kBeach.toGround(v.wx(px), v.wy(py), x, y);
            const double shore = shoreline(x);
            const double broad = fbm(x * 0.03, y * 0.03, 72, 3);
            const double patch = fbm(x * 0.008, y * 0.012, 86, 3);
            const double fine = valueNoise(x * 1.5, y * 1.5, 73);
            const double speck = hashUnit(static_cast<int>(std::floor(x * 2.5)),
                                          static_cast<int>(std::floor(y * 2.5)), 74);
            // Grains and tiny lumps of sand, lit like the rest: the texture a close look at
            // a beach shows, lost with distance.
            const Cell grain = voronoi(x * 1.6, y * 1.6, 108, 0.9);
            const double lump =
                (smoothstep(0.55, 0.1, grain.d1) * (0.4 + 0.6 * ((grain.id & 0xff) / 255.0)) -
                 0.3) *
                near;
            const double up = y - shore; // distance up the beach from the water
            // The wet strip: darkest and glassy by the water, drying in a wandering edge.
            const double wetEdge = 55 + 14 * fbm(x * 0.02, 3, 87, 3);
            const double wet = smoothstep(wetEdge + 6, wetEdge - 10, up);
            // The swash line of the last wave: a thin wavy ridge of darker, coarser sand.
            const double swashAt = 26 + 9 * fbm(x * 0.025, 5, 75, 3);
            const double swash = std::exp(-std::pow((up - swashAt) / 1.4, 2));
            // Backwash rills: faint grooves running down the wet sand.
            const double rill = wet * (0.5 + 0.5 * valueNoise(x * 0.35, y * 0.05, 88)) *
                                smoothstep(swashAt, swashAt - 20, up);
            // Wind has combed the dry sand into low hummocks.
            const double dune = (1 - wet) * 0.5 * fbm(x * 0.06, y * 0.11, 89, 3);
            const double foot = footprintDepth(prints, x, y, shore) +
                                birdPrintDepth(birds, x, y) * smoothstep(20, 40, up) * near;
            s.h(px, py) =
                static_cast<float>((beachSandHeight(x, y) + dune + 0.18 * swash - 0.12 * rill +
                                    0.03 * fine * near + 0.07 * lump + foot) *
                                   k);
            Rgb c = mix(Rgb{218, 200, 166}, Rgb{196, 176, 142}, clamp01(0.5 + broad));
            c = mix(c, Rgb{228, 214, 186}, clamp01(patch * 1.5) * 0.5 * (1 - wet));
            c = mix(c, Rgb{132, 116, 94}, wet * (0.6 + 0.3 * smoothstep(wetEdge, 0, up)));
            c = mix(c, Rgb{120, 104, 84}, swash * 0.45);
            // Along the strandlines, a band of fine debris: bits of weed, shell grit, the sand
            // still damp and darker under it.
            double debris = 0;
            for (int which = 0; which < 3; ++which) {
                const double off = (y - shore - strandLine(x, which)) / (which == 1 ? 9.0 : 6.0);
                debris = std::max(debris, std::exp(-off * off) * strandDrift(x, which));
            }
            c = mix(c, Rgb{164, 142, 108}, 0.5 * debris * (1 - wet));
            const double grit = ((speck > 0.92 ? 0.1 : 0.0) - (speck < 0.05 ? 0.12 : 0.0)) * near;
            c = c * (0.96 + 0.04 * fine * near + grit);
            if (speck > 1 - 0.12 * debris && near > 0.2) // dark bits of weed and twig
                c = mix(c, Rgb{70, 60, 44}, 0.6 * near);
            else if (speck < 0.08 * debris && near > 0.2) // white shell grit
                c = mix(c, Rgb{236, 230, 216}, 0.6 * near);
            // Sand turned over in a footprint is a shade darker and damper.
            c = c * (1 + 0.12 * std::min(0.0, foot));
            s.a(px, py) = c;
        }
    }
}

// Out over the water the ground view gives way to a nearer horizon, so the open sea recedes
// to a sky line in the top of the wide view. Below a reference line by the shore the sea
// shares the beach's view; above it the distance grows as 1 / (y - horizon), matched in
// slope at the reference line so the two join without a seam.
struct SeaView {
    static constexpr double horizon = -49, refGy = -110;
    double refY = 0, along = 1, depth = 1;
    SeaView()
    {
        double x;
        kBeach.toPicture(kBeach.cx, refGy, x, refY);
        const double u = refY - kBeach.horizon, ur = kBeach.refY - kBeach.horizon;
        along = ur / u * (refY - horizon);
        depth = ur * ur / (u * u * kBeach.squash) * (refY - horizon) * (refY - horizon);
    }
    void toGround(double wx, double wy, double &gx, double &gy) const
    {
        if (wy >= refY) {
            kBeach.toGround(wx, wy, gx, gy);
            return;
        }
        gx = kBeach.cx + (wx - kBeach.cx) * along / (wy - horizon);
        gy = refGy - depth * (1 / (wy - horizon) - 1 / (refY - horizon));
    }
    // The picture's y of ground depth gy, and its size of one ground unit across there.
    double pictureY(double gy) const
    {
        if (gy >= refGy) {
            double x, y;
            kBeach.toPicture(kBeach.cx, gy, x, y);
            return y;
        }
        return horizon + 1 / ((refGy - gy) / depth + 1 / (refY - horizon));
    }
    double scaleAt(double wy) const
    {
        return wy >= refY ? kBeach.scaleAt(wy) : (wy - horizon) / along;
    }
    // Depth in a frame that keeps the shore's foreshortening out to sea, for textures (foam,
    // chop) that must not shrink to noise in the distance.
    double flatY(double wy, double gy) const
    {
        return wy >= refY ? gy
                          : refGy - (refY - wy) * depth / ((refY - horizon) * (refY - horizon));
    }
};

// The sky over the sea's horizon: haze low down, clearing upwards, a few thin streaks of
// cloud lying along the horizon.
Rgb skyAt(double wx, double wy)
{
    const double up = SeaView::horizon - wy; // world units above the horizon
    Rgb c = mix(Rgb{202, 208, 208}, Rgb{138, 166, 202}, smoothstep(0, 16, up));
    const double streak = fbm(wx * 0.02, up * 0.35, 101, 3);
    c = mix(c, Rgb{216, 216, 210}, 0.35 * smoothstep(0.1, 0.6, streak) * smoothstep(1, 5, up));
    // A band of haze sits on the sea line itself.
    return mix(c, Rgb{198, 204, 202}, 0.6 * std::exp(-up / 1.2));
}

void seaEdge(QImage &img, const View &v)
{
    static const SeaView sea;
    for (int py = 0; py < v.height; ++py) {
        const double wy = v.wy(py);
        const double k = kBeach.scaleAt(wy);
        if (k > 1.0)
            break;
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(py));
        if (wy <= SeaView::horizon) {
            for (int px = 0; px < v.width; ++px)
                line[px] = toQRgb(skyAt(v.wx(px), wy));
            continue;
        }
        // How much of the sea's detail a pixel of this row still resolves: the swell and the
        // wavelets fade into an even sheen long before the horizon.
        const double toHorizon = wy - SeaView::horizon;
        const double detail = smoothstep(3, 14, toHorizon);
        const double fineDetail = smoothstep(7, 22, toHorizon);
        for (int px = 0; px < v.width; ++px) {
            double x, y;
            sea.toGround(v.wx(px), wy, x, y);
            const double d = shoreline(x) - y; // positive over the water
            // Below the water, a band of glassy wet sand mirrors the sky.
            if (d < 0) {
                // The film of water is thickest just below the swash, where the sand shines
                // almost like the sky; it breaks up into damp patches further up.
                const double film = smoothstep(-26, 0, d);
                const double sheen =
                    film * film * smoothstep(-0.6, 0.4, fbm(x * 0.04, y * 0.3, 80, 3) + film - 0.5);
                line[px] = toQRgb(mix(fromQRgb(line[px]), Rgb{188, 198, 204}, 0.6 * sheen));
                continue;
            }
            const double far = smoothstep(0, 140, d);
            const double ly = sea.flatY(wy, y), ld = shoreline(x) - ly;
            const double wave = fbm(x * 0.02, ly * 0.12, 76, 4) * fineDetail;
            // Towards the shore the water is shallow and stirred with sand, green-brown; further
            // out deeper and bluer, and far off it reflects the hazy sky.
            Rgb water = mix(Rgb{128, 140, 118}, Rgb{58, 96, 104}, smoothstep(4, 70, d));
            water = mix(water, Rgb{74, 104, 118}, smoothstep(70, 130, d));
            // Swell: crests running along the shore, closer together with distance; each has a
            // darker face towards us and a lit back.
            const double swellPhase = (d + 5 * fbm(x * 0.01, 9, 91, 2)) / 17.0;
            const double sw = swellPhase - std::floor(swellPhase);
            // The crests come in sets: strong along part of the shore, fading out elsewhere.
            const double set =
                0.35 + 0.65 * smoothstep(-0.4, 0.4, fbm(x * 0.012, d * 0.015, 99, 2));
            water =
                water *
                (1 + detail * set *
                         (0.14 * smoothstep(0.0, 0.7, sw) - 0.1 * smoothstep(0.7, 1.0, sw) - 0.08));
            // Gusts roughen the water in broad patches, darker than the calm lanes between;
            // far out they are drawn into long streaks along the horizon.
            const double gust = detail * fbm(x * 0.006, d * 0.02, 100, 3) +
                                (1 - detail) * fbm(v.wx(px) * 0.03, toHorizon * 0.8, 102, 3);
            water = water * (0.93 + 0.12 * smoothstep(-0.5, 0.5, gust));
            // Wavelets: short crests drawn out along the shore, glinting where they face the sun.
            const double chop = fineDetail * (0.6 * valueNoise(x * 0.1, ly * 0.45, 83) +
                                              0.4 * valueNoise(x * 0.25, ly * 1.0, 84));
            water = water * (0.9 + 0.1 * wave + 0.1 * chop * (1 - far * 0.5));
            water = mix(water, Rgb{206, 216, 218},
                        smoothstep(0.6, 0.9, chop) * 0.25 * smoothstep(3, 20, d));
            water = mix(water, Rgb{120, 146, 158}, far * 0.3);
            // Far out the water mirrors more of the hazy sky, and the air between pales it.
            water = mix(water, Rgb{150, 166, 172}, smoothstep(60, 400, d) * 0.5);
            water = mix(water, Rgb{176, 188, 190}, 0.5 * std::exp(-toHorizon / 2.5));
            // The thin sheet of the last wave shows the sand through it.
            const double clear = smoothstep(12, 0, d);
            water = mix(water, fromQRgb(line[px]) * 0.88 + Rgb{4, 12, 14}, clear * 0.65);
            // Foam: bubbles in a lace of Worley walls, in patches of every size.
            const Cell c = voronoi(x * 0.3 + 0.8 * wave, ly * 0.6, 81, 0.9);
            const Cell c2 = voronoi(x * 0.9 + 1.5 * wave, ly * 1.8, 92, 0.9);
            const double lace = clamp01(0.7 * smoothstep(0.3, 0.0, c.d2 - c.d1) +
                                        0.3 * smoothstep(0.15, 0.0, c2.d2 - c2.d1)) *
                                fineDetail;
            const double patch = fbm(x * 0.05, ld * 0.15, 82, 3) * detail;
            // The edge of the uprush: a thin lobed sheet ending in a wandering fringe of foam,
            // thick in places, gone in others.
            const double fringe = smoothstep(4.0, 0.3, std::fabs(d - 2.0 - 3 * wave)) *
                                  (0.35 + 0.65 * smoothstep(-0.3, 0.3, fbm(x * 0.03, 7, 97, 2)));
            // Broken waves running in as bores of white water: a sharp front towards the
            // shore, wandering and torn, and a trail of thinning foam behind.
            double white = 0;
            const double bores[] = {20, 44};
            for (double at : bores) {
                const double front =
                    at + 9 * fbm(x * 0.012, at, 93, 3) + 4 * fbm(x * 0.05, at, 103, 2);
                const double behind = d - front;
                const double thick = 3 + 6 * clamp01(0.5 + fbm(x * 0.02, at, 104, 2));
                const double body = behind < 0       ? smoothstep(-1.2, 0, behind)
                                    : behind < thick ? 1.0
                                                     : std::exp(-(behind - thick) / 8.0);
                white = std::max(white,
                                 body * smoothstep(-0.5, 0.3,
                                                   fbm(x * 0.02, at, 94, 2) +
                                                       0.5 * valueNoise(x * 0.09, ld * 0.3, 98)));
            }
            // The wave breaking now stands up out of the water all along the beach: a dark
            // glassy face, paler and green where the lip is thin, white water tumbling down it,
            // heavy where it broke first, thin where it is only starting, missing here and there.
            const double crest = 62 + 6 * fbm(x * 0.012, 2, 95, 3);
            const double breaking = clamp01(0.55 + 0.9 * fbm(x * 0.018, 3, 85, 2));
            const double baseY = sea.pictureY(shoreline(x) - crest + 4);
            // The lip rises and falls along the wave, and the foam on it is torn into tufts.
            const double rise = 11 * sea.scaleAt(baseY) * (0.6 + 0.4 * breaking) *
                                (0.8 + 0.35 * valueNoise(x * 0.06, 1.5, 107));
            const double up = (baseY - wy) / rise; // 0 at the foot of the face, 1 at the lip
            const double streaks = valueNoise(x * 0.3, up * 1.5, 105);
            if (up > -0.15 && up < 1.0) {
                const double hf = clamp01(up);
                Rgb faceColour = mix(Rgb{36, 72, 76}, Rgb{78, 134, 124}, std::pow(hf, 1.6));
                faceColour = faceColour * (0.94 + 0.1 * valueNoise(x * 0.3, up * 3, 96));
                water = mix(water, faceColour, smoothstep(-0.15, 0.05, up));
                const double spillTo = 1 - breaking * (0.7 + 0.3 * patch + 0.25 * streaks);
                white = std::max(white, smoothstep(spillTo - 0.12, spillTo + 0.05, hf) *
                                            smoothstep(0.05, 0.35, breaking));
            } else if (up >= 1.0 && up < 2.0) { // spray blown back off the lip, torn
                const double reach = 1.1 + 0.35 * clamp01(0.5 + valueNoise(x * 0.25, 0, 106)) +
                                     0.3 * clamp01(valueNoise(x * 0.9, 0.5, 108));
                white = std::max(white, smoothstep(reach, 1.0, up) * breaking * 0.8 *
                                            (0.6 + 0.4 * streaks));
            }
            const double spill =
                smoothstep(crest - 16, crest - 2, d) * smoothstep(crest, crest - 3, d);
            white = std::max(white, spill * breaking * 0.9);
            // Foam gathers in masses, solid where it is thick and torn into lace at its edges.
            const double density = std::max(white, fringe);
            const double foam =
                clamp01(smoothstep(0.35, 0.85, density * (0.65 + 0.7 * lace) + 0.25 * patch) +
                        smoothstep(0.5, 0.8, patch) * lace * 0.4 * smoothstep(60, 10, d));
            // Foam is lit from the upper left too: brighter on its seaward side.
            const Rgb foamColour = mix(Rgb{180, 190, 190}, Rgb{238, 238, 232},
                                       clamp01(0.45 + 0.3 * lace + 0.4 * patch));
            water = mix(water, foamColour, foam * (1 - 0.25 * far));
            const double alpha = smoothstep(-0.5, 1.5, d);
            line[px] = toQRgb(mix(fromQRgb(line[px]), water, alpha));
        }
    }
}

} // namespace

QImage shellBeach(const View &out)
{
    // Small views are painted finer and averaged down, so ribs and rims stay crisp.
    const int fine = out.scale < 2 ? 2 : 1;
    const View v = finerView(out, fine);
    Surface s(v);
    beachSand(s);
    Rng rng(7001);
    // What the sea leaves: a few shells, most of them broken, strung along the lines where
    // the waves stopped, with the wrack, and only a sprinkling between.
    struct Palette {
        Rgb colour, band, inner;
    };
    const Palette scallops[] = {{{206, 156, 122}, {156, 96, 72}, {230, 212, 196}},
                                {{222, 206, 186}, {166, 124, 112}, {236, 228, 218}},
                                {{196, 150, 140}, {136, 96, 96}, {222, 204, 204}},
                                {{222, 190, 136}, {180, 126, 76}, {236, 222, 200}},
                                {{206, 198, 192}, {140, 126, 128}, {230, 226, 222}}};
    const Palette cockles[] = {{{218, 206, 178}, {164, 140, 106}, {232, 224, 210}},
                               {{204, 186, 152}, {148, 120, 88}, {226, 216, 200}},
                               {{226, 218, 204}, {186, 168, 140}, {236, 232, 224}},
                               {{194, 170, 142}, {120, 98, 78}, {218, 200, 190}}};
    // Mussels blue-black to violet, paler and bluer where worn; razor shells olive to buff.
    const Palette mussels[] = {{{58, 62, 78}, {34, 36, 48}, {150, 160, 188}},
                               {{80, 70, 90}, {46, 40, 56}, {172, 170, 198}},
                               {{108, 112, 134}, {62, 64, 84}, {192, 192, 210}}};
    const Palette razors[] = {{{178, 152, 112}, {122, 98, 70}, {222, 212, 196}},
                              {{150, 132, 104}, {98, 82, 62}, {212, 202, 188}}};
    const Palette spirals[] = {{{150, 130, 110}, {96, 80, 66}, {120, 80, 60}},
                               {{196, 168, 130}, {140, 106, 76}, {176, 122, 92}},
                               {{120, 112, 108}, {70, 64, 62}, {146, 110, 90}}};
    auto lineAt = [](double gx, int which) { return strandLine(gx, which); };
    auto drift = [](double gx, int which) { return strandDrift(gx, which); };
    // Between the lines the shells lie in small clusters where an eddy dropped them.
    struct Cluster {
        double x, y, r;
    };
    std::vector<Cluster> clusters;
    for (int i = 0; i < 16; ++i)
        clusters.push_back({rng.range(-130, 280), rng.range(-110, 150), rng.range(5, 15)});
    // A long shell pointing away from the camera would read as standing on its tip: the
    // waves leave them lying along the beach more often than not, so keep them within about
    // 50 degrees of the picture's rows.
    auto lieAcross = [&](BeachShell &sh) {
        sh.angle = rng.range(-0.9, 0.9) + (rng.chance(0.5) ? M_PI : 0.0);
        sh.tiltX = sh.tiltY = 0;
    };
    auto makeShell = [&](double x, double y, double size) {
        BeachShell sh;
        const double pick = rng.uniform();
        sh.kind = pick < 0.38   ? BeachShellKind::Cockle
                  : pick < 0.52 ? BeachShellKind::Scallop
                  : pick < 0.70 ? BeachShellKind::Mussel
                  : pick < 0.80 ? BeachShellKind::Razor
                  : pick < 0.92 ? BeachShellKind::Periwinkle
                                : BeachShellKind::Turret;
        sh.size = sh.kind == BeachShellKind::Periwinkle ? size * 0.6 : size;
        sh.x = x;
        sh.y = y;
        sh.angle = rng.range(0, 2 * M_PI);
        sh.burial = std::pow(rng.uniform(), 1.3);
        sh.wear = std::pow(rng.uniform(), 1.5);
        sh.tiltX = rng.range(-0.06, 0.06);
        sh.tiltY = rng.range(-0.06, 0.06);
        sh.inside = rng.chance(0.12);
        if (rng.chance(0.6)) { // a piece of a valve
            sh.brokenAt = rng.range(0.25, 0.8);
            sh.breakAngle = rng.range(-1.2, 1.2);
        }
        sh.seed = static_cast<uint32_t>(rng.next() & 0xFFFFFu);
        Palette pal;
        switch (sh.kind) {
        case BeachShellKind::Scallop:
            pal = scallops[rng.below(5)];
            sh.ribs = 9 + rng.below(6);
            break;
        case BeachShellKind::Cockle:
            pal = cockles[rng.below(4)];
            sh.ribs = 13 + rng.below(6);
            break;
        case BeachShellKind::Mussel:
            pal = mussels[rng.below(3)];
            lieAcross(sh);
            break;
        case BeachShellKind::Razor:
            pal = razors[rng.below(2)];
            sh.inside = false;
            sh.size *= 1.4;
            lieAcross(sh);
            break;
        default:
            pal = spirals[rng.below(3)];
            sh.inside = false;
            sh.burial *= 0.5;
            break;
        }
        const double tone = rng.range(0.86, 1.04);
        sh.colour = pal.colour * tone;
        sh.band = pal.band * tone;
        sh.inner = pal.inner;
        return sh;
    };
    // Shells already placed, binned by ground position so each test looks only nearby (no
    // two shells that touch are more than two cells apart).
    std::vector<BeachShell> shells;
    constexpr double cellSize = 12, gx0 = -160, gy0 = -200;
    constexpr int nx = 40, ny = 35;
    std::vector<std::vector<size_t>> bins(nx * ny);
    auto binX = [&](double x) {
        return std::clamp(static_cast<int>((x - gx0) / cellSize), 0, nx - 1);
    };
    auto binY = [&](double y) {
        return std::clamp(static_cast<int>((y - gy0) / cellSize), 0, ny - 1);
    };
    auto place = [&](const BeachShell &sh) {
        bins[static_cast<size_t>(binY(sh.y) * nx + binX(sh.x))].push_back(shells.size());
        shells.push_back(sh);
    };
    auto crowded = [&](double x, double y, double size, double room) {
        const int bx = binX(x), by = binY(y);
        for (int j = std::max(0, by - 2); j <= std::min(ny - 1, by + 2); ++j) {
            for (int i = std::max(0, bx - 2); i <= std::min(nx - 1, bx + 2); ++i) {
                for (size_t k : bins[static_cast<size_t>(j * nx + i)]) {
                    const BeachShell &o = shells[k];
                    const double reach = room * (o.size + size);
                    if ((o.x - x) * (o.x - x) + (o.y - y) * (o.y - y) < reach * reach)
                        return true;
                }
            }
        }
        return false;
    };
    int loose = 0; // shells away from the lines: a few, never a sprinkling
    for (int i = 0; i < 24000 && shells.size() < 900; ++i) {
        double x = rng.range(-130, 280);
        double y = rng.range(-160, 150);
        const int which = rng.below(3);
        const double mode = rng.uniform();
        const bool strand = mode < 0.86;
        if (!strand && loose >= 110)
            continue;
        if (strand) {
            // The sea drops its shells in drifts along each line, with bare sand between.
            const double here = drift(x, which);
            if (rng.uniform() > here * here)
                continue;
            // Thickest on the line, thinning away from it, mostly on its landward side.
            const double spread = rng.range(-1, 1) * std::pow(rng.uniform(), 2.0);
            y = shoreline(x) + lineAt(x, which) + spread * (which == 1 ? 12 : 7) +
                (spread > 0 ? 2 : 0);
        } else if (mode < 0.97) {
            const Cluster &c = clusters[static_cast<size_t>(rng.below(16))];
            const double a = rng.range(0, 2 * M_PI), d = c.r * std::sqrt(rng.uniform());
            x = c.x + d * std::cos(a);
            y = c.y + d * std::sin(a) * 0.7;
        }
        if (y < shoreline(x) + 8)
            continue;
        // Sizes from small pieces to large valves, the small ones by far the most common.
        double size = 3.5 + 10 * std::pow(rng.uniform(), 1.8);
        if (strand && rng.chance(0.25))
            size *= 0.65;
        // In a drift the shells pile on each other; elsewhere they lie apart.
        if (crowded(x, y, size, strand ? 0.13 : 0.4))
            continue;
        BeachShell sh = makeShell(x, y, size);
        if (strand && which == 0)
            sh.burial = std::min(1.0, sh.burial * 1.4);
        if (which == 2 && strand)
            sh.wear = std::pow(rng.uniform(), 0.6);
        place(sh);
        loose += strand ? 0 : 1;
    }
    // A few large whole valves, lying apart, convex side up as the waves leave them, most of
    // them near the camera; fresh ones still keep their colour and their ribs.
    for (int i = 0, large = 0; i < 300 && large < 7; ++i) {
        const bool near = large >= 3;
        const double x = near ? rng.range(5, 145) : rng.range(-110, 260);
        const double y = near ? rng.range(20, 140) : rng.range(-120, 140);
        if (y < shoreline(x) + 30 || crowded(x, y, 26, 0.45))
            continue;
        BeachShell sh = makeShell(x, y, near ? rng.range(11, 14.5) : rng.range(10, 13));
        if (sh.kind == BeachShellKind::Periwinkle || sh.kind == BeachShellKind::Turret)
            continue;
        sh.brokenAt = 2;
        sh.inside = false;
        sh.burial *= 0.6;
        if (near) {
            sh.wear *= 0.3;
            sh.colour = sh.colour * 1.03;
        }
        place(sh);
        ++large;
    }
    // Shell grit and small broken pieces: thick along the lines and in the hollows, where
    // they fill the gaps between the larger shells.
    for (int i = 0; i < 14000 && shells.size() < 3700; ++i) {
        double x = rng.range(-130, 280);
        const int which = rng.chance(0.5) ? 1 : rng.below(3);
        double y;
        if (rng.chance(0.85)) {
            const double here = drift(x, which);
            if (rng.uniform() > here * here)
                continue;
            y = shoreline(x) + lineAt(x, which) +
                rng.range(-1, 1) * std::pow(rng.uniform(), 1.5) * (which == 1 ? 14 : 8);
        } else {
            const Cluster &c = clusters[static_cast<size_t>(rng.below(16))];
            const double a = rng.range(0, 2 * M_PI), d = 1.2 * c.r * std::sqrt(rng.uniform());
            x = c.x + d * std::cos(a);
            y = c.y + d * std::sin(a) * 0.7;
        }
        if (y < shoreline(x) + 8)
            continue;
        BeachShell sh = makeShell(x, y, rng.range(1.5, 4.5));
        sh.brokenAt = rng.range(0.2, 0.7);
        sh.breakAngle = rng.range(-1.5, 1.5);
        sh.wear = 0.3 + 0.7 * rng.uniform();
        shells.push_back(sh);
    }
    // Drawn from far to near, so nearer shells overlap farther ones.
    std::sort(shells.begin(), shells.end(),
              [](const BeachShell &a, const BeachShell &b) { return a.y < b.y; });
    // The wind along the beach drives dry sand against each shell and leaves a tapering
    // tail of it in the shell's lee; on the wet sand nothing moves.
    const std::vector<float> bare = s.height;
    for (const BeachShell &sh : shells) {
        if (sh.size < 5)
            continue;
        const double dryness = smoothstep(50, 75, sh.y - shoreline(sh.x));
        if (dryness <= 0)
            continue;
        const double len = sh.size * (1.2 + 1.6 * hashUnit(static_cast<int>(sh.seed), 3, 7101));
        const double half = 0.4 * sh.size;
        const double lift = 0.05 * sh.size * dryness;
        forGroundRect(v, kBeach, sh.x - half, sh.y - half, sh.x + len, sh.y + half,
                      [&](int px, int py, double gx, double gy, double k) {
                          const double along = (gx - sh.x + 0.3 * half) / (len + 0.3 * half);
                          if (along <= 0 || along >= 1)
                              return;
                          const double w = half * (1 - 0.7 * along);
                          const double across = (gy - sh.y) / w;
                          if (std::fabs(across) >= 1)
                              return;
                          const double ramp = smoothstep(0.0, 0.12, along) *
                                              std::pow(1 - along, 1.3) *
                                              std::sqrt(1 - across * across);
                          const size_t i = static_cast<size_t>(py) * v.width + px;
                          const float top = bare[i] + static_cast<float>(lift * ramp * k);
                          if (top <= s.height[i])
                              return;
                          s.height[i] = top;
                          s.albedo[i] = mix(s.albedo[i], Rgb{226, 210, 178}, 0.3 * ramp);
                      });
    }
    // The wrack: tangles of dried seaweed, blades of eelgrass and twigs along the lines,
    // heaviest on the main one: near-black and olive-brown wrack, a few greener fresh fronds,
    // bleached grass blades.
    Rng weedRng(7031);
    for (int i = 0; i < 1100; ++i) {
        const double cx = rng.range(-130, 280);
        const int which = rng.chance(0.6) ? 1 : (rng.chance(0.5) ? 0 : 2);
        const double here = drift(cx, which);
        if (rng.uniform() > here * here * (which == 1 ? 1.0 : 0.5))
            continue;
        const double cy = shoreline(cx) + lineAt(cx, which) + rng.range(-5, 5);
        const double clumpSize = rng.range(1.2, 6) * (0.6 + 0.6 * here);
        const int strands = 3 + static_cast<int>(clumpSize * rng.range(1.0, 2.5));
        const double shade = weedRng.uniform();
        const Rgb weed = shade < 0.35   ? Rgb{64, 56, 40}
                         : shade < 0.65 ? Rgb{86, 72, 48}
                         : shade < 0.8  ? Rgb{84, 90, 52}
                         : shade < 0.9  ? Rgb{110, 100, 66}
                                        : Rgb{168, 156, 124};
        // Grass blades and fronds are long ribbons; the rest lumps of bladders and twigs.
        const bool ribbons = weedRng.chance(0.6);
        for (int j = 0; j < strands; ++j) {
            const double x = cx + rng.range(-1, 1) * clumpSize;
            const double y = cy + rng.range(-0.7, 0.7) * clumpSize;
            const double len = ribbons ? weedRng.range(2.5, 7) : rng.range(1.5, 6);
            const double wid = ribbons ? weedRng.range(0.5, 1.1) : rng.range(0.25, 0.8);
            const double wave = ribbons ? weedRng.range(-0.6, 0.6) : 0.0;
            // The swash lays fronds out along the line; lumps lie any way.
            const double a = ribbons ? rng.range(-0.7, 0.7) : rng.range(0, M_PI);
            const double ca = std::cos(a), sa = std::sin(a);
            const double curl = rng.range(-2.0, 2.0);
            const double lift = rng.range(0.2, 0.6) + (ribbons ? weedRng.range(0.3, 1.0) : 0.0);
            const Rgb tint = weed * rng.range(0.8, 1.15);
            const uint32_t seed = static_cast<uint32_t>(rng.next() & 0xFFFFu);
            forGroundRect(v, kBeach, x - len, y - len, x + len, y + len,
                          [&](int px, int py, double wx, double wy, double k) {
                              const double u = ((wx - x) * ca + (wy - y) * sa) / len;
                              const double w = (-(wx - x) * sa + (wy - y) * ca) / wid;
                              const double bend = w - curl * u * u * len / wid * 0.3 -
                                                  wave * std::sin(u * 5) * len / wid * 0.1;
                              const double d = ribbons ? std::max(bend * bend, std::pow(u, 8))
                                                       : u * u + bend * bend;
                              if (d >= 1)
                                  return;
                              const double top =
                                  (beachSandHeight(x, y) + lift * std::sqrt(1 - d)) * k;
                              if (top <= s.h(px, py))
                                  return;
                              s.h(px, py) = static_cast<float>(top);
                              s.a(px, py) = tint * (0.8 + 0.3 * valueNoise(wx * 3, wy * 3, seed));
                          });
        }
    }
    const std::vector<float> sandOnly = s.height;
    for (const BeachShell &sh : shells)
        stampBeachShell(s, sh, beachSandHeight(sh.x, sh.y), &kBeach);
    // Contact shadows: the sand right against a shell sees less of the sky, darkest where it
    // tucks under the shell's shaded side.
    {
        std::vector<float> cover(sandOnly.size());
        for (size_t i = 0; i < cover.size(); ++i)
            cover[i] = s.height[i] > sandOnly[i] + 0.01f ? 1.0f : 0.0f;
        const int radius = std::max(1, static_cast<int>(std::lround(0.7 * v.scale)));
        std::vector<float> soft = cover;
        boxBlur(soft, v.width, v.height, radius);
        const int shift = radius / 2;
        for (int py = shift; py < v.height; ++py) {
            // Far off, where the shells are small, their shadows narrow with them.
            const double depth = 0.38 * (0.25 + 0.75 * nearness(kBeach.scaleAt(v.wy(py))));
            for (int px = shift; px < v.width; ++px) {
                const size_t i = static_cast<size_t>(py) * v.width + px;
                if (cover[i] > 0)
                    continue;
                const float near = soft[i - static_cast<size_t>(shift) * v.width - shift];
                s.albedo[i] = s.albedo[i] * (1.0 - depth * std::min(1.0f, near * 1.6f));
            }
        }
    }
    Light light;
    light.relief = 1.4;
    light.elevation = 32;
    light.shadowReach = 5;
    light.shadowDepth = 0.6;
    light.cavity = 0.25;
    light.cavityRadius = 1.5;
    QImage img = shade(s, light);
    seaEdge(img, v);
    img = averageDown(img, fine);
    // A sunny beach keeps its colours: the shells' pinks and oranges against warm sand.
    Finish fin;
    fin.desaturate = 0.04;
    fin.warmth = 0.3;
    finish(img, out, 77, fin);
    return img;
}

namespace {

// The low-water channel of the river: its centre line and half width, in world units.
double channelCentre(double x)
{
    return -32 + 0.3 * (x - 45) + 10 * std::sin(x * 0.02 + 0.6) + 6 * fbm(x * 0.015, 3, 96, 3);
}

double channelHalfWidth(double x)
{
    return 28 + 6 * fbm(x * 0.02, 9, 97, 3);
}

// Slope of the running water's surface at a point `down` the current and `across` it: a sum
// of wavelets of many lengths, most with their crests across the current, a few crossing
// them, their strength changing from patch to patch as the current boils and eddies.
// Wavelets shorter than `finest` (world units) would only alias into glitter on the pixels,
// so they fade out.
void streamSlope(double down, double across, double finest, double &sd, double &sa)
{
    struct Wave {
        double kd, ka, phase, steep, length;
    };
    static const std::vector<Wave> waves = [] {
        std::vector<Wave> out;
        Rng rng(98);
        for (int i = 0; i < 14; ++i) {
            const double length = 1.5 * std::pow(8.0, rng.uniform());
            const double dir = (rng.uniform() + rng.uniform() - 1) * (i % 4 == 3 ? 2.6 : 1.2);
            const double k = 2 * M_PI / length;
            out.push_back({k * std::cos(dir), k * std::sin(dir), rng.range(0, 2 * M_PI),
                           rng.range(0.03, 0.07), length});
        }
        return out;
    }();
    sd = sa = 0;
    // The wave trains wander: their phase drifts slowly across the stream.
    const double wd = down + 2.0 * valueNoise(down * 0.05, across * 0.11, 98);
    const double wa = across + 2.0 * valueNoise(down * 0.05 + 3, across * 0.11, 99);
    const double g0 = valueNoise(down * 0.04, across * 0.09, 100);
    const double g1 = valueNoise(down * 0.04, across * 0.09, 101);
    for (size_t i = 0; i < waves.size(); ++i) {
        const Wave &w = waves[i];
        const double gain = (0.6 + 0.8 * (i % 2 ? g0 : g1) * (i % 3 ? 1 : -1)) *
                            smoothstep(0.7 * finest, 1.4 * finest, w.length);
        const double c = std::cos(w.kd * wd + w.ka * wa + w.phase) * w.steep * gain;
        sd += c * w.kd / std::hypot(w.kd, w.ka);
        sa += c * w.ka / std::hypot(w.kd, w.ka);
    }
}

// River stones, each its own rock: an irregular rounded outline, a flattish top, a texture
// of its kind (speckled granite, fine sandstone, banded schist, a white quartz vein) and some
// half sunk in the sand. Dart throwing, largest first, as for any packing of stones.
void stampRiverStones(Surface &s, uint64_t seed, const PebbleField &f,
                      const std::vector<Rgb> &palette)
{
    struct Stone {
        double x, y, rx, ry, angle, sink;
        Rgb colour;
        int kind;
        uint32_t seed;
        double tiltX = 0, tiltY = 0, round = 2.6, grain = 2.5, flat = 0.55;
        double lumpy = 0.09, square = 2.0;
    };
    std::vector<Stone> stones;
    const double cell = 2 * f.rmax;
    const int gw = static_cast<int>((f.x1 - f.x0) / cell) + 1;
    const int gh = static_cast<int>((f.y1 - f.y0) / cell) + 1;
    std::vector<std::vector<int>> grid(static_cast<size_t>(gw) * gh);
    Rng rng(seed);
    const int tries = f.count * 35;
    for (int i = 0; i < tries && static_cast<int>(stones.size()) < f.count; ++i) {
        const double t = static_cast<double>(i) / tries;
        // Largest first, but sizes spread widely: a few cobbles, many pebbles, much gravel.
        const double r = lerp(f.rmax, f.rmin, std::pow(t, 0.35)) * rng.range(0.55, 1.0) *
                         (rng.chance(0.08) ? 1.4 : 1.0);
        const double x = rng.range(f.x0, f.x1), y = rng.range(f.y0, f.y1);
        if (f.density && rng.uniform() > f.density(x, y))
            continue;
        // The flood sorted the bed: cobbles lie in some patches, only gravel in others.
        const double coarse = smoothstep(-0.35, 0.35, fbm(x * 0.018, y * 0.018, 93, 3));
        if (r > f.rmax * lerp(0.3, 1.15, coarse))
            continue;
        const int gx = std::clamp(static_cast<int>((x - f.x0) / cell), 0, gw - 1);
        const int gy = std::clamp(static_cast<int>((y - f.y0) / cell), 0, gh - 1);
        bool free = true;
        for (int j = std::max(0, gy - 1); free && j <= std::min(gh - 1, gy + 1); ++j)
            for (int k = std::max(0, gx - 1); free && k <= std::min(gw - 1, gx + 1); ++k)
                for (int n : grid[static_cast<size_t>(j) * gw + k]) {
                    const Stone &o = stones[static_cast<size_t>(n)];
                    // Small stones may lie against or on the big ones.
                    const double reach =
                        (std::max(o.rx, o.ry) + r) * (r < 0.5 * o.rx ? 0.55 : f.packing);
                    if ((o.x - x) * (o.x - x) + (o.y - y) * (o.y - y) < reach * reach) {
                        free = false;
                        break;
                    }
                }
        if (!free)
            continue;
        Stone st{x, y, r, r * rng.range(0.45, 0.95), rng.range(0, M_PI), 0, Rgb{}, 0, 0};
        // Gravel patches are half drowned in sand; cobbles sit on top of one another.
        st.sink = rng.chance(0.22 + 0.35 * (1 - coarse)) ? rng.range(0.2, 0.75) : 0.0;
        // Each patch has its own mix of rocks, brought down from one side of the valley.
        const int n = static_cast<int>(palette.size());
        const int local = std::clamp(
            static_cast<int>((0.5 + 0.8 * fbm(x * 0.012, y * 0.012, 94, 2)) * n), 0, n - 1);
        st.colour = palette[static_cast<size_t>(rng.chance(0.45) ? local : rng.below(n))] *
                    rng.range(0.7, 1.2);
        st.kind = rng.below(5);
        st.seed = static_cast<uint32_t>(rng.next() & 0xFFFFFu);
        st.tiltX = rng.range(-0.25, 0.25);
        st.tiltY = rng.range(-0.25, 0.25);
        st.round = rng.range(1.8, 4.0);
        st.grain = rng.range(1.4, 4.5);
        st.flat = f.flatness * rng.range(0.7, 1.35);
        // Most are well rounded; some are still blocky, a few are broken or knobbly.
        st.lumpy = rng.chance(0.2) ? rng.range(0.12, 0.2) : rng.range(0.03, 0.1);
        st.square = rng.chance(0.25) ? rng.range(2.6, 3.6) : rng.range(1.9, 2.3);
        // On the coarse bars the flat stones lie imbricated like roof tiles: long axis across
        // the current, dipping upstream, their downstream edge raised on the next stone.
        if (coarse > 0.45 && st.ry < 0.75 * st.rx &&
            hashUnit(static_cast<int>(st.seed), 12, 7) < 0.4) {
            st.angle = M_PI / 2 + 1.1 * (hashUnit(static_cast<int>(st.seed), 13, 7) - 0.5);
            st.tiltX = 0.12 + 0.2 * hashUnit(static_cast<int>(st.seed), 14, 7);
        }
        grid[static_cast<size_t>(gy) * gw + gx].push_back(static_cast<int>(stones.size()));
        stones.push_back(st);
    }
    for (const Stone &st : stones) {
        // A stone dropped on others rests partly on them.
        double base = 0;
        {
            const int cx = std::clamp(static_cast<int>((st.x - s.view.ox) * s.view.scale), 0,
                                      s.view.width - 1);
            const int cy = std::clamp(static_cast<int>((st.y - s.view.oy) * s.view.scale), 0,
                                      s.view.height - 1);
            base = std::max(0.0, static_cast<double>(s.h(cx, cy)) - 0.3) * 0.55;
        }
        const double ca = std::cos(st.angle), sa = std::sin(st.angle);
        const double r = std::max(st.rx, st.ry) * 1.15;
        const double vein = hashUnit(static_cast<int>(st.seed), 3, 7) * 2 - 1;
        const double veinAngle = hashUnit(static_cast<int>(st.seed), 4, 7) * M_PI;
        // Egg-shaped with one end fatter, or with a chip knocked out of one side.
        const double taper = (hashUnit(static_cast<int>(st.seed), 8, 7) - 0.5) * 0.4;
        const double chip = hashUnit(static_cast<int>(st.seed), 9, 7) < 0.3
                                ? 0.08 + 0.12 * hashUnit(static_cast<int>(st.seed), 10, 7)
                                : 0.0;
        const double chipAt = hashUnit(static_cast<int>(st.seed), 11, 7) * 2 * M_PI;
        forWorldRect(
            s.view, st.x - r, st.y - r, st.x + r, st.y + r,
            [&](int px, int py, double wx, double wy) {
                const double dx = wx - st.x, dy = wy - st.y;
                const double u = (dx * ca + dy * sa) / st.rx;
                const double w = (-dx * sa + dy * ca) / st.ry;
                const double ang = std::atan2(w, u);
                const double outline =
                    1.0 + st.lumpy * valueNoise(std::cos(ang) * 1.3, std::sin(ang) * 1.3, st.seed) +
                    0.03 * valueNoise(std::cos(ang) * 4, std::sin(ang) * 4, st.seed + 1) +
                    taper * std::cos(ang) - chip * std::exp(-(1 - std::cos(ang - chipAt)) * 8);
                const double d =
                    std::pow(std::pow(std::fabs(u), st.square) + std::pow(std::fabs(w), st.square),
                             1 / st.square) /
                    outline;
                if (d >= 1)
                    return;
                // Flattish on top, rounding off quickly at the edge.
                const double prof = std::pow(1 - std::pow(d, st.round), 0.5);
                const double hgt = prof * st.ry * st.flat * (1 - st.sink) + 0.3 -
                                   st.sink * st.ry * 0.3 + base +
                                   (st.tiltX * dx + st.tiltY * dy) * prof +
                                   // a matte, weathered skin, not a polished dome
                                   0.1 * std::min(1.0, st.ry / 3) * prof *
                                       valueNoise(wx * 1.4, wy * 1.4, st.seed + 9);
                float &cur = s.h(px, py);
                if (hgt <= cur)
                    return;
                cur = static_cast<float>(hgt);
                Rgb c = st.colour * (0.92 + 0.12 * fbm(u * 1.5, w * 1.5, st.seed + 2, 3));
                const double dot = hashUnit(static_cast<int>(std::floor(wx * st.grain)),
                                            static_cast<int>(std::floor(wy * st.grain)), st.seed);
                switch (st.kind) {
                case 0: // granite: black and white crystals
                    c = c * (dot < 0.12 ? 0.74 : (dot > 0.9 ? 1.15 : 1.0));
                    break;
                case 1: { // schist: fine dark bands
                    const double band =
                        std::sin((u * std::cos(veinAngle) + w * std::sin(veinAngle)) * 9 +
                                 2 * valueNoise(u * 2, w * 2, st.seed + 3));
                    c = c * (0.9 + 0.1 * band);
                    break;
                }
                case 2: {            // a white quartz vein across it
                    if (vein > -0.4) // most stones of this kind have none
                        break;
                    const double across = u * std::cos(veinAngle) + w * std::sin(veinAngle) +
                                          0.15 * valueNoise(u * 3, w * 3, st.seed + 4);
                    const double width =
                        (0.03 + 0.06 * (valueNoise(u * 2, w * 2, st.seed + 5) + 1)) *
                        (0.6 + 1.2 * hashUnit(static_cast<int>(st.seed), 5, 7));
                    c = mix(c, Rgb{222, 220, 210},
                            0.8 * smoothstep(width, width * 0.4, std::fabs(across)));
                    break;
                }
                default: // fine-grained, with a few pits
                    c = c * (dot < 0.04 ? 0.84 : 1.0);
                    break;
                }
                // A film of dried silt on the lower sides.
                c = mix(c, Rgb{168, 158, 140}, smoothstep(0.6, 1.0, d) * 0.35);
                s.a(px, py) = c;
            });
    }
}

Rgb sampleBilinear(const QImage &img, double fx, double fy)
{
    const int w = img.width(), h = img.height();
    fx = std::clamp(fx, 0.0, w - 1.001);
    fy = std::clamp(fy, 0.0, h - 1.001);
    const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    const double tx = fx - x0, ty = fy - y0;
    const auto *l0 = reinterpret_cast<const QRgb *>(img.constScanLine(y0));
    const auto *l1 = reinterpret_cast<const QRgb *>(img.constScanLine(std::min(y0 + 1, h - 1)));
    const int x1 = std::min(x0 + 1, w - 1);
    return mix(mix(fromQRgb(l0[x0]), fromQRgb(l0[x1]), tx),
               mix(fromQRgb(l1[x0]), fromQRgb(l1[x1]), tx), ty);
}

} // namespace

QImage riverBed(const View &v)
{
    Surface s(v);
    sandyMatrix(s, 91, Rgb{176, 166, 146}, Rgb{140, 130, 112}, 0.4);
    // The falling flood combed the sand between the stones into small current ripples.
    for (int py = 0; py < v.height; ++py)
        for (int px = 0; px < v.width; ++px) {
            const double x = v.wx(px), y = v.wy(py);
            const double fade = smoothstep(-0.2, 0.3, fbm(x * 0.02, y * 0.02, 112, 2));
            s.h(px, py) +=
                static_cast<float>(0.25 * fade * rippleHeight(x + 400, y * 1.4, 6, 0.25));
        }
    PebbleField big;
    big.x0 = -70;
    big.y0 = -80;
    big.x1 = 250;
    big.y1 = 160;
    big.rmax = 11;
    big.rmin = 0.6;
    big.count = 1900;
    big.packing = 0.92;
    // Bars of stones with sandy hollows between them; the flood left gravel and sand along
    // the channel and only scattered stones in its bed.
    big.density = [](double x, double y) {
        const double bar = fbm(x * 0.02, y * 0.02, 92, 3);
        const double dc = std::fabs(y - channelCentre(x)) / channelHalfWidth(x);
        const double margin = lerp(0.75, 1.0, smoothstep(0.9, 1.7, dc));
        // The current rolls cobbles along the channel's floor, so its bed is stony too.
        return std::max(clamp01(0.6 + bar * 2.0) * margin, dc < 1.1 ? 0.7 : 0.0);
    };
    const std::vector<float> sand = s.height;
    const std::vector<Rgb> sandColour = s.albedo;
    // Granite, grey and red sandstone, limestone, quartz, schist, basalt, in the order the
    // patches run through them.
    stampRiverStones(s, 9301, big,
                     {{150, 148, 142},
                      {176, 160, 132},
                      {150, 104, 82},
                      {196, 186, 160},
                      {120, 114, 106},
                      {214, 210, 200},
                      {112, 122, 112},
                      {136, 112, 90},
                      {82, 80, 80},
                      {160, 130, 104}});
    // A few boulders the flood could not move stand in the channel and break the current.
    PebbleField boulders = big;
    boulders.rmax = 10;
    boulders.rmin = 4.5;
    boulders.count = 16;
    boulders.flatness = 1.7;
    boulders.density = [](double x, double y) {
        const double dc = std::fabs(y - channelCentre(x)) / channelHalfWidth(x);
        return dc < 0.85 ? 1.0 : 0.0;
    };
    stampRiverStones(s, 9302, boulders,
                     {{128, 126, 120}, {150, 140, 124}, {104, 100, 96}, {140, 118, 100}});
    // The falling flood dropped its sand against the stones: it banks up round their feet
    // and hides their lower edges, so they sit in the bed rather than on it.
    {
        std::vector<float> around = s.height;
        boxBlur(around, v.width, v.height,
                std::max(1, static_cast<int>(std::lround(1.5 * v.scale))));
        for (int py = 0; py < v.height; ++py)
            for (int px = 0; px < v.width; ++px) {
                const size_t i = static_cast<size_t>(py) * v.width + px;
                const double lap = 0.35 + 0.3 * valueNoise(v.wx(px) * 0.3, v.wy(py) * 0.3, 122);
                const double fill = sand[i] + lap * std::max(0.0f, around[i] - sand[i]);
                if (s.height[i] < fill) {
                    s.height[i] = static_cast<float>(fill);
                    s.albedo[i] = sandColour[i];
                }
            }
    }
    // The channel is scoured into the bed; the water stands at one level in it, so the
    // larger stones break its surface and its edge follows them.
    const double level = -0.5;
    std::vector<float> wetness(s.height.size(), 0.0f);
    for (int py = 0; py < v.height; ++py) {
        for (int px = 0; px < v.width; ++px) {
            const double x = v.wx(px), y = v.wy(py);
            const double dc = std::fabs(y - channelCentre(x)) / channelHalfWidth(x);
            const double scour = smoothstep(1.25, 0.0, dc);
            float &hh = s.h(px, py); // stones in the bed sit half sunk in its sand
            // Pools and riffles follow one another down the channel.
            const double pool = 1 + 0.6 * fbm(x * 0.025, y * 0.01 + 7, 116, 2);
            hh = static_cast<float>(hh * (1 - 0.35 * scour) - 5.4 * scour * pool);
            // Wet: under water, on the stones just above it, and along the margin the
            // falling river has just left.
            const double wet = std::max(
                smoothstep(level + 2.6 + 0.8 * valueNoise(x * 0.15, y * 0.15, 126), level, hh) *
                    smoothstep(2.0, 1.3, dc),
                0.9 * smoothstep(1.75 + 0.25 * valueNoise(x * 0.12, y * 0.12, 101), 1.2, dc));
            wetness[static_cast<size_t>(py) * v.width + px] = static_cast<float>(wet);
            Rgb &a = s.a(px, py);
            // Out of the water, stones and sand dry pale under a film of silt.
            // The film is patchy: some stones were rolled clean, others lay in a slack
            // where the muddy water settled.
            const double film = 0.05 + 0.4 * smoothstep(-0.4, 0.6, fbm(x * 0.09, y * 0.09, 124, 2));
            a = mix(a, Rgb{192, 184, 168}, film * (1 - wet));
            const double lum = 0.3 * a.r + 0.59 * a.g + 0.11 * a.b;
            Rgb deep{static_cast<float>(lum + (a.r - lum) * 1.35),
                     static_cast<float>(lum + (a.g - lum) * 1.35),
                     static_cast<float>(lum + (a.b - lum) * 1.35)};
            a = mix(a, deep * lerp(0.55, 0.8, smoothstep(level, level - 1.0, hh)), wet);
            // Under water the stones and sand carry a brown film of algae and silt.
            a = mix(a, Rgb{96, 86, 60} * lerp(0.8, 1.1, valueNoise(x * 0.3, y * 0.3, 121)),
                    0.3 * smoothstep(level - 0.2, level - 2.0, hh));
        }
    }
    Light light;
    light.relief = 1.2;
    light.shadowReach = 6;
    light.shadowDepth = 0.65;
    light.cavity = 0.35;
    const QImage bed = shade(s, light);
    QImage img = bed;
    // Seen through deeper water the bottom loses its fine detail.
    const Planes soft =
        blurredPlanes(bed, std::max(1, static_cast<int>(std::lround(1.5 * v.scale))));
    const int w = v.width, h = v.height;
    auto hAt = [&](int x, int y) {
        return s.height[static_cast<size_t>(std::clamp(y, 0, h - 1)) * w + std::clamp(x, 0, w - 1)];
    };
    // Sun from the upper left, camera looking down: the half vector for the glints.
    const double lx = -0.45, ly = -0.45, lz = 0.77;
    const double hx0 = lx, hy0 = ly, hz0 = lz + 1,
                 hl = std::sqrt(hx0 * hx0 + hy0 * hy0 + hz0 * hz0);
    const double hx = hx0 / hl, hy = hy0 / hl, hz = hz0 / hl;
    auto bedAt = [&](double wx, double wy) {
        return hAt(static_cast<int>((wx - v.ox) * v.scale),
                   static_cast<int>((wy - v.oy) * v.scale));
    };
    for (int py = 0; py < h; ++py) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(py));
        for (int px = 0; px < w; ++px) {
            const size_t i = static_cast<size_t>(py) * w + px;
            const double x = v.wx(px), y = v.wy(py);
            const double bedH = s.height[i];
            const double depth = level - bedH;
            const double wet = wetness[i];
            // The wet stones above the water shine where they face the sun.
            if (depth <= 0.05) {
                if (wet < 0.05)
                    continue;
                const double gx = (hAt(px + 1, py) - hAt(px - 1, py)) * v.scale * 0.5;
                const double gy = (hAt(px, py + 1) - hAt(px, py - 1)) * v.scale * 0.5;
                const double nl = std::sqrt(gx * gx + gy * gy + 1);
                const double specular =
                    std::pow(std::max(0.0, (-gx * hx - gy * hy + hz) / nl), 24.0) * wet;
                line[px] = toQRgb(fromQRgb(line[px]) + Rgb{230, 232, 228} * (0.16 * specular));
                if (depth <= 0)
                    continue;
            }
            // The current follows the channel, left to right.
            const double slope = (channelCentre(x + 1) - channelCentre(x - 1)) * 0.5;
            const double fl = 1 / std::sqrt(1 + slope * slope);
            const double fx = fl, fy = slope * fl;
            // Stones at or just under the surface upstream raise a wake: a train of standing
            // waves behind each and, behind those that break the surface, white water.
            double wake = 0, froth = 0;
            for (int k = 1; k <= 5; ++k) {
                const double d = 0.35 * k * k + 0.6;
                for (int side = -1; side <= 1; ++side) {
                    const double spread = 0.3 * d * side;
                    const double hb = bedAt(x - fx * d - fy * spread, y - fy * d + fx * spread);
                    wake = std::max(wake, smoothstep(level - 0.8, level + 0.3, hb) *
                                              std::exp(-d / 4.0) * (side == 0 ? 1.0 : 0.6));
                    froth = std::max(froth,
                                     smoothstep(level - 0.1, level + 0.8, hb) * std::exp(-d / 4.5));
                }
            }
            // Along the banks the water is too thin to stand up in waves.
            wake *= smoothstep(0.2, 1.0, depth);
            froth *= smoothstep(0.5, 1.4, depth);
            const double down = x * fx + y * fy, across = -x * fy + y * fx;
            // Choppy over the shallow riffles, smoother over the deeper runs.
            const double chop = lerp(0.6, 0.25, smoothstep(0.6, 4.0, depth)) + 1.2 * wake;
            double sd = 0, sa = 0;
            streamSlope(down, across, 3.0 / v.scale, sd, sa);
            double nd = -sd * chop, na = -sa * chop;
            // The standing waves: crests across the current a few units apart, bent by the
            // water around them, dying away downstream.
            const double crest = down * 1.1 + 2.5 * valueNoise(down * 0.08, across * 0.25, 108);
            nd += wake * 0.15 * std::cos(crest);
            na += wake * 0.1 * valueNoise(down * 0.45 + 7, across * 0.6, 109);
            const double nx = nd * fx - na * fy, ny = nd * fy + na * fx;
            const double nz = 1.0 / std::sqrt(1 + nx * nx + ny * ny);
            const double bx = 0.2 * nx, by = 0.2 * ny;
            // Refraction: the stones below are seen displaced by the tilted surface, and
            // through deeper water they lose their fine detail.
            const double shift = std::min(depth, 4.0) * 0.9 * v.scale;
            Rgb below = sampleBilinear(bed, px + bx * shift, py + by * shift);
            below = mix(below, soft.at(i), 0.25 * smoothstep(2.0, 6.0, depth));
            // Sunlight focused by the wavelets into a net of bright lines on the bottom.
            const Cell c = voronoi(x * 0.22 + 0.35 * valueNoise(x * 0.06, y * 0.1, 102),
                                   y * 0.5 + 0.35 * valueNoise(x * 0.06 + 5, y * 0.1, 103), 104);
            const double caustic = std::pow(smoothstep(0.2, 0.0, c.d2 - c.d1), 1.5);
            below = below * (1.0 + 0.25 * caustic * std::exp(-depth * 0.25));
            // Absorption: red goes first, the deeper water turns olive and then blue-green.
            const Rgb tr{static_cast<float>(std::exp(-depth * 0.18)),
                         static_cast<float>(std::exp(-depth * 0.11)),
                         static_cast<float>(std::exp(-depth * 0.17))};
            const Rgb scatter{36, 40, 30};
            Rgb col{below.r * tr.r + scatter.r * (1 - tr.r),
                    below.g * tr.g + scatter.g * (1 - tr.g),
                    below.b * tr.b + scatter.b * (1 - tr.b)};
            // What the surface mirrors: the camera looks down on the near water and across
            // the far water, so the reflected ray leaves low towards the far bank there.
            // Tilted wavelets swing it up to the sky or down onto the bank's bushes.
            const double view = lerp(0.15, 1.1, static_cast<double>(py) / h); // radians
            const double rise = std::clamp(view + 3.0 * ny * nz, 0.05, 1.5);
            const double side = (y - channelCentre(x)) / channelHalfWidth(x);
            const double toBank = std::max(0.0, (side + 1.25) * channelHalfWidth(x));
            const double rx = x - 20 * nx;
            const double treeTop =
                std::atan((22 + 12 * fbm(rx * 0.03, 3, 118, 3) + 5 * valueNoise(rx * 0.3, 1, 119)) /
                          (toBank + 40));
            // Broken cloud: white heaps with blue between them, brighter than anything on
            // the ground.
            const double cloud =
                smoothstep(0.0, 0.3, fbm(rx * 0.03, rise * 2.5 + y * 0.012, 110, 3));
            const Rgb sky = mix(Rgb{104, 130, 168}, Rgb{236, 238, 238} * 2.6, cloud);
            const Rgb bush = mix(Rgb{34, 40, 28}, Rgb{70, 74, 52},
                                 0.5 + 0.5 * valueNoise(rx * 0.2, rise * 9, 120));
            const Rgb mirrored = mix(bush, sky, smoothstep(treeTop - 0.03, treeTop + 0.03, rise));
            const double cosi = std::sin(rise);
            const double fresnel = 0.02 + 0.98 * std::pow(1 - cosi, 5.0);
            col = mix(col, mirrored, fresnel);
            // Sun glitter: the sun stands high beyond the far bank, a little to the left, and
            // the wavelets tipped just so throw it into the lens as sparks, most of them on
            // the broken water over the stones.
            const double hn = std::sqrt(0.05 * 0.05 + 0.08 * 0.08 + 1);
            const double nh = std::max(0.0, (-0.05 * nx - 0.08 * ny + 1) * nz / hn);
            const double glitter = std::pow(nh, 1500.0) * (0.5 + wake) *
                                   smoothstep(0.1, 0.7, valueNoise(x * 1.7, y * 1.7, 123));
            // Seen from further off, each spark covers only part of a pixel.
            col = col + Rgb{255, 250, 236} * (1.6 * glitter * smoothstep(0.5, 2.0, v.scale));
            // White water drawn out downstream of the stones that break the surface.
            const double streak = smoothstep(-0.1, 0.6, valueNoise(down * 0.12, across * 1.3, 111));
            col = mix(col, Rgb{226, 230, 226}, clamp01(froth * streak) * 0.4);
            // Lines of foam drifting down the riffles, broken into flecks.
            const double foam = smoothstep(0.78, 0.95, valueNoise(down * 0.05, across * 0.8, 114)) *
                                smoothstep(3.0, 0.9, depth) * smoothstep(0.1, 0.5, depth) *
                                smoothstep(0.0, 0.5, valueNoise(down * 0.6, across * 2.5, 115));
            col = mix(col, Rgb{216, 220, 214}, 0.6 * foam);
            // A broad sheet of bright sky lies on the surface in long patches drawn out by
            // the current, broken up where the wavelets tip it away.
            const double sheet = smoothstep(-0.15, 0.35, fbm(down * 0.012, across * 0.04, 125, 2)) *
                                 smoothstep(0.1, 0.6, depth) *
                                 smoothstep(-0.03, 0.05, -ny - 0.3 * nx);
            col = mix(col, Rgb{206, 214, 220}, 0.45 * sheet);
            // The waterline: a thin bright rim where the surface climbs onto the stones.
            const double rim = smoothstep(0.02, 0.08, depth) * smoothstep(0.25, 0.1, depth);
            col = mix(col, Rgb{224, 228, 226}, 0.35 * rim);
            const double edge = smoothstep(0.0, 0.1, depth);
            line[px] = toQRgb(mix(fromQRgb(line[px]), col, edge));
        }
    }
    paintHammer(img, v, 46, 76, 28, 84, &s);
    finish(img, v, 95, Finish{});
    return img;
}

} // namespace paint
