#pragma once

#include "stages/stub.h"

class FrmCours2 : public StubStage {
    Q_OBJECT
public:
    FrmCours2();
};
