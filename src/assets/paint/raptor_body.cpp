// SPDX-License-Identifier: GPL-3.0-or-later
// The reconstructed raptor's anatomy, drawn part by part from its skeleton: a deep skull, an
// S-curved neck, a deep chest, drumstick thighs over slender shins, three-toed feet with the
// raised sickle claw, grasping three-fingered hands and a long stiff tail.
#include "raptor_body.h"

#include "props.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace paint {

namespace {

QPointF unit(QPointF d)
{
    const double l = std::hypot(d.x(), d.y()) + 1e-9;
    return d / l;
}

// A limb bone with its muscles: from joint a to joint b, half-widths wa and wb at the joints,
// each side swelling by its own bulge (the muscle's belly) at a fraction of the length, the
// ends rounded. The "left" side is on the left walking from a to b.
QPainterPath limb(QPointF a, QPointF b, double wa, double wb, double left, double right,
                  double leftAt = 0.35, double rightAt = 0.35)
{
    const QPointF d = unit(b - a), n(d.y(), -d.x());
    const QPointF ab = b - a;
    const double len = std::hypot(ab.x(), ab.y());
    auto side = [&](double sign, double bulge, double at, double t) {
        const double w = wa + (wb - wa) * t;
        const double k = std::exp(-std::pow((t - at) / 0.3, 2));
        return a + ab * t + n * (sign * (w + bulge * k));
    };
    QPainterPath p;
    p.moveTo(side(1, left, leftAt, 0));
    p.cubicTo(side(1, left, leftAt, 0.33) + n * (left * 0.5), side(1, left, leftAt, 0.66),
              side(1, left, leftAt, 1));
    p.cubicTo(b + n * wb + d * (wb * 1.3), b - n * wb + d * (wb * 1.3),
              side(-1, right, rightAt, 1));
    p.cubicTo(side(-1, right, rightAt, 0.66), side(-1, right, rightAt, 0.33) - n * (right * 0.5),
              side(-1, right, rightAt, 0));
    p.cubicTo(a - n * wa - d * (wa * 1.3), a + n * wa - d * (wa * 1.3), side(1, left, leftAt, 0));
    p.closeSubpath();
    (void)len;
    return p;
}

// A toe or finger through its joints, each knuckle a little swollen, tapering to the claw.
QPainterPath digit(const std::vector<QPointF> &joints, double root, double tip)
{
    QPainterPath p;
    p.setFillRule(Qt::WindingFill);
    const size_t n = joints.size();
    for (size_t i = 0; i + 1 < n; ++i) {
        const double t0 = static_cast<double>(i) / (n - 1),
                     t1 = static_cast<double>(i + 1) / (n - 1);
        const double w0 = root + (tip - root) * t0, w1 = root + (tip - root) * t1;
        p.addPath(
            limb(joints[i], joints[i + 1], w0 * 1.1, w1 * 1.05, w0 * 0.1, w0 * 0.15, 0.2, 0.2));
    }
    return p.simplified();
}

// A claw: a curved horn tapering to a point, from root along dir, bending towards bend.
QPainterPath claw(QPointF root, QPointF dir, QPointF bend, double len, double width)
{
    const QPointF n(-dir.y(), dir.x());
    const QPointF tip = root + dir * len + bend * (len * 0.55);
    QPainterPath c;
    c.moveTo(root + n * width);
    c.quadTo(root + dir * (len * 0.7) + n * (width * 0.6) - bend * (len * 0.1), tip);
    c.quadTo(root + dir * (len * 0.5) - n * (width * 0.2), root - n * width);
    c.closeSubpath();
    return c;
}

// Skull, neck, trunk and tail as one outline, clockwise from the snout's tip.
QPainterPath bodyOutline()
{
    QPainterPath p;
    p.moveTo(-64.0, -46.2);
    // The snout rises to the brow; the skull is deepest behind the eye.
    p.cubicTo(-63.4, -47.3, -61.0, -48.0, -57.2, -48.7);
    p.cubicTo(-55.4, -49.0, -54.2, -49.2, -53.2, -49.6);
    p.cubicTo(-50.2, -50.6, -48.6, -52.6, -45.6, -53.3);
    p.cubicTo(-43.0, -53.9, -40.4, -53.4, -39.2, -51.4);
    // The back of the neck: down from the skull, then the hollow in front of the shoulders.
    p.cubicTo(-37.4, -49.0, -35.4, -45.6, -34.0, -42.8);
    p.cubicTo(-32.6, -40.0, -30.4, -38.6, -26.8, -38.2);
    // The back rises a little over the hips.
    p.cubicTo(-20.0, -38.4, -12.0, -40.4, -4.0, -40.6);
    p.cubicTo(2.0, -40.8, 6.5, -40.9, 10.5, -40.0);
    // The tail, held straight and level, tapering to a point.
    p.cubicTo(20.0, -39.2, 32.0, -38.6, 46.0, -38.3);
    p.cubicTo(58.0, -38.1, 66.0, -38.3, 73.8, -38.3);
    p.cubicTo(74.3, -38.3, 74.3, -37.9, 73.8, -37.9);
    p.cubicTo(64.0, -37.4, 52.0, -36.8, 40.0, -35.6);
    p.cubicTo(28.0, -34.4, 18.0, -32.2, 11.0, -30.2);
    // Under the tail's root and the hips, then the deep belly and chest.
    p.cubicTo(8.0, -29.2, 6.0, -27.8, 3.0, -27.0);
    p.cubicTo(-3.0, -25.0, -9.0, -21.9, -16.0, -21.6);
    p.cubicTo(-22.0, -21.5, -27.0, -24.2, -29.8, -27.8);
    // Up the front of the neck to the throat.
    p.cubicTo(-32.4, -30.6, -35.4, -33.0, -37.6, -36.4);
    p.cubicTo(-39.8, -39.8, -40.6, -42.6, -42.2, -44.0);
    // The lower jaw to the chin.
    p.cubicTo(-43.6, -44.7, -45.0, -44.5, -46.4, -44.2);
    p.cubicTo(-51.0, -43.9, -57.0, -43.9, -61.2, -44.2);
    p.cubicTo(-62.9, -44.4, -63.9, -45.2, -64.0, -46.2);
    p.closeSubpath();
    return p;
}

// A drumstick thigh: broad over the hip, the big muscle behind, narrowing to the knee.
QPainterPath thigh(QPointF hip, QPointF knee, double size)
{
    // In the thigh's own frame: hip at the origin, knee along +y after rotation.
    const QPointF d = unit(knee - hip), n(-d.y(), d.x()); // n points forward (to the left)
    const double l = std::hypot(knee.x() - hip.x(), knee.y() - hip.y());
    auto at = [&](double along, double across) {
        return hip + d * (along * l) + n * (across * size);
    };
    QPainterPath p;
    p.moveTo(at(-0.12, 0.55));
    p.cubicTo(at(-0.24, -0.2), at(-0.14, -1.0), at(0.12, -1.05)); // over the hip, to the back
    p.cubicTo(at(0.42, -1.05), at(0.72, -0.55), at(0.93, -0.28)); // the back of the thigh
    p.cubicTo(at(1.02, -0.18), at(1.08, 0.1), at(1.0, 0.3));      // round the knee
    p.cubicTo(at(0.86, 0.55), at(0.6, 0.85), at(0.3, 0.85));      // the front muscle
    p.cubicTo(at(0.1, 0.85), at(-0.04, 0.8), at(-0.12, 0.55));
    p.closeSubpath();
    return p;
}

// The long foot bones, the two toes on the ground and the second toe held up with its sickle.
void foot(QPointF ankle, QPointF ball, double toe, QPainterPath &out,
          std::vector<QPainterPath> &claws)
{
    QPainterPath f = limb(ankle, ball, 1.15, 0.95, 0.15, 0.25, 0.2, 0.5);
    // Toes III and IV lie on the ground, each with its pads; III is the longer.
    const QPointF b(ball.x(), -1.0);
    f = f.united(digit({b + QPointF(0.3, 0.1), b + QPointF(-toe * 0.35, 0.35),
                        b + QPointF(-toe * 0.68, 0.45), QPointF(ball.x() - toe, -0.5)},
                       1.0, 0.45));
    f = f.united(digit({b + QPointF(0.8, 0.2), b + QPointF(-toe * 0.3, 0.5),
                        QPointF(ball.x() - toe * 0.75, -0.42)},
                       0.85, 0.4));
    // Toe II raised off the ground, bent up at its last joint.
    const QPointF raised(ball.x() - 1.9, ball.y() - 1.6);
    f = f.united(digit({ball + QPointF(0.3, -0.2), ball + QPointF(-0.9, -0.6), raised}, 0.8, 0.6));
    out = f;
    claws.push_back(
        claw(QPointF(ball.x() - toe - 0.1, -0.55), QPointF(-1, 0.15), QPointF(-0.2, 1), 1.5, 0.38));
    claws.push_back(claw(QPointF(ball.x() - toe * 0.75 - 0.1, -0.45), QPointF(-1, 0.15),
                         QPointF(-0.2, 1), 1.3, 0.33));
    // The sickle claw: large, hooked, carried clear of the ground.
    claws.push_back(
        claw(raised + QPointF(-0.1, -0.1), QPointF(-0.45, -0.9), QPointF(-1, 0.8), 3.8, 0.8));
}

// The arm folded forward: upper arm down from the shoulder, the forearm forward, a hand of
// three long clawed fingers.
QPainterPath arm(QPointF shoulder, QPointF elbow, QPointF wrist, std::vector<QPainterPath> &claws)
{
    QPainterPath a = limb(shoulder, elbow, 2.0, 1.25, 0.6, 0.5, 0.35, 0.4);
    a = a.united(limb(elbow, wrist, 1.25, 0.8, 0.35, 0.3, 0.3, 0.3));
    const QPointF tips[] = {{-7.0, 0.2}, {-6.6, 1.7}, {-5.2, 2.8}};
    const double len[] = {1.8, 1.6, 1.4};
    for (int i = 0; i < 3; ++i) {
        const QPointF tip = wrist + tips[i];
        const QPointF knuckle = wrist + tips[i] * 0.45 + QPointF(0, -0.35);
        a = a.united(digit({wrist, knuckle, tip}, 0.5, 0.3));
        const QPointF d = unit(tip - knuckle);
        claws.push_back(claw(tip - d * 0.1, d, QPointF(0.2, 1), len[i], 0.3));
    }
    return a;
}

} // namespace

