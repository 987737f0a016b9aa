// SPDX-License-Identifier: GPL-3.0-or-later
#include "sea_body.h"

#include <algorithm>

namespace paint {

Basis rotX(double a)
{
    const double c = std::cos(a), s = std::sin(a);
    return {{1, 0, 0}, {0, c, s}, {0, -s, c}};
}

Basis rotY(double a)
{
    const double c = std::cos(a), s = std::sin(a);
    return {{c, 0, -s}, {0, 1, 0}, {s, 0, c}};
}

Basis rotZ(double a)
{
    const double c = std::cos(a), s = std::sin(a);
    return {{c, s, 0}, {-s, c, 0}, {0, 0, 1}};
}

Basis operator*(const Basis &a, const Basis &b)
{
    return {a.apply(b.x), a.apply(b.y), a.apply(b.z)};
}

void Body::chain(const std::vector<V3> &pts, const std::vector<double> &radii, double blend,
                 int part, V3 flat, double squash)
{
    for (size_t i = 1; i < pts.size(); ++i)
        pieces.push_back(
            {pts[i - 1], pts[i], radii[i - 1], radii[i], normalised(flat), squash, blend, part});
}

void Body::curve(const std::vector<V3> &pts, const std::vector<double> &radii, double blend,
                 int part, V3 flat, double squash, int per)
{
    // Catmull-Rom through the points, the radii eased the same way.
    std::vector<V3> p;
    std::vector<double> r;
    const int n = static_cast<int>(pts.size());
    const auto at = [&](int i) { return pts[static_cast<size_t>(std::clamp(i, 0, n - 1))]; };
    const auto rad = [&](int i) { return radii[static_cast<size_t>(std::clamp(i, 0, n - 1))]; };
    for (int i = 0; i + 1 < n; ++i) {
        for (int k = 0; k < per; ++k) {
            const double t = static_cast<double>(k) / per, t2 = t * t, t3 = t2 * t;
            const double c0 = -0.5 * t3 + t2 - 0.5 * t, c1 = 1.5 * t3 - 2.5 * t2 + 1;
            const double c2 = -1.5 * t3 + 2 * t2 + 0.5 * t, c3 = 0.5 * t3 - 0.5 * t2;
            p.push_back(at(i - 1) * c0 + at(i) * c1 + at(i + 1) * c2 + at(i + 2) * c3);
            r.push_back(
                std::max(0.002, rad(i - 1) * c0 + rad(i) * c1 + rad(i + 1) * c2 + rad(i + 2) * c3));
        }
    }
    p.push_back(pts.back());
    r.push_back(radii.back());
    chain(p, r, blend, part, flat, squash);
}

V3 bodyToView(const Body &body, V3 local)
{
    return body.at + body.pose.apply(local);
}

namespace {

// A piece with what its distance needs precomputed.
struct Ready {
    Piece p;
    V3 ba, mid;
    double l2, rr, a2, il2, reach;
    V3 view; // centre in the camera's frame
};

Ready prepare(const Body &body, const Piece &p)
{
    Ready r{p, p.b - p.a, (p.a + p.b) * 0.5, 0, 0, 0, 0, 0, {}};
    // A capsule shorter than the difference of its radii is a sphere in the larger one.
    if (length(r.ba) <= std::abs(p.ra - p.rb) + 1e-3) {
        const V3 dir = length(r.ba) > 1e-6 ? normalised(r.ba) : V3{1, 0, 0};
        r.p.b = p.a + dir * (std::abs(p.ra - p.rb) + 1e-2);
        r.ba = r.p.b - p.a;
    }
    r.l2 = dot(r.ba, r.ba);
    r.rr = r.p.ra - r.p.rb;
    r.a2 = r.l2 - r.rr * r.rr;
    r.il2 = 1.0 / r.l2;
    r.mid = (r.p.a + r.p.b) * 0.5;
    r.reach = std::sqrt(r.l2) * 0.5 + std::max(r.p.ra, r.p.rb);
    r.view = bodyToView(body, r.mid);
    return r;
}

// A plate with its frame made orthonormal and its extent known.
struct ReadyPlate {
    Plate p;
    V3 n, mid;
    double reach = 0;
    V3 view;
};

ReadyPlate prepare(const Body &body, const Plate &p)
{
    ReadyPlate r{p, {}, {}, 0, {}};
    r.p.u = normalised(p.u);
    r.p.v = normalised(p.v - r.p.u * dot(p.v, r.p.u));
    r.n = cross(r.p.u, r.p.v);
    double u0 = 1e9, u1 = -1e9, v0 = 1e9, v1 = -1e9;
    for (size_t i = 0; i + 1 < p.outline.size(); i += 2) {
        u0 = std::min(u0, p.outline[i]);
        u1 = std::max(u1, p.outline[i]);
        v0 = std::min(v0, p.outline[i + 1]);
        v1 = std::max(v1, p.outline[i + 1]);
    }
    r.mid = r.p.origin + r.p.u * ((u0 + u1) / 2) + r.p.v * ((v0 + v1) / 2);
    r.reach = std::hypot(u1 - u0, v1 - v0) / 2 + p.thick * 2;
    r.view = bodyToView(body, r.mid);
    return r;
}

// Signed distance to the outline in its plane.
double outlineDistance(const std::vector<double> &o, double x, double y)
{
    const size_t n = o.size() / 2;
    double d = 1e18, s = 1.0;
    for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        const double vix = o[2 * i], viy = o[2 * i + 1], vjx = o[2 * j], vjy = o[2 * j + 1];
        const double ex = vjx - vix, ey = vjy - viy, wx = x - vix, wy = y - viy;
        const double t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0, 1.0);
        const double bx = wx - ex * t, by = wy - ey * t;
        d = std::min(d, bx * bx + by * by);
        const bool c1 = y >= viy, c2 = y<vjy, c3 = ex * wy> ey * wx;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3))
            s = -s;
    }
    return s * std::sqrt(d);
}

