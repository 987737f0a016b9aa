// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class Form;

// The lesson's order of stages and the passage from one to the next.
namespace Shell {

// Shows the first stage, centred. Nothing else opens.
void start();

// Run when a stage says it is finished (Form::finished), from inside its own handler: shows
// the next stage fresh from its design (its load handler runs), then unloads the current one.
// No stage is shown twice.
void handOver(Form *current);

// The stage window on screen, or nullptr once the lesson is over.
Form *currentStage();

} // namespace Shell
