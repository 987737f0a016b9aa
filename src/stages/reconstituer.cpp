// SPDX-License-Identifier: GPL-3.0-or-later
#include "stages/reconstituer.h"

#include "assets/catalogue.h"
#include "look/style.h"
#include "stages/reconstituer_judge.h"
#include "toolkit/arrays.h"
#include "toolkit/builder.h"
#include "toolkit/controls.h"
#include "toolkit/message.h"
#include "toolkit/program.h"
#include "viewer/FrmImg.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTextLayout>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// Same first two numbers as stage 1, a different third field and background, and the fields passed
// on to Form as they stand.
const WindowDesign kWindow{
    reconstituer::kName,    u"Histoire d'une région"_s, 11220, 8160, 3, {}, false,
    PictureId::fond_degrade};

// Tab order: both typed answers and Quitter first, then the check buttons of questions 1 to 3, the
// eight tick boxes, question 4's check button and Suite.
const FocusOrder kFocus{{"Reponse", 0}, {"Reponse", 1}, {"BtnQuitter"}, {"Verif", 0},
                        {"Verif", 1},   {"Verif", 2},   {"Q3", 0},      {"Q3", 1},
                        {"Q3", 2},      {"Q3", 3},      {"Q4", 0},      {"Q4", 1},
                        {"Q4", 2},      {"Q4", 3},      {"Verif", 3},   {"BtnSuite"}};

// One colour for all three trail lines, which the trail helper also draws at width 3.
constexpr QRgb kTrail = 0xFFFF00;

// The descriptions of rocks n°2 and n°3 are also the captions of their photographs.
const QString kRock2Text = u"Dans ces argiles gréseuses existent des nombreuses fentes "
                           u"d'asséchement anciennes ainsi que des traces de reptiles fossiles."_s;
// Each text is used twice, as a description label and as its photograph's tag, so an edit changes
// both places and must keep the red word that overItsWord looks for inside it.
const QString kRock3Text = u"Ces formations gréseuses et charbonneuses contiennent un tronc "
                           u"fossilisé de fougère arborescente"_s;
// Tooltip of the three age labels -290, -250 and -200 Ma.
const QString kMillions = u"Ma signifie Millions d'années"_s;

// Puts a red word exactly over the same word of its description. The layout places the red
// words for the lesson's own typeface; with a substitute face the description's line breaks
// and letter widths shift by a few pixels, and a red word beside its black twin reads as a
// smudge. The description is laid out here the way a word-wrapped label paints it.
void overItsWord(QLabel *word, const Label *description)
{
    // indexOf is case-sensitive and finds the first occurrence; for "fentes" that is its place in
    // rock n°2's text.
    const int at = int(description->text().indexOf(word->text()));
    // When the word is absent, at is -1 and the red label keeps its rectangle from the table; the
    // sum of the description's position and textPosition lands on the word only if both labels
    // share a parent.
    if (at >= 0)
        word->move(description->geometry().topLeft() + description->textPosition(at));
}

} // namespace

