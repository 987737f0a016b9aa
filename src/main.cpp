#include "flow/shell.h"
#include "look/style.h"
#include "version.h"

#include <QApplication>

int main(int, char **argv)
{
    // The program reads no command line: Qt is given the program's name and nothing else.
    static int qtArgc = 1;
    static char *qtArgv[] = {argv[0], nullptr};
    QApplication app(qtArgc, qtArgv);
    QCoreApplication::setApplicationVersion(QStringLiteral(PAYSAGES_VERSION));
    setUpLook(app);
    Shell::start();
    return QApplication::exec();
}
