#pragma once

#include "stages/stub.h"

class reconstituer : public StubStage {
    Q_OBJECT
public:
    reconstituer();
};
