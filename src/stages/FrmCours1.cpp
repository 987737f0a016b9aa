// SPDX-License-Identifier: GPL-3.0-or-later
#include "stages/FrmCours1.h"

#include "assets/catalogue.h"
#include "look/style.h"
#include "stages/copy_time.h"
#include "toolkit/arrays.h"
#include "toolkit/controls.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace {

const WindowDesign kWindow{
    FrmCours1::kName, u"Le cours à retenir"_s, 10440, 7050, 2, QColor(Colour::Sheet), false};

const FocusOrder kFocus{{"Command1"}, {"Combo1", 0}, {"Combo1", 1}, {"Combo1", 2}};

const QString kChoose = u"Choisir la bonne réponse dans la liste"_s;

const Design &controls()
{
    using namespace design;
    const auto gap = [](int i, TwipsRect r) { return comboBox("Combo1", i, r).tip(kChoose); };
    const auto red = [](const char *name, TwipsRect r, const QString &text) {
        return label(name, -1, r, text).colour(Colour::Interactive);
    };
    static const Design table = {
        gap(2, {750, 3435, 2565, 315}),
        gap(1, {2175, 2745, 4635, 315}),
        gap(0, {8070, 2355, 1395, 315}),
        button("Command1", -1, {1380, 6465, 4905, 555},
               u"SUITE (lorsque tout le cours est recopié)"_s)
            .face(Colour::Sheet)
            .font(9.75)
            .hidden()
            .disabled(),
        timer("Timer1", 5000),
        signature("Label7", 9825, 6840),
        line("Line2", 2940, 5340, 7905, 6075).hidden(),
        line("Line1", 4560, 4605, 5280, 4605).hidden(),
        picture("Image2", -1, {7920, 4605, 1470, 1650}),
        picture("Image1", -1, {5280, 3795, 1365, 1320}),
        label("Label2", -1, {105, 4425, 4395, 1185},
              u"Par exemple: les rides de courants peuvent témoigner de la présence d'une plage "
              u"disparue."_s)
            .font(13.5),
        // The copy-time counter: never shown.
        label("Compte", -1, {6675, 6705, 90, 195}, u"0"_s).autoSized().hidden(),
        label("Label6", -1, {345, 2325, 9750, 1905},
              u"Un milieu de sédimentation est une zone où se déposent des sédiments. La "
              u"connaissance des milieux de sédimentation actuels permet de reconstituer les "
              u"milieux de sédimentation anciens. Les géologues admettent en effet que les "
              u"événements passés se sont déroulés en suivant les mêmes lois que les événements "
              u"actuels."_s)
            .font(13.5),
        red("Label5", {120, 1800, 9255, 360},
            u"I. Les roches sédimentaires, témoins de milieux de sédimentation anciens"_s)
            .font(13.5, FontStyle::Underline)
            .autoSized(),
        red("Label4", {2835, 870, 5010, 780},
            u"Les roches sédimentaires, des archives des paysages anciens"_s)
            .font(13.5)
            .bordered()
            .centre()
            .grows(),
        // Three spaces after the colon.
        label("Label3", -1, {105, 30, 9960, 720},
              u"Problème:   Comment les roches sédimentaires peuvent-elles nous renseigner sur "
              u"les paysages anciens ?"_s)
            .colour(0x008000)
            .font(13.5)
            .grows(),
        red("Label1", {630, 6105, 6510, 360}, u"** A NOTER DANS LE COURS (et à apprendre...) **"_s)
            .font(13.5)
            .autoSized()
            .hidden(),
    };
    return table;
}

// The drop-down lists, index 0 first, and the index of the right item of each.
const QStringList kItems[3] = {
    {u"roches"_s, u"sédiments"_s, u"calcaires"_s, u"sables"_s},
    {u"de la superposition des couches"_s, u"des roches qui ont fourni les sédiments"_s,
     u"des milieux de sédimentation actuels"_s, u"de l'âge des roches sédimentaires"_s},
    {u"événements passés"_s, u"roches sédimentaires"_s, u"sédiments"_s, u"événements actuels"_s},
};
constexpr int kRight[3] = {1, 2, 0};

} // namespace

FrmCours1::FrmCours1() : Form(kWindow, controls(), kFocus, Catalogue::pictures())
{
    bindArray(*this, "Combo1", Combo1);
    Command1 = control<QPushButton>("Command1");
    Timer1 = control<QTimer>("Timer1");
    Compte = control<Label>("Compte");
    Label1 = control<Label>("Label1");
    Line1 = control<Drawing>("Line1");
    Line2 = control<Drawing>("Line2");
    Image1 = control<PictureBox>("Image1");
    Image2 = control<PictureBox>("Image2");

    // A pick from the list or an arrow key in the closed drop-down changes the selected index
    // once per step; typing changes only the field, which never selects an item.
    onEachWithValue(Combo1, &QComboBox::currentIndexChanged, this,
                    [this](int i, int) { Combo1_Click(i); });
    for (int i = 0; i < 3; ++i)
        connect(Combo1[i]->lineEdit(), &QLineEdit::textEdited, this,
                [this, i] { Combo1_Change(i); });
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
}

void FrmCours1::Form_Load()
{
    for (int i = 0; i < 3; ++i) {
        // Filling a list makes Qt select its first item; no check may run while loading.
        const QSignalBlocker quiet(Combo1[i]);
        Combo1[i]->clear();
        for (const QString &item : kItems[i])
            Combo1[i]->append(item);
    }
}

void FrmCours1::Combo1_Click(int Index)
{
    Combo1_Change(Index);
}

void FrmCours1::Combo1_Change(int Index)
{
    // Only the selected item counts: the words typed in the field are compared with nothing.
    if (Combo1[Index]->currentIndex() == kRight[Index])
        Combo1[Index]->setVisible(false);
    if (Combo1[0]->isHidden() && Combo1[1]->isHidden() && Combo1[2]->isHidden())
        reveal();
}

void FrmCours1::reveal()
{
    // The second rock and the second environment of stage 1, which is long gone: the pictures
    // come from the catalogue, without loading its window.
    Image1->setPicture(Catalogue::picture(PictureId::roche_rides));
    Image2->setPicture(Catalogue::picture(PictureId::milieu_rides));
    Line1->setVisible(true);
    Line2->setVisible(true);
    Label1->setVisible(true);
    Command1->setVisible(true);
    // Like a timer that is switched on while already running, a second reveal would not
    // restart the copy time.
    if (!Timer1->isActive())
        Timer1->start();
}

void FrmCours1::Timer1_Timer()
{
    copyTimeTick(Compte, Command1);
}

void FrmCours1::Command1_Click()
{
    emit finished();
}

std::vector<PictureId> FrmCours1::pictures()
{
    return picturesOf(kWindow, controls());
}