RaptorShape raptorShape()
{
    RaptorShape r;
    r.body = bodyOutline();
    r.eye = QPointF(-46.2, -50.6);
    r.nostril = QPointF(-61.3, -46.9);
    r.jawCorner = QPointF(-44.8, -46.2);
    // The jaws slightly parted: a thin dark gap from the snout's tip to the jaw's corner.
    r.mouth.moveTo(-63.2, -45.5);
    r.mouth.cubicTo(-58.0, -46.0, -51.0, -46.5, -45.0, -46.5);
    r.mouth.cubicTo(-51.0, -45.4, -58.0, -44.9, -63.0, -45.0);
    r.mouth.closeSubpath();
    for (int i = 0; i < 10; ++i) { // upper teeth point down, lower ones up, curved back
        const double t = (i + 0.5) / 10;
        const double x = -62.2 + t * 15.6;
        const double yTop = -45.6 - t * 0.85, yLow = -45.0 - t * 1.3;
        const double l = (0.95 - 0.35 * t) * (0.7 + 0.5 * std::fabs(std::sin(i * 2.3)));
        QPainterPath tooth;
        tooth.moveTo(x - 0.32, yTop);
        tooth.quadTo(x + 0.1, yTop + l * 0.4, x + 0.1, yTop + l);
        tooth.quadTo(x - 0.05, yTop + l * 0.5, x + 0.32, yTop);
        tooth.closeSubpath();
        r.teeth.push_back(tooth);
        if (i % 2 == 1 && t < 0.85) {
            QPainterPath low;
            low.moveTo(x - 0.25, yLow + 0.2);
            low.quadTo(x + 0.1, yLow - l * 0.3, x + 0.2, yLow - l * 0.6);
            low.quadTo(x + 0.1, yLow, x + 0.3, yLow + 0.2);
            low.closeSubpath();
            r.teeth.push_back(low);
        }
    }
    // The near leg strides forward, the far one pushes off behind: knees forward, ankles back.
    r.nearThigh = thigh(QPointF(3.5, -33.5), QPointF(-12.0, -19.5), 6.6);
    r.nearShin = limb(QPointF(-11.2, -20.8), QPointF(-3.8, -8.4), 2.4, 0.9, 1.6, 0.3, 0.25, 0.5);
    foot(QPointF(-3.8, -8.4), QPointF(-9.5, -1.3), 7.5, r.nearFoot, r.claws);
    r.farThigh = thigh(QPointF(8.0, -33.0), QPointF(4.5, -20.5), 5.4);
    r.farShin = limb(QPointF(5.0, -21.4), QPointF(15.5, -9.6), 2.1, 0.85, 1.4, 0.3, 0.25, 0.5);
    foot(QPointF(15.5, -9.6), QPointF(13.0, -1.3), 7.0, r.farFoot, r.farClaws);
    r.nearElbow = QPointF(-26.8, -24.0);
    r.nearWrist = QPointF(-34.2, -22.6);
    r.nearArm = arm(QPointF(-25.5, -31.0), r.nearElbow, r.nearWrist, r.handClaws);
    r.farElbow = r.nearElbow + QPointF(2.4, -0.9);
    r.farWrist = r.nearWrist + QPointF(2.6, -1.0);
    r.farArm = arm(QPointF(-23.5, -31.5), r.farElbow, r.farWrist, r.farHandClaws);
    return r;
}

} // namespace paint

