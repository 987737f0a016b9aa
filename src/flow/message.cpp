/*
 * Shows feedback messages modally over the current stage window, or passes them to a recorder
 * function when one is set, then gives keyboard focus back to the owning window.
 */
#include "flow/message.h"

#include "flow/form.h"
#include "flow/native_title.h"
#include "flow/shell.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

namespace {
MessageRecorder &recorder()
{
    static MessageRecorder r;
    return r;
}
} // namespace

void setMessageRecorder(MessageRecorder r)
{
    recorder() = std::move(r);
}

void reactivate(QWidget *window)
{
    if (window && window->isVisible()) {
        window->activateWindow();
    }
}

void Message(const QString &text, const QString &title)
{
    if (recorder()) {
        recorder()(text, title);
        return;
    }
    // QPointer turns null if the owner is deleted while the box runs, so reactivate then receives
    // null and does nothing.
    QPointer<QWidget> owner = Shell::currentStage();
    if (!owner)
        owner = QApplication::activeWindow();
    QMessageBox box(owner);
    box.setIcon(QMessageBox::NoIcon);
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setStandardButtons(QMessageBox::Ok);
    box.setWindowTitle(title);
    if (title.isEmpty())
        keepTitleBarEmpty(&box);
    box.exec();
    reactivate(owner);
}