// Built once into a static table on the first call, like stage 1's, and shared by the constructor
// and pictures().
const Design &reconstituer::controls()
{
    using namespace design;
    const auto verif = [](int i, TwipsRect r) {
        return button("Verif", i, r, u"VERIFIER"_s).font(9.75);
    };
    const auto box = [](const char *name, int i, TwipsRect r, const QString &t) {
        return checkBox(name, i, r, t).background(Colour::Button).font(9.75);
    };
    // Box 0 answers question 1 (Label6) and box 1 question 2 (Label7); only two boxes exist, for
    // the two typed questions.
    const auto reponse = [](int i, TwipsRect r) {
        // Screen readers name each box after its question.
        return textBox("Reponse", i, r)
            .background(Colour::Button)
            .colour(0xFFFFFF)
            .centre()
            .font(9.75)
            .promptedBy(i == 0 ? "Label6" : "Label7");
    };
    // Four BON labels, one per question; the Suite button appears only when all four are visible.
    const auto bon = [](int i, TwipsRect r) {
        return label("Bon", i, r, u"BON"_s)
            .background(Colour::Good)
            .centre()
            .font(12, FontStyle::Bold)
            .hidden();
    };
    const auto question = [](const char *name, TwipsRect r, const QString &t) {
        return label(name, -1, r, t).font(12);
    };
    // The rectangle here is only a starting point, since overItsWord moves each red word onto its
    // description; the tag is the caption shown with its photograph.
    const auto red = [](int i, TwipsRect r, const QString &word, const QString &tag) {
        return label("Interaction", i, r, word)
            .colour(Colour::Interactive)
            .font(9.75)
            .autoSized()
            .pointing(Pointer::Hand)
            .tagged(tag);
    };
    const auto description = [](const char *name, TwipsRect r, const QString &t) {
        return label(name, -1, r, t).font(9.75);
    };
    const auto trail = [](const char *name, int x1, int y1, int x2, int y2) {
        return line(name, x1, y1, x2, y2).colour(kTrail).width(3);
    };
    // In Q3 and Q4, indices 0 to 2 are rocks n°1 to n°3 and index 3 is "Aucune des 3", the
    // exclusive choice that noneExcludesTheRocks and Verif_Click count on.
    static const Design table = {
        button("BtnSuite", -1, {6750, 7365, 2745, 690}, u"S U I T E"_s)
            .face(Colour::Button)
            .font(12)
            .hidden(),
        verif(3, {9900, 6180, 1140, 360}),
        box("Q4", 3, {8190, 6480, 1620, 240}, u"Aucune des 3"_s),
        box("Q4", 2, {8175, 6195, 1230, 240}, u"Roche n°3"_s),
        box("Q4", 1, {6810, 6465, 1230, 240}, u"Roche n°2"_s),
        box("Q4", 0, {6810, 6180, 1230, 240}, u"Roche n°1"_s),
        box("Q3", 3, {7110, 4725, 1620, 240}, u"Aucune des 3"_s),
        box("Q3", 2, {8535, 4440, 1230, 240}, u"Roche n°3"_s),
        box("Q3", 1, {7230, 4440, 1230, 240}, u"Roche n°2"_s),
        box("Q3", 0, {5940, 4440, 1230, 240}, u"Roche n°1"_s),
        verif(2, {10005, 4350, 1140, 360}),
        verif(1, {8625, 2835, 1140, 360}),
        reponse(1, {7830, 2835, 675, 360}),
        reponse(0, {7935, 1350, 675, 360}),
        verif(0, {8670, 1335, 1140, 360}),
        button("BtnQuitter", -1, {10125, 7365, 1035, 690}, u"Quitter le logiciel"_s)
            .face(Colour::Button),
        signature("Label16", 9510, 7860),
        roundedShape("Shape3", {2325, 5865, 3390, 2175}),
        roundedShape("Shape2", {2340, 3060, 3390, 2625}),
        roundedShape("Shape1", {2310, 75, 2880, 2880}),
        bon(3, {9990, 6555, 1005, 270}),
        question("Label15", {6030, 5535, 4965, 675},
                 u"Question n°4: Quelle(s) roche(s) semble(nt) s'être mise(s) en place dans un "
                 u"climat chaud ?"_s),
        line("Line6", 5745, 5115, 10905, 5115).dots(),
        line("Line5", 5745, 3300, 10905, 3300).dots(),
        line("Line4", 5760, 1815, 10920, 1815).dots(),
        label("Label14", -1, {5295, 405, 3810, 240}, u"Les mots en ROUGE sont interactifs !"_s)
            .colour(Colour::Interactive)
            .font(9.75, FontStyle::Bold)
            .autoSized(),
        red(3, {3525, 7725, 690, 240}, u"fougère"_s,
            u"Dans la zone équatoriale actuelle, les fougères arborescentes atteignent 10 m de "
            u"haut."_s),
        red(2, {3705, 5340, 660, 240}, u"reptiles"_s,
            u"Reconstitution d'un reptile de l'époque (c'est un raptor ! )."_s),
        red(1, {3990, 4860, 540, 240}, u"fentes"_s,
            u"Des fentes de dessication (= fissures s'ouvrant dans un sol argileux qui se "
            u"dessèche) quadrillent des dépôts argileux actuels."_s),
        red(0, {2790, 2505, 600, 240}, u"coraux"_s,
            u"Les coraux actuels s'installent dans les eaux marines claires et chaudes."_s),
        trail("Line3", 1935, 6390, 2970, 6390),
        label("Label13", -1, {2805, 5970, 780, 240}, u"-290 Ma"_s)
            .background(0x808080)
            .colour(Colour::Highlight)
            .font(8.25, FontStyle::Bold)
            .tip(kMillions),
        label("Label12", -1, {2865, 3090, 780, 240}, u"-250 Ma"_s)
            .background(0x804000)
            .colour(Colour::Highlight)
            .font(8.25, FontStyle::Bold)
            .tip(kMillions),
        label("Label1", -1, {2640, 2130, 705, 195}, u"-200 Ma"_s)
            .background(Colour::Button)
            .colour(Colour::Highlight)
            .font(8.25, FontStyle::Bold)
            .autoSized()
            .tip(kMillions),
        trail("Line2", 1875, 3465, 2910, 3465),
        trail("Line1", 1530, 210, 2505, 705),
        picture("Image1", -1, {120, 90, 2175, 8010}, PictureId::coupe_actuelle).bordered(),
        bon(2, {10065, 4710, 1005, 270}),
        bon(1, {9855, 2895, 1005, 270}),
        bon(0, {9915, 1395, 1005, 270}),
        description("Label11", {2475, 7260, 3495, 780}, kRock3Text),
        description("Label10", {2430, 4635, 3360, 945}, kRock2Text),
        description("Label9", {2400, 2280, 2835, 495},
                    u"Dans ce calcaire, on reconnaît des coraux fossiles"_s),
        question("Label8", {5865, 3405, 5040, 900},
                 u"Question n°3: Quelle(s) roche(s) sont formées de sédiments qui ne se sont pas "
                 u"mis en place dans une mer ?"_s),
        // The opening parenthesis of "(dans l'ordre" is never closed.
        question("Label7", {5535, 1890, 5505, 1230},
                 u"Question n°2: Cet empilement de roches (dans l'ordre que tu viens de donner, "
                 u"respecte-t-il la disposition de roches sédimentaires telle que tu l'as vu en "
                 u"cours ?"_s),
        question("Label6", {5505, 675, 5550, 855},
                 u"Question n°1: Quelle est la roche la plus ancienne et la plus récente (donne "
                 u"les deux numéros, séparés d'une virgule (ex: 2,3)"_s),
        label("Label5", -1, {4065, 5955, 1005, 240}, u"Roche n°3:"_s)
            .background(0x808080)
            .colour(Colour::Highlight)
            .font(8.25, FontStyle::Bold | FontStyle::Underline),
        label("Label4", -1, {4185, 3105, 1005, 240}, u"Roche n°2:"_s)
            .colour(Colour::Highlight)
            .font(8.25, FontStyle::Bold | FontStyle::Underline),
        // Rock n°1's name is set larger than the other two.
        label("Label3", -1, {3750, 2070, 1185, 240}, u"Roche n°1:"_s)
            .colour(Colour::Highlight)
            .font(9.75, FontStyle::Bold | FontStyle::Underline),
        label("Label2", -1, {5700, 30, 5400, 315}, u"But: Reconstituer l'histoire d'une région"_s)
            .background(Colour::Goal)
            .bordered()
            .centre()
            .font(9.75, FontStyle::Bold),
        picture("ImgRoche", 2, {2805, 5970, 2250, 1275}, PictureId::roche_fougere)
            .pointing(Pointer::Loupe)
            .tagged(kRock3Text),
        picture("ImgRoche", 1, {2835, 3075, 2310, 1560}, PictureId::roche_fentes)
            .bordered()
            .pointing(Pointer::Loupe)
            .tagged(kRock2Text),
        // Longer than the description of rock n°1: the caption adds where corals live today.
        picture("ImgRoche", 0, {2610, 195, 2310, 2145}, PictureId::roche_coraux)
            .bordered()
            .pointing(Pointer::Loupe)
            .tagged(u"Dans ce calcaire, on reconnaît des coraux fossiles. Les coraux vivent "
                    u"actuellement dans des mers chaudes et peu profondes"_s),
    };
    return table;
}

