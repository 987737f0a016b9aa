// SPDX-License-Identifier: GPL-3.0-or-later
#include "lesson/launch.h"

#include "assets/catalogue.h"
#include "lesson/shell.h"
#include "lesson/stages.h"
#include "look/style.h"
#include "toolkit/fonts.h"
#include "version.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// Everything the lesson sets up once, before its first window: its version, its desktop
// entry, Qt's own strings in French and the shared look. The first window's pictures start
// decoding on a thread of their own meanwhile.
void prepareLesson(QApplication &app)
{
    Catalogue::prefetch(stagePictures(0));
    QCoreApplication::setApplicationVersion(QStringLiteral(PAYSAGES_VERSION));
    // Ties the windows to the installed desktop entry, hence to its icon under Wayland.
    QGuiApplication::setDesktopFileName(QStringLiteral(PAYSAGES_APP_ID));
    // The lesson is in French whatever the machine's language, so are Qt's own strings a pupil
    // can meet (a text box's context menu); without the translations Qt's English ones remain.
    auto *qtFrench = new QTranslator(&app);
    if (qtFrench->load(QStringLiteral("qtbase_fr"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qtFrench);
    setUpLook(app);
}

} // namespace

int runLesson(char *programPath, void (*started)())
{
#ifdef __GLIBC__
    mallopt(M_ARENA_MAX, 1);
#endif
    // Needs no application object: it runs on a second core while Qt connects to the display.
    readFontConfigurationEarly();
    static int qtArgc = 1;
    static char *qtArgv[] = {programPath, nullptr};
    QApplication app(qtArgc, qtArgv);
    prepareLesson(app);
    Shell::start();
    if (started)
        started();
    return QApplication::exec();
}
