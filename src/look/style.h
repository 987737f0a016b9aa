// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/design.h"

class QApplication;

// The lesson's shared colours.
namespace Colour {
constexpr QRgb Sheet = 0xFFE0C0;       // course sheets and their bottom buttons
constexpr QRgb Viewer = 0x404040;      // photo viewer background
constexpr QRgb ViewerText = 0xE0E0E0;  // photo viewer caption
constexpr QRgb Button = 0xC0C0FF;      // coloured buttons, stage-3 answer controls
constexpr QRgb Good = 0xC0FFC0;        // the "BON" marks
constexpr QRgb Goal = 0xFFFFC0;        // the "But:" boxes
constexpr QRgb Signature = 0x808080;   // signature and credit line
constexpr QRgb Interactive = 0xFF0000; // red words, titles of the sheets
constexpr QRgb Highlight = 0xFFFF80;   // pale yellow over dark pictures: ages, arrows, "Agrandir"
} // namespace Colour

// The small grey signature of the course sheets and the last two exercise windows.
namespace design {
Control signature(const char *name, int left, int top);
}

// Sets the application-wide look once, before any window: a style that paints the palette's
// button colour and the lesson's default font, whatever the desktop theme says.
void setUpLook(QApplication &app);
