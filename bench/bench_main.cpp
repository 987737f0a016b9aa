// The lesson started exactly as its program starts it, ending after the start window's first
// paint: a start-up figure that does not depend on a display server, for callgrind. The
// program itself has no such switch.

#include "first_paint.h"
#include "flow/form.h"
#include "flow/launch.h"
#include "flow/shell.h"

int main(int, char **argv)
{
    return runLesson(argv[0], [] { new QuitAfterFirstPaint(Shell::currentStage()); });
}
