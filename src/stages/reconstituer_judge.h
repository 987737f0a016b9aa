// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "stages/verdict.h"

// The judge of stage 3, the history of a region told by three rocks.

// Questions 1 and 2 (index 0 and 1) are typed: the whole text of the box is compared letter
// for letter with each accepted text; nothing is trimmed, folded to lower case or normalised.
Verdict judgeTypedAnswer(int question, const QString &answer);

// Questions 3 and 4 (index 2 and 3) are ticked. The ticked boxes make one code from 0 to 15:
// "Roche n°1" adds 1, "Roche n°2" 2, "Roche n°3" 4 and "Aucune des 3" 8.
int tickCode(bool rock1, bool rock2, bool rock3, bool none);

struct TickVerdict {
    Verdict verdict;
    // "Aucune des 3" is unticked once the message is closed.
    bool untickNone = false;
};

// The code alone chooses the feedback; every code from 0 to 15 has its message.
TickVerdict judgeTicks(int question, int code);
