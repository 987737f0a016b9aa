// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/form.h"

#include "toolkit/builder.h"
#include "toolkit/focus.h"
#include "toolkit/fonts.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>

Form::Form(const WindowDesign &window, const Design &controls, FocusOrder focus,
           const PictureProvider &pictures)
    : QWidget(nullptr, lessonWindowFlags(window.controlBox)), m_window(window),
      m_focus(std::move(focus)), m_pictures(pictures)
{
    setObjectName(QLatin1String(window.name));
    setWindowTitle(window.caption);
    setFixedSize(px(window.clientWidth), px(window.clientHeight));
    if (!window.picture && window.background.isValid()) {
        QPalette p = palette();
        p.setColor(QPalette::Window, window.background);
        setPalette(p);
        setAutoFillBackground(true);
    }
    buildControls(*this, controls, pictures);
    // The window's own pictures come last, as its controls' do: they may be decoding early
    // while the controls are made.
    setWindowIcon(pictures.windowIcon());
    if (window.picture)
        m_background = pictures.picture(*window.picture);
    applyFocusOrder(this, focusOrder());
}

QObject *Form::controlObject(const char *name, int index) const
{
    const auto it = m_controls.find({QLatin1String(name), index});
    return it == m_controls.end() ? nullptr : it->second;
}

QList<QWidget *> Form::focusOrder() const
{
    QList<QWidget *> widgets;
    for (const FocusEntry &entry : m_focus) {
        if (auto *w = control<QWidget>(entry.name, entry.index))
            widgets.append(w);
    }
    return widgets;
}

void Form::setPointer(QWidget *control, Pointer pointer)
{
    m_pointers.emplace_back(control, pointer);
    control->setCursor(m_pictures.cursor(pointer, devicePixelRatioF()));
}

void Form::applyPointers()
{
    const qreal ratio = devicePixelRatioF();
    for (const auto &[control, pointer] : m_pointers) {
        if (control)
            control->setCursor(m_pictures.cursor(pointer, ratio));
    }
}

bool Form::event(QEvent *event)
{
    // Pictures choose their painting when they are painted; the pointers are chosen here.
    if (event->type() == QEvent::ScreenChangeInternal)
        applyPointers();
    return QWidget::event(event);
}

void Form::showWindow()
{
    if (m_window.startUpPosition == 2) {
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            move(area.center() - QPoint(width() / 2, height() / 2));
        }
    }
    show();
    if (QWidget *first = firstFocusable(focusOrder()))
        first->setFocus(Qt::OtherFocusReason);
    activateWindow();
}

void Form::unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    for (QTimer *timer : findChildren<QTimer *>())
        timer->stop();
    hide();
    deleteLater();
}

void Form::paintEvent(QPaintEvent *)
{
    if (m_background.isEmpty())
        return;
    // Drawn at its own size from the top-left corner and cut at the client area.
    QPainter painter(this);
    drawPicture(painter, QPoint(0, 0), m_background);
}

void Form::closeEvent(QCloseEvent *event)
{
    // A stage is left only through its own buttons: a close request from the system (a window
    // manager's close command, Alt+F4) must not lose the pupil's work.
    if (!m_window.controlBox && event->spontaneous()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}
