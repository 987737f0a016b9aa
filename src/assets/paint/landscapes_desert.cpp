// SPDX-License-Identifier: GPL-3.0-or-later
// A semi-desert: red mesas with layered cliffs, eroded hills, a dry wash across a stony plain
// with scattered shrubs, and a passing shower hanging from a dark cloud.
#include "landscapes_kit.h"
#include "pictures.h"
#include "props.h"

#include <QPainter>

namespace paint {

namespace {

const double kHorizon = 50;

QColor qc(Rgb c)
{
    return QColor::fromRgbF(clamp01(c.r / 255.0), clamp01(c.g / 255.0), clamp01(c.b / 255.0));
}

Rgb skyAt(double x, double y)
{
    const double t = clamp01((y + 12) / (kHorizon + 12));
    Rgb c = mix(Rgb{44, 98, 182}, Rgb{150, 186, 222}, std::pow(t, 1.3));
    c = mix(c, Rgb{226, 222, 206}, smoothstep(0.75, 1.0, t) * 0.55); // dusty haze low down
    return c * (1.0 + 0.02 * valueNoise(x * 0.05, y * 0.05, 501));
}

struct Blob {
    double x, y, rx, ry;
};

// Heaped clouds: a density field lit from the upper left; grey bellies, bright crowns.
Rgb clouds(double x, double y, Rgb sky, const Blob *b, int n, uint32_t seed, Rgb lit, Rgb shade,
           double &alpha)
{
    auto density = [&](double px, double py) {
        double d = 0;
        for (int i = 0; i < n; ++i) {
            const double dx = (px - b[i].x) / b[i].rx, dy = (py - b[i].y) / b[i].ry;
            // flat bottoms: squash the lower half
            const double e = dx * dx + (dy > 0 ? dy * dy * 2.2 : dy * dy);
            d = std::max(d, 1.0 - e);
        }
        const double wx = px + 3.0 * fbm(px * 0.05, py * 0.08, seed + 9, 3);
        return 0.75 * d + 0.6 * fbm(wx * 0.1, py * 0.2, seed, 5) +
               0.3 * fbm(wx * 0.05, py * 0.5, seed + 4, 4) - 0.3;
    };
    const double d = density(x, y);
    alpha = smoothstep(-0.02, 0.3, d) * (0.75 + 0.25 * smoothstep(0.0, 0.5, d));
    if (alpha <= 0)
        return sky;
    const double towards = density(x - 1.6, y - 1.8);
    const double light = clamp01(0.55 + (d - towards) * 2.2);
    const double depth = clamp01(d * 1.6);
    Rgb c = mix(shade, lit, light * (0.6 + 0.4 * (1 - depth * 0.5)));
    return c;
}

struct Mesa {
    double cx, halfTop, top, base, talus;
    uint32_t seed;
};

// Where a point falls on a mesa's layered cliff: the layer index, how far down that layer it
// lies (0 at its top), and the half width of the mesa on that side at that height (negative
// above the mesa). Hard layers stand out as ledges, soft ones weather back beneath them, and
// each side steps out by its own amounts, so no two flanks match.
struct MesaAt {
    int layer = 0;
    double inLayer = 0, half = -1, depth = 0;
};

MesaAt mesaAt(const Mesa &m, double x, double y)
{
    MesaAt r;
    const int side = x < m.cx ? 0 : 1;
    const double top = m.top + 0.35 * fbm(x * 0.35, 0.5, m.seed + 3, 2);
    r.depth = y - top;
    if (r.depth < 0)
        return r;
    const double cliff = m.base - m.top;
    const double u = std::min(r.depth, cliff);
    double hw = m.halfTop * (0.8 + 0.4 * hashUnit(side, 9, m.seed)) + 0.06 * u;
    double acc = 0;
    int li = 0;
    for (;; ++li) {
        const double thick = 1.6 + 2.2 * hashUnit(li, 2, m.seed);
        if (acc + thick > u || li > 30) {
            r.inLayer = (u - acc) / thick;
            break;
        }
        acc += thick;
    }
    r.layer = li;
    hw += 1.5 * (hashUnit(li, side + 3, m.seed) - 0.4); // hard layers jut, soft ones recede
    // Soft rock recessed under each ledge, and gullies notching the outline.
    hw -= 0.7 * smoothstep(0.45, 1.0, r.inLayer) * hashUnit(li, side + 6, m.seed);
    hw += 1.1 * fbm(y * 0.9, side * 3.1 + 0.5, m.seed + 7, 3);
    if (r.depth > cliff) { // the talus: a concave apron of fallen rock
        const double t = r.depth - cliff;
        hw += t * m.talus * (1.0 + 0.1 * t) * (0.8 + 0.4 * hashUnit(side, 4, m.seed)) *
              (1.0 + 0.5 * fbm(y * 0.4, side + 7.5, m.seed + 11, 3)); // spurs and bays
    }
    r.half = hw;
    return r;
}

// Layered rock lit from the upper left: bands that follow the layers, ledges lit on top and
// shadowed beneath, runnels down the face that change from layer to layer, the left flank in
// sun, the right in shade; the talus streaked by gullies; colour fading into the haze.
Rgb mesaColour(const Mesa &m, const MesaAt &a, double x, double y, double haze, Rgb haze_)
{
    const double s = (x - m.cx) / std::max(0.5, a.half);
    const double cliff = m.base - m.top;
    const Rgb tones[] = {{190, 86, 54},  {204, 112, 72}, {172, 76, 50},
                         {210, 134, 92}, {182, 92, 60},  {160, 70, 48}};
    Rgb c = tones[hash3(a.layer, 0, m.seed) % 6];
    if (a.layer == 0)
        c = Rgb{176, 128, 96}; // the pale cap rock
    c = c * (1.0 + 0.08 * std::sin(a.inLayer * 9 + 0.5 * fbm(x * 0.2, y * 0.1, m.seed, 2)));
    double k = 1.0;
    k *= 1.0 + 0.25 * smoothstep(0.18, 0.0, a.inLayer) - 0.3 * smoothstep(0.6, 1.0, a.inLayer);
    const double run = valueNoise(x * 0.7, a.layer * 1.7 + y * 0.05, m.seed + 1);
    const double run2 = valueNoise((x + 0.3) * 0.7, a.layer * 1.7 + y * 0.05, m.seed + 1);
    k *= 1.0 + 0.5 * (run - run2);
    // A front face between two flanks: the left one in full sun, the right one in shade.
    const double corner = 0.55 + 0.1 * fbm(y * 0.3, 0.5, m.seed + 12, 2);
    const double shadeSide = smoothstep(corner - 0.04, corner + 0.04, s);
    k *= (s < -corner ? 1.2 : 1.0 - 0.12 * (s + corner) / (2 * corner)) * (1.0 - 0.48 * shadeSide);
    if (a.depth > cliff) { // talus, paler and duller, furrowed by gullies running downslope
        const double t = smoothstep(0, 1.5, a.depth - cliff);
        const double g =
            valueNoise(s * 14 + 0.3 * fbm(y * 0.2, 1.5, m.seed + 8, 2), y * 0.08, m.seed + 2);
        const double g2 = valueNoise(s * 14 + 0.35, y * 0.08, m.seed + 2);
        const Rgb debris = Rgb{202, 124, 86} * (1.0 + 0.15 * g);
        c = mix(c, debris, t * 0.85);
        k *= 1.0 + t * 0.5 * (g - g2);
    }
    c = mix(c * k, Rgb{70, 74, 120}, 0.12 * shadeSide); // shade lit by the blue sky
    return mix(c, haze_, haze);
}

double hillTop(double x)
{
    // Ridges of uneven height with gaps between them, worn into smaller knolls.
    const double ridge = 1.0 - std::fabs(fbm(x * 0.035, 2.5, 511, 3));
    const double lift = std::pow(clamp01(ridge * 2.2 - 1.15), 0.8);
    return kHorizon + 3 - 8.0 * lift * (0.5 + 0.7 * clamp01(0.5 + fbm(x * 0.02, 4.5, 510, 2))) -
           0.9 * fbm(x * 0.25, 7.5, 512, 3);
}

// Ground coordinates: across (X) and into the distance (Z), for a point below the horizon.
void ground(double x, double y, double &gx, double &gz)
{
    const double dy = std::max(0.3, y - kHorizon);
    gx = (x - 75) / dy * 10;
    gz = 200 / dy;
}

double washCentre(double gz)
{
    return 13 * std::sin(gz * 0.13 + 1.4) + 4 * std::sin(gz * 0.37 + 2) - 5.0 + 0.06 * gz;
}

} // namespace

QImage desertPainting(const View &v)
{
    const Blob white[] = {{24, 10, 18, 5}, {38, 6, 9, 6},   {14, 8, 8, 4.5},
                          {66, 4, 12, 4},  {60, 26, 10, 3}, {8, 30, 9, 2.5}};
    const Blob storm[] = {
        {120, 15, 38, 8}, {108, 7, 20, 9}, {134, 5, 24, 10}, {152, 11, 16, 8}, {92, 16, 14, 4}};
    const Mesa far[] = {{20, 12, 41, 45, 1.2, 521}, {86, 8, 43, 47, 1.0, 522}};
    const Mesa mid[] = {{44, 16, 20, 38, 0.6, 531}, {122, 10, 28, 42, 0.55, 532}};
    QImage img = fillWorld(v, [&](double x, double y) {
        Rgb sky = skyAt(x, y);
        double a = 0;
        if (y < 36) {
            Rgb cw = clouds(x, y, sky, white, 6, 541, Rgb{255, 252, 246}, Rgb{170, 176, 196}, a);
            sky = mix(sky, cw, a);
            Rgb cs = clouds(x, y, sky, storm, 5, 542, Rgb{150, 152, 164}, Rgb{58, 62, 80}, a);
            sky = mix(sky, cs, a);
        }
        Rgb c = sky;
        // The shower: grey streaks slanting out of the dark cloud's belly towards the ground.
        const double rx = x + (y - 14) * 0.28;
        const double inShaft = smoothstep(94, 104, rx + 6 * fbm(y * 0.05, 1, 545, 2)) *
                               smoothstep(150, 136, rx + 6 * fbm(y * 0.05, 2, 545, 2));
        const double fall = smoothstep(14, 22, y) * (1.0 - 0.35 * smoothstep(30, kHorizon + 6, y));
        const double streaks = 0.55 + 0.45 * valueNoise(rx * 1.1, y * 0.03, 543);
        const double rain =
            inShaft <= 0 || y > kHorizon + 8
                ? 0.0
                : inShaft * fall * streaks * (0.75 + 0.25 * fbm(rx * 0.08, y * 0.03, 544, 2));
        const Rgb rainCol{96, 102, 124};
        const Rgb haze = skyAt(x, kHorizon - 4);
        for (const Mesa &m : far) {
            if (y < m.top - 1 || std::fabs(x - m.cx) > m.halfTop * 1.3 + (y - m.top) * 1.6 + 3)
                continue;
            const MesaAt a = mesaAt(m, x, y);
            if (a.half > 0 && std::fabs(x - m.cx) < a.half)
                c = mesaColour(m, a, x, y, 0.34, haze);
        }
        c = mix(c, rainCol, rain * 0.7);
        for (const Mesa &m : mid) {
            if (y < m.top - 1 || std::fabs(x - m.cx) > m.halfTop * 1.3 + (y - m.top) * 1.6 + 3)
                continue;
            const MesaAt a = mesaAt(m, x, y);
            if (a.half > 0 && std::fabs(x - m.cx) < a.half)
                c = mesaColour(m, a, x, y, 0.14, haze);
        }
        // Badland hills: rounded, furrowed by rills, lit on their left slopes.
        const double ht = hillTop(x);
        if (y > ht) {
            const double slope = (hillTop(x + 0.5) - hillTop(x - 0.5));
            const double rill = valueNoise(x * 0.9 + (y - ht) * slope * 0.8, y * 0.3, 513);
            const double rill2 = valueNoise((x + 0.3) * 0.9 + (y - ht) * slope * 0.8, y * 0.3, 513);
            double k = 1.0 - 1.1 * slope + 0.18 * (rill - rill2) - 0.02 * (y - ht);
            const double band = std::sin(y * 2.1 + fbm(x * 0.1, y * 0.1, 514, 2) * 2);
            Rgb h = mix(Rgb{206, 112, 74}, Rgb{228, 164, 118}, 0.5 + 0.3 * band);
            c = mix(h * std::clamp(k, 0.55, 1.35), skyAt(x, kHorizon - 4), 0.2);
        }
        // The plain, rising towards the viewer, with a pale dry wash winding across it.
        const double plain = kHorizon + 0.8 + 0.8 * fbm(x * 0.05, 9.5, 515, 2);
        if (y > plain) {
            double gx, gz;
            ground(x, y, gx, gz);
            const double grit = fbm(gx * 0.9, gz * 0.9, 516, 4);
            const double patch = fbm(gx * 0.08, gz * 0.08, 517, 3);
            Rgb g = mix(Rgb{196, 108, 68}, Rgb{216, 150, 100}, clamp01(0.5 + patch));
            g = g * (1.0 + 0.14 * grit);
            const double scrub = smoothstep(0.1, 0.4, fbm(gx * 0.25, gz * 0.25, 523, 3));
            g = mix(g, Rgb{150, 100, 66}, 0.35 * scrub);
            // Stones: small lit pebbles with a shadow on their right.
            const Cell st = voronoi(gx * 1.3, gz * 1.3, 518);
            const double sr = 0.06 + 0.2 * hashUnit(static_cast<int>(st.id), 3, 518);
            const double stone = smoothstep(sr, sr * 0.6, st.d1) *
                                 (st.id % 4 == 0 && fbm(gx * 0.1, gz * 0.1, 524, 2) > -0.1 ? 1 : 0);
            const double sh = (gx * 1.3 - st.cx) - (gz * 1.3 - st.cy);
            g = mix(g, Rgb{150, 96, 74} * (1.0 - 0.3 * sh), stone * 0.7);
            // The wash: a pale sandy bed with low banks, lit on the far side, shaded near.
            const double off = gx - washCentre(gz);
            const double half = 3.4 + 1.2 * std::sin(gz * 0.23) +
                                1.2 * fbm(gz * 0.5, gx * 0.3, 520, 3) +
                                0.7 * fbm(gz * 2.0, gx * 1.5, 526, 2);
            const double in = smoothstep(half + 0.3, half - 0.3, std::fabs(off));
            const double bank = smoothstep(half + 1.0, half, std::fabs(off)) - in;
            const Cell pb = voronoi(gx * 3.0, gz * 3.0, 521);
            const double pebble = smoothstep(0.36, 0.22, pb.d1) * (pb.id % 2 ? 1.0 : 0.0);
            // Braided threads of gravel between pale bars of sand.
            const double braid =
                smoothstep(0.1, 0.45, std::fabs(fbm(off * 0.5 + gz * 0.05, gz * 0.12, 522, 3)));
            Rgb bed = mix(Rgb{170, 136, 104}, Rgb{228, 194, 150}, braid) *
                      (1.0 + 0.12 * valueNoise(gx * 2.0, gz * 2.0, 519));
            bed = mix(bed, Rgb{170, 130, 104} * (1.1 - 0.4 * ((gx * 3 - pb.cx) - (gz * 3 - pb.cy))),
                      pebble * (0.9 - 0.5 * braid));
            g = mix(g, mix(bed, g, 0.25), in);
            g = g * (1.0 - 0.55 * bank * (off > 0 ? 1.0 : 0.2)) *
                (1.0 + 0.15 * bank * (off < 0 ? 1.0 : 0.0));
            const double near = smoothstep(0, 3, y - plain);
            c = mix(c, mix(g, sky, 0.35 * smoothstep(16, 0, y - kHorizon)), near);
        }
        return c;
    });
    // Shrubs: each its own kind, size and colour; small and crowded towards the horizon,
    // thicker along the banks of the wash where the water lingers.
    Rng rng(1111);
    struct S {
        double x, y, size;
    };
    std::vector<S> shrubs;
    for (int i = 0; i < 3000 && shrubs.size() < 110; ++i) {
        const double y = kHorizon + 6 + 50 * std::pow(rng.uniform(), 1.6);
        const double size = (0.3 + (y - kHorizon) * 0.085) * rng.range(0.6, 1.35);
        const double x = rng.range(-4, 154);
        double gx, gz;
        ground(x, y, gx, gz);
        const double off = std::fabs(gx - washCentre(gz));
        if (off < 4.0)
            continue;
        if (!rng.chance(off < 7 ? 0.9 : 0.35 + 0.3 * fbm(gx * 0.1, gz * 0.1, 525, 2)))
            continue;
        bool ok = true;
        for (const S &o : shrubs)
            if (std::hypot(o.x - x, (o.y - y) * 2.5) < (o.size + size) * 1.6)
                ok = false;
        if (ok)
            shrubs.push_back({x, y, size});
    }
    std::sort(shrubs.begin(), shrubs.end(), [](const S &a, const S &b) { return a.y < b.y; });
    for (const S &s : shrubs) {
        const double far = smoothstep(kHorizon + 30, kHorizon + 6, s.y);
        const Rgb haze = skyAt(s.x, kHorizon);
        QPainterPath shadow; // a small contact shadow, a little to the right
        shadow.addEllipse(QPointF(s.x + s.size * 0.45, s.y + s.size * 0.05), s.size * 0.9,
                          s.size * 0.22);
        paintForm(
            img, v, rasterise(v, shadow, 0), [](const FormPixel &q) { return q.under * 0.6; }, 0.7);
        const int kind = rng.below(3);
        const double wide = rng.range(0.7, 1.4);
        QPainterPath clump;
        clump.setFillRule(Qt::WindingFill);
        const int lobes = kind == 2 ? 3 + rng.below(3) : 4 + rng.below(6);
        for (int k = 0; k < lobes; ++k) {
            const double a = M_PI * (0.05 + 0.9 * rng.uniform());
            const double r = s.size * rng.range(0.22, 0.45) * (kind == 2 ? 0.7 : 1.0);
            const double reach = s.size * (kind == 1 ? 0.9 : 0.6);
            clump.addEllipse(QPointF(s.x - std::cos(a) * reach * wide,
                                     s.y - std::sin(a) * reach * (kind == 1 ? 1.3 : 0.8) + r * 0.5),
                             r, r * rng.range(0.7, 1.0));
        }
        const Form f = rasterise(v, clump, s.size * 0.5);
        const uint32_t seed = rng.next() & 0xffff;
        const Rgb kinds[] = {{92, 104, 56}, {112, 118, 84}, {146, 118, 72}};
        const Rgb base = kinds[kind] * rng.range(0.85, 1.12);
        paintForm(img, v, f, [&](const FormPixel &q) {
            const double twig = valueNoise(q.wx * 5 / s.size, q.wy * 5 / s.size, seed);
            const Rgb c = base * (0.4 + 0.85 * q.lambert + 0.35 * twig * q.inside);
            return mix(c, haze, 0.35 * far);
        });
        if (kind == 2 && s.size > 1.2) { // bare twigs poking out of the foliage
            QPainter p(&img);
            setWorld(p, v);
            p.setPen(QPen(qc(mix(Rgb{96, 74, 56}, haze, 0.35 * far)), 0.06 * s.size, Qt::SolidLine,
                          Qt::RoundCap));
            for (int k = 0; k < 3; ++k) {
                const double a = M_PI * rng.range(0.25, 0.75);
                const double l = s.size * rng.range(0.5, 0.8);
                p.drawLine(QPointF(s.x, s.y),
                           QPointF(s.x - std::cos(a) * l * wide, s.y - std::sin(a) * l * 1.1));
            }
        }
    }
    canvasFinish(img, v, 561, 0.012);
    return img;
}

} // namespace paint
