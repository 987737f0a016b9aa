// SPDX-License-Identifier: GPL-3.0-or-later
// A semi-desert: red mesas with layered cliffs, eroded hills, a dry wash across a stony plain
// with scattered shrubs, and a passing shower hanging from a dark cloud.
#include "landscapes_kit.h"
#include "pictures.h"

namespace paint {

namespace {

const double kHorizon = 50;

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
        return d + 0.45 * fbm(px * 0.12, py * 0.16, seed, 4) - 0.25;
    };
    const double d = density(x, y);
    alpha = smoothstep(0.0, 0.14, d);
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

// Half width of a mesa at height y: a cap rock, a stepped cliff, a spreading talus apron.
double mesaHalf(const Mesa &m, double y)
{
    const double d = y - m.top;
    if (d < 0)
        return -1;
    const double cliff = m.base - m.top;
    double hw = m.halfTop;
    const double u = std::min(d, cliff);
    // Soft layers weather back under the hard ones, so the cliff steps out layer by layer.
    hw += 0.16 * u + 0.6 * std::floor(u / 3.2) + 0.35 * std::sin(u * 1.9);
    if (d > cliff)
        hw += (d - cliff) * m.talus;
    return hw;
}

// Layered rock, lit from the upper left: the left flank in sun, the right in shade, vertical
// flutes down the face, ledges of hard rock casting a thin shadow.
Rgb mesaColour(const Mesa &m, double x, double y, double hw, double haze, Rgb sky)
{
    const double s = (x - m.cx) / std::max(0.5, hw);
    const double d = y - m.top;
    const double cliff = m.base - m.top;
    // Strata: layer colours along the depth below the cap.
    const double layer = d / (1.4 + 0.8 * hashUnit(static_cast<int>(d / 2.5), 1, m.seed)) +
                         0.5 * fbm(x * 0.08, y * 0.1, m.seed, 2);
    const int li = static_cast<int>(std::floor(layer));
    const double lf = layer - li;
    const Rgb tones[] = {{190, 86, 54},  {200, 108, 70}, {176, 78, 50},
                         {206, 128, 88}, {184, 94, 60},  {164, 72, 48}};
    Rgb c = tones[hash3(li, 0, m.seed) % 6];
    if (d < 1.5)
        c = Rgb{170, 120, 92}; // the grey-brown cap rock
    double k = 1.0;
    // Ledge: the top of each layer catches the light, its foot lies in shadow.
    k *= 1.0 + 0.18 * smoothstep(0.25, 0.0, lf) - 0.2 * smoothstep(0.7, 1.0, lf);
    // Flutes: vertical grooves, lit on their left walls.
    const double fl = valueNoise(x * 0.9, y * 0.05, m.seed + 1);
    const double fr = valueNoise((x + 0.3) * 0.9, y * 0.05, m.seed + 1);
    k *= 1.0 + 1.6 * (fl - fr) * (d < cliff ? 1.0 : 0.4) + 0.12 * fl;
    // Turning away from the light on the right flank.
    k *= s < 0 ? 1.0 + 0.3 * smoothstep(-0.2, -0.9, s) : 1.0 - 0.55 * smoothstep(0.0, 0.75, s);
    k *= 1.0 - 0.12 * smoothstep(0.0, 1.0, d / (cliff + 1)); // the foot of the cliff in shade
    if (d > cliff) { // talus: fallen debris streaked down the slope, paler and duller
        const double t = smoothstep(0, 2, d - cliff);
        const double streak = valueNoise(x * 1.4 + (d - cliff) * 0.6 * s, y * 0.15, m.seed + 2);
        const Rgb debris = Rgb{200, 120, 84} * (1.0 + 0.25 * streak);
        c = mix(c, debris, t * 0.8);
    }
    c = c * k;
    return mix(c, sky, haze);
}

double hillTop(double x)
{
    const double mounds = std::fabs(std::sin(x * 0.11 + 2 * fbm(x * 0.03, 2.5, 511, 2)));
    return kHorizon + 3 - 6.5 * std::pow(mounds, 0.6) * (0.6 + 0.6 * fbm(x * 0.02, 4.5, 510, 2)) -
           0.8 * fbm(x * 0.3, 7.5, 512, 2);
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
    return 9 * std::sin(gz * 0.11 + 1.9) + 3 * std::sin(gz * 0.29 + 2) - 5.0 + 0.06 * gz;
}

} // namespace

