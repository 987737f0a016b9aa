// The lesson started exactly as its program starts it, ending after the start window's first
// paint: a start-up figure that does not depend on a display server, for callgrind. The
// program itself has no such switch.

#include "first_paint.h"
#include "flow/form.h"
#include "flow/launch.h"
#include "flow/shell.h"

#include <QApplication>

int main(int, char **argv)
{
    startEarly();
    static int qtArgc = 1;
    static char *qtArgv[] = {argv[0], nullptr};
    QApplication app(qtArgc, qtArgv);
    prepareLesson(app);
    Shell::start();
    new QuitAfterFirstPaint(Shell::currentStage());
    return QApplication::exec();
}
