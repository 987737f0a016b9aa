// SPDX-License-Identifier: GPL-3.0-or-later
// The stage windows' gradient background and the tall present-day hillside.
#include "pictures.h"
#include "props.h"

#include <QPainterPath>
#include <cmath>

namespace paint {

QImage gradientBackground(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    const Rgb top{251, 251, 255}, rim{200, 200, 240};
    const double cx = w / 2.0, cy = h / 2.0;
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // Conical: the colour depends only on the direction from the centre, palest
            // straight up and reaching the lavender at the sides and below.
            const double up = -(y + 0.5 - cy) / std::hypot(x + 0.5 - cx, y + 0.5 - cy + 1e-9);
            const double t = std::pow((1.0 - up) / 2.0, 0.5);
            Rgb c = mix(top, rim, t);
            const double d = hashUnit(x, y, 5) - 0.5; // dither against banding
            c = c + Rgb{static_cast<float>(d), static_cast<float>(d), static_cast<float>(d)};
            line[x] = toQRgb(c);
        }
    }
    return img;
}

namespace {

// The hillside seen from its foot: far cliffs at the top, the near field at the bottom. The
// boundaries between the parts are in world rows; the stage windows point at rows 10 (the
// limestone cliffs), 230 (the red outcrop) and 420 (the dark field).
double frac(double v)
{
    return v - std::floor(v);
}

double hash01(int i)
{
    return hashUnit(i, 3, 209);
}

double cliffTop(double x)
{
    const double top =
        4.5 + 2.6 * fbm(x * 0.045, 0.5, 131, 3) + 1.2 * valueNoise(x * 0.3, 1.5, 131);
    // The ridge falls away to the left, where the sky shows behind it; the right-hand part,
    // where the stage windows point, stays in the rock.
    const double fall = std::pow(smoothstep(84, 0, x), 1.3) * 30 +
                        4 * std::fabs(fbm(x * 0.12, 0.8, 191, 2)) * smoothstep(84, 30, x);
    return std::clamp(top, 1.5, 8.0) + fall;
}
double cliffBase(double x)
{
    return 93 + 18 * fbm(x * 0.03, 2.5, 132, 3) + 8 * fbm(x * 0.12, 2.5, 139, 2);
}
double treeLine(double x)
{
    return cliffBase(x) + 8 + 18 * std::max(0.0, fbm(x * 0.09, 3.5, 133, 3));
}
// The slope is not a layer cake: every boundary wanders and leans with the lie of the ground,
// while row 230 stays in the red rock and row 420 in the dark field.
double redTop(double x)
{
    // The outcrop swells out of the slope on the right and thins to a ledge on the left.
    const double t = 204 - 14 * std::exp(-std::pow((x - 108) / 30, 2)) +
                     10 * fbm(x * 0.05, 4.5, 134, 3) + 3 * valueNoise(x * 0.25, 4.5, 134);
    // On the far left it dies out under the wood, which runs on down to the vines.
    return std::min(t + 12 * smoothstep(70, 0, x), 222.0) + 48 * smoothstep(42, 6, x);
}
double redBottom(double x)
{
    const double b = 263 - 0.12 * (x - 70) + 15 * fbm(x * 0.045, 5.5, 135, 3) +
                     2.5 * valueNoise(x * 0.3, 5.5, 135);
    return std::max(b + 8 * std::exp(-std::pow((x - 108) / 26, 2)) - 16 * smoothstep(70, 0, x),
                    240.0);
}
double fieldTop(double x)
{
    // The field's edge is a contour of the slope, bowed up where a spur comes down.
    const double t = 392 - 22 * std::exp(-std::pow((x - 30) / 40, 2)) + 0.1 * (x - 70) +
                     10 * fbm(x * 0.04, 6.5, 136, 3) + 2.5 * valueNoise(x * 0.3, 6.5, 136);
    return std::min(t, 410.0);
}
// The farm track running down through the vines, and the farmhouse beside it.
double trackX(double y)
{
    return 26 + 0.42 * (y - 270) + 3 * fbm(y * 0.03, 7.5, 137, 2);
}

const Rgb kHaze{198, 210, 224};

// Haze thickens with distance: the far cliff is pale and bluish, the near field clear.
double hazeAt(double y)
{
    const double t = 1 - clamp01(y / 400);
    return 0.5 * t * t + 0.06 * t;
}

// All the lines running up the slope (vine rows, furrows) meet at one vanishing point above
// the frame, so the slope reads as one plane seen from its foot.
const double kVanishX = 72, kVanishY = 190;

void sky(double x, double y, float &h, Rgb &c)
{
    h = 0;
    c = mix(Rgb{142, 174, 214}, Rgb{204, 216, 230}, clamp01(y / 40));
    // Soft fair-weather clouds.
    const double cloud = fbm(x * 0.035, y * 0.07, 138, 4);
    c = mix(c, Rgb{238, 240, 242}, 0.7 * smoothstep(0.05, 0.5, cloud));
    c = mix(c, Rgb{196, 200, 210},
            0.3 * smoothstep(0.3, 0.6, cloud) *
                smoothstep(0.1, 0.4, fbm(x * 0.1, y * 0.1, 192, 2)));
}

void cliff(double x0, double y0, float &h, Rgb &c)
{
    // The cliff is the farthest thing in view: its buttresses and beds are small.
    const double x = x0 * 1.7, y = y0 * 1.7;
    const double warp = 4 * fbm(x * 0.04, y * 0.02, 140, 2);
    // Buttresses and recesses run down the face; beds of harder limestone cross it.
    const double column = fbm((x + warp) * 0.05, y * 0.015, 141, 4);
    const double bedCoord = (y - 0.06 * x + 2.5 * fbm(x * 0.03, y * 0.03, 142, 2)) / 6.5;
    const int bed = static_cast<int>(std::floor(bedCoord));
    const double bf = frac(bedCoord);
    // Buttresses with sharp edges: a sunlit face to the left, a shaded one to the right.
    const double ridge = 1 - std::fabs(valueNoise((x + warp) * 0.085, y * 0.02, 190));
    double hgt = column * 1.4 + ridge * ridge * 1.5 + 0.4 * std::sqrt(bf * (1 - bf));
    // Each bed stands out as a ledge over the one below: its face leans back from the lip, and
    // the lip throws a thin shadow on the bed beneath. Harder beds stand out further.
    const double hard = hashUnit(bed, 1, 208);
    hgt += 1.8 * smoothstep(0.55, 0.85, hard) * (0.5 - bf) * smoothstep(0.0, 0.08, bf) *
           (0.6 + 0.4 * valueNoise(x * 0.05, bed, 210));
    // Vertical joints, staggered from bed to bed, split the beds into blocks.
    const double jx = (x + warp) / (9 + 8 * hash01(bed)) + hash01(bed + 77);
    hgt -= 0.4 * smoothstep(0.06, 0.0, std::fabs(frac(jx) - 0.5) - 0.44);
    // A few broad buttresses and recesses give the face its large planes of light and shade.
    hgt += 9 * fbm(x0 * 0.045, y0 * 0.012, 205, 2);
    const double joint = std::fabs(valueNoise((x + warp) * 0.2, y * 0.012 + bed * 0.15, 143));
    if (joint < 0.04)
        hgt -= 0.5 * (1 - joint / 0.04);
    Rgb col =
        mix(Rgb{206, 198, 180}, Rgb{170, 164, 150}, clamp01(0.5 + fbm(x * 0.08, y * 0.05, 144, 3)));
    col = col * (0.93 + 0.1 * hashUnit(bed, 0, 145));
    // Dark streaks where water runs down the face; ochre where rock fell away recently.
    const double streak = smoothstep(0.15, 0.7, valueNoise(x * 0.32, y * 0.012, 146)) *
                          (0.6 + 0.4 * valueNoise(x * 0.1, y * 0.05, 149));
    col = mix(col, Rgb{118, 116, 110}, 0.45 * streak);
    col =
        mix(col, Rgb{206, 174, 128}, 0.45 * smoothstep(0.35, 0.7, fbm(x * 0.05, y * 0.04, 147, 2)));
    // Shrubs cling to the ledges.
    const double shrub = fbm(x * 0.18, y * 0.25, 148, 3) + 0.5 * smoothstep(0.25, 0.0, bf);
    if (shrub > 0.8) {
        const double k = smoothstep(0.8, 0.95, shrub);
        hgt += 0.8 * k;
        col = mix(col, Rgb{92, 102, 64} * (0.85 + 0.3 * valueNoise(x * 1.2, y * 1.2, 150)), k);
    }
    // Garrigue along the top of the cliff, dark against the sky.
    const double rim = y0 - cliffTop(x0);
    const double scrub = smoothstep(2.8, 0.6, rim + 1.6 * valueNoise(x * 0.5, y * 0.3, 193));
    if (scrub > 0) {
        hgt += 1.2 * scrub;
        col = mix(col, Rgb{78, 86, 58} * (0.8 + 0.3 * valueNoise(x * 1.5, y * 1.5, 194)), scrub);
    }
    // Scree fans at the foot of the cliff.
    const double base = cliffBase(x0);
    if (y0 > base) {
        const double k = smoothstep(base, base + 2, y0);
        const double speck = hashUnit(static_cast<int>(std::floor(x * 1.5)),
                                      static_cast<int>(std::floor(y * 1.5)), 151);
        hgt = lerp(hgt, 0.4 * valueNoise(x * 1.5, y * 1.5, 152), k);
        col = mix(col, Rgb{180, 174, 160} * (0.85 + 0.25 * speck), k);
    }
    h = static_cast<float>(hgt);
    c = col;
}

// Between the trees: shade under the crowns, grass and bare rock in the clearings.
void clearing(double x, double y, float &h, Rgb &c)
{
    const double open = smoothstep(0.24, 0.4, fbm(x * 0.06, y * 0.06, 180, 2));
    const double rock = smoothstep(0.1, 0.5, fbm(x * 0.15, y * 0.15, 181, 3));
    Rgb ground = mix(Rgb{128, 124, 80}, Rgb{176, 170, 150}, rock);
    ground = ground * (0.85 + 0.25 * valueNoise(x * 1.3, y * 1.3, 182));
    c = mix(Rgb{46, 54, 36}, ground, open);
    h = static_cast<float>(0.5 * rock * open + 0.1 * valueNoise(x * 0.3, y * 0.3, 183));
}

void redOutcrop(double x, double y, float &h, Rgb &c)
{
    const double warp = 3 * fbm(x * 0.05, y * 0.05, 153, 2);
    // Harder sandy beds stand out as ledges between soft red mudstone.
    const double bedCoord = (y + 0.14 * (x - 70) + warp) / 7.0;
    const double bf = frac(bedCoord);
    const int bed = static_cast<int>(std::floor(bedCoord));
    const bool hard = hashUnit(bed, 0, 154) > 0.45;
    // Joints split the hard beds into blocks, each standing out of the face by its own amount.
    const double blockW = 5 + 5 * hashUnit(bed, 1, 200);
    const double bx = (x + 2 * valueNoise(y * 0.3, bed, 201)) / blockW + hashUnit(bed, 2, 202);
    const int block = static_cast<int>(std::floor(bx));
    const double jointGap = std::fabs(frac(bx) - 0.5) * 2;
    const double blockOut = hard ? 0.9 * hashUnit(bed, block, 203) : 0.0;
    // Gullies cut down the slope.
    const double gx = x + 7 * fbm(x * 0.03, y * 0.03, 155, 3);
    const double channel = smoothstep(0.22, 0.0, std::fabs(valueNoise(gx * 0.15, y * 0.02, 156)));
    double hgt = hard ? 1.6 * std::sqrt(bf * (1 - bf)) + 0.6 + blockOut -
                            0.8 * smoothstep(0.85, 1.0, jointGap)
                      : 0.6 * bf;
    hgt += -0.9 * channel * (0.5 + 0.5 * valueNoise(x * 0.1, y * 0.1, 196)) +
           0.12 * fbm(x * 0.3, y * 0.3, 157, 2);
    Rgb col =
        hard ? Rgb{184, 100, 72} * (0.88 + 0.22 * hashUnit(bed, block, 204)) : Rgb{150, 68, 50};
    // Dark stains where rain runs down from the wood above.
    col = col * (1 - 0.22 * smoothstep(0.2, 0.7, valueNoise(x * 0.35, y * 0.03, 206)));
    col = mix(col, Rgb{142, 66, 58}, 0.5 * smoothstep(0.2, 0.7, fbm(x * 0.03, y * 0.08, 158, 2)));
    col = col * (0.92 + 0.1 * valueNoise(x * 0.9, y * 0.9, 159));
    if (valueNoise(x * 0.45, y * 0.45, 160) > 0.78) // pale reduction spots
        col = mix(col, Rgb{168, 156, 128}, 0.6);
    // Grass on the gentler parts and along the top edge.
    const double edge = smoothstep(4, 0, y - redTop(x)) + smoothstep(5, 0, redBottom(x) - y);
    const double grass = smoothstep(0.4, 0.7, fbm(x * 0.08, y * 0.08, 161, 3) + 0.5 * edge);
    col = mix(col, Rgb{120, 118, 70} * (0.8 + 0.3 * valueNoise(x * 1.4, y * 1.4, 162)), grass);
    // Below the face, a talus of red earth and fallen blocks runs down into the vines.
    const double talusTop = std::max(redBottom(x) - 13 + 4 * valueNoise(x * 0.2, 7.5, 197), 238.0);
    const double talus = smoothstep(talusTop, talusTop + 3, y);
    if (talus > 0) {
        const double lump = valueNoise(x * 0.7, y * 0.9, 198);
        const Rgb earth = mix(Rgb{164, 96, 68}, Rgb{150, 112, 80}, clamp01((y - talusTop) / 14)) *
                          (0.88 + 0.18 * lump);
        const double sprigs = smoothstep(0.2, 0.6, fbm(x * 0.12, y * 0.2, 199, 3));
        col = mix(col, mix(earth, Rgb{118, 116, 70}, 0.7 * sprigs), talus);
        hgt = lerp(hgt, 0.3 * lump + 0.3 * sprigs - 0.03 * (y - talusTop), talus);
    }
    h = static_cast<float>(hgt + 0.3 * grass);
    c = col;
}

void vineyard(double x, double y, double scale, float &h, Rgb &c)
{
    const double near = clamp01((y - 270) / 125);
    Rgb soil = mix(Rgb{170, 104, 72}, Rgb{150, 118, 88}, near);
    soil = soil * (0.9 + 0.15 * fbm(x * 0.2, y * 0.2, 163, 3));
    const double tx = trackX(y);
    const double trackHalf = 0.9 + 1.6 * near;
    if (std::fabs(x - tx) < trackHalf) {
        const double across = (x - tx) / trackHalf;
        const double rut = smoothstep(0.15, 0.0, std::fabs(std::fabs(across) - 0.5));
        h = static_cast<float>(-0.1 * rut);
        c = Rgb{200, 180, 146} * (0.92 - 0.1 * rut + 0.1 * valueNoise(x * 2, y * 2, 164));
        return;
    }
    // Rows run up the slope towards the vanishing point. Seen from below, the far rows hide
    // the ground between them and close up into thin dark lines; the near ones show the soil.
    const bool left = x < tx;
    const double dist = y - kVanishY; // grows towards the viewer
    const double spread = 0.034;
    const double ang = std::atan2(x - kVanishX, dist);
    const double row = ang / spread + (left ? 0.3 : 0);
    const double spacingPx = dist * spread * scale;
    const double aa = smoothstep(1.0, 2.4, spacingPx);
    const double d = std::fabs(frac(row) - 0.5) * 2; // 0 on a row, 1 between rows
    const double side = frac(row) - 0.5;             // < 0: the row's sunlit left flank
    // Vine stocks along the row, their spacing shrinking with distance.
    const double plant = (240.0 * 240.0 / 2.2) / dist + 0.3 * std::floor(row);
    // Where the stocks are closer than a couple of pixels they blur into a hedge.
    const double plantPx = dist * dist / (240.0 * 240.0 / 2.2) * scale;
    const double bump = 0.5 + 0.5 * std::cos(2 * M_PI * plant) * smoothstep(1.5, 3.0, plantPx);
    const double cover = lerp(0.9, 0.5, near) + 0.1 * valueNoise(x * 0.6, y * 0.6, 165);
    double leaf = smoothstep(cover, cover - 0.3, d) * (0.7 + 0.3 * bump);
    leaf = lerp(0.8, leaf, aa);
    Rgb green = left ? Rgb{86, 112, 52} : Rgb{100, 120, 56};
    green = green * (0.78 + 0.35 * valueNoise(x * 1.1, y * 1.1, 166));
    // The far flank of each row is in its own shade.
    green = green * (side < 0 ? 1.05 : 0.82);
    // Grassed inter-rows in the right-hand parcel, bare soil in the other.
    const Rgb between = left ? soil : mix(soil, Rgb{132, 128, 80}, 0.55);
    h = static_cast<float>(leaf * (0.5 + 1.1 * near) + 0.1 * fbm(x * 0.4, y * 0.4, 167, 2));
    // Between the far rows only the shade under the vines shows.
    c = mix(mix(between, between * 0.6, 1 - near), green, leaf);
    // The farmyard: trodden earth and grass around the house, with no vines.
    const double yx = (x - 84) / 30, yy = (y - 323) / 10;
    const double yard =
        smoothstep(1.0, 0.8, std::hypot(yx, yy) + 0.12 * valueNoise(x * 0.3, y * 0.3, 207));
    if (yard > 0) {
        const double worn = valueNoise(x * 0.5, y * 0.8, 208);
        const Rgb ground = mix(Rgb{164, 150, 112}, Rgb{116, 118, 70}, clamp01(0.5 + worn));
        c = mix(c, ground * (0.9 + 0.1 * valueNoise(x * 2, y * 2, 209)), yard);
        h = static_cast<float>(lerp(h, 0.15 * worn, yard));
    }
    // A grassy verge along the foot of the vineyard.
    const double verge = smoothstep(fieldTop(x) - 6, fieldTop(x) - 1, y);
    if (verge > 0) {
        const double tuft = valueNoise(x * 0.9, y * 1.4, 168);
        c = mix(c, Rgb{118, 118, 66} * (0.8 + 0.35 * tuft), verge);
        h = static_cast<float>(lerp(h, 0.8 + 0.6 * tuft, verge));
    }
}

void darkField(double x, double y, float &h, Rgb &c)
{
    // Ploughed dark earth, nearest to the viewer and nearly level, so it has its own steep
    // perspective: (u, v) are ground coordinates, one unit the size of a clod, and a ground
    // unit spans g world units at row y. Furrows are lines of constant u, converging upwards
    // to the field's far edge.
    const double dist = std::max(6.0, y - 356);
    const double g = 0.036 * dist;
    const double u = (x - 72) / g + 1.2 * fbm(x * 0.015, y * 0.01, 170, 2);
    const double v = std::log(dist) / 0.036 * 1.7; // foreshortened along the view
    // Each furrow is a ridge of turned soil between two troughs; the ridges wander a little and
    // are not all the same height.
    const double period = 3.2;
    const double fu = u / period + 0.12 * valueNoise(v * 0.15, u * 0.3, 177);
    const int ridgeNo = static_cast<int>(std::floor(fu));
    const double across = frac(fu) - 0.5; // 0 on the ridge's crest
    const double ridge = std::pow(std::cos(M_PI * across), 1.6);
    const double ridgeH = 0.8 + 0.4 * hashUnit(ridgeNo, 0, 178);
    // Clods along the crest, broken, each its own size; crumbs and stubble in the troughs.
    const Cell cell = voronoi(u / 1.1, v / 0.9, 171, 0.95);
    const double size = 0.6 + 0.6 * ((cell.id % 89) / 89.0);
    const double clod = std::sqrt(std::max(0.0, 1 - cell.d1 * cell.d1 * 2.6 / size)) * ridge;
    const double crack = smoothstep(0.12, 0.0, cell.d2 - cell.d1) * ridge;
    const double hgt = g * (1.4 * ridge * ridgeH + 0.45 * clod * size - 0.15 * crack +
                            0.1 * valueNoise(u * 3, v * 3, 172));
    Rgb col = mix(Rgb{92, 76, 60}, Rgb{60, 50, 42}, clamp01(0.5 + fbm(x * 0.03, y * 0.03, 173, 3)));
    // Dry, paler tops of the ridges and clods; damp dark earth down in the troughs.
    col = mix(col, Rgb{128, 112, 92}, 0.5 * clod * ridge);
    col = mix(col, Rgb{44, 36, 30}, 0.55 * smoothstep(0.35, 0.0, ridge));
    col = mix(col, Rgb{40, 33, 28}, 0.5 * crack);
    col = mix(col, Rgb{122, 108, 90}, 0.25 * smoothstep(0.1, 0.5, fbm(u * 0.1, v * 0.06, 176, 3)));
    col = col * (0.9 + 0.18 * ((cell.id % 97) / 97.0));
    // Stubble and weeds left in the troughs.
    const double weed =
        smoothstep(0.55, 0.8, fbm(u * 0.5, v * 0.4, 179, 3)) * smoothstep(0.4, 0.1, ridge);
    col = mix(col, Rgb{96, 100, 58} * (0.8 + 0.3 * valueNoise(u * 4, v * 4, 181)), 0.7 * weed);
    const double speck =
        hashUnit(static_cast<int>(std::floor(u * 2)), static_cast<int>(std::floor(v * 2)), 174);
    if (speck > 0.985)
        col = mix(col, Rgb{150, 140, 122}, 0.6);
    h = static_cast<float>(hgt + g * 0.2 * weed);
    c = col;
}

// One tree or bush, lit by the shading afterwards. Oaks are clusters of rounded lobes, pines
// and cypresses taper to a point, umbrella pines spread flat on a bare trunk.
enum class Crown { Oak, Cypress, Umbrella };

void stampCrown(Surface &s, double x, double y, double r, double base, Rgb colour, uint32_t seed,
                Crown kind = Crown::Oak)
{
    Rng rng(seed);
    struct Lobe {
        double x, y, r;
        Rgb c;
    };
    std::vector<Lobe> lobes;
    double trunk = 0; // length of bare trunk below the crown
    if (kind == Crown::Oak) {
        const int n = 3 + rng.below(4);
        for (int i = 0; i < n; ++i) {
            const double a = rng.range(0, 2 * M_PI), d = rng.range(0.2, 0.55) * r;
            lobes.push_back({x + d * std::cos(a), y + d * std::sin(a) * 0.8 - 0.1 * r,
                             r * rng.range(0.5, 0.72), colour * rng.range(0.88, 1.1)});
        }
        lobes.push_back({x, y, r * 0.7, colour});
        trunk = r * 0.5;
    } else if (kind == Crown::Cypress) {
        // Stacked lobes narrowing upwards.
        const double tall = r * rng.range(2.2, 3.0);
        for (double t = 0; t < 1; t += 0.16) {
            const double rr = r * 0.55 * (1 - 0.8 * t) * rng.range(0.85, 1.1);
            lobes.push_back({x + rng.range(-0.1, 0.1) * r, y + r * 0.4 - tall * t, rr,
                             colour * rng.range(0.9, 1.05)});
        }
        trunk = r * 0.2;
    } else {
        const int n = 4 + rng.below(3);
        for (int i = 0; i < n; ++i) {
            const double d = rng.range(-0.8, 0.8) * r;
            lobes.push_back({x + d, y - r * 0.6 + rng.range(-0.15, 0.1) * r,
                             r * rng.range(0.35, 0.5) * (1 - 0.3 * std::fabs(d) / r),
                             colour * rng.range(0.9, 1.08)});
        }
        trunk = r * 1.1;
    }
    double top = y, bottom = y;
    for (const Lobe &l : lobes) {
        top = std::min(top, l.y - l.r * 1.2);
        bottom = std::max(bottom, l.y + l.r * 1.2);
    }
    // A trunk under the crown of the nearer trees, in the crown's shade.
    if (trunk > 0 && r > 1.6) {
        const double tw = 0.1 * r + 0.15;
        const double ty0 = y, ty1 = y + r * 0.4 + trunk;
        forWorldRect(s.view, x - tw, ty0, x + tw, ty1, [&](int px, int py, double wx, double wy) {
            const double u = (wx - x) / tw;
            if (std::fabs(u) > 1 || wy < ty0 || wy > ty1)
                return;
            const double hgt = base + 0.3 * r * std::sqrt(1 - u * u);
            float &cur = s.h(px, py);
            if (hgt <= cur)
                return;
            cur = static_cast<float>(hgt);
            s.a(px, py) = Rgb{70, 58, 46} * (0.8 + 0.2 * valueNoise(wx * 3, wy * 3, seed));
        });
    }
    const double ext = r * 2;
    forWorldRect(s.view, x - ext, top, x + ext, bottom, [&](int px, int py, double wx, double wy) {
        double best = -1e9;
        Rgb col;
        for (const Lobe &l : lobes) {
            const double dx = (wx - l.x) / l.r, dy = (wy - l.y) / l.r;
            const double ragged = 0.18 * valueNoise(wx * 2.5 / l.r, wy * 2.5 / l.r, seed + 3);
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
        // Leaf clusters: small bumps that catch the light, dark gaps between them.
        const double clump = valueNoise(wx * 3.2 / std::sqrt(r), wy * 3.2 / std::sqrt(r), seed + 1);
        const double hgt = base + r * 0.4 + best + 0.15 * r * clump;
        float &cur = s.h(px, py);
        if (hgt <= cur)
            return;
        cur = static_cast<float>(hgt);
        s.a(px, py) = col * (0.8 + 0.28 * (clump * 0.5 + 0.5));
    });
}

void stampStone(Surface &s, double x, double y, double rx, double ry, double angle, Rgb colour)
{
    const double ca = std::cos(angle), sa = std::sin(angle);
    const double r = std::max(rx, ry);
    forWorldRect(s.view, x - r, y - r, x + r, y + r, [&](int px, int py, double wx, double wy) {
        const double dx = wx - x, dy = wy - y;
        const double u = (dx * ca + dy * sa) / rx, w = (-dx * sa + dy * ca) / ry;
        const double d = u * u + w * w;
        if (d >= 1)
            return;
        const double hgt = 0.2 + std::sqrt(1 - d) * ry * 0.7;
        float &cur = s.h(px, py);
        if (hgt <= cur)
            return;
        cur = static_cast<float>(hgt);
        s.a(px, py) = colour * (0.9 + 0.1 * valueNoise(wx * 2, wy * 2, 175));
    });
}

void plantTrees(Surface &s)
{
    Rng rng(176);
    // Holm oak, downy oak, pine, olive-grey scrub, a lighter deciduous green.
    const Rgb species[] = {{50, 64, 42},  {72, 90, 50},  {62, 80, 46}, {112, 118, 84},
                           {96, 112, 58}, {84, 100, 64}, {44, 58, 40}};
    // The wooded slope: crowns larger towards the viewer, distant ones hazier.
    for (double y = 94; y < 262;) {
        const double t = clamp01((y - 94) / 122) + 0.15 * clamp01((y - 216) / 40);
        const double r = 0.9 + 3.6 * t * t + 0.6 * t;
        for (double x = -3 + rng.range(0, r); x < 145; x += r * rng.range(1.2, 2.1)) {
            const double yy = y + rng.range(-0.6, 0.6) * r;
            if (yy < treeLine(x) - r * 0.5 && !rng.chance(0.08))
                continue;
            if (yy > redTop(x) + r * 0.2 && !rng.chance(0.15))
                continue;
            if (x > 80 && std::fabs(yy - 230) < 10 + r) // keep the rock bare where it is pointed at
                continue;
            if (fbm(x * 0.06, yy * 0.06, 180, 2) > 0.3) // clearings of grass and rock
                continue;
            Rgb col = species[rng.below(7)] * rng.range(0.85, 1.12);
            const double pick = rng.uniform();
            const Crown kind =
                pick < 0.72 ? Crown::Oak : (pick < 0.88 ? Crown::Cypress : Crown::Umbrella);
            stampCrown(s, x, yy, r * rng.range(0.6, 1.45), 2 + 0.02 * yy, col,
                       static_cast<uint32_t>(rng.next()), kind);
        }
        y += r * 0.9;
    }
    // Bushes on the outcrop and a hedge of trees along the farm track.
    for (int i = 0; i < 22; ++i) {
        const double x = rng.range(0, 141), y = rng.range(212, 272);
        if (std::fabs(y - 230) < 6)
            continue;
        stampCrown(s, x, y, rng.range(1.4, 2.6), 3, species[rng.below(5)] * 0.95,
                   static_cast<uint32_t>(rng.next()));
    }
    // Scrub gathers along the foot of the outcrop, where the talus meets the vines.
    for (double x = rng.range(0, 4); x < 143; x += rng.range(3, 9)) {
        if (rng.chance(0.35))
            continue;
        stampCrown(s, x, redBottom(x) + rng.range(-4, 1), rng.range(1.3, 2.8), 3,
                   species[rng.below(7)] * rng.range(0.85, 1.05),
                   static_cast<uint32_t>(rng.next()));
    }
    for (double y = 276; y < 388; y += rng.range(5, 9)) {
        const double r = 2.0 + 2.5 * (y - 270) / 120;
        stampCrown(s, trackX(y) + 2.4 + r * 0.8, y, r * rng.range(0.8, 1.1), 3,
                   Rgb{44, 60, 38} * rng.range(0.9, 1.15), static_cast<uint32_t>(rng.next()),
                   Crown::Cypress);
    }
    // Trees around the farm.
    stampCrown(s, 121, 316, 5.5, 4, Rgb{76, 96, 50}, 177, Crown::Umbrella);
    stampCrown(s, 47, 318, 4.0, 4, Rgb{84, 100, 54}, 178);
    // Stones in the ploughed field, larger nearer.
    for (int i = 0; i < 90; ++i) {
        const double y = rng.range(398, 534);
        const double near = clamp01((y - 390) / 140);
        const double r = (0.4 + 1.5 * near + 2.5 * near * near) * rng.range(0.5, 1.2);
        const Rgb tones[] = {{150, 144, 132}, {196, 188, 170}, {120, 112, 100}, {160, 130, 96}};
        stampStone(s, rng.range(-2, 143), y, r, r * rng.range(0.55, 0.9), rng.range(0, M_PI),
                   tones[rng.below(4)] * rng.range(0.8, 1.05));
    }
}

void farmhouse(QImage &img, const View &v)
{
    QPainter p(&img);
    setWorld(p, v);
    // Drawn at the size of the farm yard, grown about the foot of its front wall.
    p.translate(83, 324);
    p.scale(0.9, 0.9);
    p.translate(-74, -324);
    p.setPen(Qt::NoPen);
    // Shadow on the slope, down and to the right.
    p.setBrush(QColor(30, 34, 24, 90));
    QPainterPath shadow;
    shadow.moveTo(60, 324);
    shadow.lineTo(96, 324);
    shadow.lineTo(99, 328);
    shadow.lineTo(64, 329);
    shadow.closeSubpath();
    p.drawPath(shadow);
    // Main house: the gable end facing left catches the sun; the long front is in half-light.
    QPainterPath gable;
    gable.moveTo(52, 324);
    gable.lineTo(52, 311);
    gable.lineTo(58, 306);
    gable.lineTo(64, 310);
    gable.lineTo(64, 324);
    gable.closeSubpath();
    p.setBrush(QColor(224, 206, 172));
    p.drawPath(gable);
    p.setBrush(QColor(186, 166, 134));
    p.drawRect(QRectF(64, 310.5, 22, 13.5));
    // Barn against it, lower, with its own roof.
    p.setBrush(QColor(170, 150, 120));
    p.drawRect(QRectF(86, 314, 10, 10));
    // Rubble stone walls under a worn render: stones of varied tone, patches of bare render.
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
        // Damp and grime rising from the ground.
        QLinearGradient damp(QPointF(0, 320), QPointF(0, 324));
        damp.setColorAt(0, QColor(70, 60, 50, 0));
        damp.setColorAt(1, QColor(70, 60, 50, 90));
        p.fillRect(QRectF(50, 319, 48, 6), damp);
        p.restore();
    }
    // Roofs of round tiles, lines running down the slope of the roof.
    QPainterPath roof;
    roof.moveTo(57.5, 305.5);
    roof.lineTo(86.5, 306.5);
    roof.lineTo(87.5, 311);
    roof.lineTo(63.5, 311);
    roof.closeSubpath();
    QLinearGradient tiles(QPointF(0, 305.5), QPointF(0, 311));
    tiles.setColorAt(0, QColor(190, 104, 70));
    tiles.setColorAt(1, QColor(156, 84, 60));
    p.setBrush(tiles);
    p.drawPath(roof);
    QPainterPath barnRoof;
    barnRoof.moveTo(85.5, 311);
    barnRoof.lineTo(96.5, 311.5);
    barnRoof.lineTo(97, 314.5);
    barnRoof.lineTo(85.5, 314.5);
    barnRoof.closeSubpath();
    p.setBrush(QColor(150, 86, 62));
    p.drawPath(barnRoof);
    QPen tileLine(QColor(110, 56, 40, 120));
    tileLine.setWidthF(0.25);
    p.setPen(tileLine);
    for (double x = 59; x < 87; x += 0.9)
        p.drawLine(QPointF(x + 0.3, 306.2), QPointF(x + 0.9 * (x - 57) / 30, 310.8));
    // Eave shadow, windows with shutters, door.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 70, 54, 150));
    p.drawRect(QRectF(64, 311, 22, 1));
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
    p.drawRect(QRectF(88, 317, 5, 7)); // barn door
    // A cypress beside the house.
    QPainterPath cypress;
    cypress.moveTo(49.5, 324);
    cypress.cubicTo(47.6, 318, 48.2, 309, 50.2, 300);
    cypress.cubicTo(52.2, 309, 52.8, 318, 50.9, 324);
    cypress.closeSubpath();
    QLinearGradient cy(QPointF(48, 0), QPointF(52.5, 0));
    cy.setColorAt(0, QColor(66, 86, 50));
    cy.setColorAt(1, QColor(30, 44, 28));
    p.setBrush(cy);
    p.drawPath(cypress);
}

// Tufts of dry grass at the verge and on the field, drawn as fine blades.
void grassTufts(QImage &img, const View &v)
{
    QPainter p(&img);
    setWorld(p, v);
    Rng rng(179);
    for (int i = 0; i < 110; ++i) {
        const double x = rng.range(-2, 143);
        const double y = i < 70 ? fieldTop(x) + rng.range(-1, 4) : rng.range(400, 532);
        const double near = clamp01((y - 380) / 150);
        const double len = (1.2 + 4 * near) * rng.range(0.6, 1.2);
        const QColor col = rng.chance(0.5) ? QColor(150, 140, 90, 200) : QColor(104, 110, 62, 200);
        QPen pen(col);
        pen.setWidthF(0.18 + 0.25 * near);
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
    Surface s(v);
    for (int py = 0; py < v.height; ++py) {
        for (int px = 0; px < v.width; ++px) {
            const double x = v.wx(px), y = v.wy(py);
            float &h = s.h(px, py);
            Rgb &c = s.a(px, py);
            if (y < cliffTop(x))
                sky(x, y, h, c);
            else if (y < treeLine(x) + 4)
                cliff(x, y, h, c);
            else if (y < redTop(x))
                clearing(x, y, h, c);
            else if (y < redBottom(x))
                redOutcrop(x, y, h, c);
            else if (y < fieldTop(x))
                vineyard(x, y, scale, h, c);
            else
                darkField(x, y, h, c);
        }
    }
    plantTrees(s);
    Light light;
    light.relief = 0.9;
    light.shadowReach = 5;
    light.shadowDepth = 0.45;
    light.cavity = 0.1;
    light.cavityRadius = 2;
    QImage img = shade(s, light);
    // Air between the viewer and the slope: the light it scatters veils the far parts, shadows
    // and all.
    for (int py = 0; py < v.height; ++py) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(py));
        for (int px = 0; px < v.width; ++px) {
            const double x = v.wx(px), y = v.wy(py);
            if (y >= cliffTop(x))
                line[px] = toQRgb(mix(fromQRgb(line[px]), kHaze, hazeAt(y)));
        }
    }
    farmhouse(img, v);
    grassTufts(img, v);
    Finish fin;
    fin.vignette = 0.1;
    fin.desaturate = 0.1;
    finish(img, v, 148, fin);
    return img;
}

} // namespace paint
