#include "flow/launch.h"
#include "flow/shell.h"

#include <QApplication>

int main(int, char **argv)
{
    // The program reads no command line: Qt is given the program's name and nothing else.
    startEarly();
    static int qtArgc = 1;
    static char *qtArgv[] = {argv[0], nullptr};
    QApplication app(qtArgc, qtArgv);
    prepareLesson(app);
    Shell::start();
    return QApplication::exec();
}
