// SPDX-License-Identifier: GPL-3.0-or-later
#include "stages/milieu.h"

#include "assets/catalogue.h"
#include "look/pointer.h"
#include "look/style.h"
#include "stages/milieu_judge.h"
#include "toolkit/arrays.h"
#include "toolkit/builder.h"
#include "toolkit/controls.h"
#include "toolkit/message.h"
#include "toolkit/program.h"
#include "version.h"
#include "viewer/FrmImg.h"

#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace {

// The window's name, title and background picture; the numeric and empty fields are handed to Form
// as they stand.
const WindowDesign kWindow{milieu::kName, u"Des milieux de sédimentation"_s, 11220, 8160, 2, {},
                           false,         PictureId::fond_degrade_milieu};

// Tab order by control name and array index: quitting comes first, then the first check button,
// the three answer boxes in rock order, and the last two check buttons.
const FocusOrder kFocus{{"BtnQuitter"}, {"Verif", 0}, {"Reponse", 0}, {"Reponse", 1},
                        {"Reponse", 2}, {"Verif", 1}, {"Verif", 2}};

// Shared texts: each check button shows kVerifier, each hidden success label kBon, and each rock
// photograph's tooltip kEnlarge.
const QString kBon = u"BON"_s;
const QString kVerifier = u"VERIFIER"_s;
const QString kEnlarge = u"Cliquer pour voir une grande photo"_s;

} // namespace

