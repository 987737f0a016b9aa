// SPDX-License-Identifier: GPL-3.0-or-later
#include "stages/copy_time.h"

#include <QLabel>
#include <QPushButton>

void copyTimeTick(QLabel *Compte, QPushButton *Command1)
{
    // The count is kept only as the label's text and read back with toInt each tick.
    Compte->setText(QString::number(Compte->text().toInt() + 1));
    if (Compte->text().toInt() == 2)
        Command1->setEnabled(true);
}
