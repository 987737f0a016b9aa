// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/focus.h"

#include <QWidget>

// Each direct child that is not in the order gets Qt::NoFocus, so Tab cannot land on it.
void applyFocusOrder(QWidget *window, const QList<QWidget *> &order)
{
    for (QWidget *child : window->findChildren<QWidget *>()) {
        // Children of a control (a drop-down's field) follow their control.
        if (child->parentWidget() == window && !order.contains(child))
            child->setFocusPolicy(Qt::NoFocus);
    }
    // Each widget is linked to the one before it, so n widgets make n-1 links; an order of zero or
    // one widget sets no tab order.
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

QWidget *firstFocusable(const QList<QWidget *> &order)
{
    for (QWidget *w : order) {
        // Visibility is judged against the control's own window, so a control hidden by its design
        // is skipped even before that window is shown.
        if (w->isVisibleTo(w->window()) && w->isEnabled())
            return w;
    }
    return nullptr;
}
