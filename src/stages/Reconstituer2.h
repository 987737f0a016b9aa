#pragma once

#include "stages/stub.h"

class Reconstituer2 : public StubStage {
    Q_OBJECT
public:
    Reconstituer2();
};
