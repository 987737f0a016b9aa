// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/design.h"

class Form;
class QObject;

// Makes the widgets of a design table inside a window, keeping the table's stacking order.
// The pictures the table names come from the provider.
void buildControls(Form &form, const Design &controls, const PictureProvider &pictures);

// The tag of a control (a text the program keeps with it; the photo viewer shows it).
QString tagOf(const QObject *control);
