/*
 * A stage whose only control is a hidden leading button; clicking it ends the program when the
 * stage was built with ends set, and otherwise hands over to the shell.
 */
#include "stages/stub.h"

#include "flow/program.h"
#include "flow/shell.h"

#include <QPushButton>

namespace {
Design stubDesign(const QString &leader)
{
    return {button("Command1", -1, {1380, 6465, 4905, 555}, leader).hidden()};
}
} // namespace

StubStage::StubStage(const WindowDesign &window, const QString &leader, bool ends)
    : Form(window, stubDesign(leader), {{"Command1"}})
{
    // The button starts hidden, so only completeForTesting makes it reachable.
    m_leader = control<QPushButton>("Command1");
    connect(m_leader, &QPushButton::clicked, this, [this, ends] {
        if (ends)
            endProgram();
        else
            Shell::handOver(this);
    });
}

void StubStage::completeForTesting()
{
    m_leader->setVisible(true);
}