// How much a piece's distance understates the true one: a flattened capsule's is divided by
// its squash, so its bounding sphere must be shrunk by the same before it can rule it out.
double understated(const Ready &r)
{
    return r.p.squash;
}
double understated(const ReadyPlate &)
{
    return 1.0;
}

double plateDistance(const ReadyPlate &r, V3 q)
{
    const V3 d = q - r.p.origin;
    const double w = std::abs(dot(d, r.n));
    const double flat = outlineDistance(r.p.outline, dot(d, r.p.u), dot(d, r.p.v));
    const double rim = r.p.thick * 0.5;
    const double s = flat + rim;
    if (s > 0)
        return std::sqrt(s * s + w * w) - rim;
    return w - rim - 0.12 * std::min(-s, rim * 4.0); // fuller towards the middle
}

double sign(double v)
{
    return v < 0 ? -1.0 : 1.0;
}

// Distance to a tapered capsule (a cone capped by two spheres), flattened if asked.
double distance(const Ready &r, V3 q)
{
    if (r.p.squash != 1.0) {
        const double along = dot(q - r.p.a, r.p.flat);
        q = q + r.p.flat * (along * (r.p.squash - 1.0));
    }
    const V3 pa = q - r.p.a;
    const double y = dot(pa, r.ba);
    const double z = y - r.l2;
    const V3 w = pa * r.l2 - r.ba * y;
    const double x2 = dot(w, w);
    const double y2 = y * y * r.l2;
    const double z2 = z * z * r.l2;
    const double k = sign(r.rr) * r.rr * r.rr * x2;
    double d;
    if (sign(z) * r.a2 * z2 > k)
        d = std::sqrt(x2 + z2) * r.il2 - r.p.rb;
    else if (sign(y) * r.a2 * y2 < k)
        d = std::sqrt(x2 + y2) * r.il2 - r.p.ra;
    else
        d = (std::sqrt(x2 * r.a2 * r.il2) + y * r.rr) * r.il2 - r.p.ra;
    return d / r.p.squash;
}

double smoothMin(double a, double b, double k)
{
    if (k <= 0)
        return std::min(a, b);
    const double h = std::max(k - std::abs(a - b), 0.0) / k;
    return std::min(a, b) - h * h * k * 0.25;
}

