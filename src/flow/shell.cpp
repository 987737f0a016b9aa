#include "flow/shell.h"

#include "flow/form.h"
#include "flow/stages.h"

#include <QPointer>

namespace {
QPointer<Form> current;
int currentNumber = -1;

void showStage(int number)
{
    Form *next = makeStage(number);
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
