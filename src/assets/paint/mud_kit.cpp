// SPDX-License-Identifier: GPL-3.0-or-later
#include "mud_kit.h"

#include <algorithm>
#include <cmath>

namespace paint {

namespace {

// Rounds toward negative infinity, so a point at -0.3 falls in cell -1; a plain cast would
// truncate it to cell 0 and merge two lattice columns around zero.
int floorOf(double v)
{
    return static_cast<int>(std::floor(v));
}

// Each integer lattice cell owns one site at its centre, pushed by up to half the jitter on each
// axis; a second seed XORed in keeps the y offset independent of the x offset.
void siteOf(int i, int j, uint32_t seed, double jitter, double &sx, double &sy)
{
    sx = i + 0.5 + (hashUnit(i, j, seed) - 0.5) * jitter;
    sy = j + 0.5 + (hashUnit(i, j, seed ^ 0x5bd1e995u) - 0.5) * jitter;
}

// The top bit is masked so the id fits a non-negative int32 before hashing; ids that differ only
// in that bit get the same values.
double unitOf(uint32_t id, int k, uint32_t seed)
{
    return hashUnit(static_cast<int32_t>(id & 0x7fffffffu), k, seed);
}

// The concave rise of a curled edge: nothing in the middle of the plate, steepest at the rim.
double curlProfile(double gap, double reach)
{
    // A point at or inside the crack lip gets the full lift.
    if (gap <= 0)
        return 1;
    // t runs from 1 at the rim to 0 at reach, and cubing it keeps the rise concave: at half the
    // reach the lift is 0.125, and beyond the reach it is zero.
    const double t = 1.0 - gap / reach;
    return t > 0 ? t * t * t : 0;
}

} // namespace

// Finds the nearest site among the 3x3 lattice cells around the point, then the signed distance,
// in lattice units, to the nearest bisector with any site in the 5x5 block around that winner; it
// is positive inside the plate and shrinks to zero at its edge.
BorderCell borderCell(double x, double y, uint32_t seed, double jitter)
{
    const int xi = floorOf(x), yi = floorOf(y);
    BorderCell c;
    double best = 1e9;
    int mi = xi, mj = yi;
    for (int j = -1; j <= 1; ++j) {
        for (int i = -1; i <= 1; ++i) {
            double sx, sy;
            siteOf(xi + i, yi + j, seed, jitter, sx, sy);
            const double d = (x - sx) * (x - sx) + (y - sy) * (y - sy);
            if (d < best) {
                best = d;
                mi = xi + i;
                mj = yi + j;
                c.sx = sx;
                c.sy = sy;
            }
        }
    }
    // The id hashes the lattice indices rather than the jittered position, so every point of a
    // plate gets the same id.
    c.id = hash3(mi, mj, seed ^ 0x1234567u);
    c.border = 1e9;
    // Neighbours of the winning site can lie two cells away from it, which is why this search is
    // wider than the first.
    for (int j = -2; j <= 2; ++j) {
        for (int i = -2; i <= 2; ++i) {
            if (i == 0 && j == 0)
                continue;
            double ox, oy;
            siteOf(mi + i, mj + j, seed, jitter, ox, oy);
            const double nx = ox - c.sx, ny = oy - c.sy;
            const double len = std::sqrt(nx * nx + ny * ny);
            // Distance from the point to the bisector between the two sites.
            const double d =
                ((c.sx + ox) * 0.5 - x) * nx / len + ((c.sy + oy) * 0.5 - y) * ny / len;
            // Keeps the nearest edge; across records which plate lies over it, so the pair id and
            // across names that crack.
            if (d < c.border) {
                c.border = d;
                c.across = hash3(mi + i, mj + j, seed ^ 0x1234567u);
            }
        }
    }
    return c;
}

// Caches every site the view can reach. The margin in lattice units covers the warp displacement
// plus the three cells plateAt reads around a point: warpReach 12 and cell 30 give 4.4 cells on
// each side. This must run before at(), which uses the fields built here.
void MudNetwork::prepare(const View &v, double warpReach)
{
    const double margin = warpReach / cell + 4;
    m_i0 = static_cast<int>(std::floor(v.ox / cell - margin));
    m_j0 = static_cast<int>(std::floor(v.oy / cell - margin));
    m_ni = static_cast<int>(v.width / v.scale / cell + 2 * margin) + 2;
    m_nj = static_cast<int>(v.height / v.scale / cell + 2 * margin) + 2;
    // Two doubles per site, stored row by row at index (j * m_ni + i) * 2.
    m_sites.resize(static_cast<size_t>(m_ni) * m_nj * 2);
    for (int j = 0; j < m_nj; ++j)
        for (int i = 0; i < m_ni; ++i) {
            double *site = &m_sites[(static_cast<size_t>(j) * m_ni + i) * 2];
            // The jitter 0.85 must match the one plateAt passes to borderCell, so the cached and
            // the computed sites agree.
            siteOf(m_i0 + i, m_j0 + j, seed, 0.85, site[0], site[1]);
        }
    const uint32_t s = seed;
    const double h = hairs;
    // The hairs setting shifts the whole crazing field up by half its value, so more pieces reach
    // the threshold used in at().
    m_crazed = std::make_shared<SmoothField>(v, 2.0, [s, h](double x, double y) {
        return fbm(x * 0.025, y * 0.025, s + 16, 2) + 0.5 * h;
    });
    m_hairX = std::make_shared<SmoothField>(
        v, 1.0, [s](double x, double y) { return 0.3 * fbm(x * 0.15, y * 0.15, s + 18, 2); });
    m_hairY = std::make_shared<SmoothField>(
        v, 1.0, [s](double x, double y) { return 0.3 * fbm(x * 0.15 + 9, y * 0.15, s + 19, 2); });
}

// borderCell with the sites read from the table prepare() filled.
BorderCell MudNetwork::plateAt(double x, double y) const
{
    const int xi = floorOf(x), yi = floorOf(y);
    // Points within three cells of the table's edge fall back to hashing the sites directly, which
    // gives the same plate, only slower.
    if (xi - 3 < m_i0 || yi - 3 < m_j0 || xi + 3 >= m_i0 + m_ni || yi + 3 >= m_j0 + m_nj)
        return borderCell(x, y, seed, 0.85);
    auto site = [&](int i, int j) {
        return &m_sites[(static_cast<size_t>(j - m_j0) * m_ni + (i - m_i0)) * 2];
    };
    BorderCell c;
    double best = 1e9;
    int mi = xi, mj = yi;
    for (int j = -1; j <= 1; ++j) {
        for (int i = -1; i <= 1; ++i) {
            const double *p = site(xi + i, yi + j);
            const double d = (x - p[0]) * (x - p[0]) + (y - p[1]) * (y - p[1]);
            if (d < best) {
                best = d;
                mi = xi + i;
                mj = yi + j;
            }
        }
    }
    const double *own = site(mi, mj);
    c.sx = own[0];
    c.sy = own[1];
    c.id = hash3(mi, mj, seed ^ 0x1234567u);
    c.border = 1e9;
    int bi = 0, bj = 0;
    for (int j = -2; j <= 2; ++j) {
        for (int i = -2; i <= 2; ++i) {
            if (i == 0 && j == 0)
                continue;
            const double *o = site(mi + i, mj + j);
            const double nx = o[0] - c.sx, ny = o[1] - c.sy;
            // The same bisector distance as in borderCell, with the division by the length done
            // once.
            const double d = (((c.sx + o[0]) * 0.5 - x) * nx + ((c.sy + o[1]) * 0.5 - y) * ny) /
                             std::sqrt(nx * nx + ny * ny);
            if (d < c.border) {
                c.border = d;
                bi = mi + i;
                bj = mj + j;
            }
        }
    }
    // Hashing the neighbour once after the loop gives the same across as borderCell.
    c.across = hash3(bi, bj, seed ^ 0x1234567u);
    return c;
}

// The warp moves the point in lattice space only, so plates get wavy outlines; px and py bring the
// site back into unwarped world units.
MudPoint MudNetwork::at(double x, double y, double wx, double wy) const
{
    MudPoint m;
    const double qx = (x + wx) / cell, qy = (y + wy) / cell;
    const BorderCell c = plateAt(qx, qy);
    m.plate = m.piece = c.id;
    // Ordering the two ids makes the value the same from both sides of a crack, so both walls
    // agree on its width.
    m.border = std::min(c.id, c.across) * 2654435761u ^ std::max(c.id, c.across);
    m.px = c.sx * cell - wx;
    m.py = c.sy * cell - wy;

    // First generation: each crack its own width, which also wanders along it.
    const double along = valueNoise(x * 0.09, y * 0.09, seed + 11);
    const double w1 = width * (0.45 + 1.1 * unitOf(m.border, 0, seed + 12)) * (0.8 + 0.35 * along);
    // World units: distance to the plate edge minus half the crack width, so it is negative inside
    // the crack.
    m.gap1 = c.border * cell - 0.5 * w1;
    m.gap = m.gap1;
    m.depth = 1;

    // The plate's own character: whether it split, whether and how much it curls.
    const double curlsAt = unitOf(c.id, 1, seed + 13);
    const double strength = unitOf(c.id, 2, seed + 13);
    // Only a share of plates equal to curling curls at all; strength 0 gives 0.2 and strength 1
    // gives 0.2 + 0.6 + 0.8 = 1.6.
    const double curlAmount =
        curlsAt < curling ? 0.2 + 0.6 * strength + 0.8 * strength * strength * strength : 0.0;
    const double reach = cell * curlReach * (0.55 + 0.9 * unitOf(c.id, 3, seed + 13));
    // Curl comes and goes along the plate's rim.
    const double curlHere = curlAmount * smoothstep(-0.45, 0.35, along + 0.6 * (curlAmount - 0.5));
    double lift = curlHere * curlProfile(m.gap1, reach);

    // A split plate is cut by a straight line near its site, whose normal has an angle in [0, π);
    // s1 is the signed lattice distance to that line, bent slightly by the wiggle.
    if (unitOf(c.id, 4, seed + 14) < split) {
        const double wiggle = 0.04 * valueNoise(x * 0.2, y * 0.2, seed + 15);
        const double a1 = unitOf(c.id, 5, seed + 14) * M_PI;
        const double n1x = std::cos(a1), n1y = std::sin(a1);
        const double p1x = c.sx + 0.25 * (unitOf(c.id, 6, seed + 14) - 0.5);
        const double p1y = c.sy + 0.25 * (unitOf(c.id, 7, seed + 14) - 0.5);
        const double s1 = (qx - p1x) * n1x + (qy - p1y) * n1y + wiggle;
        const double w2 =
            splitWidth * (0.6 + 0.8 * unitOf(c.id, 8, seed + 14)) * (0.8 + 0.3 * along);
        double g2 = std::abs(s1) * cell - 0.5 * w2;
        // Each side of the split gets its own piece id, so the two halves take separate tilt,
        // roughness and grain in the caller.
        uint32_t piece = c.id ^ (s1 > 0 ? 0x9e3779b9u : 0u);
        // A third crack on one side only, ending on the second in a T.
        if (s1 > 0 && unitOf(c.id, 9, seed + 14) < 0.55) {
            const double a2 = a1 + M_PI / 2 + 0.7 * (unitOf(c.id, 10, seed + 14) - 0.5);
            const double n2x = std::cos(a2), n2y = std::sin(a2);
            const double off = 0.35 * (unitOf(c.id, 11, seed + 14) - 0.5);
            const double p2x = p1x - n1y * off, p2y = p1y + n1x * off;
            const double s2 = (qx - p2x) * n2x + (qy - p2y) * n2y - 0.6 * wiggle;
            // The third crack is only tested where s1 is positive, which makes it end on the
            // second crack.
            const double g3 = std::abs(s2) * cell - 0.4 * w2;
            if (g3 < g2)
                g2 = g3;
            piece ^= s2 > 0 ? 0x7f4a7c15u : 0u;
        }
        m.piece = piece;
        // The second-generation crack curls less: 0.6 of the lift over 0.7 of the reach.
        lift = std::max(lift, 0.6 * curlHere * curlProfile(g2, reach * 0.7));
        // Split cracks are shallower, but only where they lie nearer than the first-generation
        // edge.
        if (g2 < m.gap) {
            m.gap = g2;
            m.depth = 0.55;
        }
    }
    m.lift = lift;

    // Hairlines: a fine network of shallow cracks, broken off in places.
    const double crazed =
        smoothstep(0.0, 0.3, m_crazed->at(x, y) + 0.5 * (unitOf(m.piece, 12, seed + 17) - 1.0));
    // The piece bias lies between -0.5 and 0, so some pieces show no hairlines even where the
    // field is high.
    if (crazed > 0) {
        const double hx = x / hairCell + m_hairX->at(x, y);
        const double hy = y / hairCell + m_hairY->at(x, y);
        const Cell h = voronoi(hx, hy, seed + 20, 0.9);
        // The gap between the two nearest distances is small near a Voronoi edge. A hairline fades
        // in below 0.5·open world units of it, and the last factor keeps hairlines off the rim of
        // the main cracks.
        const double e = (h.d2 - h.d1) * hairCell;
        const double broken = smoothstep(-0.5, 0.1, valueNoise(x * 0.3, y * 0.3, seed + 21));
        // Wider and narrower along each hairline.
        const double open = 0.7 + 0.5 * valueNoise(x * 0.25 + 3, y * 0.25, seed + 22);
        m.hair =
            crazed * broken * smoothstep(0.5 * open, 0.1 * open, e) * smoothstep(0.2, 1.5, m.gap);
    }
    return m;
}

// Blends from 0 on the crack floor to 1 on the plate top; crumbled walls slope further and
// rougher.
double crackWall(double x, double y, double gap, double depth, double ragged, uint32_t border,
                 uint32_t seed)
{
    const double crumbled = smoothstep(-0.35, 0.45,
                                       valueNoise(x * 0.11, y * 0.11, seed) +
                                           0.9 * (unitOf(border, 0, seed + 1) - 0.55));
    // A depth below 1 shortens the slope, so the split cracks get narrower walls.
    const double d = std::min(1.0, depth);
    const double slope = lerp(0.4, 1.1, crumbled) * d;
    const double rough = ragged * lerp(0.4, 1.3, crumbled) * d;
    // With crumbled 0, depth 1 and ragged 0, the wall is 0 at a gap of -0.4 and reaches 1 at 0.1.
    return smoothstep(-slope, 0.1 + 0.35 * crumbled, gap + rough);
}

// The extra pixels are added only on the top and left, because the origin moves back by the same
// amount that the size grows: reach 9 at scale 1 gives int(6.36) + 2 = 8. The caller crops them
// off again with copy(margin, margin, …).
View withShadowMargin(const View &out, double reach, int &margin)
{
    margin = static_cast<int>(reach * out.scale * M_SQRT1_2) + 2;
    View v = out;
    v.width += margin;
    v.height += margin;
    v.ox -= margin / out.scale;
    v.oy -= margin / out.scale;
    return v;
}

QImage shadeMatte(Surface &s, const Light &light, double shoulder)
{
    // Shaded from a dimmed copy of the colours so no highlight clips, then each pixel's gain
    // over its own colour is eased into the shoulder.
    const double dim = 0.4;
    // The albedo is copied, dimmed for shading, then restored, so the surface comes back
    // unchanged.
    const std::vector<Rgb> albedo = s.albedo;
    for (Rgb &a : s.albedo)
        a = a * dim;
    QImage img = shade(s, light);
    s.albedo = albedo;
    const int w = img.width();
    for (int y = 0; y < img.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const Rgb &a = albedo[static_cast<size_t>(y) * w + x];
            const Rgb lit = fromQRgb(line[x]);
            // The gain is the lit brightness over the dimmed albedo brightness; 1e-3 keeps black
            // pixels from dividing by zero.
            const double k = (lit.r + lit.g + lit.b) / (dim * (a.r + a.g + a.b) + 1e-3);
            // Gains up to 1 pass unchanged; above that they approach 1 + shoulder. With shoulder
            // 0.22, a gain of 2 becomes about 1.218.
            const double soft = k <= 1 ? k : 1 + shoulder * (1 - std::exp(-(k - 1) / shoulder));
            line[x] = toQRgb(a * soft);
        }
    }
    return img;
}

} // namespace paint