QImage desertPainting(const View &v)
{
    const Blob white[] = {{24, 10, 18, 5}, {38, 6, 9, 6},   {14, 8, 8, 4.5},
                          {66, 4, 12, 4},  {60, 26, 10, 3}, {8, 30, 9, 2.5}};
    const Blob storm[] = {
        {118, 14, 28, 7}, {104, 7, 12, 8}, {124, 3, 16, 10}, {144, 9, 12, 8}, {92, 14, 10, 4}};
    const Mesa far[] = {{20, 12, 41, 45, 1.2, 521}, {86, 8, 43, 47, 1.0, 522}};
    const Mesa mid[] = {{44, 16, 22, 39, 0.9, 531}, {122, 10, 30, 43, 0.8, 532}};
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
        for (const Mesa &m : far) {
            if (y < m.top)
                continue;
            const double hw = mesaHalf(m, y) + 0.6 * fbm(y * 0.4, m.seed, 550, 2);
            if (hw > 0 && std::fabs(x - m.cx) < hw)
                c = mesaColour(m, x, y, hw, 0.5, sky);
        }
        c = mix(c, rainCol, rain * 0.7);
        for (const Mesa &m : mid) {
            if (y < m.top)
                continue;
            const double hw = mesaHalf(m, y) + 0.5 * fbm(y * 0.5, m.seed, 551, 2);
            if (hw > 0 && std::fabs(x - m.cx) < hw)
                c = mesaColour(m, x, y, hw, 0.16, sky);
        }
        // Badland hills: rounded, furrowed by rills, lit on their left slopes.
        const double ht = hillTop(x);
        if (y > ht) {
            const double slope = (hillTop(x + 0.5) - hillTop(x - 0.5));
            const double rill = valueNoise(x * 0.9 + (y - ht) * slope * 0.8, y * 0.3, 513);
            const double rill2 = valueNoise((x + 0.3) * 0.9 + (y - ht) * slope * 0.8, y * 0.3, 513);
            double k = 1.0 - 1.1 * slope + 0.9 * (rill - rill2) - 0.02 * (y - ht);
            const double band = std::sin(y * 2.1 + fbm(x * 0.1, y * 0.1, 514, 2) * 2);
            Rgb h = mix(Rgb{206, 112, 74}, Rgb{228, 164, 118}, 0.5 + 0.3 * band);
            c = mix(h * std::clamp(k, 0.55, 1.35), sky, 0.1);
        }
        // The plain, rising towards the viewer, with a pale dry wash winding across it.
        const double plain = kHorizon + 5 + 1.2 * fbm(x * 0.05, 9.5, 515, 2);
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
            const double stone = smoothstep(0.24, 0.16, st.d1) * (st.id % 3 == 0 ? 1 : 0);
            const double sh = (gx * 1.3 - st.cx) - (gz * 1.3 - st.cy);
            g = mix(g, Rgb{150, 96, 74} * (1.0 - 0.3 * sh), stone * 0.7);
            // The wash: a pale sandy bed with low banks, lit on the far side, shaded near.
            const double off = gx - washCentre(gz);
            const double half =
                2.2 + 0.8 * std::sin(gz * 0.23) + 0.5 * fbm(gz * 0.4, off * 0.2, 520, 2);
            const double in = smoothstep(half + 0.3, half - 0.3, std::fabs(off));
            const double bank = smoothstep(half + 1.0, half, std::fabs(off)) - in;
            const Cell pb = voronoi(gx * 3.0, gz * 3.0, 521);
            const double pebble = smoothstep(0.36, 0.22, pb.d1) * (pb.id % 2 ? 1.0 : 0.0);
            Rgb bed = Rgb{226, 190, 146} *
                      (1.0 + 0.1 * valueNoise(off * 2.0, gz * 0.5, 519) +
                       0.07 * std::sin(off * 4 + gz * 0.9 + 2 * fbm(gx, gz * 0.2, 522, 2)));
            bed = mix(bed, Rgb{170, 130, 104} * (1.1 - 0.4 * ((gx * 3 - pb.cx) - (gz * 3 - pb.cy))),
                      pebble * 0.6);
            g = mix(g, bed, in);
            g = g * (1.0 - 0.4 * bank * (off > 0 ? 1.0 : 0.2)) *
                (1.0 + 0.15 * bank * (off < 0 ? 1.0 : 0.0));
            const double near = smoothstep(0, 3, y - plain);
            c = mix(c, mix(g, sky, 0.12 * smoothstep(20, 4, y - kHorizon)), near);
        }
        return c;
    });
    // Shrubs: dark olive clumps of twiggy foliage, each with a shadow on its right.
    Rng rng(1111);
    struct S {
        double x, y, size;
    };
    std::vector<S> shrubs;
    for (int i = 0; i < 400 && shrubs.size() < 26; ++i) {
        const double y = rng.range(kHorizon + 8, 104);
        const double size = 0.5 + (y - kHorizon) * 0.1;
        const double x = rng.range(-4, 154);
        double gx, gz;
        ground(x, y, gx, gz);
        if (std::fabs(gx - washCentre(gz)) < 3.6)
            continue;
        bool ok = true;
        for (const S &o : shrubs)
            if (std::hypot(o.x - x, (o.y - y) * 2) < (o.size + size) * 2.2)
                ok = false;
        if (ok)
            shrubs.push_back({x, y, size});
    }
    std::sort(shrubs.begin(), shrubs.end(), [](const S &a, const S &b) { return a.y < b.y; });
    for (const S &s : shrubs) {
        QPainterPath shadow;
        shadow.addEllipse(QPointF(s.x + s.size * 1.1, s.y), s.size * 1.5, s.size * 0.35);
        paintForm(
            img, v, rasterise(v, shadow, 0), [](const FormPixel &q) { return q.under * 0.62; },
            0.8);
        QPainterPath clump;
        clump.setFillRule(Qt::WindingFill);
        const int lobes = 5 + rng.below(4);
        for (int k = 0; k < lobes; ++k) {
            const double a = M_PI * (0.1 + 0.8 * rng.uniform());
            const double r = s.size * rng.range(0.3, 0.5);
            clump.addEllipse(QPointF(s.x - std::cos(a) * s.size * 0.7,
                                     s.y - std::sin(a) * s.size * 0.7 + r * 0.6),
                             r, r * 0.85);
        }
        const Form f = rasterise(v, clump.simplified(), s.size * 0.6);
        const uint32_t seed = rng.next() & 0xffff;
        const double dry = rng.uniform();
        paintForm(img, v, f, [&](const FormPixel &q) {
            const double twig = valueNoise(q.wx * 6 / s.size, q.wy * 6 / s.size, seed);
            Rgb c = mix(Rgb{96, 104, 58}, Rgb{140, 120, 72}, dry);
            return c * (0.45 + 0.8 * q.lambert + 0.3 * twig);
        });
    }
    canvasFinish(img, v, 561);
    return img;
}

} // namespace paint
