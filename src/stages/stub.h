#pragma once

#include "flow/form.h"

class QPushButton;

// A stage reduced to its caption and the button that leads on, until its own screen exists.
class StubStage : public Form {
    Q_OBJECT
public:
    StubStage(const WindowDesign &window, const QString &leader, bool ends);

    // Shows the leading button as the stage's completion would.
    void completeForTesting();

    QPushButton *leader() const { return m_leader; }

private:
    QPushButton *m_leader;
};
