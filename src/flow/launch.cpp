#include "flow/launch.h"

#include "assets/catalogue.h"
#include "flow/stages.h"
#include "look/style.h"
#include "version.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

void startEarly()
{
    readFontConfigurationEarly();
}

void prepareLesson(QApplication &app)
{
    Catalogue::prefetch(stageName(0));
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
