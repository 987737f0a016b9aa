// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/program.h"

#include <QApplication>
#include <QFileInfo>
#include <QWidget>

namespace {
QString &folderOverride()
{
    static QString folder;
    return folder;
}
bool ended = false;
} // namespace

QString programFolder()
{
    if (!folderOverride().isEmpty())
        return folderOverride();
    const QFileInfo exe(QCoreApplication::applicationFilePath());
    const QString resolved = exe.canonicalPath();
    return resolved.isEmpty() ? exe.absolutePath() : resolved;
}

void setProgramFolderForTesting(const QString &folder)
{
    folderOverride() = folder;
}

void endProgram()
{
    ended = true;
    // Hiding sends no close event, so no window's handler runs. QCoreApplication::quit()
    // would first offer every window a close event; exit() leaves the event loops directly.
    for (QWidget *w : QApplication::topLevelWidgets())
        w->hide();
    QCoreApplication::exit(0);
}

bool programEnded()
{
    return ended;
}

void resetProgramEndedForTesting()
{
    ended = false;
}
