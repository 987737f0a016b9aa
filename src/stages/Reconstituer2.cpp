#include "stages/Reconstituer2.h"

using namespace Qt::Literals::StringLiterals;

Reconstituer2::Reconstituer2()
    : StubStage({"Reconstituer2", u"Reconstituer un paysage"_s, 9375, 8220, 3, QColor(), false},
                u"S U I T E"_s, false)
{
}
