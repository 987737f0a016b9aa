#include "stages/FrmCours1.h"

using namespace Qt::Literals::StringLiterals;

FrmCours1::FrmCours1()
    : StubStage(
          {"FrmCours1", u"Le cours à retenir"_s, 10440, 7050, 2, QColor(QRgb(0xFFE0C0)), false},
          u"SUITE (lorsque tout le cours est recopié)"_s, false)
{
}
