#pragma once

#include <QString>

#include <functional>

// The lesson's feedback message: a modal box with the text (a line feed starts a new line),
// the title (an empty title leaves the title bar empty), one OK button and no icon. Returns
// when the pupil has closed it.
void Message(const QString &text, const QString &title);

// Tests may record the messages instead of showing them; an empty function shows them again.
using MessageRecorder = std::function<void(const QString &text, const QString &title)>;
void setMessageRecorder(MessageRecorder recorder);

// Puts the keyboard back into a window after a modal box or the viewer has closed: with no
// window manager (a bare X server, some kiosks) Qt activates nothing by itself.
class QWidget;
void reactivate(QWidget *window);
