#pragma once

#include "flow/design.h"

class Form;
class QObject;

// Makes the widgets of a design table inside a window, keeping the table's stacking order.
void buildControls(Form &form, const Design &controls);

// The tag of a control (a text the program keeps with it; the photo viewer shows it).
QString tagOf(const QObject *control);
