// The lesson started exactly as its program starts it, ending after the start window's first
// paint: a start-up figure that does not depend on a display server, for callgrind. The
// program itself has no such switch.

#include "first_paint.h"
#include "flow/form.h"
#include "flow/shell.h"
#include "look/style.h"
#include "version.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

int main(int, char **argv)
{
    static int qtArgc = 1;
    static char *qtArgv[] = {argv[0], nullptr};
    QApplication app(qtArgc, qtArgv);
    QCoreApplication::setApplicationVersion(QStringLiteral(PAYSAGES_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(PAYSAGES_APP_ID));
    QTranslator qtFrench;
    if (qtFrench.load(QStringLiteral("qtbase_fr"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtFrench);
    setUpLook(app);
    Shell::start();
    new QuitAfterFirstPaint(Shell::currentStage());
    return QApplication::exec();
}
