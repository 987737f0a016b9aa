// SPDX-License-Identifier: GPL-3.0-or-later
#include "lesson/shell.h"

#include "lesson/stages.h"
#include "toolkit/form.h"

#include <QPointer>

namespace {
QPointer<Form> current;
int currentNumber = -1;

void showStage(int number)
{
    Form *next = makeStage(number);
    QObject::connect(next, &Form::finished, next, [next] { Shell::handOver(next); });
    next->Form_Load();
    next->showWindow();
    current = next;
    currentNumber = number;
}
} // namespace

namespace Shell {

void start()
{
    showStage(0);
}

void handOver(Form *from)
{
    if (!from || from != current || from->isUnloaded() || currentNumber + 1 >= stageCount())
        return;
    // The next window is on screen before the current one goes: never a moment without one.
    showStage(currentNumber + 1);
    from->unload();
}

Form *currentStage()
{
    return current;
}

} // namespace Shell