// The table is a function-local static built on the first call, so the constructor and pictures()
// read the very same design without a window existing.
const Design &milieu::controls()
{
    using namespace design;
    // Each helper fixes the look shared by one family of controls, so a table entry only adds its
    // index, its rectangle and its own text.
    const auto verif = [](int i, TwipsRect r) {
        return button("Verif", i, r, kVerifier).face(Colour::Button);
    };
    // The success label starts hidden; Verif_Click shows it, and its visibility is all the
    // completion test reads.
    const auto bon = [](int i, TwipsRect r) {
        return label("Bon", i, r, kBon)
            .background(Colour::Good)
            .centre()
            .font(13.5, FontStyle::Bold)
            .hidden();
    };
    const auto reponse = [](int i, TwipsRect r) {
        // Index i picks the prompt label of box i (0 to Label6, 1 to Label7, 2 to Label8), so i
        // must be 0 to 2.
        const char *prompts[] = {"Label6", "Label7", "Label8"};
        return textBox("Reponse", i, r).background(0xFFFFFF).promptedBy(prompts[i]);
    };
    // The -1 index marks a control outside any array; such controls are fetched by name, as
    // BtnQuitter is in the constructor.
    const auto text12 = [](const char *name, TwipsRect r, const QString &t) {
        return label(name, -1, r, t).font(12);
    };
    const auto prompt = [](const char *name, TwipsRect r, const QString &t) {
        return label(name, -1, r, t).font(9.75).autoSized();
    };
    const auto rockName = [](const char *name, TwipsRect r, const QString &t) {
        return label(name, -1, r, t).font(8.25, FontStyle::Underline);
    };
    // Photographs show the loupe pointer, and their tag holds the caption that the click handlers
    // read back with tagOf and pass to the viewer.
    const auto photo = [](const char *name, int i, TwipsRect r, PictureId shows) {
        return picture(name, i, r, shows).pointing(Pointer::Loupe);
    };
    // Array members are not listed in index order (Verif 2, then 1, then 0); each entry carries
    // its own index.
    static const Design table = {
        verif(2, {5775, 7215, 1680, 360}),
        verif(1, {5790, 4545, 1680, 360}),
        reponse(2, {2745, 7215, 2955, 345}),
        reponse(1, {2760, 4530, 2955, 345}),
        reponse(0, {2760, 2325, 2955, 345}),
        verif(0, {5790, 2340, 1680, 360}),
        button("BtnQuitter", -1, {9390, 7695, 1710, 330}, u"Quitter le logiciel"_s)
            .face(Colour::Button),
        // The credit line, under the frame and left of "Quitter le logiciel".
        label("Version", -1, {8355, 7950, 900, 195},
              u"Version "_s + QLatin1String(PAYSAGES_VERSION_SHORT))
            .colour(Colour::Signature)
            .autoSized(),
        picture("Image1", -1, {6915, 90, 1050, 1200}, PictureId::carte_region),
        label("Label12", -1, {8985, 90, 990, 300}, u"INDICES"_s)
            .font(12, FontStyle::Underline)
            .centre()
            .autoSized(),
        bon(2, {735, 7080, 1335, 345}),
        bon(1, {675, 4515, 1335, 345}),
        bon(0, {660, 2145, 1335, 345}),
        text12(
            "Label11", {2505, 5715, 4890, 1185},
            u"Cette roche de la région de Lodève, âgée de 70 millions d'années, est constituée de "
            u"galets, graviers et sables agglomérés: c'est un poudingue."_s),
        text12("Label10", {2505, 3135, 4965, 1020},
               u"Certains grès de la région de Lodève sont âgés de 250 millions d'années. Ils "
               u"présentent à leur surface de nombreuses ondulations."_s),
        text12(
            "Label9", {2535, 795, 4950, 1215},
            u"Calcaire coquillier (dans le département de l'Hérault), âgé de 20 millions "
            u"d'années. Il est formé presque exclusivement de coquilles entières ou en débris."_s),
        prompt("Label8", {2520, 6990, 3045, 240}, u"Le milieu de sédimentation est le..."_s),
        prompt("Label7", {2535, 4290, 3210, 240}, u"Le milieu de sédimentation est une..."_s),
        prompt("Label6", {2580, 2100, 3225, 240}, u"Le milieu de sédimentation est une..."_s)
            .centre(),
        rockName("Label5", {870, 7530, 1005, 240}, u"Roche n°3:"_s),
        rockName("Label4", {780, 4980, 1005, 240}, u"Roche n°2:"_s),
        rockName("Label3", {885, 2565, 1005, 240}, u"Roche n°1:"_s),
        label("Label2", -1, {930, 255, 5400, 540},
              u"But: Recherche le milieu dans lequel ont pu se déposer les sédiments qui forment "
              u"ces trois roches :"_s)
            .background(Colour::Goal)
            .bordered()
            .centre()
            .font(9.75, FontStyle::Bold),
        text12("Label1", {8070, 375, 2940, 1185},
               u"Clique sur les images ci-dessous pour connaître ces milieux de sédimentation "
               u"actuels."_s)
            .centre(),
        photo("ImgMilieu", 2, {8670, 1560, 2250, 1875}, PictureId::milieu_riviere)
            .tagged(u"Milieu de sédimentation : lit d'une rivière. Après une crue, des dépôts de "
                    u"galets, de graviers et de sables sont visibles dans ce lit de rivière. Ils "
                    u"forment des îlots ou des plages."_s)
            .tip(u"Lit d'une rivière"_s),
        photo("ImgMilieu", 1, {7800, 3330, 2250, 1875}, PictureId::milieu_rides)
            .tagged(u"Milieu de sédimentation : zone sableuse sous l'eau. Ces rides (ondulations) "
                    u"disposées parallèlement se sont formées dans une zone sableuse ou argileuse "
                    u"sous l'eau (douce ou salée), agitée par les courants."_s)
            .tip(u"Zone sableuse sous l'eau"_s),
        photo("ImgRoche", 2, {210, 5715, 2250, 1815}, PictureId::roche_poudingue)
            .tagged(u"Roche n° 3"_s)
            .tip(kEnlarge),
        photo("ImgRoche", 1, {210, 3105, 2250, 1875}, PictureId::roche_rides)
            .tagged(u"Roche n° 2"_s)
            .tip(kEnlarge),
        // Two spaces after "Plage." and no final full stop.
        photo("ImgMilieu", 0, {8790, 5130, 2250, 1875}, PictureId::milieu_plage)
            .tagged(u"Milieu de sédimentation : Plage.  Les courants littoraux et les vagues y "
                    u"déposent de nombreuses coquilles d'animaux marins vivants à faible "
                    u"profondeur"_s)
            .tip(u"Plage"_s),
        shape("Shape1", {150, 105, 7410, 7830}),
        photo("ImgRoche", 0, {225, 870, 2250, 1710}, PictureId::roche_coquillier)
            .tagged(u"Roche n° 1"_s)
            .tip(kEnlarge),
    };
    return table;
}