struct Field {
    const std::vector<Ready> &all;
    const std::vector<ReadyPlate> &plates;
    const Body &body;
    // Distance from q (body frame) to the union of the listed pieces; `part` of the nearest.
    double at(V3 q, const std::vector<int> &list, int *part = nullptr) const
    {
        double best = 1e9, nearest = 1e9;
        // Blends one piece in, unless its bounding sphere shows it can change nothing.
        const auto blend = [&](const auto &r, const auto &distanceTo) {
            // A flattened piece's distance is understated by its squash: so is its blend, which
            // keeps the blend as wide as asked round its flanks.
            const double k = r.p.blend / understated(r);
            // Compared squared first, to spare a square root for every piece far away.
            const V3 off = q - r.mid;
            const double far = r.reach + std::max(best + k, nearest) * understated(r);
            if (far < 0 || dot(off, off) > far * far)
                return;
            const double d = distanceTo(r, q);
            if (d < nearest) {
                nearest = d;
                if (part)
                    *part = r.p.part;
            }
            best = smoothMin(best, d, k);
        };
        // The list names the round pieces first, then the plates after them.
        for (int i : list) {
            if (i >= static_cast<int>(all.size()))
                break;
            blend(all[static_cast<size_t>(i)], [](const Ready &r, V3 p) { return distance(r, p); });
        }
        for (int i : list) {
            if (i >= static_cast<int>(all.size()))
                blend(plates[static_cast<size_t>(i) - all.size()],
                      [](const ReadyPlate &r, V3 p) { return plateDistance(r, p); });
        }
        // The skin's relief, faded out away from the surface where it cannot matter.
        if (body.relief && best < 3 * body.reliefDepth)
            best += body.relief(q) * smoothstep(3 * body.reliefDepth, body.reliefDepth, best);
        return std::max(best, body.floor - q.y);
    }
};

} // namespace

