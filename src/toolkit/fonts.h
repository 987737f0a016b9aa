// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFlags>
#include <QFont>
#include <QString>

// The face, sizes and styles of every text of the lesson's controls, and the frame of its
// windows.

enum class FontStyle { Regular = 0, Bold = 1, Underline = 2 };
Q_DECLARE_FLAGS(FontStyles, FontStyle)
Q_DECLARE_OPERATORS_FOR_FLAGS(FontStyles)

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
QFont lessonFont(double points = 8.25, FontStyles style = {});

// Fixed-size windows with a single border and no minimise or maximise button; only the photo
// viewer has a control box (system menu and close box).
Qt::WindowFlags lessonWindowFlags(bool controlBox);
