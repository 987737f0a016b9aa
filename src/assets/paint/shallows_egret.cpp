// SPDX-License-Identifier: GPL-3.0-or-later
// Rippled sand under clear shallow water, seen slantwise from a standing height, and a white
// egret wading in it: the bed is a lit height field laid out in perspective, the water adds
// its tint, the sky's reflection, glints and the light focused by its surface.
#include "pictures.h"
#include "present_body.h"
#include "props.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <vector>

namespace paint {

namespace {

// Where the egret's feet stand (world units of the thumbnail) and its size: the bird is
// drawn about 61 units tall, so at kBird it stands about 48 units, some 90 cm.
constexpr double kFeetX = 100, kFeetY = 75, kBird = 0.78;
// The water stands 4.2 bird units up the legs; the surface there is the reflection's axis.
constexpr double kDepth = 4.2;
constexpr double kSurfY = kFeetY - kDepth * kBird;

// The camera looks down at the water at about 32 degrees at the bird, from a man's height;
// the horizon lies far above the frame. Bed units are world units at the bird's distance,
// so a ripple 10 cm long is about 5.5 of them.
constexpr double kHorizon = -80;
constexpr double kRise = kFeetY - kHorizon; // the camera's height, in bed units
constexpr double kReach = 246;              // camera to bird along the bed

struct BedPoint {
    double u, w; // across and along the bed
    double zr;   // distance relative to the bird's
    double dwdy; // bed units per world unit down the picture
};

BedPoint onBed(double x, double y)
{
    BedPoint b;
    b.zr = kRise / std::max(1.0, y - kHorizon);
    b.u = kFeetX + (x - kFeetX) * b.zr;
    b.w = kFeetY - kReach * (b.zr - 1);
    b.dwdy = kReach * b.zr * b.zr / kRise;
    return b;
}

// The size on the picture of a bed pattern of the given length, seen across the direction
// (ca, sa) on the bed.
double onPicture(const BedPoint &b, double length, double ca, double sa)
{
    return length / std::hypot(ca * b.zr, sa * b.dwdy);
}

// Current ripples on the bed, crests 4.5 to 8 units (8 to 15 cm) apart, running mostly away
// from the camera. The spacing drifts from place to place, crests fork and end where the
// pattern has a dislocation, bend in step (sinuous) or alternately into tongues (linguoid),
// and each crest rises and dies away along its length.
constexpr double kRippleAngle = 0.5;
constexpr double kRipple = 6.0;

struct Dislocation {
    double u, w, turn;
};

// Scattered over the part of the bed the picture sees, densest near the camera; each one
// adds or removes a crest on one side of it, which reads as a fork or a crest ending.
const std::vector<Dislocation> &dislocations()
{
    static const std::vector<Dislocation> all = [] {
        std::vector<Dislocation> d;
        Rng rng(4711);
        for (int i = 0; i < 18; ++i) {
            const double w = lerp(150, -220, std::pow(rng.uniform(), 1.4));
            const double u = rng.range(-60, 260) + (w < 0 ? rng.range(-120, 60) : 0);
            d.push_back({u, w, (i % 2 ? 1.0 : -1.0) / (2 * M_PI)});
        }
        return d;
    }();
    return all;
}

struct Ripple {
    double height; // 0 in the troughs, up to 1 on the highest crests
    double crest;  // 0..1 how near this point is to a crest line
};

Ripple bedRipple(double u, double w)
{
    const double ca = std::cos(kRippleAngle), sa = std::sin(kRippleAngle);
    // A slow warp swings the crests' direction by ten degrees or so across the bed, a
    // quicker one makes them wander.
    const double wu =
        u + 2.4 * fbm(u * 0.035, w * 0.035, 121, 3) + 26 * fbm(u * 0.0045, w * 0.0045, 129, 2);
    const double ww = w + 2.4 * fbm(u * 0.035 + 7, w * 0.035, 122, 3) +
                      26 * fbm(u * 0.0045 + 5, w * 0.0045, 130, 2);
    const double along = -wu * sa + ww * ca;
    // A broad warp stretches and squeezes the spacing by about a third either way.
    const double smooth = (wu * ca + ww * sa) / kRipple + 5.0 * fbm(u * 0.009, w * 0.009, 123, 3);
    double phase = smooth;
    for (const Dislocation &d : dislocations())
        phase += d.turn * std::atan2(w - d.w, u - d.u);
    // Crests bend along their length; where the bends alternate from crest to crest they
    // close into tongues pointing down the current.
    const double tongue = smoothstep(-0.1, 0.35, fbm(u * 0.011 + 5, w * 0.011, 124, 2));
    const double s = 2 * M_PI * along / 23 + 1.5 * fbm(u * 0.02, w * 0.02 + 3, 126, 2);
    const double bend =
        lerp(std::sin(s), std::sin(s + M_PI * smooth), tongue) + 0.3 * std::sin(2 * s + 0.7);
    phase += (0.08 + 0.07 * tongue) * bend;
    const double f = phase - std::floor(phase);
    // A long gentle stoss slope and a short steep lee; the lee's share and the sharpness
    // of the crest change from place to place.
    const double lee = 0.26 + 0.12 * clamp01(0.5 + fbm(u * 0.03, w * 0.03, 127, 2));
    const double tri = f < 1 - lee ? f / (1 - lee) : (1.0 - f) / lee;
    const double prof = std::pow(0.5 - 0.5 * std::cos(M_PI * tri), 1.2 + 0.5 * tongue);
    // Each crest grows and fades along its length on its own: the noise is long along the
    // crests and about two spacings across them, so neighbours differ and some crests end.
    const double life = valueNoise(along * 0.04, smooth * 0.6, 125) +
                        0.5 * valueNoise(along * 0.11, smooth * 1.3, 128);
    const double amp = 0.18 + 0.82 * smoothstep(-0.55, 0.35, life);
    return {prof * amp, std::pow(tri, 4.0) * amp};
}

// The water's surface: a light breeze's wavelets, height in bed units.
double waveHeight(double u, double w)
{
    const double warp = 1.5 * fbm(u * 0.02, w * 0.02, 131, 2);
    return 0.5 * std::sin(u * 0.21 + w * 0.09 + warp * 2) +
           0.35 * std::sin(u * -0.12 + w * 0.3 + warp * 3 + 1.3) +
           0.6 * fbm(u * 0.07, w * 0.1, 132, 3);
}

// A white egret standing in the water, facing left, its feet at the origin, about 61 units
// tall: a slim body drawn out into a tail of plumes, a long S-shaped neck tapering to a
// small head with a dagger bill, long black legs set under the middle of the body.
QPainterPath egretBody()
{
    QPainterPath body;
    body.moveTo(-9, -37);                         // breast, at the neck
    body.cubicTo(-6, -42.5, 8, -41, 16, -35);     // back
    body.cubicTo(19, -33, 23, -30.5, 25, -29);    // tail
    body.cubicTo(19, -29.5, 14, -28.8, 9, -28.5); // under the tail
    body.cubicTo(2, -27.5, -7, -29, -9.5, -33);   // belly
    body.closeSubpath();
    return body;
}

// The neck as a tube of tapering width along an S-curve, from the breast up to the head.
QPainterPath egretNeck()
{
    const QPointF p0(-7.5, -36.5), c1(-19, -41), c2(6, -50), p3(-5, -59);
    auto at = [&](double t) {
        const double u = 1 - t;
        return p0 * (u * u * u) + c1 * (3 * u * u * t) + c2 * (3 * u * t * t) + p3 * (t * t * t);
    };
    QPainterPath neck;
    std::vector<QPointF> left, right;
    const int n = 32;
    for (int i = 0; i <= n; ++i) {
        const double t = static_cast<double>(i) / n;
        const QPointF a = at(std::max(0.0, t - 0.01)), b = at(std::min(1.0, t + 0.01));
        QPointF d = b - a;
        d /= std::hypot(d.x(), d.y()) + 1e-9;
        const QPointF nrm(-d.y(), d.x());
        // Thick at the breast, thin in the middle of the S, a little fuller below the head.
        const double w = lerp(2.8, 1.0, std::pow(t, 0.6)) + 0.25 * smoothstep(0.75, 1.0, t);
        left.push_back(at(t) + nrm * w);
        right.push_back(at(t) - nrm * w);
    }
    neck.moveTo(left[0]);
    for (const QPointF &q : left)
        neck.lineTo(q);
    for (size_t i = right.size(); i-- > 0;)
        neck.lineTo(right[i]);
    neck.closeSubpath();
    QPainterPath head;
    head.moveTo(-8.8, -61.0);
    head.cubicTo(-7.5, -62.6, -4.2, -62.4, -3.4, -60.2); // crown
    head.cubicTo(-3.2, -58.5, -5.5, -57.6, -7.0, -58.2); // nape to chin
    head.cubicTo(-8.2, -58.6, -9.2, -59.6, -8.8, -61.0);
    head.closeSubpath();
    return neck.united(head);
}

// The legs: the feathered thigh, the joint bending back like a knee, the long bare shank
// to the foot and its spread toes; below the waterline seen paler through the water.
void egretLegs(QPainter &p, double water, bool reflection)
{
    const QColor dark = reflection ? QColor(70, 80, 76) : QColor(34, 33, 30);
    const QColor sunk = reflection ? QColor(100, 112, 104) : QColor(78, 92, 86);
    struct Leg {
        QPointF hip, ankle, foot;
        double shade;
    };
    const Leg legs[] = {{{4.5, -29}, {7.2, -16.5}, {4.0, -0.4}, 0.7},
                        {{1, -29}, {3.2, -17.2}, {-1.5, 0}, 1.0}};
    for (const Leg &l : legs) {
        const auto tone = [&](QColor c) {
            return QColor::fromRgbF(c.redF() * l.shade + 0.12 * (1 - l.shade),
                                    c.greenF() * l.shade + 0.13 * (1 - l.shade),
                                    c.blueF() * l.shade + 0.13 * (1 - l.shade));
        };
        const QColor c = tone(dark);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        // The thigh, thick under the feathers and tapering to the joint.
        QPainterPath thigh;
        const QPointF d = l.ankle - l.hip, nrm = QPointF(-d.y(), d.x()) / std::hypot(d.x(), d.y());
        thigh.moveTo(l.hip + nrm * 0.8);
        thigh.lineTo(l.ankle + nrm * 0.5);
        thigh.lineTo(l.ankle - nrm * 0.5);
        thigh.lineTo(l.hip - nrm * 0.8);
        thigh.closeSubpath();
        p.drawPath(thigh);
        p.drawEllipse(l.ankle, 0.68, 0.9); // the joint
        // The shank, above and below the waterline.
        const double t = (-water - l.ankle.y()) / (l.foot.y() - l.ankle.y());
        const QPointF cut = l.ankle + (l.foot - l.ankle) * t;
        p.setPen(QPen(c, 0.92, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(l.ankle, cut);
        // A thin lit edge on the side facing the light.
        p.setPen(QPen(tone(QColor(120, 118, 104)), 0.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(l.ankle + QPointF(-0.25, 0.3), cut + QPointF(-0.25, 0));
        const QColor under = tone(sunk);
        p.setPen(QPen(under, 0.66, Qt::SolidLine, Qt::RoundCap));
        const QPointF bend(0.6, 0); // bent by the water's surface
        p.drawLine(cut + bend, l.foot + bend * 1.4);
        // Toes: three long ones forward and to the sides, one behind.
        p.setPen(QPen(under, 0.38, Qt::SolidLine, Qt::RoundCap));
        const QPointF f = l.foot + bend * 1.4;
        const QPointF toes[] = {{-3.6, 0.35}, {-2.4, 1.1}, {-1.2, -0.25}, {1.6, 0.1}};
        for (const QPointF &q : toes)
            p.drawLine(f, f + q);
    }
}

// White plumage in sun: the lit side warms towards cream, the shade cools towards the
// blue of the sky that fills it, and the feathers' vanes streak the surface along the
// body, finer towards the head. cover says where the bird is and how much of the pixel.
void gradeWhite(QImage &img, const std::vector<float> &cover, const View &v,
                const QTransform &place, bool mirrored)
{
    const QTransform toBird = place.inverted();
    // Where each pixel lies across the bird's run through it, down its column and along its
    // row (0 at the first edge, 1 at the last): the sun from above and the left lights the
    // back and the near side of the neck, the belly and the neck's far side turn away.
    const size_t n = cover.size();
    std::vector<float> down(n, 0.5f), along(n, 0.5f);
    const auto runs = [&](int count, int length, size_t stride, size_t step,
                          std::vector<float> &out) {
        for (int k = 0; k < count; ++k) {
            int start = -1;
            for (int j = 0; j <= length; ++j) {
                const bool in = j < length && cover[k * stride + j * step] > 0;
                if (in && start < 0)
                    start = j;
                if (!in && start >= 0) {
                    for (int m = start; m < j; ++m)
                        out[k * stride + m * step] =
                            static_cast<float>((m - start + 0.5) / (j - start));
                    start = -1;
                }
            }
        }
    };
    runs(v.width, v.height, 1, static_cast<size_t>(v.width), down);
    runs(v.height, v.width, static_cast<size_t>(v.width), 1, along);
    for (int py = 0; py < v.height; ++py) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(py));
        for (int px = 0; px < v.width; ++px) {
            const double a = cover[static_cast<size_t>(py) * v.width + px];
            if (a <= 0)
                continue;
            const QPointF q = toBird.map(QPointF(v.wx(px), v.wy(py)));
            Rgb c = fromQRgb(line[px]);
            const double lum = (c.r * 0.3 + c.g * 0.59 + c.b * 0.11) / 255.0;
            {
                const size_t i = static_cast<size_t>(py) * v.width + px;
                const double neck = smoothstep(-39.5, -43, q.y());
                const double t = mirrored ? 1 - down[i] : down[i];
                const double away =
                    lerp(smoothstep(0.55, 1.0, t), smoothstep(0.4, 1.0, along[i]), neck);
                const double toward = lerp(smoothstep(0.35, 0.0, t), 0.0, neck);
                c = mix(c, Rgb{c.r * 0.7f, c.g * 0.76f, c.b * 0.82f},
                        (mirrored ? 0.35 : 0.75) * away);
                c = Rgb{c.r * static_cast<float>(1 + 0.03 * toward),
                        c.g * static_cast<float>(1 + 0.01 * toward),
                        c.b * static_cast<float>(1 - 0.05 * toward)};
            }
            // Vanes run back along the body and down the neck; two scales of streaks, and
            // the rows of feather tips as faint shaded steps.
            const double along = q.x() * 0.35 + q.y() * 0.1, across = q.y() * 2.2 - q.x() * 0.4;
            const double streak = 0.6 * valueNoise(along, across, 171) +
                                  0.4 * valueNoise(along * 2.4, across * 2.4, 172);
            const double tips = smoothstep(0.55, 0.95, valueNoise(q.x() * 0.5, q.y() * 1.1, 173));
            c = c * (1.0 + 0.05 * streak - 0.05 * tips);
            const double shade = smoothstep(0.85, 0.45, lum), sun = smoothstep(0.7, 0.95, lum);
            c = Rgb{c.r * static_cast<float>(1 - 0.08 * shade + 0.02 * sun),
                    c.g * static_cast<float>(1 - 0.02 * shade),
                    c.b * static_cast<float>(1 + 0.07 * shade - 0.05 * sun)};
            // White exposes brighter than the rounded-volume shading gives, and its lights
            // roll off short of pure white.
            const auto expose = [](float x) {
                const double t = x / 255.0 * 1.2;
                return static_cast<float>(
                    255 * (t < 0.75 ? t : 0.75 + 0.22 * (1 - std::exp(-(t - 0.75) / 0.22))));
            };
            c = Rgb{expose(c.r), expose(c.g), expose(c.b)};
            line[px] = toQRgb(mix(fromQRgb(line[px]), c, a));
        }
    }
}

// The egret: body and neck as one rounded white form lit from the upper left, the water's
// colour thrown up into the shade below, feathers laid over it, then the bill and eye.
// place maps the bird's own units (feet at the origin) to world units.
void paintEgret(QImage &img, const View &v, const QTransform &place, bool reflection)
{
    {
        QPainter p(&img);
        setWorld(p, v);
        p.setTransform(place, true);
        egretLegs(p, 4.2, reflection);
    }
    std::vector<float> cover(static_cast<size_t>(v.width) * v.height, 0.0f);
    Skin white;
    white.back = reflection ? Rgb{222, 228, 226} : Rgb{252, 250, 242};
    white.belly = reflection ? Rgb{184, 194, 196} : Rgb{196, 206, 214};
    white.stripes = 0;
    white.scales = 0;
    white.bounce = Rgb{70, 110, 104};
    white.radius = 2.2 * kBird * v.scale;
    const QPainterPath body = egretBody(), neck = egretNeck();
    paintPart(img, cover, v, place, body.united(neck), white, 93);
    gradeWhite(img, cover, v, place, reflection);
    // The folded wing over the body, marked only by the shade under its edge.
    QPainterPath wing;
    wing.moveTo(-6, -35.5);
    wing.cubicTo(-1, -39.5, 10, -38, 17, -33.5);
    wing.cubicTo(20, -32, 22.5, -30.5, 24, -29.6);
    wing.cubicTo(15, -30.6, 4, -30.5, -5, -32.8);
    wing.closeSubpath();

    QPainter p(&img);
    setWorld(p, v);
    p.setTransform(place, true);
    const double dim = reflection ? 0.82 : 1.0;
    auto grey = [&](int g, int a) {
        return QColor(static_cast<int>(g * dim), static_cast<int>((g + 4) * dim),
                      static_cast<int>((g + 2) * dim), a);
    };
    Rng rng(reflection ? 941 : 940);
    // Feathers: the wing's overlapping tips along its lower edge, soft shadows between the
    // coverts, fine lines of the contour feathers on breast and neck.
    p.setBrush(Qt::NoBrush);
    {
        QPainterPath edge;
        edge.moveTo(-5, -32.6);
        edge.cubicTo(4, -30.3, 15, -30.4, 24, -29.6);
        p.setPen(QPen(grey(150, 60), 0.9));
        p.drawPath(edge);
        p.setPen(QPen(grey(170, 80), 0.35));
        p.drawPath(edge);
    }
    for (int i = 0; i < 9; ++i) {
        const double t = i / 8.0;
        const double x = lerp(-3.5, 21.0, t), y = lerp(-32.6, -30.0, t) - 0.3 * std::sin(t * 3);
        QPainterPath tip;
        tip.moveTo(x - 2.6, y - 1.6);
        tip.quadTo(x - 0.4, y + 0.25, x + 2.2, y - 0.2);
        p.setPen(QPen(grey(168, 110), 0.22));
        p.drawPath(tip);
    }
    p.save();
    p.setClipPath(wing);
    for (int i = 0; i < 26; ++i) {
        const double x = rng.range(-4, 18), y = rng.range(-38.5, -31);
        QPainterPath f;
        f.moveTo(x, y);
        f.quadTo(x + 1.6, y + 0.9, x + 3.4, y + 0.7);
        p.setPen(QPen(grey(196, 70), 0.18));
        p.drawPath(f);
    }
    p.restore();
    p.save();
    p.setClipPath(body.united(neck));
    for (int i = 0; i < 34; ++i) {
        const double t = rng.uniform();
        const double x = lerp(-10, -3, rng.uniform()) + 2.0 * std::sin(t * 6);
        const double y = lerp(-50, -29, t);
        QPainterPath f;
        f.moveTo(x, y);
        f.quadTo(x + 0.6, y + 1.0, x + 0.5, y + 2.0);
        p.setPen(QPen(grey(200, 60), 0.16));
        p.drawPath(f);
    }
    p.restore();
    // Contour feathers over the body and wing: rows of soft scallops, their lower edges
    // catching a little shade; the flank feathers hang loose over the belly line.
    p.save();
    p.setClipPath(body);
    for (int i = 0; i < 60; ++i) {
        const double x = rng.range(-7, 20), y = rng.range(-40, -29.5);
        const double r = rng.range(0.9, 1.6);
        QPainterPath f;
        f.moveTo(x - r, y);
        f.quadTo(x, y + 0.7 * r, x + r, y - 0.1 * r);
        p.setPen(QPen(grey(y > -33 ? 176 : 198, 55 + rng.below(40)), 0.16));
        p.drawPath(f);
    }
    p.restore();
    for (int i = 0; i < 16; ++i) {
        const double t = rng.uniform();
        const double x = lerp(-7, 14, t), y = lerp(-30.2, -28.6, t) + 0.4 * std::sin(t * 3);
        QPainterPath f;
        f.moveTo(x, y - 1.2);
        f.quadTo(x + 0.4, y, x + 0.9, y + rng.range(0.2, 0.7));
        p.setPen(QPen(grey(224, 140), 0.22));
        p.drawPath(f);
    }
    // Breeding plumes: fine filaments from the back, curving down past the tail, each a
    // shaft with loose barbs that make the train lacy towards its end.
    for (int i = 0; i < 22; ++i) {
        const double x0 = rng.range(1, 12), y0 = rng.range(-39.5, -36.5);
        const double len = rng.range(0.75, 1.15);
        const QPointF end(25 + 7 * len + rng.range(-1, 1), -28 + 3.5 * len + rng.range(-1, 1));
        QPainterPath plume;
        plume.moveTo(x0, y0);
        plume.cubicTo(x0 + 8, y0 + 1.5, end.x() - 6, end.y() - 3.5 + rng.range(-0.8, 0.8), end.x(),
                      end.y());
        const int g = rng.chance(0.35) ? 206 : 246;
        const int alpha = 90 + rng.below(90);
        p.setPen(QPen(grey(g, alpha), rng.range(0.1, 0.18)));
        p.drawPath(plume);
        p.setPen(QPen(grey(g, alpha * 2 / 3), 0.09));
        for (double t = rng.range(0.25, 0.4); t < 0.98; t += rng.range(0.05, 0.09)) {
            const QPointF at = plume.pointAtPercent(t);
            const double a = -plume.angleAtPercent(t) * M_PI / 180;
            const double len = rng.range(0.5, 1.1) * (0.5 + t);
            for (const double side : {-0.6, 0.6}) {
                const double b = a + side + rng.range(-0.2, 0.2);
                p.drawLine(at, at + QPointF(std::cos(b), std::sin(b)) * len);
            }
        }
    }
    // The bill: a yellow dagger, the upper mandible lit, the lower in shade, a dark tip;
    // green bare skin before the eye, a yellow eye.
    // Slim, about one and a half heads long, set into the face; a clear yellow, darker
    // than the white head it grows from.
    QPainterPath bill;
    bill.moveTo(-7.6, -61.0);
    bill.cubicTo(-10.5, -60.9, -14, -60.4, -17.6, -59.8);
    bill.cubicTo(-14, -59.6, -10.5, -59.3, -7.6, -58.9);
    bill.closeSubpath();
    QLinearGradient bg(QPointF(-8, 0), QPointF(-17.6, 0));
    const int ba = reflection ? 200 : 255;
    bg.setColorAt(0, QColor(218, 182, 58, ba));
    bg.setColorAt(0.7, QColor(198, 158, 46, ba));
    bg.setColorAt(1, QColor(84, 72, 42, ba));
    p.setPen(Qt::NoPen);
    p.setBrush(bg);
    p.drawPath(bill);
    p.setBrush(QColor(120, 96, 40, 160));
    QPainterPath lower;
    lower.moveTo(-7.6, -59.9);
    lower.lineTo(-17.2, -59.78);
    lower.lineTo(-7.6, -58.9);
    lower.closeSubpath();
    p.drawPath(lower);
    // The gape: a dark line from the tip's shade back to below the eye.
    p.setPen(QPen(QColor(58, 46, 24, 200), 0.28, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(-6.7, -59.85), QPointF(-16.5, -59.8));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(150, 170, 90, 200));
    p.drawEllipse(QPointF(-8.2, -60.3), 0.9, 0.55);
    p.setBrush(QColor(226, 196, 60));
    p.drawEllipse(QPointF(-7.1, -60.6), 0.52, 0.52);
    p.setBrush(QColor(22, 22, 20));
    p.drawEllipse(QPointF(-7.15, -60.6), 0.26, 0.26);
}

// The reflection is the bird mirrored about the surface at its legs; seen from above, the
// mirrored bird comes out a little shorter than the bird itself.
QTransform birdPlace(bool reflection)
{
    QTransform t;
    if (reflection) {
        t.translate(kFeetX, kSurfY);
        t.scale(kBird, -kBird * 0.93);
        t.translate(0, kDepth);
    } else {
        t.translate(kFeetX, kFeetY);
        t.scale(kBird, kBird);
    }
    return t;
}

// Light thrown on the bed by the wavelets, focused into broken, warped bright lines.
double caustic(const BedPoint &b)
{
    const double cellSize = 3.6;
    const double seen = onPicture(b, cellSize, 0.7, 0.7);
    const double fade = smoothstep(1.4, 3.4, seen);
    if (fade <= 0)
        return 0;
    // Warped at the scale of the cells, so the lines curve and pinch rather than run straight.
    const double qx = b.u / cellSize + 0.5 * fbm(b.u * 0.06, b.w * 0.06, 141, 2) +
                      0.22 * valueNoise(b.u * 0.45, b.w * 0.45, 145);
    const double qy = b.w / cellSize + 0.5 * fbm(b.u * 0.06 + 4, b.w * 0.06, 142, 2) +
                      0.22 * valueNoise(b.u * 0.45 + 9, b.w * 0.45, 146);
    const Cell c = voronoi(qx, qy, 143, 0.95);
    // Each filament swells and thins along its length and carries a soft glow; where the
    // cells shrink to a point the light gathers into a brighter knot.
    const double width = 0.16 + 0.2 * clamp01(0.5 + valueNoise(b.u * 0.5, b.w * 0.5, 148));
    const double gap = c.d2 - c.d1;
    const double line = (smoothstep(width, 0.0, gap) + 0.3 * smoothstep(0.9, 0.0, gap)) *
                        (0.45 + 0.55 * clamp01(0.5 + valueNoise(b.u * 0.3, b.w * 0.3, 147)));
    const double broken = smoothstep(-0.35, 0.3, fbm(b.u * 0.09, b.w * 0.09, 144, 3));
    return line * broken * fade;
}

// The lens is focused on the bird: the bed beyond it softens with distance. Each row is
// averaged over its own radius in pixels (a fraction weights the outermost taps), across
// and then down the picture.
void softenBeyond(QImage &img, const std::vector<float> &radius)
{
    const int w = img.width(), h = img.height();
    const auto weight = [](float r, int k) {
        const int whole = static_cast<int>(r);
        return k <= whole ? 1.0f : k == whole + 1 ? r - whole : 0.0f;
    };
    // The weighted mean of the taps sample(-reach) ... sample(reach).
    const auto average = [&weight](float r, const auto &sample) {
        const int reach = static_cast<int>(r) + 1;
        Rgb sum{0, 0, 0};
        float total = 0;
        for (int k = -reach; k <= reach; ++k) {
            const float wt = weight(r, std::abs(k));
            if (wt <= 0)
                continue;
            sum = sum + sample(k) * wt;
            total += wt;
        }
        return sum * (1.0 / total);
    };
    std::vector<Rgb> across(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < w; ++x)
            across[static_cast<size_t>(y) * w + x] = average(
                radius[y], [&](int k) { return fromQRgb(line[std::clamp(x + k, 0, w - 1)]); });
    }
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        const float r = radius[y];
        if (r <= 0.05f) {
            for (int x = 0; x < w; ++x)
                line[x] = toQRgb(across[static_cast<size_t>(y) * w + x]);
            continue;
        }
        for (int x = 0; x < w; ++x)
            line[x] = toQRgb(average(r, [&](int k) {
                return across[static_cast<size_t>(std::clamp(y + k, 0, h - 1)) * w + x];
            }));
    }
}

} // namespace

QImage rippleShallows(const View &v)
{
    // The bed: ripples in perspective, their relief fading where they grow too small to see.
    Surface s(v);
    const size_t n = s.height.size();
    std::vector<float> crest(n);
    std::vector<BedPoint> bed(n);
    const double ca = std::cos(kRippleAngle), sa = std::sin(kRippleAngle);
    for (int py = 0; py < v.height; ++py) {
        for (int px = 0; px < v.width; ++px) {
            const size_t i = static_cast<size_t>(py) * v.width + px;
            const BedPoint b = onBed(v.wx(px), v.wy(py));
            bed[i] = b;
            const double seen = smoothstep(1.6, 3.4, onPicture(b, kRipple, ca, sa));
            const double strength =
                0.45 + 0.55 * clamp01(0.5 + 1.6 * fbm(b.u * 0.012, b.w * 0.012, 108, 3));
            const Ripple rip = bedRipple(b.u, b.w);
            const double main = rip.height * strength;
            // Small ripples cross the troughs where the flow turned.
            const double cross = (0.5 - 0.5 * std::cos(2 * M_PI * (b.u * -0.3 + b.w * 0.95) / 3.4 +
                                                       2 * fbm(b.u * 0.03, b.w * 0.03, 109, 2))) *
                                 (1 - main) *
                                 smoothstep(0.0, 0.4, fbm(b.u * 0.02, b.w * 0.02, 110, 2)) *
                                 smoothstep(1.6, 3.0, onPicture(b, 3.4, -0.3, 0.95));
            const double prof = main + 0.3 * cross;
            crest[i] = static_cast<float>(prof * seen);
            const double fine = valueNoise(b.u * 0.7, b.w * 0.7, 84) *
                                smoothstep(2.6, 1.2, b.zr * std::max(1.0, b.dwdy / b.zr));
            s.h(px, py) = static_cast<float>(
                (prof * 0.95 * seen + fbm(b.u * 0.015, b.w * 0.015, 83, 3) * 2.5 + fine * 0.05) /
                b.zr);
            // Sand paler on the crests; darker grains and bits of weed gather in the troughs.
            const double broad = fbm(b.u * 0.02, b.w * 0.02, 85, 3);
            Rgb c = mix(Rgb{216, 198, 160}, Rgb{176, 158, 122}, clamp01(0.5 + broad));
            c = mix(c, Rgb{214, 200, 166}, prof * 0.25 * seen);
            const double trough = std::pow(1 - prof, 3) * seen;
            c = mix(c, Rgb{128, 118, 92},
                    0.16 * trough * (0.6 + 0.6 * valueNoise(b.u * 0.3, b.w * 0.3, 86)));
            const double patch = smoothstep(0.25, 0.55, fbm(b.u * 0.008 + 3, b.w * 0.008, 87, 3));
            c = mix(c, Rgb{150, 140, 108}, 0.35 * patch);
            // Coarse grains and shell grit, each its own dot: dark ones settle in the
            // troughs, pale ones anywhere; seen only where a grain covers most of a pixel.
            const double grit = smoothstep(0.5, 1.2, onPicture(b, 0.55, 0.7, 0.7) * v.scale);
            if (grit > 0) {
                const Cell g = voronoi(b.u * 1.8, b.w * 1.8, 191, 0.9);
                const double kind = (g.id % 1000) / 1000.0;
                const double dot = smoothstep(0.32, 0.12, g.d1) * grit;
                if (kind < 0.05 + 0.12 * trough)
                    c = mix(c, Rgb{96, 88, 70}, 0.55 * dot);
                else if (kind > 0.94)
                    c = mix(c, Rgb{236, 230, 214}, 0.6 * dot);
            }
            s.a(px, py) = c * (1 + 0.05 * fine);
        }
    }
    Light light;
    light.relief = 0.8;
    light.elevation = 40;
    light.shadowReach = 4;
    light.shadowDepth = 0.2;
    light.cavity = 0.12;
    light.cavityRadius = 1.5;
    const QImage lit = shade(s, light);
    QImage under = lit;
    {
        // The bird's shadow on the bottom: the sun is high on the left, so it falls to the
        // right of the feet and a little towards the camera, softened by the water the more
        // the farther what casts it stands above the bed: the legs' shadows start sharp at
        // the feet, the body's is a soft shape.
        // A point h above the feet lands (0.55 h, 0.3 h) from them on the picture.
        const QTransform cast = birdPlace(false) * QTransform::fromTranslate(-kFeetX, -kFeetY) *
                                QTransform(1, 0, -0.55, -0.3, 0, 0) *
                                QTransform::fromTranslate(kFeetX, kFeetY);
        for (int part = 0; part < 2; ++part) {
            QImage mask(v.width, v.height, QImage::Format_ARGB32_Premultiplied);
            mask.fill(Qt::transparent);
            QPainter mp(&mask);
            setWorld(mp, v);
            if (part == 0) {
                mp.setTransform(cast, true);
                mp.setPen(Qt::NoPen);
                mp.setBrush(Qt::black);
                mp.drawPath(egretBody().united(egretNeck()));
            } else {
                // Drawn on the bed with the legs' own width: the cast would squash the pen.
                mp.setPen(QPen(Qt::black, 0.6, Qt::SolidLine, Qt::RoundCap));
                const QPointF joints[] = {{4.5, -27}, {7.2, -16.5}, {4, 0},
                                          {1, -27},   {3.2, -17.2}, {-1.5, 0}};
                for (int j = 0; j < 6; j += 3) {
                    mp.drawLine(cast.map(joints[j]), cast.map(joints[j + 1]));
                    mp.drawLine(cast.map(joints[j + 1]), cast.map(joints[j + 2]));
                }
            }
            mp.end();
            const double blur = part == 0 ? 2.4 : 0.35;
            castShadow(under, mask, 0, 0, std::max(1, static_cast<int>(v.scale * blur)),
                       part == 0 ? 0.3 : 0.4);
        }
    }
    // The water: the bed seen through the wavelets (bent, tinted, lit by caustics) and
    // the sky reflected by them, more and more towards the back.
    QImage img(v.width, v.height, QImage::Format_RGB32);
    std::vector<float> shiftX(n), gwAt(n);
    const auto sample = [&](double fx, double fy) {
        fx = std::clamp(fx, 0.0, v.width - 1.001);
        fy = std::clamp(fy, 0.0, v.height - 1.001);
        const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
        const double tx = fx - x0, ty = fy - y0;
        const auto *l0 = reinterpret_cast<const QRgb *>(under.constScanLine(y0));
        const auto *l1 = reinterpret_cast<const QRgb *>(under.constScanLine(y0 + 1));
        return mix(mix(fromQRgb(l0[x0]), fromQRgb(l0[x0 + 1]), tx),
                   mix(fromQRgb(l1[x0]), fromQRgb(l1[x0 + 1]), tx), ty);
    };
    for (int py = 0; py < v.height; ++py) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(py));
        const auto *underLine = reinterpret_cast<const QRgb *>(under.constScanLine(py));
        const auto *litLine = reinterpret_cast<const QRgb *>(lit.constScanLine(py));
        for (int px = 0; px < v.width; ++px) {
            const size_t i = static_cast<size_t>(py) * v.width + px;
            const BedPoint &b = bed[i];
            // Wavelet slopes, their finest part averaged away in the distance.
            const double e = 0.4;
            const double h0 = waveHeight(b.u, b.w);
            const double calm = smoothstep(3.2, 1.0, b.zr);
            const double gu = (waveHeight(b.u + e, b.w) - h0) / e * (0.5 + 0.5 * calm);
            const double gw = (waveHeight(b.u, b.w + e) - h0) / e * (0.5 + 0.5 * calm);
            shiftX[i] = static_cast<float>(gu);
            gwAt[i] = static_cast<float>(gw);
            // Refraction: the bed shifts under the slopes.
            Rgb col = sample(px + gu * 1.1 / b.zr * v.scale, py + gw * 0.8 / b.dwdy * v.scale);
            // The focused light is sunlight too: none of it falls in the bird's shadow.
            const double inSun =
                std::min(1.0, (qGray(underLine[px]) + 1.0) / (qGray(litLine[px]) + 1.0));
            const double c = caustic(b) * inSun * inSun;
            col = col + Rgb{62, 60, 46} * (c * (0.5 + 0.8 * crest[i]));
            // Tint: the longer the path through the water, the greener and dimmer.
            const double path = clamp01(0.1 + 0.14 * (b.zr - 0.75));
            col = mix(Rgb{col.r * 0.93f, col.g * 0.98f, col.b * 0.96f}, Rgb{96, 146, 144}, path);
            // The surface as a mirror: the ray from the eye bounces off the wavelet's facet,
            // roughened further by the finest ripples where a gust passes, and picks up the
            // sky it meets; grazing towards the back it reflects more (Fresnel).
            const double gust = smoothstep(-0.3, 0.4, fbm(b.u * 0.01, b.w * 0.014, 112, 3));
            const double rough = (0.05 + 0.07 * gust) * (0.4 + 0.6 * calm);
            const double ru = rough * valueNoise(b.u * 0.8 + b.w * 0.5, b.w * 1.2 - b.u * 0.5, 161);
            const double rw = rough * valueNoise(b.u * 0.8 - b.w * 0.6, b.w * 1.1 + b.u * 0.6, 162);
            double nu = -(0.8 * gu + ru), nw = -(0.8 * gw + rw), nz = 1;
            const double nl = std::sqrt(nu * nu + nw * nw + nz * nz);
            nu /= nl, nw /= nl, nz /= nl;
            double du = b.u - kFeetX, dw = b.w - (kFeetY + kReach), dz = -kRise;
            const double dl = std::sqrt(du * du + dw * dw + dz * dz);
            du /= dl, dw /= dl, dz /= dl;
            const double cosI = std::clamp(-(du * nu + dw * nw + dz * nz), 0.03, 1.0);
            const double ou = du + 2 * cosI * nu, ow = dw + 2 * cosI * nw;
            const double oz = std::max(0.02, dz + 2 * cosI * nz);
            const double fres = 0.02 + 0.98 * std::pow(1 - cosI, 5);
            const double refl = std::min(0.8, fres * 2.0);
            // Pale at the horizon, blue higher up, with clouds on a plane far overhead.
            const double elev = std::asin(std::min(1.0, oz));
            Rgb sky = mix(Rgb{226, 230, 228}, Rgb{120, 152, 190}, clamp01(elev * 1.5));
            const double cloud =
                smoothstep(-0.05, 0.4, fbm(ou / oz * 0.9 + 4, ow / oz * 0.9, 151, 4) - 0.1 * elev);
            sky = mix(sky, Rgb{238, 238, 234}, 0.8 * cloud);
            col = mix(col, sky, refl);
            // The sun's glitter: facets turned just right throw its image at the camera.
            const double sun = std::max(0.0, ou * -0.28 + ow * -0.74 + oz * 0.61);
            // A spark smaller than a pixel only lightens it: dimmer on the small picture.
            // The sparks sit on the wavelets' crests and crowd into the path that leads
            // towards the sun, thinning away from it.
            const double toSun = (-0.354 * (b.u - kFeetX) - 0.935 * (b.w - kFeetY - kReach)) /
                                 std::hypot(b.u - kFeetX, b.w - kFeetY - kReach);
            const double sunPath = 0.25 + 0.75 * smoothstep(0.86, 0.99, toSun);
            const double onCrest = smoothstep(-0.3, 0.9, h0);
            const double glint = std::pow(sun, 700.0) * 4.0 * sunPath * onCrest *
                                 smoothstep(0.2, 0.6, 1 - cloud * 0.3) *
                                 (0.4 + 0.6 * std::min(1.0, v.scale / 3));
            col = mix(col, Rgb{252, 250, 240}, std::min(1.0, glint));
            line[px] = toQRgb(col);
        }
    }
    {
        // Beyond the bird the bed and its glints go soft; in front the depth of field holds.
        std::vector<float> radius(v.height);
        for (int py = 0; py < v.height; ++py)
            radius[py] = static_cast<float>(0.75 * v.scale *
                                            std::max(0.0, onBed(kFeetX, v.wy(py)).zr - 1.15));
        softenBeyond(img, radius);
    }
    // The reflection: the whole bird upside down below its feet, broken by the wavelets.
    {
        // Painted over a darkened copy of the water: the rounded plumage darkens towards its
        // outline, which keeps the shape readable, without a black fringe. The pixels it
        // changed are where the reflection lies.
        QImage water0 = img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        for (int py = 0; py < v.height; ++py) {
            auto *l = reinterpret_cast<QRgb *>(water0.scanLine(py));
            for (int px = 0; px < v.width; ++px)
                l[px] = toQRgb(fromQRgb(l[px]) * 0.6);
        }
        QImage mirror = water0;
        paintEgret(mirror, v, birdPlace(true), true);
        for (int py = 0; py < v.height; ++py) {
            const double y = v.wy(py);
            if (y < kSurfY)
                continue;
            auto *line = reinterpret_cast<QRgb *>(img.scanLine(py));
            const auto *mline = reinterpret_cast<const QRgb *>(mirror.constScanLine(py));
            const auto *wline = reinterpret_cast<const QRgb *>(water0.constScanLine(py));
            // A tilted facet shifts the image sideways by its slope times the height of what
            // it reflects: the legs stay whole where they meet the water, the body breaks up
            // into slivers, each row of wavelets shifting it by its own amount.
            const double reach = 0.1 + 0.9 * smoothstep(0, 24, y - kSurfY);
            const double row = valueNoise(7.3, y * 0.9, 94);
            // Rows above and below, to tell the image's inside from its edges.
            const int d = std::max(1, static_cast<int>(std::lround(0.7 * v.scale)));
            const auto *mUp =
                reinterpret_cast<const QRgb *>(mirror.constScanLine(std::max(0, py - d)));
            const auto *wUp =
                reinterpret_cast<const QRgb *>(water0.constScanLine(std::max(0, py - d)));
            const auto *mDown = reinterpret_cast<const QRgb *>(
                mirror.constScanLine(std::min(v.height - 1, py + d)));
            const auto *wDown = reinterpret_cast<const QRgb *>(
                water0.constScanLine(std::min(v.height - 1, py + d)));
            for (int px = 0; px < v.width; ++px) {
                const size_t i = static_cast<size_t>(py) * v.width + px;
                const double wob =
                    (1.3 * shiftX[i] + 0.4 * valueNoise(v.wx(px) * 0.35, y * 1.6, 92) + 0.6 * row) *
                    reach;
                // Sampled between pixels, so the slivers' ends do not step.
                const double fx = std::clamp(px + wob * v.scale, 0.0, v.width - 1.001);
                const int sx = static_cast<int>(fx);
                const double t = fx - sx;
                const auto blend = [&](int c0, int c1) {
                    return static_cast<int>(std::lround(c0 + (c1 - c0) * t));
                };
                const QRgb m0 = mline[sx], m1 = mline[sx + 1];
                const int in0 = (m0 ^ wline[sx]) & 0xffffff ? 255 : 0;
                const int in1 = (m1 ^ wline[sx + 1]) & 0xffffff ? 255 : 0;
                const double cover = blend(in0, in1) / 255.0;
                // Inside the image the wavelets only ripple it; its edges fray into slivers.
                const int l = std::max(0, sx - d), r = std::min(v.width - 1, sx + 1 + d);
                const bool inside =
                    ((mline[l] ^ wline[l]) & 0xffffff) && ((mline[r] ^ wline[r]) & 0xffffff) &&
                    ((mUp[sx] ^ wUp[sx]) & 0xffffff) && ((mDown[sx] ^ wDown[sx]) & 0xffffff);
                // Wavelets tilted towards the camera show the sky instead: the image breaks
                // into horizontal bands.
                const double gap =
                    smoothstep(0.1, 0.6, valueNoise(v.wx(px) * 0.12, y * 1.1, 93) + gwAt[i]);
                // On the small picture the slivers merge: the gaps there are narrower than
                // a pixel and only thin the image.
                const double a = cover * (1 - (0.4 + 0.4 * std::min(1.0, v.scale / 3)) * gap *
                                                  reach * (inside ? 0.2 : 1.0));
                if (a <= 0.002)
                    continue;
                const Rgb water = fromQRgb(line[px]);
                // Darker and flatter than the bird: the water's own colour shows through.
                Rgb refl{static_cast<float>(blend(qRed(m0), qRed(m1))),
                         static_cast<float>(blend(qGreen(m0), qGreen(m1))),
                         static_cast<float>(blend(qBlue(m0), qBlue(m1)))};
                refl = mix(refl * 0.86, water, 0.1);
                // The white plumage lets the bed show through its image; the dark legs,
                // blocking the bright sky's reflection, mark the water more.
                const double bright = (refl.r + refl.g + refl.b) / (3 * 255.0);
                const double fade = lerp(1.0, 0.8, smoothstep(0.35, 0.7, bright)) *
                                    (1 - 0.15 * smoothstep(kSurfY, kSurfY + 42, y));
                line[px] = toQRgb(mix(water, refl, a * fade));
            }
        }
    }
    paintEgret(img, v, birdPlace(false), false);
    // Small rings spreading from each leg where it enters the water, flattened by the angle
    // of view, a bright side facing the sky and a dark one; a bright collar hugs the leg.
    QPainter p(&img);
    setWorld(p, v);
    p.setBrush(Qt::NoBrush);
    const QPointF legsAtSurface[] = {{4.75, -kDepth}, {-0.35, -kDepth}};
    for (int leg = 0; leg < 2; ++leg) {
        const QPointF c = birdPlace(false).map(legsAtSurface[leg]);
        for (int k = 0; k < 3; ++k) {
            const double rx = 1.0 + 1.6 * k + 0.3 * leg, ry = rx * 0.42;
            for (int side = 0; side < 2; ++side) {
                QPainterPath ring;
                for (int i = 0; i <= 40; ++i) {
                    const double a = 2 * M_PI * i / 40;
                    const double wob =
                        1 + 0.1 * valueNoise(std::cos(a) * 2 + k + 5 * leg, std::sin(a) * 2, 95);
                    const QPointF q(c.x() + rx * wob * std::cos(a),
                                    c.y() + 0.22 * side + ry * wob * std::sin(a));
                    if (i == 0)
                        ring.moveTo(q);
                    else
                        ring.lineTo(q);
                }
                const int alpha = 125 - 30 * k;
                p.setPen(QPen(side == 0 ? QColor(238, 242, 238, alpha) : QColor(52, 68, 64, alpha),
                              0.42 - 0.08 * k));
                p.drawPath(ring);
            }
        }
        p.setPen(QPen(QColor(240, 244, 240, 170), 0.25));
        p.drawArc(QRectF(c.x() - 0.55, c.y() - 0.25, 1.1, 0.5), 200 * 16, 140 * 16);
    }
    p.end();
    Finish fin;
    fin.desaturate = 0.12;
    finish(img, v, 90, fin);
    return img;
}

} // namespace paint
