// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>

class QWidget;

// Dragging a control inside its window the way the pupil sees it: pressing the left button on
// a watched control starts the drag at once, the control itself stays where it is, and an
// outline of its rectangle follows the pointer until the button is released. The drag lives
// inside the window (the control keeps the mouse from press to release), so synthesized mouse
// events drive it exactly as a real mouse does.
class CardDrag : public QObject {
    Q_OBJECT
public:
    explicit CardDrag(QWidget *window);

    void watch(QWidget *source);

    // The outline while a drag is under way (hidden otherwise).
    QWidget *outline() const { return m_outline; }

signals:
    // The button was released; `target` is the control under the pointer then (the outline
    // excluded), or nullptr when the pointer was outside the window or over its background.
    void dropped(QWidget *source, QWidget *target);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void start(QWidget *source, QPoint at);
    void follow(QPoint at);
    void finish(QPoint at);

    QWidget *m_window;
    QWidget *m_outline;
    QPointer<QWidget> m_source;
    QPoint m_grip; // where the source was pressed, in its own coordinates
};
