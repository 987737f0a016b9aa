// SPDX-License-Identifier: GPL-3.0-or-later
// Dry-country scrub for the painted landscapes: one low bush at a time, modelled in light.
#pragma once

#include "kit.h"

#include <QImage>

namespace paint {

// A bush standing at (x, y) (its foot, world units), size its height: a ragged crown of many
// small lobes lit from the upper left, dark twigs showing through, dust on the leaves, a
// contact shadow to its right and, on some, bare twigs poking out. far fades it towards haze.
// Every choice (kind, shape, colour) is drawn from rng, so the caller's sequence decides it.
void paintScrub(QImage &img, const View &v, double x, double y, double size, double far, Rgb haze,
                Rng &rng);

} // namespace paint