void paintBody(QImage &img, const View &v, const Body &body,
               const std::function<Rgb(const BodyPoint &)> &colour)
{
    std::vector<Ready> all;
    for (const Piece &p : body.pieces)
        all.push_back(prepare(body, p));
    std::vector<ReadyPlate> plates;
    for (const Plate &p : body.plates)
        plates.push_back(prepare(body, p));
    const size_t total = all.size() + plates.size();
    const Field field{all, plates, body};
    // Centre, reach and blend of every piece and plate, in the camera's frame.
    std::vector<V3> centre(total);
    std::vector<double> reachOf(total);
    // A round piece covers no more of the picture than a band round the line between its ends:
    // for long thin ones (branches, twigs) far less than their bounding circle.
    std::vector<V3> endA(total), endB(total);
    std::vector<double> bandOf(total);
    for (size_t i = 0; i < total; ++i) {
        if (i < all.size()) {
            endA[i] = bodyToView(body, all[i].p.a);
            endB[i] = bodyToView(body, all[i].p.b);
            // A flattened piece is pressed towards its first end, which can shift it a little
            // off that line.
            const Piece &p = all[i].p;
            const double pressed = p.squash != 1.0 ? std::abs(dot(p.b - p.a, p.flat)) : 0.0;
            bandOf[i] = std::max(p.ra, p.rb) + p.blend + body.reliefDepth + pressed;
        }
    }
    for (size_t i = 0; i < total; ++i) {
        centre[i] = i < all.size() ? all[i].view : plates[i - all.size()].view;
        reachOf[i] =
            (i < all.size() ? all[i].reach + all[i].p.blend
                            : plates[i - all.size()].reach + plates[i - all.size()].p.blend) +
            body.reliefDepth;
    }

    // The picture's extent of the body.
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (size_t i = 0; i < total; ++i) {
        x0 = std::min(x0, centre[i].x - reachOf[i]);
        x1 = std::max(x1, centre[i].x + reachOf[i]);
        y0 = std::min(y0, centre[i].y - reachOf[i]);
        y1 = std::max(y1, centre[i].y + reachOf[i]);
    }
    const double pix = 1.0 / v.scale;
    // Occlusion is felt over a reach in proportion to the body, up to a few units.
    const double reachSun = std::min(45.0, 1.5 * std::max(x1 - x0, y1 - y0));
    const double aoStep = 0.6 * std::min(1.0, std::max(x1 - x0, y1 - y0) / 30.0);
    const double eps = 0.25 * pix;
    const V3 towardSun = normalised(V3{-0.45, -0.85, -0.32}); // camera frame, y down
    const V3 sunLocal = body.pose.local(towardSun);
    const V3 rayLocal = body.pose.local(V3{0, 0, 1});

    // How far a point of the picture lies outside what piece i can cover (negative inside).
    const auto outside = [&](size_t i, double x, double y) {
        if (i >= all.size())
            return std::sqrt((x - centre[i].x) * (x - centre[i].x) +
                             (y - centre[i].y) * (y - centre[i].y)) -
                   reachOf[i];
        const double ex = endB[i].x - endA[i].x, ey = endB[i].y - endA[i].y;
        const double wx = x - endA[i].x, wy = y - endA[i].y;
        const double l2 = ex * ex + ey * ey;
        const double t = l2 > 1e-12 ? std::clamp((wx * ex + wy * ey) / l2, 0.0, 1.0) : 0.0;
        return std::sqrt((wx - ex * t) * (wx - ex * t) + (wy - ey * t) * (wy - ey * t)) - bandOf[i];
    };
    // The pieces that can matter anywhere in a small square of pixels, found once per square
    // so that each pixel only sorts through those: the ones whose outline may cover it, and
    // the ones near it or between it and the sun (tested on the picture's plane, which never
    // finds a piece farther than it is).
    const double cellSize = 8 * pix, cellR = cellSize * 0.7072 + pix;
    const int cols = static_cast<int>((x1 - x0) / cellSize) + 1;
    const int rows = static_cast<int>((y1 - y0) / cellSize) + 1;
    std::vector<std::vector<int>> coverCell(static_cast<size_t>(cols * rows));
    std::vector<std::vector<int>> nearCell(coverCell.size());
    const double sunX = towardSun.x * 45, sunY = towardSun.y * 45;
    const double sunL2 = sunX * sunX + sunY * sunY;
    for (int r = 0; r < rows; ++r) {
        for (int k = 0; k < cols; ++k) {
            const double cx = x0 + (k + 0.5) * cellSize, cy = y0 + (r + 0.5) * cellSize;
            const size_t at = static_cast<size_t>(r * cols + k);
            for (size_t i = 0; i < total; ++i) {
                const double dx = centre[i].x - cx, dy = centre[i].y - cy;
                const double d = std::sqrt(dx * dx + dy * dy);
                if (outside(i, cx, cy) < pix + cellR)
                    coverCell[at].push_back(static_cast<int>(i));
                const double s = std::clamp((dx * sunX + dy * sunY) / sunL2, 0.0, 1.0);
                if (d < reachOf[i] + 2.5 + cellR ||
                    std::sqrt((dx - sunX * s) * (dx - sunX * s) +
                              (dy - sunY * s) * (dy - sunY * s)) < reachOf[i] + 0.5 + cellR)
                    nearCell[at].push_back(static_cast<int>(i));
            }
        }
    }
    const auto cellOf = [&](double wx, double wy) {
        const int k = std::clamp(static_cast<int>((wx - x0) / cellSize), 0, cols - 1);
        const int r = std::clamp(static_cast<int>((wy - y0) / cellSize), 0, rows - 1);
        return static_cast<size_t>(r * cols + k);
    };

    std::vector<int> list, aroundList;
    forWorldRect(v, x0, y0, x1, y1, [&](int px, int py, double wx, double wy) {
        list.clear();
        double z0 = 1e9, z1 = -1e9;
        for (int ii : coverCell[cellOf(wx, wy)]) {
            const size_t i = static_cast<size_t>(ii);
            if (outside(i, wx, wy) > pix)
                continue;
            const double reach = reachOf[i] + pix;
            list.push_back(static_cast<int>(i));
            z0 = std::min(z0, centre[i].z - reach);
            z1 = std::max(z1, centre[i].z + reach);
        }
        if (list.empty())
            return;
        const auto march = [&](double ox, double oy, double &tHit, double &dClose, double &tClose) {
            const V3 o = body.pose.local(V3{ox, oy, z0} - body.at);
            double t = 0;
            dClose = 1e9;
            tClose = 0;
            for (int step = 0; step < 160 && t <= z1 - z0; ++step) {
                const double d = field.at(o + rayLocal * t, list);
                if (d < dClose) {
                    dClose = d;
                    tClose = t;
                }
                if (d < eps) {
                    tHit = t;
                    return true;
                }
                t += std::max(d * (body.relief ? 0.8 : 0.9), eps);
            }
            return false;
        };
        double t = 0, dmin = 0, tmin = 0;
        double sx = wx, sy = wy;
        double alpha = 1.0;
        if (!march(wx, wy, t, dmin, tmin)) {
            if (dmin > 1.2 * pix)
                return;
            // Near the outline: the share of four sub-pixel rays that meet the body.
            int hits = 0;
            for (int k = 0; k < 4; ++k) {
                const double ox = wx + ((k & 1) ? 0.25 : -0.25) * pix;
                const double oy = wy + ((k & 2) ? 0.25 : -0.25) * pix;
                double th = 0, dc = 0, tc = 0;
                if (march(ox, oy, th, dc, tc)) {
                    if (hits == 0) {
                        sx = ox;
                        sy = oy;
                        t = th;
                    }
                    ++hits;
                }
            }
            if (hits == 0)
                return;
            alpha = hits / 4.0;
        }
        const V3 origin = body.pose.local(V3{sx, sy, z0} - body.at);
        BodyPoint q;
        q.local = origin + rayLocal * t;
        const double h = 0.3 * pix;
        int part = 0;
        field.at(q.local, list, &part);
        // The gradient from four samples at the corners of a tetrahedron, not six on the axes.
        const auto corner = [&](double x, double y, double z) {
            return V3{x, y, z} * field.at(q.local + V3{x * h, y * h, z * h}, list);
        };
        q.normal =
            normalised(corner(1, -1, -1) + corner(-1, -1, 1) + corner(-1, 1, -1) + corner(1, 1, 1));
        q.part = part;
        q.view = bodyToView(body, q.local);
        q.viewNrm = body.pose.apply(q.normal);
        q.wx = wx;
        q.wy = wy;
        // Only what lies near the point or on its way to the sun can shade it.
        std::vector<int> &around = aroundList;
        around.clear();
        for (int ii : nearCell[cellOf(wx, wy)]) {
            const size_t i = static_cast<size_t>(ii);
            const V3 d = centre[i] - q.view;
            const double s = std::clamp(dot(d, towardSun), 0.0, 45.0);
            const double reach = reachOf[i] + 2.5;
            if (length(d) < reach || length(d - towardSun * s) < reachOf[i] + 0.5)
                around.push_back(static_cast<int>(i));
        }
        // Sunlight: the cosine term softened by the water, then the body's own shadow.
        double sun = clamp01((dot(q.viewNrm, towardSun) + 0.25) / 1.25);
        if (sun > 0) {
            double shade = 1.0, s = 0.5;
            for (int i = 0; i < 12 && s < reachSun; ++i) {
                const double d = field.at(q.local + q.normal * 0.2 + sunLocal * s, around);
                shade = std::min(shade, 5.0 * d / s);
                if (shade < 0.02)
                    break;
                s += std::clamp(d, 0.4, 5.0);
            }
            sun *= clamp01(shade);
        }
        q.light = sun;
        // Occlusion: how much of the body lies close around the point.
        double occ = 0;
        for (int i = 1; i <= 3; ++i) {
            const double s = aoStep * i * 1.3;
            occ += (s - field.at(q.local + q.normal * s, around)) / aoStep * 0.6 / (1 << i);
        }
        q.occlusion = clamp01(1.0 - 0.45 * occ);
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(py));
        line[px] = toQRgb(mix(fromQRgb(line[px]), colour(q), alpha));
    });
}

} // namespace paint
