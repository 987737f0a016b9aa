// SPDX-License-Identifier: GPL-3.0-or-later
#include "stages/card_drag.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

namespace {

// The drag outline: a dithered frame three pixels wide, drawn over every control and
// invisible to the mouse, so the control under the pointer is what the release finds.
class Outline : public QWidget {
public:
    explicit Outline(QWidget *parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        hide();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QBrush dither(Qt::black, Qt::Dense4Pattern);
        const int w = width(), h = height(), t = 3;
        painter.fillRect(0, 0, w, t, dither);
        painter.fillRect(0, h - t, w, t, dither);
        painter.fillRect(0, t, t, h - 2 * t, dither);
        painter.fillRect(w - t, t, t, h - 2 * t, dither);
    }
};

} // namespace

CardDrag::CardDrag(QWidget *window)
    : QObject(window), m_window(window), m_outline(new Outline(window))
{
}

void CardDrag::watch(QWidget *source)
{
    source->installEventFilter(this);
}

bool CardDrag::eventFilter(QObject *watched, QEvent *event)
{
    auto type = event->type();
    // A quick second press arrives as a double click; it starts a drag all the same.
    if (type == QEvent::MouseButtonDblClick)
        type = QEvent::MouseButtonPress;
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
        type != QEvent::MouseButtonRelease)
        return false;
    auto *mouse = static_cast<QMouseEvent *>(event);
    auto *source = static_cast<QWidget *>(watched);
    const QPoint at = mouse->position().toPoint();
    if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton && !m_source)
        start(source, at);
    else if (source == m_source && type == QEvent::MouseMove)
        follow(at);
    else if (source == m_source && type == QEvent::MouseButtonRelease &&
             mouse->button() == Qt::LeftButton)
        finish(at);
    // The control still sees its own events; it does nothing with them while dragged.
    return false;
}

void CardDrag::start(QWidget *source, QPoint at)
{
    m_source = source;
    m_grip = at;
    m_outline->setGeometry(QRect(source->mapTo(m_window, QPoint(0, 0)), source->size()));
    m_outline->raise();
    m_outline->show();
}

void CardDrag::follow(QPoint at)
{
    // Positions arrive in the source's coordinates: it keeps the mouse while the button is down.
    m_outline->move(m_source->mapTo(m_window, at - m_grip));
}

void CardDrag::finish(QPoint at)
{
    QWidget *source = m_source;
    m_source = nullptr;
    m_outline->hide();
    const QPoint point = source->mapTo(m_window, at);
    QWidget *target = m_window->rect().contains(point) ? m_window->childAt(point) : nullptr;
    emit dropped(source, target);
}
