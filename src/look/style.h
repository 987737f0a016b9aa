#pragma once

#include "flow/design.h"

#include <QCursor>
#include <QFont>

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
} // namespace Colour

// The small grey signature of the course sheets and the last two exercise windows.
Control signature(const char *name, int left, int top);

// Font sizes are given in points at 96 dpi and used as pixel sizes, so layouts do not depend
// on the dots per inch a screen reports: 8.25 pt = 11 px, 9.75 = 13, 12 = 16, 13.5 = 18, 18 = 24.
int pixelSize(double points);

// Starts reading the machine's font configuration on a thread of its own. It needs no
// application object, so the program calls it first, and it runs while Qt connects to the
// display; the first font lookup then waits for it instead of reading it again.
void readFontConfigurationEarly();

// "MS Sans Serif" where it is installed, else Liberation Sans (close metrics), else the
// system's sans-serif face.
QString lessonFamily();

// The face standing in for "MS Sans Serif" is a little narrower and its lines a little lower
// than the classic face the layouts were made with; the lesson's fonts are widened and its
// labels' lines spaced so that wrapped paragraphs break and stack where the layouts expect
// (course-sheet gaps lie over their words).
int lineHeight(const QFont &font);
QFont lessonFont(double points = 8.25, int style = Regular);

// Sets the application-wide look once, before any window: a style that paints the palette's
// button colour and the lesson's default font, whatever the desktop theme says.
void setUpLook(QApplication &app);

// Fixed-size windows with a single border and no minimise or maximise button; only the photo
// viewer has a control box (system menu and close box).
Qt::WindowFlags lessonWindowFlags(bool controlBox);

// The custom pointers of the clickable pictures and words.
QCursor pointerCursor(Pointer pointer);