// Form builds the window from the design, tab order and catalogue; the statements below need the
// controls it made, looked up by the table's names.
reconstituer::reconstituer() : Form(kWindow, controls(), kFocus, Catalogue::pictures())
{
    bindArray(*this, "Verif", Verif);
    bindArray(*this, "Reponse", Reponse);
    bindArray(*this, "Bon", Bon);
    bindArray(*this, "Q3", Q3);
    bindArray(*this, "Q4", Q4);
    // The four red words, 0 coraux, 1 fentes, 2 reptiles, 3 fougère, in the order the click
    // handler passes to the viewer.
    bindArray(*this, "Interaction", Interaction);
    bindArray(*this, "ImgRoche", ImgRoche);
    BtnQuitter = control<QPushButton>("BtnQuitter");
    // Suite is hidden in the table; Verif_Click shows it once all four questions are right.
    BtnSuite = control<QPushButton>("BtnSuite");

    // Red words 1 and 2 both lie in Label10, rock n°2's description; this runs after the bindings
    // because it needs Interaction filled.
    overItsWord(Interaction[0], control<Label>("Label9"));
    overItsWord(Interaction[1], control<Label>("Label10"));
    overItsWord(Interaction[2], control<Label>("Label10"));
    overItsWord(Interaction[3], control<Label>("Label11"));

    onEach(Verif, &QPushButton::clicked, this, [this](int i) { Verif_Click(i); });
    onEachWithValue(Reponse, &TextBox::keyPress, this,
                    [this](int i, int key) { Reponse_KeyPress(i, key); });
    // The rule must also follow the ticks the program sets, so it listens to every change of
    // state rather than to the pupil's clicks only.
    onEach(Q3, &QCheckBox::toggled, this, [this](int i) { Q3_Click(i); });
    onEach(Q4, &QCheckBox::toggled, this, [this](int i) { Q4_Click(i); });
    // A click on a red word carries its index, 0 to 3.
    onEach(Interaction, &Label::clicked, this, [this](int i) { Interaction_Click(i); });
    onEach(ImgRoche, &PictureBox::clicked, this, [this](int i) { ImgRoche_Click(i); });
    connect(BtnSuite, &QPushButton::clicked, this, [this] { BtnSuite_Click(); });
    connect(BtnQuitter, &QPushButton::clicked, this, [this] { BtnQuitter_Click(); });
}

