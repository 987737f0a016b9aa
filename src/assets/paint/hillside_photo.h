// SPDX-License-Identifier: GPL-3.0-or-later
// The camera and the ground's section behind the hillside photograph: which distance, height
// and place up the slope each row of the picture shows.
#pragma once

#include "kit.h"

#include <vector>

namespace paint::hill {

// A level camera: focal length in picture units, the eye in metres above the field, the
// horizon's row and the optical axis's column.
constexpr double kFocal = 550, kEye = 1.7, kHorizon = 378, kAxis = 70.5;

// The section of the ground up the slope, sampled by arc length s in metres from the camera's
// foot: the field, the vineyard, the red outcrop, the wood, the scree and the cliff.
class Slope {
public:
    Slope();
    struct At {
        double s = 0, z = 1, g = 0; // arc length, distance ahead, height above the field
    };
    At atRow(double y) const; // what the picture shows on row y (picture units)
    double rowAt(double s) const { return sample(m_y, s); }
    double distAt(double s) const { return sample(m_z, s); }
    double heightAt(double s) const { return sample(m_g, s); }

private:
    static constexpr double kStep = 0.1;
    double sample(const std::vector<double> &v, double s) const;
    double m_arc0 = 0;
    std::vector<double> m_z, m_g, m_y;
};

} // namespace paint::hill
