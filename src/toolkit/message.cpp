// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/message.h"

#include "toolkit/native_title.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

namespace {
MessageRecorder &recorder()
{
    // A function-local static, so it exists before any test sets it; it starts empty, which means
    // messages are shown.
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

void Message(QWidget *window, const QString &text, const QString &title)
{
    // With a recorder set, no box is made and the call returns at once, so tests never enter a
    // modal loop.
    if (recorder()) {
        recorder()(text, title);
        return;
    }
    // A QPointer becomes null if the owner is destroyed while exec() runs events; reactivate then
    // gets null and does nothing.
    QPointer<QWidget> owner = window;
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