void reconstituer::Verif_Click(int Index)
{
    // Default-constructed; each branch below assigns it.
    Verdict verdict;
    QCheckBox *none = nullptr; // "Aucune des 3", when the check unticks it afterwards
    // Indices 0 and 1 are the typed questions 1 and 2; indices 2 and 3 are the tick questions 3
    // and 4.
    if (Index < 2) {
        verdict = judgeTypedAnswer(Index, Reponse[Index]->text());
    } else {
        // Index 2 reads question 3's boxes, index 3 question 4's.
        QCheckBox *const *boxes = Index == 2 ? Q3 : Q4;
        // tickCode turns the four ticked states, in box order 0 to 3, into the value judgeTicks
        // takes together with the question index.
        const TickVerdict ticks =
            judgeTicks(Index, tickCode(boxes[0]->isChecked(), boxes[1]->isChecked(),
                                       boxes[2]->isChecked(), boxes[3]->isChecked()));
        verdict = ticks.verdict;
        // The judge can ask for "Aucune des 3" to be cleared; that is held back until the message
        // has been closed.
        if (ticks.untickNone)
            none = boxes[3];
    }
    // Right: show BON and disable the button; wrong leaves every box and button as it was so the
    // pupil can retry.
    if (verdict.right) {
        Bon[Index]->setVisible(true);
        Verif[Index]->setEnabled(false);
        // An answered question 3 is frozen; question 4's boxes stay free.
        if (Index == 2) {
            // Only question 3 is locked; question 4's boxes still react to clicks and to
            // noneExcludesTheRocks after a right answer.
            for (QCheckBox *box : Q3)
                box->setEnabled(false);
        }
    }
    // Shown for every verdict, after BON and the disabled button are already in place.
    Message(this, verdict.text, verdict.title);
    // Clearing box 3 emits toggled, which runs noneExcludesTheRocks; with box 3 now clear that run
    // changes nothing.
    if (none)
        none->setChecked(false);
    // Completion test after every check, once its message is closed.
    if (!Bon[0]->isHidden() && !Bon[1]->isHidden() && !Bon[2]->isHidden() && !Bon[3]->isHidden())
        BtnSuite->setVisible(true);
}

