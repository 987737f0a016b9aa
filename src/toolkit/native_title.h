// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

// Qt writes the application's name into a title bar whose title is empty. The lesson's
// messages with an empty title must show an empty title bar, so on X11 the window's name
// properties are cleared on the display server once the native window exists.
void keepTitleBarEmpty(QWidget *window);
