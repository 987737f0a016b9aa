// SPDX-License-Identifier: GPL-3.0-or-later
// The present-day hillside at any size: world units are the 141 x 530 picture's pixels, so
// scale 2 paints a 282 x 1060 image of the same view with twice the detail.
#pragma once

#include <QImage>

namespace paint {

QImage hillside(double scale);

} // namespace paint
