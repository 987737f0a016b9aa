// SPDX-License-Identifier: GPL-3.0-or-later
#include "look/pointer.h"

#include <QApplication>
#include <QWidget>

// Both the window's own pointer and an application-wide override are set; the destructor undoes
// them in reverse order.
BusyPointer::BusyPointer(QWidget *window) : m_window(window)
{
    m_window->setCursor(Qt::WaitCursor);
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyPointer::~BusyPointer()
{
    QApplication::restoreOverrideCursor();
    m_window->setCursor(Qt::ArrowCursor);
}
