// SPDX-License-Identifier: GPL-3.0-or-later
#include "present_shells.h"

#include <algorithm>
#include <cmath>

namespace paint {

namespace {

// A valve in its own frame: u from the hinge (0) towards the far rim (1), v across, both in
// units of the shell's length. Returns false outside the outline; otherwise the height of the
// outer surface (0..1), the height of its ribs and where the pixel lies on it.
struct ValvePoint {
    double dome = 0, rib = 0, growth = 0, radial = 0, rim = 0;
    bool ear = false;
};

bool valveAt(const BeachShell &sh, double u, double v, ValvePoint &out)
{
    const bool scallop = sh.kind == BeachShellKind::Scallop;
    // The rim is chipped here and there, more on a worn shell.
    const double ang = std::atan2(v, u - 0.5);
    const double chip = 1.0 - (0.015 + 0.04 * sh.wear) *
                                  std::max(0.0, valueNoise(ang * 4, 0.5, sh.seed + 11) * 2 - 0.4);
    double rr;
    if (scallop) {
        const double cu = 0.53;
        rr = std::hypot(u - cu, v) / (0.47 * chip);
        const double fan = std::atan2(std::fabs(v), u + 0.06);
        // The fan narrows to the hinge; two flat ears stand either side of it.
        const bool inFan = fan < 0.74 && rr < 1;
        const bool ear = u > -0.02 && u < 0.17 &&
                         std::fabs(v) < (v > 0 ? 0.3 : 0.24) - 0.5 * std::max(0.0, u - 0.08);
        if (!inFan && !ear)
            return false;
        out.ear = !inFan;
        out.rim = rr;
    } else if (sh.kind == BeachShellKind::Mussel || sh.kind == BeachShellKind::Razor) {
        // Mussel: a rounded wedge swelling from the pointed beak, the lower edge straighter.
        // Razor: a long, narrow, slightly curved tube with squared ends.
        const bool mussel = sh.kind == BeachShellKind::Mussel;
        if (u < 0 || u > 1)
            return false;
        const double bow = v - (mussel ? 0.14 * u * u - 0.05 : 0.12 * (u - 0.5) * (u - 0.5));
        double halfW;
        if (mussel)
            halfW = 0.23 * (u < 0.7 ? std::pow(u / 0.7, 0.8)
                                    : std::sqrt(std::max(0.0, 1 - std::pow((u - 0.7) / 0.3, 2))));
        else
            halfW =
                0.085 * std::sqrt(std::max(
                            0.0, 1 - std::pow(std::max(0.0, std::fabs(u - 0.5) - 0.47) / 0.03, 2)));
        halfW *= chip;
        if (halfW <= 0 || std::fabs(bow) >= halfW)
            return false;
        const double across = bow / halfW;
        out.rim = std::max(std::fabs(across), mussel ? std::hypot(u - 0.45, 0.0) / 0.55 : 0.0);
        out.radial = across;
        out.growth = mussel ? std::hypot(u + 0.02, bow * 1.6) : u;
        // The mussel's crest runs from the beak nearer its upper edge.
        const double crest = mussel ? across + 0.3 : across;
        out.dome = std::sqrt(std::max(0.0, 1 - crest * crest / (crest > 0 ? 1.69 : 0.49))) *
                   (mussel ? smoothstep(0.0, 0.25, u) * 0.7 + 0.3 : 1.0);
        out.rib = 0;
        return true;
    } else {
        // Cockle: rounded, a little oblique, the beak at the hinge.
        const double w = v - 0.08 * (u - 0.5);
        rr = std::hypot((u - 0.5) / 0.5, w / 0.46) / chip;
        if (rr >= 1)
            return false;
        const double beak = std::atan2(std::fabs(v), u + 0.04);
        if (u < 0.2 && beak > 1.25)
            return false;
        out.rim = rr;
    }
    const double du = u + 0.02;
    out.radial = std::atan2(v, du);
    out.growth = std::hypot(du, v);
    if (out.ear) {
        out.dome = 0.25 * (1 - u / 0.17);
        out.rib = 0;
        return true;
    }
    const double centreU = scallop ? 0.4 : 0.32;
    const double d = std::hypot((u - centreU) / 0.62, v / 0.5);
    out.dome = std::sqrt(std::max(0.0, 1 - d * d * 0.9)) * smoothstep(1.0, 0.88, out.rim);
    // Ribs: squared on a scallop, rounded on a cockle, fading towards the hinge and on wear.
    // The ribs are not evenly spaced: they crowd and spread across the fan, and each has
    // its own strength.
    const double phase = out.radial * sh.ribs / 1.7 +
                         0.4 * valueNoise(out.radial * sh.ribs * 0.18, 0.5, sh.seed + 14);
    const double c = 0.5 + 0.5 * std::cos(2 * M_PI * phase);
    const double profile = scallop ? smoothstep(0.25, 0.6, c) : std::pow(c, 0.7);
    const double strength =
        0.7 + 0.45 * hashUnit(static_cast<int>(std::floor(phase + 0.5)), 3, sh.seed + 15);
    out.rib = profile * strength * std::min(1.0, out.growth * 2.5) * (1.0 - 0.8 * sh.wear);
    return true;
}

} // namespace

void stampBeachShell(Surface &s, const BeachShell &sh, double sandLevel, const GroundView *ground)
{
    const double r = sh.size * 0.75;
    const double ca = std::cos(sh.angle), sa = std::sin(sh.angle);
    const double cc = std::cos(sh.breakAngle), sc = std::sin(sh.breakAngle);
    const bool bivalve = sh.kind != BeachShellKind::Turret && sh.kind != BeachShellKind::Periwinkle;
    // Sunk this far below the sand surface (a valve lying hollow side up rests on its rim).
    const double sink = sh.burial * sh.size * (sh.inside ? 0.0 : 0.13);
    const double holdSand = hashUnit(static_cast<int>(sh.seed), 5, 7103) < 0.6
                                ? 0.2 + 0.5 * hashUnit(static_cast<int>(sh.seed), 6, 7103)
                                : 0.0;
    auto stamp = [&](int px, int py, double wx, double wy, double k) {
        const double dx = (wx - sh.x) / sh.size, dy = (wy - sh.y) / sh.size;
        // u runs from the hinge (or apex) at -0.5 to the rim at +0.5, here shifted to 0..1.
        const double u = dx * ca + dy * sa + 0.5, v = -dx * sa + dy * ca;
        double hgt = 0;
        Rgb col;
        bool filled = false;
        if (bivalve) {
            ValvePoint p;
            if (!valveAt(sh, u, v, p))
                return;
            // The missing piece of a broken valve, lost along a jagged line.
            const double jag =
                0.05 * valueNoise((-(u - sh.brokenAt) * sc + v * cc) * 9, 0.5, sh.seed + 12) +
                0.02 * valueNoise((-(u - sh.brokenAt) * sc + v * cc) * 30, 1.5, sh.seed + 13);
            if ((u - sh.brokenAt) * cc + v * sc > jag)
                return;
            const bool scallop = sh.kind == BeachShellKind::Scallop;
            const double lamella = 0.5 + 0.5 * std::sin(p.growth * (scallop ? 90 : 60) +
                                                        3 * valueNoise(p.radial * 3, 0, sh.seed));
            const double relief =
                sh.size * (scallop ? 0.13
                                   : (sh.kind == BeachShellKind::Mussel
                                          ? 0.15
                                          : (sh.kind == BeachShellKind::Razor ? 0.07 : 0.2)));
            // Colour: growth bands, darker ribs on some, mottled patches.
            const double bands =
                0.5 +
                0.5 * std::sin(p.growth * 22 + 4 * fbm(p.radial, p.growth * 2, sh.seed + 3, 2));
            if (sh.inside) { // hollow side up: a bowl, the bands showing faintly through
                const double lip = smoothstep(0.85, 0.97, p.rim) * smoothstep(1.02, 0.95, p.rim);
                hgt = relief * (1.0 - 0.85 * p.dome + 0.06 * lip + 0.04 * p.rib * lip);
                col = mix(mix(sh.colour, sh.inner, 0.45), sh.band, 0.2 * bands);
                col = col * (0.92 + 0.06 * lamella + 0.04 * p.rib);
                // Many hold a little damp sand in the bottom of the bowl.
                if (p.rim < 0.93 && hgt < relief * holdSand) {
                    hgt = relief * holdSand;
                    filled = true;
                }
            } else {
                hgt = relief * (p.dome * 0.8 + (scallop ? 0.12 : 0.2) * p.rib +
                                0.02 * lamella * (1 - sh.wear));
                const double blotch = smoothstep(0.1, 0.45, fbm(u * 5, v * 5, sh.seed + 4, 3));
                col = mix(sh.colour, sh.band, 0.6 * bands * bands + 0.3 * blotch);
                col = col * (0.82 + 0.22 * p.rib);
                if (p.ear)
                    col = col * 0.95;
                if (sh.kind == BeachShellKind::Mussel) {
                    // Dark growth lines, a glossy skin catching the sky along the crest, and
                    // the pale nacre showing where the skin has worn off the edge and beak.
                    col = col * (0.88 + 0.2 * lamella);
                    col = mix(col, Rgb{176, 184, 204}, 0.4 * std::pow(p.dome, 8));
                    const double bare = smoothstep(0.82, 0.97, p.rim) + smoothstep(0.2, 0.05, u);
                    col = mix(col, sh.inner, clamp01(bare * (0.25 + 0.5 * sh.wear)));
                }
            }
        } else {
            // Spiral shells seen from the side: the apex at u = 0, the aperture towards 1.
            const bool turret = sh.kind == BeachShellKind::Turret;
            const double along = u;
            if (along < 0 || along > 1)
                return;
            const double halfW = turret
                                     ? 0.04 + 0.17 * std::pow(along, 0.85)
                                     : 0.03 + 0.45 * std::pow(along, 0.75) * (1.15 - 0.5 * along);
            const double end = turret ? 1.0 : 0.97;
            const double cap =
                along > end - halfW * 0.6
                    ? std::sqrt(std::max(
                          0.0, 1 - std::pow((along - end + halfW * 0.6) / (halfW * 0.6 + 1e-6), 2)))
                    : 1.0;
            const double hw = halfW * cap;
            if (std::fabs(v) >= hw)
                return;
            const double across = v / hw;
            // Whorls: each a rounded ring, the sutures slanting across the shell.
            const double turns = turret ? 11 : 3.2;
            const double w = along * turns + across * 0.25 * (turret ? 1 : 2);
            const double f = w - std::floor(w);
            const double whorl = std::sin(M_PI * f);
            const double round = std::sqrt(1 - across * across);
            hgt = sh.size * hw * 0.9 * round * (0.82 + 0.18 * whorl);
            // The aperture: a dark opening at the wide end, on the side facing the light.
            const bool aperture = !turret && along > 0.62 && across < -0.05 &&
                                  std::hypot((along - 0.8) / 0.16, (across + 0.45) / 0.42) < 1;
            const double spiral = 0.5 + 0.5 * std::sin(across * (turret ? 8 : 12) + along * 3);
            col = mix(sh.colour, sh.band, 0.5 * spiral + 0.3 * (1 - whorl));
            col = col * (0.68 + 0.32 * smoothstep(0.0, 0.18, f)); // the suture
            if (aperture) {
                hgt *= 0.55;
                col = sh.inner * 0.7;
            }
        }
        // Worn shells lose colour and shine; sand dusts the low parts and the buried edge.
        col = mix(col, Rgb{232, 226, 212}, 0.28 * sh.wear);
        const double tilt = (sh.tiltX * dx + sh.tiltY * dy) * sh.size;
        const double top = (sandLevel - sink + hgt + tilt) * k;
        float &cur = s.h(px, py);
        // Sand banked against the shell hides its margin along a ragged line.
        const double banked = sh.size * k * (0.01 + 0.05 * sh.burial) *
                              smoothstep(-0.4, 0.6, valueNoise(wx * 2.2, wy * 2.2, sh.seed + 21));
        if (top <= cur + banked)
            return;
        if (filled) {
            s.a(px, py) = s.a(px, py) * 0.82 + Rgb{4, 4, 6};
            cur = static_cast<float>(top);
            return;
        }
        const double above = (top - cur) / (sh.size * 0.08 * k + 1e-6);
        const double grains = hashUnit(static_cast<int>(std::floor(wx * 4)),
                                       static_cast<int>(std::floor(wy * 4)), sh.seed + 7);
        const double dust = smoothstep(0.6, 0.0, above) * 0.5 + (grains > 0.94 ? 0.3 : 0.0);
        s.a(px, py) = mix(col, s.a(px, py), clamp01(dust));
        cur = static_cast<float>(top);
    };
    if (ground)
        forGroundRect(s.view, *ground, sh.x - r, sh.y - r, sh.x + r, sh.y + r, stamp);
    else
        forWorldRect(s.view, sh.x - r, sh.y - r, sh.x + r, sh.y + r,
                     [&](int px, int py, double wx, double wy) { stamp(px, py, wx, wy, 1.0); });
}

} // namespace paint
