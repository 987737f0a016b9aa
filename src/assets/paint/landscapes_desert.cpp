// SPDX-License-Identifier: GPL-3.0-or-later
// A semi-desert: red mesas with layered cliffs, eroded hills, a dry wash across a stony plain
// with scattered shrubs, and a passing shower hanging from a dark cloud.
#include "desert_scrub.h"
#include "landscapes_kit.h"
#include "pictures.h"
#include "props.h"

#include <QPainter>

namespace paint {

namespace {

const double kHorizon = 50;

Rgb skyAt(double x, double y)
{
    const double t = clamp01((y + 12) / (kHorizon + 12));
    Rgb c = mix(Rgb{62, 108, 176}, Rgb{156, 186, 216}, std::pow(t, 1.3));
    c = mix(c, Rgb{226, 222, 206}, smoothstep(0.75, 1.0, t) * 0.55); // dusty haze low down
    return c * (1.0 + 0.02 * valueNoise(x * 0.05, y * 0.05, 501));
}

// A heaped cloud: rounded puffs piled on a flat base, bigger towards the middle of the crown.
struct Puff {
    double x, y, r;
};
struct Cumulus {
    std::vector<Puff> puffs;
    double x0 = 0, x1 = 0, top = 0, base = 0, height = 0;
    uint32_t seed = 0;
    Rgb lit, shade, belly;
    double rough = 0.5;  // how far billows and wisps break the puffs' outline
    double soft = 0.3;   // how gradually the edge fades into the sky
    double ragged = 0;   // how far the base hangs down in tatters below its flat line
    double relief = 1.6; // how strongly the billows are lit and shaded
    double crown = 0;    // how much brighter the sunlit top is than the belly
    double dark = 0.7;   // how far up from the base (in heights) the underside darkens
};

// The cloud's base above x: flat for fair-weather clouds, torn and sagging under a storm.
double cumulusBase(const Cumulus &c, double x)
{
    if (c.ragged == 0)
        return c.base;
    return c.base + c.ragged * (0.5 + fbm(x * 0.2, 0.5, c.seed + 5, 3)) +
           0.4 * c.ragged * std::fabs(fbm(x * 0.5, 1.5, c.seed + 6, 2));
}

Cumulus makeCumulus(double cx, double base, double width, double height, int count, uint32_t seed,
                    Rgb lit, Rgb shade, Rgb belly)
{
    Cumulus c;
    Rng rng(seed);
    c.seed = seed;
    c.base = base;
    c.height = height;
    c.lit = lit;
    c.shade = shade;
    c.belly = belly;
    c.x0 = cx - width;
    c.x1 = cx + width;
    c.top = base - height * 1.3;
    if (count == 0) // a flat bank, its shape left to the billows: one broad low dome
        c.puffs.push_back({cx, base, 0});
    for (int i = 0; i < count; ++i) {
        // Half the puffs make the long flat base, the others pile up into the crown.
        const bool row = i % 2 == 0;
        const double t = rng.range(-1, 1) * (row ? 1.0 : 0.6);
        const double dome = std::sqrt(1 - t * t);
        const double r =
            std::max(height * (0.2 + 0.25 * rng.uniform()) * (0.5 + 0.6 * dome), width * 0.08);
        const double y = row ? base - r * 0.55
                             : base - r * 0.5 - (height - 1.5 * r) * dome * rng.range(0.3, 1.0);
        c.puffs.push_back({cx + t * width * 0.5, y, r});
        c.top = std::min(c.top, y - r);
    }
    return c;
}

// How much cloud there is at a point: the puffs melted into one another, their edges broken
// into smaller billows; negative outside.
double cumulusDensity(const Cumulus &c, double x, double y)
{
    double sum = 0;
    if (c.puffs.size() == 1 && c.puffs[0].r == 0) {
        const double dx = (x - c.puffs[0].x) / ((c.x1 - c.x0) * 0.25);
        const double dy = (y - c.base) / c.height;
        sum = std::exp(6.0 * (1.0 - (dx * dx + dy * dy)));
    }
    for (const Puff &p : c.puffs) {
        if (p.r == 0)
            continue;
        const double dx = (x - p.x) / p.r, dy = (y - p.y) / p.r;
        sum += std::exp(6.0 * (1.0 - (dx * dx + dy * dy)));
    }
    const double body = std::log(sum + 1e-12) / 6.0;
    const double s = 1.0 / std::max(2.0, c.height * 0.35); // billows scale with the cloud
    return body + c.rough * fbm(x * s, y * s * 1.2, c.seed + 1, 4) +
           0.08 * fbm(x * s * 4, y * s * 4, c.seed + 2, 2) -
           (c.ragged > 0 ? -0.3 * smoothstep(c.base - c.height * 0.5, c.base, y)
                         : 0.25 * smoothstep(c.base - 1.5, c.base + 1, y));
}

// The cloud's cover (alpha) and colour at a point: lit where its surface rises towards the sun
// (upper left), the base flat and shadowed, thick cloud dark in its lower half.
Rgb cumulusAt(const Cumulus &c, double x, double y, double &alpha)
{
    alpha = 0;
    if (x < c.x0 - 4 || x > c.x1 + 4 || y < c.top - 3 || y > c.base + 2 + 2 * c.ragged)
        return Rgb{};
    const double base = cumulusBase(c, x);
    const double d = cumulusDensity(c, x, y);
    alpha = smoothstep(0.0, c.soft, d) * smoothstep(base + 1.2, base - 0.6, y);
    if (alpha <= 0)
        return Rgb{};
    const double step = std::max(0.4, c.height * 0.06);
    const double towards = cumulusDensity(c, x - step, y - step * 1.1);
    const double low = smoothstep(c.base - c.height * c.dark, base - c.height * c.dark * 0.35, y);
    double light = clamp01(0.55 + c.crown * (1 - low) + (d - towards) * c.relief);
    // A heaped cloud is lit billow by billow: the front-most puff under the point decides
    // which way the surface faces, so each billow has its sunlit dome and shaded foot.
    // The puffs nearest the eye weigh most, blended so billows fold into one another softly.
    double weight = 0, facing = 0;
    for (const Puff &p : c.puffs) {
        if (p.r == 0)
            continue;
        const double dx = (x - p.x) / p.r, dy = (y - p.y) / p.r;
        const double q = 1 - dx * dx - dy * dy;
        if (q <= 0)
            continue;
        const double w = std::exp(std::min(40.0, 8.0 * p.r * std::sqrt(q) / step)) - 1;
        weight += w;
        facing += w * (-0.55 * dx - 0.6 * dy + 0.58 * std::sqrt(q));
    }
    if (weight > 0)
        light = clamp01(0.3 + 0.75 * facing / weight + (d - towards) * c.relief * 0.5 +
                        c.crown * (1 - low));
    light *= 1.0 - 0.45 * low;
    Rgb col = mix(c.shade, c.lit, light);
    return mix(col, c.belly, (c.ragged > 0 ? 0.85 : 0.55) * low * (1 - 0.5 * light));
}

// A badland knoll: a low hill of banded clay standing at the far edge of the plain, either a
// broad rounded swell or a long ridge with a flat, lumpy crest.
struct Knoll {
    double cx, half, height, base, skew, haze, flat;
    uint32_t seed;
};

// Few knolls, of very unequal size, overlapping so that their feet run into one another; the
// far row lower and hazier, the near row a little taller, with gaps where the plain runs on.
std::vector<Knoll> makeKnolls()
{
    std::vector<Knoll> ks;
    Rng rng(511);
    for (int row = 0; row < 2; ++row) {
        double x = -14 + rng.range(0, 10);
        while (x < 160) {
            const bool ridge = rng.chance(0.45);
            const double half = ridge ? rng.range(16.0, 30.0) : rng.range(6.0, 20.0);
            const double height =
                std::min(row == 0 ? 5.0 : 8.0,
                         half * (ridge ? rng.range(0.15, 0.24) : rng.range(0.24, 0.4)));
            ks.push_back({x + half, half, height, kHorizon + (row == 0 ? 1.2 : 2.6),
                          rng.range(-0.6, 0.6), row == 0 ? 0.3 : 0.12, ridge ? 2.8 : 2.0,
                          static_cast<uint32_t>(600 + ks.size())});
            x += half * rng.range(1.1, 1.7) + (rng.chance(0.35) ? rng.range(8, 24) : 0);
        }
    }
    return ks;
}

// The crest of a knoll above x, or its base if x is off it. The flanks are concave near the
// foot, so neighbouring knolls merge in a shared apron rather than meeting in a notch.
double knollTop(const Knoll &k, double x)
{
    const double u = (x - k.cx) / k.half;
    if (std::fabs(u) >= 1)
        return k.base;
    const double w = std::clamp(u + k.skew * (1 - u * u) * 0.5, -1.0, 1.0);
    const double dome = std::pow(std::max(0.0, 1 - std::pow(std::fabs(w), k.flat)), 1.5);
    return k.base -
           k.height * dome *
               (1 + 0.35 * fbm(x * 0.12, 0.5, k.seed, 3) + 0.12 * fbm(x * 0.9, 1.5, k.seed, 2));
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
    const Rgb white = {252, 250, 244}, grey = {164, 172, 192}, belly = {150, 156, 178};
    Cumulus clouds[] = {
        makeCumulus(26, 13, 26, 7, 0, 541, white, grey, belly),
        makeCumulus(68, 24, 16, 3, 0, 542, white, grey, belly),
        // The shower's cloud: towering, dark underneath, its crown catching the sun.
        makeCumulus(150, 23, 110, 40, 36, 545, Rgb{250, 248, 242}, Rgb{150, 158, 180},
                    Rgb{62, 66, 84}),
    };
    for (int i = 0; i < 2; ++i) { // fair-weather clouds: a domed top over a flat base
        clouds[i].rough = 0.55;
        clouds[i].soft = 0.35;
    }
    clouds[2].ragged = 1.5;
    clouds[2].dark = 0.45;
    clouds[2].soft = 0.05;
    clouds[2].rough = 0.6;
    clouds[2].relief = 2.0;
    clouds[2].crown = 0.05;
    const Butte far[] = {makeButte({20, 12, 41, 45, 1.2, 521}),
                         makeButte({86, 8, 43, 47, 1.0, 522})};
    const Butte mid[] = {makeButte({44, 15, 18, 37, 0.5, 531}),
                         makeButte({123, 7, 24, 41, 0.45, 533})};
    const std::vector<Knoll> knolls = makeKnolls();
    // What depends on the column only: the plain's far edge.
    std::vector<double> plainEdge(v.width);
    for (int px = 0; px < v.width; ++px) {
        const double x = v.wx(px);
        plainEdge[px] =
            kHorizon + 1.6 + 0.8 * fbm(x * 0.05, 9.5, 515, 2) + 0.5 * fbm(x * 0.3, 3.5, 532, 2);
    }
    QImage img = fillWorld(v, [&](double x, double y) {
        const int column =
            std::clamp(static_cast<int>(std::lround((x - v.ox) * v.scale - 0.5)), 0, v.width - 1);
        // The plain, rising towards the viewer; its far edge runs in and out of the feet of
        // the hills, never a straight line. Whatever lies well below that edge is hidden.
        const double plain = plainEdge[column];
        const bool hidden = y > plain + 3;
        Rgb sky = skyAt(x, y);
        // The sky greys under the storm.
        sky = mix(sky, Rgb{118, 128, 150},
                  0.5 * smoothstep(70, 140, x) * smoothstep(-10, 24, y) *
                      smoothstep(kHorizon + 2, 20, y));
        // The storm's top, spread by the wind high up into a flat sheet that overhangs to the
        // left: fibrous and thin at its leading edge, its underside shaded by the tower.
        const double tip = 66 + 8 * fbm(y * 0.2, 0.5, 550, 2);
        const double under = 7 + 5 * smoothstep(tip, 140, x) + 1.5 * fbm(x * 0.06, 1.5, 551, 3);
        if (x > tip - 10 && y < under + 2) {
            const double fib = fbm(x * 0.06, y * 0.25, 552, 3); // drawn out by the wind
            const double a = smoothstep(tip - 8, tip + 16, x + 10 * fib) *
                             smoothstep(under + 0.3, under - 0.3, y + 1.5 * fib) *
                             (0.6 + 0.4 * smoothstep(tip, tip + 40, x));
            const double low = clamp01((y - (under - 8)) / 8);
            const Rgb ac = mix(Rgb{242, 242, 240}, Rgb{168, 174, 194}, smoothstep(0.15, 1.0, low));
            sky = mix(sky, ac * (1.0 + 0.08 * fib + 0.04 * fbm(x * 0.3, y * 0.3, 553, 2)), a);
        }
        for (const Cumulus &cu : clouds) {
            double a = 0;
            const Rgb cc = cumulusAt(cu, x, y, a);
            if (a > 0)
                sky = mix(sky, cc, a);
        }
        Rgb c = sky;
        bool land = false;
        // The shower: veils of rain hanging from the dark cloud's belly and swept back by the
        // wind as they fall, so they bend; dense in some shafts, thin in others, some reaching
        // the ground, some drying up in mid-air.
        const double fall = std::max(0.0, y - 22);
        const double rx = x + 0.15 * fall + 0.012 * fall * fall;
        const double curtain = smoothstep(92, 110, rx + 10 * fbm(y * 0.04, 1, 546, 2)) *
                               smoothstep(170, 148, rx + 10 * fbm(y * 0.04, 2, 546, 2));
        double rain = 0;
        if (curtain > 0 && y > 18 && y < kHorizon + 8) {
            const double shaft = smoothstep(-0.45, 0.15, fbm(rx * 0.06, 3.3, 547, 3));
            const double reach =
                kHorizon + 6 - 20 * smoothstep(0.05, 0.35, fbm(rx * 0.08, 5.5, 548, 2));
            const double veil = 0.65 + 0.35 * fbm(rx * 0.15, y * 0.03, 549, 2);
            const double streaks = 0.8 + 0.2 * valueNoise(rx * 1.4, y * 0.04, 543);
            rain = curtain * shaft * veil * streaks * smoothstep(20, 26, y) *
                   smoothstep(reach, reach - 16, y);
        }
        const Rgb rainCol{96, 102, 124};
        const Rgb haze = skyAt(x, kHorizon - 4);
        // A butte over what lies behind it, its outline antialiased: the flanks by their
        // distance to the edge, the rim by two samples a quarter pixel above and below.
        const double px = 1.0 / v.scale;
        auto butte = [&](const Butte &b, double fade) {
            const Mesa &m = b.m;
            if (hidden || y < m.top - 1 ||
                std::fabs(x - m.cx) > m.halfTop * 1.3 + (y - m.top) * 2.4 + 3)
                return;
            double cover = 0;
            MesaAt a;
            for (const double oy : {-0.25, 0.25}) {
                const MesaAt s = mesaAt(b, x, y + oy * px);
                if (s.half <= 0)
                    continue;
                const double in = clamp01((s.half - std::fabs(x - m.cx)) / px + 0.5);
                cover += 0.5 * in;
                if (in > 0)
                    a = s;
            }
            if (cover > 0) {
                c = mix(c, mesaColour(b, a, x, y, fade, haze), cover);
                land = true;
            }
        };
        for (const Butte &b : far)
            butte(b, 0.34);
        c = mix(c, rainCol, rain * 0.85);
        for (const Butte &b : mid)
            butte(b, 0.14);
        // Badland knolls, far to near: banded clay furrowed by rills that run down from the
        // crest and gather lower on the flanks, lit on the left and shaded on the right.
        for (const Knoll &k : knolls) {
            if (hidden || std::fabs(x - k.cx) >= k.half || y > k.base + 3)
                continue;
            const double top = knollTop(k, x);
            const double cover = smoothstep(top, top + 0.35, y);
            if (cover <= 0)
                continue;
            const double up = clamp01((k.base - y) / k.height);
            // Which way the flank faces: from the slope of the crest above, so a long ridge is
            // lit and shaded along its length and not split down its middle.
            const double step = 0.2 * k.half;
            const double slope = (knollTop(k, x + step) - knollTop(k, x - step)) / (2 * step);
            const double u =
                0.5 * (x - k.cx) / k.half + std::clamp(slope * k.half / k.height * 0.3, -0.8, 0.8);
            // The rills fan out from a point above the crest, their lines wandering.
            const double apex = k.base - k.height * 4.0;
            auto rill = [&](double px) {
                const double a = (px - k.cx) / std::max(0.5, y - apex) * k.height * 1.6;
                return std::fabs(fbm(a * 0.8 + 0.8 * fbm(a * 0.4, y * 0.25, k.seed + 7, 2),
                                     y * 0.05, k.seed + 3, 2));
            };
            const double r0 = rill(x);
            const double rs = (rill(x + 0.2) - r0) / 0.2;
            const double depthOfRills = 0.9 * ((1 - up) * 0.8 + 0.2);
            double lit = 1.16 - 0.62 * smoothstep(-0.4, 0.5, u + 0.3 * up * up) -
                         0.12 * depthOfRills * std::clamp(rs, -1.5, 1.5) -
                         0.12 * depthOfRills * smoothstep(0.15, 0.0, r0);
            const double band = y * 0.7 + 0.6 * fbm(x * 0.1, y * 0.2, k.seed + 1, 2);
            const Rgb clays[] = {{198, 114, 82}, {188, 118, 98}, {204, 130, 94}, {182, 106, 80}};
            const Rgb h = mix(clays[static_cast<unsigned>(std::floor(band)) % 4],
                              clays[static_cast<unsigned>(std::floor(band) + 1) % 4],
                              smoothstep(0.6, 1.0, band - std::floor(band)));
            Rgb kc = h * std::clamp(lit, 0.55, 1.25);
            kc = mix(kc, Rgb{96, 96, 140}, 0.18 * smoothstep(0.1, 0.7, u)); // sky-lit shade
            // The foot: a shared apron of washed-down clay, evenly lit, into which the
            // neighbouring knolls run.
            kc = mix(kc, Rgb{194, 124, 92}, 0.6 * smoothstep(0.3, 0.0, up));
            c = mix(c, mix(kc, haze, k.haze), cover);
            land = true;
        }
        // The plain, with a dry wash braiding across it.
        if (y > plain) {
            double gx, gz;
            ground(x, y, gx, gz);
            // Broad swells of the ground, lit from the left: sunny on their left slopes.
            auto swell = [](double u, double w) { return 1.6 * fbm(u * 0.05, w * 0.05, 527, 3); };
            const double s0 = swell(gx, gz);
            const double lit = 1.0 - 0.5 * (swell(gx + 0.3, gz) - s0) / 0.3 -
                               0.3 * (swell(gx, gz + 0.3) - s0) / 0.3;
            const double grit = fbm(gx * 0.9, gz * 0.9, 516, 4);
            const double patch = fbm(gx * 0.08, gz * 0.08, 517, 3);
            Rgb g = mix(Rgb{186, 100, 64}, Rgb{212, 146, 98}, clamp01(0.5 + patch));
            g = g * (1.0 + 0.14 * grit);
            // Darker stony pavement and paler crusts in patches.
            const double pave = smoothstep(0.05, 0.35, fbm(gx * 0.18, gz * 0.3, 523, 3));
            g = mix(g, Rgb{138, 86, 60}, 0.45 * pave);
            g = mix(g, Rgb{220, 176, 132},
                    0.35 * smoothstep(0.15, 0.4, -fbm(gx * 0.12, gz * 0.2, 529, 3)));
            // Stones: small lit pebbles with a shadow on their right, thick on the pavement.
            const Cell st = voronoi(gx * 1.3, gz * 1.3, 518);
            const double sr = 0.06 + 0.2 * hashUnit(static_cast<int>(st.id), 3, 518);
            const double stone =
                smoothstep(sr, sr * 0.6, st.d1) *
                (hashUnit(static_cast<int>(st.id), 5, 518) < 0.15 + 0.5 * pave ? 1 : 0);
            const double sh = (gx * 1.3 - st.cx) - (gz * 1.3 - st.cy);
            g = mix(g, Rgb{150, 96, 74} * (1.0 - 0.3 * sh), stone * 0.7);
            // Near the viewer the ground is a desert pavement: small angular stones packed
            // close in a skin of sand, some dark with varnish, some pale, each lit on its upper
            // left and casting a short shadow to the lower right. Farther off, where a stone
            // would be smaller than a pixel, only its average tone remains.
            // The stones are laid out on the ground as a camera with a longer lens would see
            // it, so they are foreshortened (wider than deep) rather than stretched towards the
            // viewer. Two sizes: fine gravel close-packed, and scattered cobbles on it that are
            // still seen farther off.
            const double dy = std::max(1.0, y - kHorizon);
            const double pz = 600 / dy;
            auto stones = [&](double pf, uint32_t seed, double dense) {
                const double perPixel = std::max(pf * 10 / dy, pf * 600 / (dy * dy)) / v.scale;
                const double fine = smoothstep(0.9, 0.3, perPixel * (1.2 - 0.4 * pave));
                // What the eye averages far off: the pavement's overall darkening.
                const Rgb far = mix(g, Rgb{120, 82, 62}, 0.35 * dense);
                if (fine <= 0) {
                    g = far;
                    return;
                }
                const double wx = gx * pf + 0.35 * fbm(gx * 1.7, pz * 1.7, seed - 1, 2);
                const double wz = pz * pf + 0.35 * fbm(gx * 1.7, pz * 1.7, seed + 2, 2);
                auto stoneAt = [&](double a, double b, Cell &cell) {
                    cell = voronoi(a, b, seed);
                    const int id = static_cast<int>(cell.id);
                    if (hashUnit(id, 1, seed) > dense)
                        return 0.0;
                    const double gap = 0.05 + 0.25 * hashUnit(id, 2, seed);
                    return smoothstep(gap, gap + 0.08, cell.d2 - cell.d1);
                };
                Cell pc, qc;
                const double in0 = stoneAt(wx, wz, pc);
                const double shade = stoneAt(wx - 0.12, wz + 0.1, qc) * (1 - in0);
                const int id = static_cast<int>(pc.id);
                const double t = hashUnit(id, 3, seed);
                Rgb sc = t < 0.5    ? mix(Rgb{92, 60, 46}, Rgb{124, 80, 58}, t / 0.5)
                         : t < 0.92 ? mix(Rgb{146, 94, 66}, Rgb{170, 114, 80}, (t - 0.5) / 0.42)
                                    : Rgb{188, 152, 118};
                const double facet =
                    (wx - pc.cx) - (wz - pc.cy) + 0.3 * valueNoise(wx * 3, wz * 3, id & 0xffff);
                sc = sc * (1.1 - 0.45 * std::clamp(facet, -0.6, 0.8)) *
                     (0.8 + 0.3 * smoothstep(0.0, 0.25, pc.d2 - pc.d1));
                const Rgb near = mix(g, sc, in0) * (1.0 - 0.3 * shade);
                g = mix(far, near, fine);
            };
            stones(3.0, 536, 0.5 + 0.4 * pave + 0.3 * fbm(gx * 0.3, gz * 0.3, 537, 2));
            stones(0.9, 539, 0.12 + 0.3 * pave);
            // The wash: braided threads of darker gravel between pale bars of sand, its edges
            // lobed where floods spilt sand onto the plain, a low cut bank here and there. It
            // comes out of the distance from behind the swells rather than running to the
            // horizon.
            const double off = gx - washCentre(gz);
            const double half = 3.0 + 1.6 * std::sin(gz * 0.23) +
                                1.6 * fbm(gz * 0.5, gx * 0.3, 520, 3) +
                                1.0 * fbm(gz * 2.0, gx * 1.5, 526, 2);
            const double seen = smoothstep(48, 26, gz);
            const double in = smoothstep(half + 0.4, half - 0.4, std::fabs(off)) * seen;
            const double cut = smoothstep(0.0, 0.3, fbm(gz * 0.15, off > 0 ? 1.5 : 4.5, 530, 2));
            const double bank = (smoothstep(half + 1.0, half, std::fabs(off)) -
                                 smoothstep(half + 0.4, half - 0.4, std::fabs(off))) *
                                cut * seen;
            // Pebbles and cobbles laid out like the plain's stones, foreshortened rather than
            // drawn out towards the viewer; where they would be smaller than a pixel only their
            // average tone remains.
            const double seenP = smoothstep(1.0, 3.0, dy / 30 * v.scale);
            auto pebbleAt = [&](double a, double b, Cell &cell) {
                cell = voronoi(a, b, 521);
                const int id = static_cast<int>(cell.id);
                const double r = 0.12 + 0.3 * hashUnit(id, 1, 521);
                return smoothstep(r, r * 0.7, cell.d1 * (1 + 0.3 * valueNoise(a * 4, b * 4, 525)));
            };
            auto channel = [&](double o) {
                return std::fabs(
                    fbm(o * 0.22 + 0.6 * fbm(gz * 0.12, 0.5, 531, 2), gz * 0.18, 522, 3));
            };
            const double thread = channel(off);
            const double bar = smoothstep(0.1, 0.3, thread);
            // The bars stand a little above the threads: their edges facing left catch the sun.
            const double barSlope = smoothstep(0.1, 0.3, channel(off + 0.3)) - bar;
            Cell pb, ps;
            const double pw = gx * 3.0, pzz = pz * 3.0;
            const double round = pebbleAt(pw, pzz, pb);
            const int pid = static_cast<int>(pb.id);
            const double pebble =
                round * (hashUnit(pid, 2, 521) < 0.6 - 0.5 * bar ? 1.0 : 0.0) * seenP;
            const double pshade =
                pebbleAt(pw - 0.15, pzz + 0.12, ps) *
                (hashUnit(static_cast<int>(ps.id), 2, 521) < 0.6 - 0.5 * bar ? 1.0 : 0.0) *
                (1 - pebble) * seenP;
            Rgb bed = mix(Rgb{150, 116, 92}, Rgb{226, 192, 148}, bar) *
                      (1.0 + 0.1 * valueNoise(gx * 2.0, pz * 2.0, 519) +
                       0.06 * valueNoise(gx * 9.0, pz * 9.0, 524)) *
                      (1.0 + 0.6 * std::clamp(barSlope, -0.3, 0.3));
            bed = mix(bed, bed * 0.82, (1 - seenP) * (0.6 - 0.5 * bar)); // pebbles far off
            const double tone = hashUnit(pid, 3, 521);
            const Rgb cobble = tone < 0.92 ? mix(Rgb{176, 138, 112}, Rgb{120, 88, 74}, tone / 0.92)
                                           : Rgb{188, 176, 160};
            const double facet = (pw - pb.cx) - (pzz - pb.cy);
            bed = mix(bed * (1.0 - 0.35 * pshade),
                      cobble * (1.1 - 0.6 * std::clamp(facet, -0.5, 0.5)), pebble);
            g = mix(g, bed, in * 0.9);
            g = g * (1.0 - 0.5 * bank * (off > 0 ? 1.0 : 0.25)) *
                (1.0 + 0.15 * bank * (off < 0 ? 1.0 : 0.0));
            g = g * std::clamp(lit, 0.7, 1.25);
            const double near = smoothstep(0, 3, y - plain);
            c = mix(c, mix(g, sky, 0.35 * smoothstep(16, 0, y - kHorizon)), near);
            land = true;
        }
        if (land) {
            // The storm cloud's shadow: a ragged, soft-edged patch lying over the right-hand
            // butte and the far plain beneath the shower, laid out on the ground itself there.
            double d;
            if (y > plainEdge[column]) {
                double gx, gz;
                ground(x, y, gx, gz);
                d = std::hypot((gx - 62) / 50, (gz - 24) / 15);
                d += 0.45 * fbm(gx * 0.03, gz * 0.08, 533, 3);
            } else {
                d = std::hypot((x - 132) / 28, (y - 36) / 24);
                d += 0.4 * fbm(x * 0.05, y * 0.05, 534, 3);
            }
            const double shadow = smoothstep(1.15, 0.55, d);
            c = mix(c, c * 0.6 + Rgb{14, 18, 38}, shadow * 0.8);
        }
        return c;
    });
    // Shrubs: each its own kind, size and colour, in loose thickets along the banks of the
    // wash where the water lingers and in a few hollows of the plain, with odd ones between.
    Rng rng(1111);
    struct S {
        double x, y, size;
    };
    std::vector<S> shrubs;
    auto tryPlace = [&](double gx, double gz, double scale) {
        if (gz < 2.2 || gz > 60)
            return;
        const double dy = 200 / gz;
        const double y = kHorizon + dy, x = 75 + gx * dy / 10;
        if (x < -4 || x > 154)
            return;
        if (std::fabs(gx - washCentre(gz)) < 3.2 && gz < 48)
            return; // not in the bed itself
        const double size = (0.3 + dy * 0.085) * scale;
        for (const S &o : shrubs)
            if (std::hypot(o.x - x, (o.y - y) * 2.5) < (o.size + size) * 1.1)
                return;
        shrubs.push_back({x, y, size});
    };
    for (int i = 0; i < 34; ++i) {
        const double gz = 200 / rng.range(5, 48);
        const bool bank = i < 22;
        const double side = rng.chance(0.5) ? 1 : -1;
        const double cx =
            bank ? washCentre(gz) + side * rng.range(5.0, 8.0) : rng.range(-60, 60) * gz / 20;
        const int n = bank ? 3 + rng.below(7) : 1 + rng.below(4);
        const double spread = rng.range(0.6, 1.6) * gz * 0.12;
        for (int k = 0; k < n; ++k)
            tryPlace(cx + rng.range(-1, 1) * spread * 2.0, gz + rng.range(-1, 1) * spread,
                     rng.range(0.45, 1.5));
    }
    for (int i = 0; i < 30; ++i) { // lone bushes scattered over the plain
        const double gz = 200 / rng.range(5, 48);
        tryPlace(rng.range(-60, 60) * gz / 20, gz, rng.range(0.4, 1.1));
    }
    std::sort(shrubs.begin(), shrubs.end(), [](const S &a, const S &b) { return a.y < b.y; });
    for (const S &s : shrubs) {
        const double far = smoothstep(kHorizon + 30, kHorizon + 6, s.y);
        const Rgb haze = skyAt(s.x, kHorizon);
        paintScrub(img, v, s.x, s.y, s.size, far, haze, rng);
    }
    canvasFinish(img, v, 561, 0.012);
    return img;
}

} // namespace paint