// 13 is the carriage-return key code; only the two typed questions have boxes that emit it.
void reconstituer::Reponse_KeyPress(int Index, int KeyAscii)
{
    // Enter checks the answer even once the question's button is disabled.
    if (KeyAscii == 13)
        Verif_Click(Index);
}

// The index is ignored: the rule looks at the whole group whichever box changed.
void reconstituer::Q3_Click(int)
{
    noneExcludesTheRocks(Q3);
}

void reconstituer::Q4_Click(int)
{
    noneExcludesTheRocks(Q4);
}

// Taking a reference to an array of four, it accepts only Q3 or Q4 and can index box 3 without
// checks.
void reconstituer::noneExcludesTheRocks(QCheckBox *(&boxes)[4])
{
    // "Aucune des 3" excludes the rocks. Each untick that changes a box runs this rule again
    // from inside; those runs find fewer boxes still ticked and end with the same state.
    if (boxes[3]->isChecked()) {
        // With boxes 0 and 2 ticked and box 3 just ticked: clearing box 0 starts a nested run that
        // clears box 2, and the outer loop then finds boxes 1 and 2 already clear.
        for (int i = 0; i < 3; ++i)
            boxes[i]->setChecked(false);
    }
}

void reconstituer::Interaction_Click(int Index)
{
    // The index goes to the viewer unchanged: red word 0, coraux, opens actuel photograph 0.
    ShowPhoto(this, u"actuel"_s, Index, tagOf(Interaction[Index]), PhotoMargin::Tall);
}

// The caption is the rock's tag, which for rocks n°2 and n°3 is the same text as its description.
void reconstituer::ImgRoche_Click(int Index)
{
    // The photographs of this stage are numbered from 0, like the pictures.
    ShowPhoto(this, u"reconsti"_s, Index, tagOf(ImgRoche[Index]), PhotoMargin::Tall);
}

// Completion passes through this button, which only appears once all four BON labels are visible.
void reconstituer::BtnSuite_Click()
{
    emit finished();
}

void reconstituer::BtnQuitter_Click()
{
    endProgram();
}

// Derived from the same design the constructor uses, so no window has to exist to list its
// pictures.
std::vector<PictureId> reconstituer::pictures()
{
    return picturesOf(kWindow, controls());
}
