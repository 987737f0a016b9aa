// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "stages/verdict.h"

// The judge of stage 4: how many of the three frames hold the right landscape card (0 to 3)
// decides the one message; only all three right completes the stage.
Verdict judgeReconstruction(int rightFrames);
