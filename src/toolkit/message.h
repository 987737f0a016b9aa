// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

// The lesson's feedback message: a modal box with the text (a line feed starts a new line),
// the title (an empty title leaves the title bar empty), one OK button and no icon. Returns
// when the pupil has closed it. It is modal over its owner (the window that asks, or the active
// window when none is given), which gets the keyboard back afterwards.
class QWidget;
void Message(QWidget *owner, const QString &text, const QString &title);

// Tests may record the messages instead of showing them; an empty function shows them again.
using MessageRecorder = std::function<void(const QString &text, const QString &title)>;
void setMessageRecorder(MessageRecorder recorder);

// Puts the keyboard back into a window after a modal box or the viewer has closed: with no
// window manager (a bare X server, some kiosks) Qt activates nothing by itself.
void reactivate(QWidget *window);
