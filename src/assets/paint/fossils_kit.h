// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers shared by the fossil close-ups: fine detail through a lens, dust in the hollows and
// the soft edges of a field photograph.
#pragma once

#include "kit.h"

#include <QImage>
#include <functional>
#include <vector>

namespace paint {

// Paints at a whole multiple of the view's scale, at least minScale output pixels per world
// unit, and reduces the result to the view, so detail finer than a pixel averages out as it
// does through a lens instead of aliasing.
QImage paintFine(const View &v, double minScale, const std::function<QImage(const View &)> &fn);

// A smooth function of world position sampled on a coarse grid of the view and read back
// bilinearly: broad noise costs a fraction of computing it at every pixel.
class SmoothField {
public:
    template <typename Fn> SmoothField(const View &v, double spacing, Fn fn) : m_spacing(spacing)
    {
        m_x0 = v.ox - 2 * spacing;
        m_y0 = v.oy - 2 * spacing;
        m_w = static_cast<int>(v.width / v.scale / spacing) + 5;
        m_h = static_cast<int>(v.height / v.scale / spacing) + 5;
        m_data.resize(static_cast<size_t>(m_w) * m_h);
        for (int j = 0; j < m_h; ++j)
            for (int i = 0; i < m_w; ++i)
                m_data[static_cast<size_t>(j) * m_w + i] =
                    static_cast<float>(fn(m_x0 + i * spacing, m_y0 + j * spacing));
    }
    double at(double x, double y) const;

private:
    double m_spacing, m_x0 = 0, m_y0 = 0;
    int m_w = 0, m_h = 0;
    std::vector<float> m_data;
};

// Sediment settles where the surface is lower than its surroundings: mixes the albedo towards
// dust by how deep each point lies below the surface blurred over radius world units.
void settleDust(Surface &s, Rgb dust, double radius, double depthForFull, double strength);

// Softens the picture towards its corners, as a close-up lens does away from its focus; the
// blur is given in world units.
void lensFalloff(QImage &img, const View &v, double blur);

} // namespace paint
