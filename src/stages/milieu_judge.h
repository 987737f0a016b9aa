// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "stages/verdict.h"

// The judge of stage 1: which sedimentation environment the pupil names for rock 0, 1 or 2.
// The whole answer is compared letter for letter with the accepted lists: nothing is
// trimmed, folded to lower case or normalised.
Verdict judgeEnvironment(int rock, const QString &answer);
