// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The folder that holds the program's executable (symbolic links resolved), without a
// trailing separator. The photographs live there.
QString programFolder();

// Tests point the program at a folder of their own photographs.
void setProgramFolderForTesting(const QString &folder);

// Ends the lesson at once: every window disappears, no handler of any window runs on the way
// out, nothing is asked or saved, and the process exits with code 0.
void endProgram();

// True once endProgram() has run; tests start each case afresh.
bool programEnded();
void resetProgramEndedForTesting();
