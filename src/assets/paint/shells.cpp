// SPDX-License-Identifier: GPL-3.0-or-later
#include "shells.h"

#include <algorithm>
#include <cmath>

namespace paint {

void stampShell(Surface &s, const Shell &sh)
{
    const double r = sh.size * 1.1;
    const double ca = std::cos(sh.angle), sa = std::sin(sh.angle);
    const double cc = std::cos(sh.cutAngle), sc = std::sin(sh.cutAngle);
    const double relief = sh.size * 0.22;
    forWorldRect(
        s.view, sh.x - r, sh.y - r, sh.x + r, sh.y + r, [&](int px, int py, double wx, double wy) {
            // Local frame: u along the shell's axis, v across it.
            const double dx = wx - sh.x, dy = wy - sh.y;
            const double u = dx * ca + dy * sa, v = -dx * sa + dy * ca;
            const double rr = std::hypot(u, v) / sh.size;
            const double th = std::atan2(v, u);
            if (std::fabs(th) > 1.25 || rr > 1.0)
                return;
            // Rounded fan: the rim pulls in towards the hinge at both sides.
            const double edge = 1.0 - 0.22 * th * th;
            const double t = rr / edge;
            if (t > 1.0 || rr < 0.03)
                return;
            if (sh.broken && (u - sh.size * 0.5) * cc + v * sc > sh.cutOffset * sh.size)
                return;
            const double dome = std::sqrt(std::max(0.0, 1.0 - t * t)) * std::min(1.0, t * 4);
            const double rib = 0.5 + 0.5 * std::cos(th * sh.ribs);
            const double ribH = rib * 0.18 * std::min(1.0, rr * 2.0);
            double hgt;
            if (sh.inside) // hollow: a raised rim around a bowl
                hgt = (1.0 - dome * 0.6) * 0.75 + ribH * 0.3 * t;
            else
                hgt = dome + ribH;
            hgt = sh.base + hgt * relief;
            float &cur = s.h(px, py);
            if (hgt <= cur)
                return;
            cur = static_cast<float>(hgt);
            const double ring = 0.5 + 0.5 * std::sin(rr * 38.0 + sh.ribs);
            Rgb c = mix(sh.colour, sh.band, ring * ring * 0.55);
            if (sh.inside)
                c = mix(sh.colour, sh.band, 0.15);
            else
                c = c * (0.92 + 0.12 * rib);
            c = c * (0.78 + 0.22 * smoothstep(1.0, 0.86, t)); // darker lip
            s.a(px, py) = c;
        });
}

void stampSpiral(Surface &s, double x, double y, double size, double angle, Rgb colour)
{
    // A turret shell: a tapering cone of whorls, apex away from the aperture.
    const double ca = std::cos(angle), sa = std::sin(angle);
    const double r = size;
    forWorldRect(s.view, x - r, y - r, x + r, y + r, [&](int px, int py, double wx, double wy) {
        const double dx = wx - x, dy = wy - y;
        const double u = (dx * ca + dy * sa) / size; // 0 at aperture, 1 at apex
        const double v = (-dx * sa + dy * ca) / size;
        const double along = u * 0.5 + 0.5;
        if (along < 0 || along > 1)
            return;
        const double halfW = 0.36 * (1.0 - along) + 0.03;
        if (std::fabs(v) > halfW)
            return;
        const double across = v / halfW;
        const double whorl = std::fmod(along * 9.0 + across * 0.6 + 10.0, 1.0);
        const double hgt = std::sqrt(1.0 - across * across) * halfW * size * 0.9 *
                           (0.8 + 0.2 * std::sin(whorl * M_PI));
        float &cur = s.h(px, py);
        if (hgt <= cur)
            return;
        cur = static_cast<float>(hgt);
        s.a(px, py) = colour * (0.75 + 0.3 * std::sin(whorl * M_PI));
    });
}

} // namespace paint
