// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>

class QWidget;

// The focus rules every window follows: only the controls of its focus order take the focus;
// Tab and Shift+Tab follow the order, wrap, and skip hidden and disabled controls (a control
// shown later takes its place); the window opens on the first visible, enabled control.
void applyFocusOrder(QWidget *window, const QList<QWidget *> &order);
QWidget *firstFocusable(const QList<QWidget *> &order);
