#pragma once

#include "stages/stub.h"

class FrmCours1 : public StubStage {
    Q_OBJECT
public:
    FrmCours1();
};
