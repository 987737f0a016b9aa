// SPDX-License-Identifier: GPL-3.0-or-later
// The lesson started exactly as its program starts it, ending after the start window's first
// paint: a start-up figure that does not depend on a display server, for callgrind. The
// program itself has no such switch.

#include "first_paint.h"
#include "lesson/launch.h"
#include "lesson/shell.h"
#include "toolkit/form.h"

int main(int, char **argv)
{
    return runLesson(argv[0], [] { new QuitAfterFirstPaint(Shell::currentStage()); });
}
