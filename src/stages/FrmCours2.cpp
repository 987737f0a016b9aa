#include "stages/FrmCours2.h"

using namespace Qt::Literals::StringLiterals;

FrmCours2::FrmCours2()
    : StubStage(
          {"FrmCours2", u"Le cours à retenir"_s, 10440, 7050, 2, QColor(QRgb(0xFFE0C0)), false},
          u" F I N    (lorsque tout le cours est recopié)"_s, true)
{
}
