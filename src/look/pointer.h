// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

// The busy pointer of a window: the hourglass while it lives, the arrow afterwards. The
// hourglass is also put over the whole application, so it shows even where the pointer rests
// on a control with a pointer of its own; it is removed on every path, failures included.
class BusyPointer {
public:
    explicit BusyPointer(QWidget *window);
    ~BusyPointer();
    BusyPointer(const BusyPointer &) = delete;
    BusyPointer &operator=(const BusyPointer &) = delete;

private:
    QWidget *m_window;
};
