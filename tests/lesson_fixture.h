// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Shared helpers for the tests that drive the lesson's real windows.

#include "lesson/shell.h"
#include "stages/Reconstituer2.h"
#include "toolkit/controls.h"
#include "toolkit/form.h"
#include "toolkit/message.h"

#include <QApplication>
#include <QPair>
#include <QTest>

#include <functional>

using Shown = QPair<QString, QString>; // text, title

// Records every feedback message; an optional action runs while the message is "open", as the
// pupil reading it would see the screen.
class MessageLog {
public:
    explicit MessageLog(std::function<void()> whileOpen = {})
    {
        setMessageRecorder([this, whileOpen](const QString &text, const QString &title) {
            shown.append({text, title});
            if (whileOpen)
                whileOpen();
        });
    }
    ~MessageLog() { setMessageRecorder({}); }
    MessageLog(const MessageLog &) = delete;
    MessageLog &operator=(const MessageLog &) = delete;

    QList<Shown> shown;
};

// Removes every window a test left behind, so that each test starts with an empty screen.
inline void closeAllWindows()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *form = qobject_cast<Form *>(w))
            form->unload();
        else
            w->deleteLater();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The top-level windows on screen.
inline QList<QWidget *> visibleWindows()
{
    QList<QWidget *> shown;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->isVisible())
            shown.append(w);
    }
    return shown;
}

// Calls `seen` whenever `watched` receives an event of type `type`, as it arrives, until the
// spy goes.
class EventSpy : public QObject {
public:
    EventSpy(QObject *watched, QEvent::Type type, std::function<void()> seen)
        : type(type), seen(std::move(seen))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == type)
            seen();
        return false;
    }

private:
    QEvent::Type type;
    std::function<void()> seen;
};

// Types a text key by key, accents included (QTest::keyClicks takes only ASCII).
inline void typeText(QWidget *widget, const QString &text)
{
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

// Drags a landscape card of stage 4 as the pupil does: presses the left button on the card,
// moves in two steps and releases at `point` (window coordinates). The card keeps the mouse
// meanwhile, so every event goes to it, in its own coordinates, as the window system delivers
// them.
inline void dragCard(Reconstituer2 &w, int card, QPoint point)
{
    PictureBox *source = w.ImgRecons[card];
    const QPoint grip(30, 20);
    const QPoint to = source->mapFrom(&w, point);
    QTest::mousePress(source, Qt::LeftButton, {}, grip);
    QTest::mouseMove(source, (grip + to) / 2);
    QTest::mouseMove(source, to);
    QTest::mouseRelease(source, Qt::LeftButton, {}, to);
}

inline void dropOnFrame(Reconstituer2 &w, int card, int frame)
{
    dragCard(w, card, w.Resultat[frame]->geometry().center());
}

template <class Stage> Stage *currentAs()
{
    return qobject_cast<Stage *>(Shell::currentStage());
}