namespace paint {

namespace {

// A soft crease or ridge under the skin: a shadow line with a lit edge above-left of it.
void crease(QPainter &p, const QPainterPath &line, double width, int dark, int lit)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 240, 210, lit), width * 0.7, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(line.translated(-width * 0.45, -width * 0.45));
    p.setPen(QPen(QColor(40, 22, 10, dark / 2), width * 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(line);
    p.setPen(QPen(QColor(40, 22, 10, dark), width * 0.7, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(line);
}

QPainterPath curve(QPointF a, QPointF c1, QPointF c2, QPointF b)
{
    QPainterPath p;
    p.moveTo(a);
    p.cubicTo(c1, c2, b);
    return p;
}

} // namespace

void paintRaptorDetails(QImage &img, const View &v, const QTransform &place, const RaptorShape &r)
{
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    setWorld(p, v);
    p.setTransform(place, true);
    p.setClipPath(r.body.united(r.nearThigh));
    // Muscles under the skin: the long neck muscle from behind the jaw to the shoulder, the
    // ribs showing faintly over the deep chest, the edge of the thigh's big muscle, the
    // muscle along the tail.
    crease(p, curve({-41.5, -47.5}, {-38.5, -44.5}, {-36.5, -39.5}, {-31.0, -35.5}), 0.7, 60, 40);
    for (int i = 0; i < 5; ++i) {
        const double x = -25.0 + i * 3.4;
        crease(
            p,
            curve({x + 1.0, -36.5}, {x - 0.5, -33.0}, {x - 1.5, -29.0}, {x - 2.2, -25.5 + i * 0.2}),
            0.6, 22, 16);
    }
    crease(p, curve({11.5, -34.5}, {22.0, -35.6}, {36.0, -36.6}, {52.0, -37.4}), 0.6, 35, 30);
    crease(p, curve({8.5, -36.5}, {8.0, -31.0}, {3.0, -26.0}, {-7.5, -21.5}), 0.8, 45, 25);
    p.setClipping(false);
    // The hollow in front of the eye, with the bone's lit rim below it.
    {
        QRadialGradient g(QPointF(-52.0, -49.4), 3.2);
        g.setColorAt(0, QColor(50, 30, 16, 110));
        g.setColorAt(1, QColor(50, 30, 16, 0));
        p.save();
        p.translate(-52.0, -49.4);
        p.rotate(-14);
        p.scale(1.0, 0.42);
        p.translate(52.0, 49.4);
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(QPointF(-52.0, -49.4), 3.2, 3.2);
        p.restore();
        crease(p, curve({-56.5, -47.6}, {-54.0, -48.0}, {-51.0, -48.4}, {-48.5, -49.2}), 0.4, 0,
               45);
    }
    // The jaw muscle bulging behind the eye, and the line of the lower jaw.
    crease(p, curve({-44.0, -48.8}, {-42.6, -48.0}, {-42.2, -46.6}, {-43.4, -45.4}), 0.5, 40, 30);
    crease(p, curve({-61.0, -44.9}, {-56.0, -44.7}, {-50.0, -44.7}, {-45.5, -45.0}), 0.35, 35, 0);
    // The mouth: dark gap, teeth.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(62, 26, 24));
    p.drawPath(r.mouth);
    for (size_t i = 0; i < r.teeth.size(); ++i) {
        const int k = static_cast<int>(i);
        p.setBrush(QColor(222 - k, 208 - k, 172 - k));
        p.setPen(QPen(QColor(90, 70, 50, 120), 0.06));
        p.drawPath(r.teeth[i]);
    }
    p.setPen(Qt::NoPen);
    // Nostril: a dark slit under a lit rim.
    p.setBrush(QColor(36, 22, 16));
    p.save();
    p.translate(r.nostril);
    p.rotate(-12);
    p.drawEllipse(QPointF(0, 0), 0.75, 0.32);
    p.restore();
    p.setBrush(QColor(255, 236, 200, 60));
    p.drawEllipse(r.nostril + QPointF(-0.1, -0.45), 0.8, 0.2);
    // The eye under a heavy brow: a golden iris, a round pupil, a wet highlight.
    p.setBrush(QColor(60, 40, 26, 170));
    p.drawEllipse(r.eye + QPointF(0.1, 0.05), 1.45, 1.25); // the socket
    p.setBrush(QColor(206, 150, 38));
    p.drawEllipse(r.eye, 1.0, 0.9);
    QRadialGradient iris(r.eye, 1.0);
    iris.setColorAt(0.5, QColor(120, 70, 20, 0));
    iris.setColorAt(1, QColor(90, 50, 16, 200));
    p.setBrush(iris);
    p.drawEllipse(r.eye, 1.0, 0.9);
    p.setBrush(QColor(14, 10, 8));
    p.drawEllipse(r.eye + QPointF(-0.05, 0), 0.45, 0.45);
    p.setBrush(QColor(255, 250, 236));
    p.drawEllipse(r.eye + QPointF(-0.38, -0.38), 0.2, 0.17);
    p.setBrush(QColor(74, 50, 32, 200)); // the brow ridge shading the top of the eye
    QPainterPath brow;
    brow.moveTo(r.eye + QPointF(-1.9, -0.5));
    brow.cubicTo(r.eye + QPointF(-1.0, -1.5), r.eye + QPointF(1.2, -1.6),
                 r.eye + QPointF(1.9, -0.6));
    brow.cubicTo(r.eye + QPointF(1.0, -0.95), r.eye + QPointF(-0.8, -0.9),
                 r.eye + QPointF(-1.9, -0.5));
    p.drawPath(brow);
    crease(p,
           curve(r.eye + QPointF(-2.0, -1.4), r.eye + QPointF(-0.8, -2.2),
                 r.eye + QPointF(1.0, -2.1), r.eye + QPointF(2.2, -1.3)),
           0.4, 0, 70);
    p.end();
}

} // namespace paint
