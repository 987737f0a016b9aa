// SPDX-License-Identifier: GPL-3.0-or-later
#include "lesson/launch.h"

int main(int, char **argv)
{
    // Only the program path reaches the lesson, with no start-up hook.
    return runLesson(argv[0]);
}
