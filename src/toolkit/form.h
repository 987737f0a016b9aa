// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/design.h"
#include "toolkit/picture.h"

#include "toolkit/picture_provider.h"

#include <QPointer>
#include <QWidget>

#include <map>
#include <utility>
#include <vector>

// One window of the lesson, built from its design table, its pictures from the provider.
// Subclasses add the handlers.
class Form : public QWidget {
    Q_OBJECT
public:
    Form(const WindowDesign &window, const Design &controls, FocusOrder focus,
         const PictureProvider &pictures);

    const char *name() const { return m_window.name; }

    // The control of the design with that name and index (-1 for a control of its own).
    QObject *controlObject(const char *name, int index = -1) const;
    template <class T> T *control(const char *name, int index = -1) const
    {
        return qobject_cast<T *>(controlObject(name, index));
    }

    // The window's load handler, run once it is built and before it is shown.
    virtual void Form_Load() {}

    // Shows the window as its design places it and gives the focus to the first control of
    // its focus order that is visible and enabled.
    void showWindow();

    // Unloads the window from inside one of its own handlers: it disappears at once, its
    // timers stop, and it is destroyed once the handler has returned.
    void unload();
    bool isUnloaded() const { return m_unloaded; }

    // The focus order as widgets, for the focus rules and their tests.
    QList<QWidget *> focusOrder() const;

    // Gives a control of the window one of the lesson's pointers, painted for the screen the
    // window is on (and again whenever the window moves to a screen of another scale).
    void setPointer(QWidget *control, Pointer pointer);

signals:
    // Emitted by the window's handlers when its work is done: whoever showed it decides, at
    // once, what follows.
    void finished();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void applyPointers();

    WindowDesign m_window;
    FocusOrder m_focus;
    const PictureProvider &m_pictures;
    Picture m_background;
    std::vector<std::pair<QPointer<QWidget>, Pointer>> m_pointers;
    std::map<std::pair<QString, int>, QObject *> m_controls;
    bool m_unloaded = false;
    bool m_placed = false;

    friend void buildControls(Form &form, const Design &controls, const PictureProvider &pictures);
};
