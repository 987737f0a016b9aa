// SPDX-License-Identifier: GPL-3.0-or-later
#include "stages/Reconstituer2.h"

#include "assets/catalogue.h"
#include "look/style.h"
#include "stages/Reconstituer2_judge.h"
#include "stages/card_drag.h"
#include "toolkit/arrays.h"
#include "toolkit/builder.h"
#include "toolkit/controls.h"
#include "toolkit/message.h"
#include "toolkit/program.h"
#include "viewer/FrmImg.h"

#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace {

// Unlike the course sheets, no colour is given; the last field names the picture fond_degrade
// instead.
const WindowDesign kWindow{
    Reconstituer2::kName,   u"Reconstituer un paysage"_s, 9375, 8220, 3, {}, false,
    PictureId::fond_degrade};

// Only the three buttons are listed: VERIFIER first, then the way on, then the exit.
const FocusOrder kFocus{{"Command1"}, {"BtnSuite"}, {"Command2"}};

} // namespace

const Design &Reconstituer2::controls()
{
    using namespace design;
    // The "> Agrandir <" labels form the array Label5, and label i enlarges card i. Each one sits
    // over the lower edge of its card: label 0 starts at y 5250, inside card 0, which spans 4005
    // to 5385.
    const auto agrandir = [](int i, TwipsRect r) {
        return label("Label5", i, r, u"> Agrandir <"_s)
            .background(Colour::Highlight)
            .centre()
            .font(9.75);
    };
    const auto digit = [](const char *name, TwipsRect r, const QString &t) {
        return label(name, -1, r, t).font(18, FontStyle::Bold);
    };
    // One three-pixel line sits by each rock, pointing from the section towards it.
    const auto yellowLine = [](const char *name, int x1, int y1, int x2, int y2) {
        return line(name, x1, y1, x2, y2).colour(Colour::Highlight).width(3);
    };
    // The frames start empty and show a picture only once a card is dropped on them.
    const auto frame = [](int i, TwipsRect r) { return picture("Resultat", i, r).bordered(); };
    // Built once and shared by the constructor and pictures(). Card i is the right one for frame
    // i, since the check compares Resultat[i] with ImgRecons[i]: the sea card belongs beside the
    // coral limestone, the semi-desert card beside the cracked clays, and the forest card beside
    // the fern trunk.
    static const Design table = {
        button("Command2", -1, {7440, 30, 1890, 330}, u"Quitter le logiciel"_s),
        button("BtnSuite", -1, {6525, 7440, 2625, 720}, u"S U I T E"_s)
            .face(Colour::Button)
            .font(12)
            .hidden(),
        button("Command1", -1, {6855, 7620, 2070, 390}, u"VERIFIER"_s).font(9.75),
        signature("Label7", 6765, 15),
        agrandir(2, {7290, 3555, 1320, 255}),
        agrandir(1, {7305, 6900, 1320, 255}),
        agrandir(0, {7260, 5250, 1320, 255}),
        digit("Label3", {4785, 6390, 360, 495}, u"3"_s),
        digit("Label2", {4800, 3330, 360, 495}, u"2"_s),
        digit("Label1", {4800, 615, 360, 495}, u"1"_s),
        yellowLine("Line3", 2055, 6360, 2925, 6375),
        yellowLine("Line2", 1860, 3645, 2730, 3660),
        yellowLine("Line1", 1890, 195, 2760, 210),
        frame(2, {3885, 6855, 2250, 1365}),
        frame(1, {3900, 3840, 2250, 1365}),
        picture("ImgRecons", 2, {6720, 2385, 2250, 1365}, PictureId::paysage_foret)
            .tagged(u"Forêt luxuriante avec des fougères arborescentes sous un climat chaud et "
                    u"humide"_s),
        // "semi-désertiqur" is the card's own caption, as the pupil has always read it.
        picture("ImgRecons", 1, {6735, 5655, 2250, 1380}, PictureId::paysage_desert)
            .tagged(u"Aspect semi-désertiqur avec de courtes périodes de pluies."_s),
        frame(0, {3945, 1110, 2250, 1365}),
        picture("Image2", -1, {165, 60, 2115, 7950}, PictureId::coupe_actuelle),
        picture("ImgRecons", 0, {6735, 4005, 2250, 1380}, PictureId::paysage_mer)
            .tagged(u"Région recouverte par une mer chaude, propice aux formations "
                    u"coralliennes"_s),
        // The rocks here only explain themselves in their tool-tips: no pointer, no click.
        picture("ImgRoche", 0, {2460, 60, 2310, 2145}, PictureId::roche_coraux)
            .bordered()
            .tip(u"Dans ce calcaire, on reconnaît des coraux fossiles"_s),
        picture("ImgRoche", 1, {2490, 2685, 2310, 1560}, PictureId::roche_fentes)
            .bordered()
            .tip(u"Dans ces argiles gréseuses existent des nombreuses fentes anciennes ainsi que "
                 u"des traces de reptiles fossiles."_s),
        picture("ImgRoche", 2, {2505, 6105, 2250, 1275}, PictureId::roche_fougere)
            .tip(u"Ces formations gréseuses et charbonneuses contiennent un tronc fossilisé de "
                 u"fougère arborescente"_s),
        label("Label4", -1, {6390, 555, 2835, 6810},
              u"Fais glisser ces reconstitutions de paysages dans les cadres vides pour montrer "
              u"les milieux de sédimentation de chaque roche (en fonction des indices que tu as "
              u"eu jusque là)."_s)
            .background(0xFFFFFF)
            .bordered()
            .centre()
            .font(9.75),
    };
    return table;
}

