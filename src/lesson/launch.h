// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The lesson from start to end, as its program runs it, returning the program's exit code.
// Qt is given the program's path and nothing else: the lesson reads no command line.
// `started`, when given, is called once the first window is shown, before the event loop:
// the start-up benchmark's hook, so that it starts the lesson exactly as the program does.
int runLesson(char *programPath, void (*started)() = nullptr);
