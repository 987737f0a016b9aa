// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>

// Window designs are laid out in twips: 15 twips make one logical pixel at 96 dpi. Qt's own
// high-dpi scaling takes the logical pixels from there, so the layouts never depend on the
// dots per inch that a screen reports.
constexpr int kTwipsPerPixel = 15;

// Rounds to the nearest pixel; a few design values are not whole pixels.
constexpr int px(int twips)
{
    return twips >= 0 ? (twips + kTwipsPerPixel / 2) / kTwipsPerPixel
                      : -((-twips + kTwipsPerPixel / 2) / kTwipsPerPixel);
}

constexpr int twips(int pixels)
{
    return pixels * kTwipsPerPixel;
}

// A rectangle given as left, top, width, height in twips.
struct TwipsRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    QRect toPixels() const { return QRect(px(left), px(top), px(width), px(height)); }
};
