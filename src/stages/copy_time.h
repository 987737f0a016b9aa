// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QLabel;
class QPushButton;

// The copy-time wait of both course sheets. Each tick of the sheet's Timer1 (every 5000 ms)
// adds one to the hidden counter label Compte; when it reads 2, ten seconds after the reveal,
// the sheet's closing button becomes usable and stays so. The timer is never stopped and the
// counter goes on counting with no further effect.
void copyTimeTick(QLabel *Compte, QPushButton *Command1);