Reconstituer2::Reconstituer2()
    : Form(kWindow, controls(), kFocus, Catalogue::pictures()), m_drag(new CardDrag(this))
{
    // The arrays are filled here, before any connection below uses them.
    bindArray(*this, "Resultat", Resultat);
    bindArray(*this, "ImgRecons", ImgRecons);
    bindArray(*this, "ImgRoche", ImgRoche);
    bindArray(*this, "Label5", Label5);
    Command1 = control<QPushButton>("Command1");
    Command2 = control<QPushButton>("Command2");
    BtnSuite = control<QPushButton>("BtnSuite");

    // Only the cards are handed to the drag; the frames and the rocks cannot be dragged.
    for (PictureBox *card : ImgRecons)
        m_drag->watch(card);
    connect(m_drag, &CardDrag::dropped, this, &Reconstituer2::cardDropped);
    onEach(Label5, &Label::clicked, this, [this](int i) { Label5_Click(i); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(BtnSuite, &QPushButton::clicked, this, [this] { BtnSuite_Click(); });
}

// A later drop replaces what a frame shows, and the same card may fill more than one frame.
void Reconstituer2::cardDropped(QWidget *source, QWidget *target)
{
    // Only the three frames accept a card; a release anywhere else is no drop at all.
    for (int i = 0; i < 3; ++i) {
        // The source can be cast because the only widgets given to the drag are the cards.
        if (target == Resultat[i])
            Resultat_DragDrop(i, static_cast<PictureBox *>(source));
    }
}

// The card itself stays in its place; only its picture is shown in the frame.
void Reconstituer2::Resultat_DragDrop(int Index, PictureBox *Source)
{
    // The frame shows the card's own picture, not a copy: the check recognises it by identity.
    Resultat[Index]->setPicture(Source->picture());
}

// For example, with frames 0 and 2 right and frame 1 still empty, right is 2 and the pupil reads
// "2 sur 3".
void Reconstituer2::Command1_Click()
{
    // Cards always hold a picture, so an empty frame (handle 0) never matches one.
    int right = 0;
    for (int i = 0; i < 3; ++i) {
        // The two pictures match only when they are the same picture object, so a frame holding
        // the right card and a frame holding another card never compare equal.
        if (Resultat[i]->picture().handle() == ImgRecons[i]->picture().handle())
            ++right;
    }
    const Verdict verdict = judgeReconstruction(right);
    Message(this, verdict.text, verdict.title);
    // The way on appears once the congratulations are closed, and stays whatever follows.
    if (verdict.right)
        BtnSuite->setVisible(true);
}

void Reconstituer2::Label5_Click(int Index)
{
    // Card i is shown enlarged, under the text it is tagged with in the design.
    ShowPhoto(this, u"reconstitution"_s, Index, tagOf(ImgRecons[Index]), PhotoMargin::Usual);
}

void Reconstituer2::BtnSuite_Click()
{
    // The shell then shows the last course sheet and unloads this window.
    emit finished();
}

void Reconstituer2::Command2_Click()
{
    // "Quitter le logiciel" ends the program from here, without the last course sheet.
    endProgram();
}

std::vector<PictureId> Reconstituer2::pictures()
{
    // The pictures are worked out from the design tables alone, so the window is never built for
    // this.
    return picturesOf(kWindow, controls());
}
