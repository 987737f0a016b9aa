#include "stages/reconstituer.h"

using namespace Qt::Literals::StringLiterals;

reconstituer::reconstituer()
    : StubStage({"reconstituer", u"Histoire d'une région"_s, 11220, 8160, 3, QColor(), false},
                u"S U I T E"_s, false)
{
}