// Form receives the window design, this control table, the tab order and the picture catalogue;
// the statements below only fetch the built controls and wire their signals, so they depend on
// those names existing in the table.
milieu::milieu() : Form(kWindow, controls(), kFocus, Catalogue::pictures())
{
    // Each name here must match the table exactly, and its three indices 0 to 2 fill the three
    // slots of the member array.
    bindArray(*this, "Verif", Verif);
    bindArray(*this, "Reponse", Reponse);
    bindArray(*this, "Bon", Bon);
    bindArray(*this, "ImgRoche", ImgRoche);
    bindArray(*this, "ImgMilieu", ImgMilieu);
    BtnQuitter = control<QPushButton>("BtnQuitter");

    // onEach hands the control's index to the handler, so one handler per array serves all three
    // rocks.
    onEach(Verif, &QPushButton::clicked, this, [this](int i) { Verif_Click(i); });
    // The answer boxes report keys through TextBox::keyPress with a key value; only one value is
    // acted on in Reponse_KeyPress.
    onEachWithValue(Reponse, &TextBox::keyPress, this,
                    [this](int i, int key) { Reponse_KeyPress(i, key); });
    onEach(ImgRoche, &PictureBox::clicked, this, [this](int i) { ImgRoche_Click(i); });
    onEach(ImgMilieu, &PictureBox::clicked, this, [this](int i) { ImgMilieu_Click(i); });
    connect(BtnQuitter, &QPushButton::clicked, this, [this] { BtnQuitter_Click(); });
}

void milieu::Verif_Click(int Index)
{
    // Index, 0 to 2, chooses both the answer box and the judge's rule list; the text goes to the
    // judge exactly as typed.
    const Verdict verdict = judgeEnvironment(Index, Reponse[Index]->text());
    // A right answer shows BON and disables the rock's check button; a wrong one changes nothing
    // on the window, so the pupil can type again and retry.
    if (verdict.right) {
        Bon[Index]->setVisible(true);
        Verif[Index]->setEnabled(false);
    }
    // The message is shown for every verdict, right or wrong; for an answer no rule recognises,
    // its title is empty.
    Message(this, verdict.text, verdict.title);
    // Completion test after every check, once its message is closed.
    if (!Bon[0]->isHidden() && !Bon[1]->isHidden() && !Bon[2]->isHidden())
        emit finished();
}

// 13 is the carriage-return key code.
void milieu::Reponse_KeyPress(int Index, int KeyAscii)
{
    // Enter checks the answer even when the rock's button is already disabled.
    if (KeyAscii == 13)
        Verif_Click(Index);
}

void milieu::ImgRoche_Click(int Index)
{
    // Rock photographs are numbered from 1 in the rocheg series, so index 0 opens photograph 1
    // with the caption "Roche n° 1" from the table.
    ShowPhoto(this, u"rocheg"_s, Index + 1, tagOf(ImgRoche[Index]), PhotoMargin::Usual);
}

void milieu::ImgMilieu_Click(int Index)
{
    // The photo is declared outside the inner block so it outlives the BusyPointer; the pointer is
    // restored when the block ends, before ShowPrepared runs.
    PreparedPhoto photo;
    {
        // The hourglass while the photograph is prepared; the arrow from then on.
        const BusyPointer busy(this);
        // Index 0 opens milieug 1 with the beach caption, index 1 milieug 2 with the ripples
        // caption, index 2 milieug 3 with the river caption.
        photo =
            PreparePhoto(this, u"milieug"_s, Index + 1, tagOf(ImgMilieu[Index]), PhotoMargin::Tall);
    }
    ShowPrepared(photo);
}

void milieu::BtnQuitter_Click()
{
    endProgram();
}

// Derived from the same window design and static table the constructor uses, so no window has to
// be created to know what it will show.
std::vector<PictureId> milieu::pictures()
{
    return picturesOf(kWindow, controls());
}
