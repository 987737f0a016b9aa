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
#include "sea_corals.h"

#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <vector>

namespace paint {

namespace {

constexpr double kHorizon = 33;
constexpr double kFloor = 96;
constexpr double kFocal = 70;

// The open water behind everything at a screen position: brighter up towards the sun.
Rgb openWater(double x, double y)
{
    const double t = clamp01(y / (kHorizon + 10));
    Rgb c = mix(Rgb{86, 176, 188}, Rgb{22, 100, 124}, std::pow(t, 0.8));
    c = c * (1.0 + 0.2 * clamp01(1.0 - (x + y) / 140.0));
    if (y > kHorizon + 10)
        c = mix(c, Rgb{18, 78, 100}, clamp01((y - kHorizon - 10) / 60));
    return c;
}

// What the water between the camera and a thing d metres away does to its colour. The
// sunlight has already crossed several metres of water to reach the reef and lost most of its
// red on the way; the path to the lens then takes red first, green and blue more slowly, and
// veils the rest in the blue-green glow the water scatters.
Rgb throughWater(Rgb c, double d, double x, double y)
{
    const Rgb bg = openWater(x, std::min(y, kHorizon + 4));
    const double tr = 0.88 * std::exp(-d * 0.34), tg = 0.96 * std::exp(-d * 0.18),
                 tb = 0.98 * std::exp(-d * 0.15);
    const double vr = 1 - std::exp(-d * 0.34), vg = 1 - std::exp(-d * 0.18),
                 vb = 1 - std::exp(-d * 0.15);
    return {static_cast<float>(c.r * tr + bg.r * vr), static_cast<float>(c.g * tg + bg.g * vg),
            static_cast<float>(c.b * tb + bg.b * vb)};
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
    int kind = 0;          // 0 brain, 1 staghorn, 2 table, 3 boulder, 4 soft, 5 rubble
    double fx = 0, fz = 0; // on the floor, metres: across and away
    double size = 0.5;     // metres
    uint32_t seed = 0;
    Rgb colour, tip;
};

// A small reef fish side on: a deep or slender body, darker along the back than the belly,
// clear fins, a dark eye with a glint. len in world units; dir -1 faces left.
struct FishKind {
    double depthRatio; // body depth over length
    Rgb back, belly, fin;
    bool forked;
    int bars = 0; // dark bands across the body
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
    if (kind.bars > 0) {
        p.save();
        p.setClipPath(body);
        p.setBrush(faded(kind.back * 0.35, 190));
        for (int i = 0; i < kind.bars; ++i) {
            const double x = -0.28 + 0.56 * (i + 0.5) / kind.bars;
            p.drawRect(QRectF(x - 0.035, -d, 0.07, 2 * d));
        }
        p.restore();
    }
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
            // Up close the sand shows its grain: shell grit, dark specks, small pits.
            const double grit = std::exp(-d * 0.3);
            sand = sand * (1.0 + grit * (0.16 * valueNoise(fx * 55, fz * 55, 323) +
                                         0.12 * valueNoise(fx * 140, fz * 140, 324)));
            const Cell speck = voronoi(fx * 40, fz * 40, 325, 0.9);
            if (hashUnit(static_cast<int>(speck.id), 2, 326) < 0.3)
                sand = sand * (1.0 - 0.4 * grit * smoothstep(0.3, 0.12, speck.d1));
            // Between the colonies: rubble of dead coral, pebbles and broken branch pieces,
            // each lit on its far left side with a small shadow cast towards the near right.
            const double near = std::exp(-d * 0.05);
            const double rubbly = smoothstep(-0.45, 0.2, fbm(fx * 0.5, fz * 0.5, 317, 3));
            const auto rubble = [&](double s, uint32_t sd, double cover) {
                const Cell r = voronoi(fx * s, fz * s, sd, 0.9);
                const int id = static_cast<int>(r.id);
                if (hashUnit(id, 0, sd) > cover)
                    return;
                const double size = 0.26 + 0.16 * hashUnit(id, 3, sd);
                const double a = 6.283 * hashUnit(id, 4, sd), ca = std::cos(a), sa = std::sin(a);
                const double stretch = 1.0 + 1.2 * hashUnit(id, 5, sd);
                const auto reach = [&](double lx, double lz) {
                    const double u = (lx * ca + lz * sa) / stretch, w = -lx * sa + lz * ca;
                    return std::sqrt(u * u + w * w) / size;
                };
                const double lx = fx * s - r.cx, lz = fz * s - r.cy;
                const double rr = reach(lx, lz);
                if (rr < 1) {
                    const double t = hashUnit(id, 1, sd);
                    Rgb bit = t < 0.45
                                  ? Rgb{206, 198, 176}
                                  : (t < 0.75 ? Rgb{140, 132, 100}
                                              : (t < 0.9 ? Rgb{170, 124, 134} : Rgb{112, 110, 84}));
                    const double dome = std::sqrt(1 - rr * rr);
                    const double side = std::clamp((-lx + lz) / (size * stretch * 1.4), -1.0, 1.0);
                    bit = bit * ((0.6 + 0.4 * dome) * (1.0 + 0.45 * side * (1 - dome)) *
                                 (0.9 + 0.2 * valueNoise(fx * 90, fz * 90, sd + 1)));
                    sand = mix(sand, bit, near * smoothstep(1.0, 0.85, rr));
                } else if (reach(lx - 0.12, lz + 0.1) < 1) {
                    sand = sand * (1.0 - 0.55 * near);
                }
            };
            rubble(7, 316, lerp(0.25, 0.8, rubbly));
            rubble(16, 327, lerp(0.3, 0.7, rubbly));
            // Small colonies encrusting the dead rock: flat lumpy patches, each its own colour,
            // pitted with polyps, darker at their rims.
            {
                const Cell e = voronoi(fx * 1.7, fz * 1.7, 328, 0.9);
                const int id = static_cast<int>(e.id);
                if (hashUnit(id, 0, 328) < 0.6) {
                    const double lx = fx * 1.7 - e.cx, lz = fz * 1.7 - e.cy;
                    const double ang = std::atan2(lz, lx);
                    const double rad = (0.18 + 0.12 * hashUnit(id, 1, 328)) *
                                       (1.0 + 0.3 * valueNoise(std::cos(ang) * 2.5,
                                                               std::sin(ang) * 2.5, 329 + id));
                    const double rr = std::hypot(lx, lz) / rad;
                    if (rr < 1) {
                        static const Rgb crusts[] = {{140, 92, 124},  {170, 138, 70},
                                                     {100, 110, 64},  {186, 112, 86},
                                                     {116, 100, 130}, {150, 136, 96}};
                        Rgb cc = crusts[static_cast<int>(hashUnit(id, 2, 328) * 5.99)];
                        const double dome = std::sqrt(1 - rr * rr);
                        const double side = std::clamp((-lx + lz) / rad, -1.0, 1.0);
                        cc = cc * ((0.55 + 0.4 * dome) * (1.0 + 0.3 * side) *
                                   (0.85 + 0.3 * valueNoise(fx * 70, fz * 70, 330 + id)));
                        sand = mix(sand, cc, smoothstep(1.0, 0.88, rr));
                    } else if (rr < 1.25) { // the dark crevice where it meets the rock
                        sand = sand * (1.0 - 0.3 * smoothstep(1.25, 1.0, rr));
                    }
                }
            }
            const double turf = smoothstep(-0.15, 0.35, fbm(fx * 1.2, fz * 1.2, 319, 3));
            // Algal turf: a short dark fur, its tufts catching the light unevenly.
            sand = mix(sand,
                       Rgb{112, 108, 74} * (0.85 + 0.2 * valueNoise(fx * 20, fz * 20, 321)) *
                           (1.0 + near * 0.35 * (valueNoise(fx * 70, fz * 70, 331) - 0.2)),
                       turf * 0.6);
            sand = sand * (1.0 + 0.3 * caustics(fx, fz) * std::exp(-d * 0.08) * (1 - turf * 0.5));
            const Rgb seen = throughWater(sand, d, x, y);
            c = mix(c, seen, smoothstep(kHorizon + 1, kHorizon + 4, y));
        }
        return c;
    });
    // Colonies scattered over the floor, denser in patches, none on top of another.
    Rng rng(2020);
    std::vector<Colony> colonies;
    const Rgb brains[] = {{176, 124, 76}, {196, 156, 94}, {150, 140, 84},
                          {182, 110, 88}, {140, 116, 92}, {204, 184, 130}};
    const Rgb branches[] = {{194, 142, 90}, {168, 114, 78}, {204, 164, 108}, {150, 140, 96}};
    const Rgb plates[] = {{146, 130, 94}, {166, 146, 108}, {136, 132, 104}};
    const Rgb boulders[] = {{208, 160, 120}, {180, 132, 146}, {190, 160, 100}, {214, 140, 118},
                            {160, 140, 104}, {196, 146, 100}, {130, 140, 92},  {156, 120, 86},
                            {176, 170, 150}, {120, 104, 96}};
    const Rgb softs[] = {{150, 118, 92}, {176, 150, 90}, {120, 104, 84}, {168, 120, 86}};
    const Rgb sponges[] = {{132, 92, 104}, {170, 146, 84}, {150, 100, 76}, {112, 100, 118}};
    for (int tries = 0; tries < 12000 && colonies.size() < 290; ++tries) {
        const double fz = 1.2 + 13 * std::pow(rng.uniform(), 1.1);
        const double fx = rng.range(-1.15, 1.15) * fz * 75 / kFocal;
        const double patch = fbm(fx * 0.4, fz * 0.4, 315, 2);
        if (rng.uniform() > 0.5 + patch * 2.2)
            continue;
        Colony c;
        const double pick = rng.uniform();
        c.kind = pick < 0.12 ? 0 : (pick < 0.42 ? 1 : (pick < 0.55 ? 2 : (pick < 0.92 ? 3 : 4)));
        if (c.kind == 3 && hashUnit(static_cast<int>(tries), 7, 322) < 0.08)
            c.kind = 6;              // a clump of vase sponges instead of a boulder
        if (c.kind == 2 && fz < 2.6) // plates up close would hide the reef
            c.kind = 3;
        c.size =
            (0.3 + 1.0 * std::pow(rng.uniform(), 2.0)) * (c.kind == 2 || c.kind == 1 ? 1.3 : 1.0);
        if (c.kind == 3 || c.kind == 0) // the big old heads stand further off
            c.size *= lerp(0.55, 1.0, smoothstep(1.5, 4.0, fz));
        c.fx = fx;
        c.fz = fz;
        bool free = true;
        for (const Colony &o : colonies) {
            const double dx = o.fx - fx, dz = o.fz - fz;
            // Colonies crowd and overgrow each other, but one never grows out of another's middle.
            if (dx * dx + dz * dz < std::pow(0.09 * (o.size + c.size), 2)) {
                free = false;
                break;
            }
        }
        if (!free)
            continue;
        c.seed = static_cast<uint32_t>(rng.next() & 0xFFFFFu);
        switch (c.kind) {
        case 0:
            c.colour = brains[rng.below(6)] * rng.range(0.85, 1.1);
            c.tip = Rgb{214, 204, 160};
            break;
        case 1:
            c.colour = branches[rng.below(4)] * rng.range(0.9, 1.1);
            // Growing tips pale cream, now and then blue or violet.
            c.tip =
                rng.chance(0.15) ? Rgb{170, 168, 214} : Rgb{236, 226, 204} * rng.range(0.9, 1.0);
            break;
        case 2:
            c.colour = plates[rng.below(3)] * rng.range(0.9, 1.1);
            c.tip = Rgb{214, 214, 190};
            break;
        case 4:
            c.colour = softs[rng.below(4)] * rng.range(0.9, 1.1);
            c.tip = Rgb{236, 220, 200};
            break;
        case 6:
            c.colour = sponges[rng.below(4)] * rng.range(0.9, 1.1);
            c.tip = c.colour * 1.2;
            break;
        default:
            c.colour = boulders[rng.below(10)] * rng.range(0.8, 1.15);
            c.tip = Rgb{220, 200, 170};
            break;
        }
        colonies.push_back(c);
    }
    // Broken branches lying between the colonies, bleached white or grey with algae.
    for (int tries = 0, n = 0; tries < 600 && n < 45; ++tries) {
        Colony c;
        c.kind = 5;
        c.fz = 1.2 + 9 * std::pow(rng.uniform(), 1.2);
        c.fx = rng.range(-1.15, 1.15) * c.fz * 75 / kFocal;
        c.size = rng.range(0.3, 0.7);
        bool free = true;
        for (const Colony &o : colonies) {
            const double dx = o.fx - c.fx, dz = o.fz - c.fz;
            if (o.kind != 5 && dx * dx + dz * dz < std::pow(0.18 * (o.size + c.size), 2)) {
                free = false;
                break;
            }
        }
        if (!free)
            continue;
        c.seed = static_cast<uint32_t>(rng.next() & 0xFFFFFu);
        c.tip = Rgb{172, 162, 136} * rng.range(0.85, 1.0);
        c.colour = Rgb{136, 128, 100} * rng.range(0.8, 1.0);
        colonies.push_back(c);
        ++n;
    }
    // Two colonies right in front of the lens frame the view at its lower corners.
    {
        Colony left;
        left.kind = 1;
        left.fx = -1.05;
        left.fz = 1.1;
        left.size = 0.8;
        left.seed = 90125;
        left.colour = Rgb{178, 136, 96};
        left.tip = Rgb{232, 222, 196};
        Colony right;
        right.kind = 3;
        right.fx = 1.0;
        right.fz = 1.05;
        right.size = 0.5;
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
        Colony3 c3;
        c3.base = QPointF(bx, by);
        c3.size = c.size * k;
        c3.elevation = std::atan2(kFloor / kFocal, c.fz);
        c3.colour = c.colour;
        c3.tip = c.tip;
        c3.seed = c.seed;
        c3.ridges = std::clamp(c3.size * 0.9, 6.0, 19.0); // small young heads have fewer valleys
        // Sunlight focused by the waves plays over the tops; the water takes the rest.
        const WaterFn water = [&c, k](Rgb lit, const BodyPoint &q) {
            const double up = clamp01(-q.viewNrm.y);
            const double net = caustics(c.fx + q.local.x / k, c.fz + q.local.z / k);
            return throughWater(lit * (1.0 + 0.3 * net * up * up * q.light), c.fz, q.wx, q.wy);
        };
        const double flat = std::sin(c3.elevation);
        if (c.kind == 5) {
            contactShadow(img, v, bx + c3.size * 0.05, by, c3.size * 0.45,
                          c3.size * 0.3 * flat + 0.1, 0.3);
            rubble3(img, v, c3, water);
            continue;
        }
        if (c.kind == 2) // the plate shades a broad patch of floor behind and right of it
            contactShadow(img, v, bx + c3.size * 0.18, by - c3.size * 0.05 * flat, c3.size * 0.62,
                          c3.size * 0.5 * flat + 0.3, 0.5);
        else
            contactShadow(img, v, bx + c3.size * 0.08, by, c3.size * 0.45,
                          c3.size * 0.45 * flat + 0.3, 0.42);
        switch (c.kind) {
        case 0:
            brainCoral3(img, v, c3, water);
            break;
        case 1:
            staghorn3(img, v, c3, water);
            break;
        case 2:
            tableCoral3(img, v, c3, water);
            break;
        case 4:
            softCoral3(img, v, c3, water);
            break;
        case 6:
            c3.size *= 0.8;
            tubeSponges3(img, v, c3, water);
            break;
        default:
            boulderCoral3(img, v, c3, water);
            break;
        }
    }
    // Fish: a loose school of small blue-green damselfish over the thicket, a few orange ones,
    // a yellow one nearer.
    QPainter p(&img);
    setWorld(p, v);
    const FishKind chromis{0.42, {96, 176, 184}, {214, 238, 230}, {170, 220, 220}, true};
    const FishKind anthias{0.36, {246, 128, 70}, {246, 184, 160}, {250, 160, 110}, true};
    const FishKind tang{0.62, {236, 200, 60}, {246, 222, 110}, {240, 210, 90}, false};
    const FishKind sergeant{0.5, {150, 170, 120}, {226, 230, 200}, {200, 210, 190}, true, 5};
    const FishKind wrasse{0.26, {70, 150, 120}, {150, 200, 170}, {120, 180, 170}, false};
    struct Swimmer {
        double z, x, y;
        const FishKind *kind;
        double len;
    };
    std::vector<Swimmer> school;
    for (int i = 0; i < 18; ++i) {
        const double z = rng.range(1.3, 3.2);
        const double h = rng.range(0.5, 1.2);
        school.push_back({z, 55 + rng.range(-1.0, 1.0) * kFocal / z,
                          kHorizon + (kFloor - h * kFocal) / z, &chromis,
                          0.1 * kFocal / z * rng.range(0.85, 1.15)});
    }
    // A shoal hanging in the open water further off, lost in the haze.
    for (int i = 0; i < 60; ++i) {
        const double z = rng.range(3.5, 6.0);
        const double a = rng.range(0, 2 * M_PI), rr = std::sqrt(rng.uniform());
        school.push_back({z, 100 + 24 * rr * std::cos(a), 24 + 7 * rr * std::sin(a), &chromis,
                          0.09 * kFocal / z * rng.range(0.85, 1.15)});
    }
    for (int i = 0; i < 7; ++i) {
        const double z = rng.range(1.8, 5);
        const double h = rng.range(0.4, 0.9);
        school.push_back({z, rng.range(95, 145), kHorizon + (kFloor - h * kFocal) / z, &anthias,
                          0.09 * kFocal / z});
    }
    // A few others about the reef on their own, each kind its own size.
    const FishKind *loners[] = {&tang,     &tang,     &tang,   &sergeant, &sergeant,
                                &sergeant, &sergeant, &wrasse, &wrasse};
    const double lengths[] = {0.16, 0.15, 0.13, 0.12, 0.12, 0.11, 0.1, 0.14, 0.12};
    for (int i = 0; i < 9; ++i) {
        const double z = rng.range(1.6, 6.0);
        const double h = rng.range(0.15, 0.8);
        school.push_back({z, 75 + rng.range(-1.0, 1.0) * kFocal * 0.9 / z * (0.6 + 0.2 * z),
                          kHorizon + (kFloor - h * kFocal) / z, loners[i],
                          lengths[i] * kFocal / z});
    }
    // Two bright ones close to the lens, their colours not yet taken by the water.
    const FishKind *close[] = {&tang, &anthias};
    const double closeX[] = {38, 94}, closeH[] = {0.75, 0.8};
    for (int i = 0; i < 2; ++i) {
        const double z = rng.range(0.9, 1.3);
        school.push_back({z, closeX[i] + rng.range(-6.0, 6.0),
                          kHorizon + (kFloor - closeH[i] * kFocal) / z, close[i],
                          (i == 0 ? 0.11 : 0.09) * kFocal / z});
    }
    std::sort(school.begin(), school.end(),
              [](const Swimmer &a, const Swimmer &b) { return a.z > b.z; });
    for (const Swimmer &f : school) {
        const double dir = rng.chance(0.7) ? -1 : 1;
        fish(p, QPointF(f.x, f.y), f.len, dir, rng.range(0.6, 1.0), *f.kind, f.z,
             rng.range(-12, 12));
    }
    p.end();
    // The light is never even under water: it dies away towards the bottom of the frame, where
    // the camera looks down into the shade, and the swell lays broad brighter and duller
    // patches over everything.
    for (int py = 0; py < v.height; ++py) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(py));
        const double y = v.wy(py);
        for (int px = 0; px < v.width; ++px) {
            const double x = v.wx(px);
            const double patch = fbm(x * 0.025 + y * 0.01, y * 0.04, 330, 3);
            const double k = (1.0 - 0.34 * smoothstep(48, 118, y) * (0.7 + 0.3 * x / 150)) *
                             (1.0 + 0.16 * patch * smoothstep(kHorizon - 6, kHorizon + 12, y));
            line[px] = toQRgb(fromQRgb(line[px]) * k);
        }
    }
    // Specks drifting in the water: fine silt everywhere, a few flakes near the lens caught
    // by the light and out of focus.
    p.begin(&img);
    setWorld(p, v);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 420; ++i) {
        const double x = rng.range(0, 150), y = rng.range(0, 112);
        const bool near = rng.chance(0.06);
        const double r = near ? rng.range(0.5, 1.4) : rng.range(0.06, 0.2);
        const int alpha = near ? 18 + rng.below(14) : 30 + rng.below(60);
        p.setBrush(QColor(206, 230, 224, alpha));
        p.drawEllipse(QPointF(x, y), r, r);
    }
    p.end();
    Finish f;
    f.desaturate = 0.12;
    f.grain = 5;
    f.mottle = 0.03;
    f.vignette = 0.3;
    finish(img, v, 203, f);
    return img;
}

} // namespace paint
