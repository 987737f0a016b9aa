// SPDX-License-Identifier: GPL-3.0-or-later
#include "stages/FrmCours2.h"

#include "assets/catalogue.h"
#include "look/style.h"
#include "stages/copy_time.h"
#include "toolkit/arrays.h"
#include "toolkit/controls.h"
#include "toolkit/program.h"

#include <QPushButton>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace {

const WindowDesign kWindow{
    FrmCours2::kName, u"Le cours à retenir"_s, 10440, 7050, 2, QColor(Colour::Sheet), false};

const FocusOrder kFocus{{"Command1"}, {"Trou", 0}, {"Trou", 1}};

// The words under the boxes, matched whole and letter for letter: a capital or a stray space
// leaves the box in place.
const QString kWords[2] = {u"reconstitution"_s, u"paysages"_s};

constexpr QRgb kAgeBlue = 0x0000C0;

} // namespace

const Design &FrmCours2::controls()
{
    using namespace design;
    const auto trou = [](int i, TwipsRect r) {
        return textBox("Trou", i, r).font(9.75).tip(u"à remplir"_s);
    };
    const auto age = [](const char *name, TwipsRect r, const QString &t) {
        return label(name, -1, r, t).colour(kAgeBlue).font(13.5).autoSized();
    };
    const auto landscape = [](const char *name, TwipsRect r, PictureId shows) {
        return picture(name, -1, r, shows).bordered();
    };
    static const Design table = {
        trou(1, {5370, 3405, 1245, 375}),
        trou(0, {5685, 3015, 1680, 375}),
        // One space before "F", single spaces between the letters, four before the parenthesis.
        button("Command1", -1, {5115, 5835, 4905, 555},
               u" F I N    (lorsque tout le cours est recopié)"_s)
            .face(Colour::Sheet)
            .font(9.75)
            .hidden()
            .disabled(),
        timer("Timer1", 5000),
        picture("Image5", -1, {2985, 30, 1050, 1200}, PictureId::carte_region),
        signature("Label9", 9855, 6825),
        label("Label8", -1, {75, 2145, 1965, 420}, u"Paysage actuel"_s)
            .colour(0xFFFFFF)
            .font(13.5)
            .bordered()
            .autoSized(),
        age("Label7", {2265, 5190, 2700, 360}, u"Paysage il y a 290 Ma"_s),
        age("Label3", {2250, 3195, 2700, 360}, u"Paysage il y a 250 Ma"_s),
        age("Label2", {2250, 1125, 2700, 360}, u"Paysage il y a 200 Ma"_s),
        landscape("Image3", {2490, 5550, 2310, 1425}, PictureId::paysage_foret),
        landscape("Image1", {2460, 3555, 2310, 1440}, PictureId::paysage_desert),
        landscape("Image2", {2490, 1470, 2310, 1440}, PictureId::paysage_mer),
        // Taller than the sheet: its lower part is cut off by the client area.
        picture("Image4", -1, {15, 0, 2115, 7950}, PictureId::coupe_actuelle),
        label("Compte", -1, {9045, 5685, 90, 195}, u"0"_s).autoSized().hidden(),
        label("Label6", -1, {5400, 1560, 4920, 2460},
              u"En plus de nous informer sur les conditions de dépôts et les milieux de vie, "
              u"l'empilement des matériaux sédimentaires successifs rend possible la "
              u"reconstitution d'une suite de paysages."_s)
            .font(13.5),
        label("Label5", -1, {5265, 1155, 5055, 360}, u"II. La reconstitution de paysages anciens"_s)
            .colour(Colour::Interactive)
            .font(13.5, FontStyle::Underline)
            .autoSized(),
        label("Label4", -1, {5385, 30, 5010, 660},
              u"Les roches sédimentaires, des archives des paysages anciens"_s)
            .colour(Colour::Interactive)
            .font(12)
            .bordered()
            .centre()
            .grows(),
        label("Label1", -1, {5595, 4560, 4050, 720},
              u"** A NOTER DANS LE COURS (et à apprendre...) **"_s)
            .colour(Colour::Interactive)
            .font(13.5)
            .centre()
            .grows()
            .hidden(),
    };
    return table;
}

FrmCours2::FrmCours2() : Form(kWindow, controls(), kFocus, Catalogue::pictures())
{
    bindArray(*this, "Trou", Trou);
    Command1 = control<QPushButton>("Command1");
    Timer1 = control<QTimer>("Timer1");
    Compte = control<Label>("Compte");
    Label1 = control<Label>("Label1");

    // Every change counts, typed, deleted or pasted, so a box goes the moment it is right.
    onEach(Trou, &TextBox::textChanged, this, [this](int i) { Trou_Change(i); });
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
}

void FrmCours2::Trou_Change(int Index)
{
    // Only the change that fills a gap can complete the sheet: a filled gap is gone for good,
    // and the reveal must not start the copy time over.
    if (Trou[Index]->isHidden() || Trou[Index]->text() != kWords[Index])
        return;
    Trou[Index]->setVisible(false);
    if (Trou[0]->isHidden() && Trou[1]->isHidden())
        reveal();
}

void FrmCours2::reveal()
{
    Label1->setVisible(true);
    Command1->setVisible(true); // still disabled: the copy time has not run yet
    Timer1->start();
}

void FrmCours2::Timer1_Timer()
{
    copyTimeTick(Compte, Command1);
}

void FrmCours2::Command1_Click()
{
    endProgram();
}

std::vector<PictureId> FrmCours2::pictures()
{
    return picturesOf(kWindow, controls());
}
