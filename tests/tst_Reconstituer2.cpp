// SPDX-License-Identifier: GPL-3.0-or-later
#include "lesson_fixture.h"
#include "stages/Reconstituer2.h"
#include "stages/card_drag.h"
#include "toolkit/controls.h"
#include "toolkit/message.h"
#include "toolkit/program.h"
#include "viewer/FrmImg.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <vector>

using namespace Qt::Literals::StringLiterals;

// Stage 4 driven as the pupil drives it: cards dragged with the mouse onto the frames (press on
// the card, move, release), "VERIFIER", "> Agrandir <", and the keyboard.
class TestReconstituer2 : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void cardTags_data();
    void cardTags();
    void rocksOnlyExplainThemselves();
    void stacking_data();
    void stacking();

    void outlineFollowsThePointer();
    void quickSecondPressDrags();
    void check_data();
    void check();
    void replacingKeepsTheCard();
    void suiteAfterTheMessageAndForGood();
    void releaseOutsideTheFrames_data();
    void releaseOutsideTheFrames();
    void frameFitsItsCard_data();
    void frameFitsItsCard();

    void agrandir_data();
    void agrandir();
    void quitEndsTheProgram();
    void focusOrder();

private:
    // Recreated for each test, so every test starts with empty frames and Suite hidden.
    std::unique_ptr<Reconstituer2> m_w;
    // One entry per message, including whether BtnSuite was already visible at the moment the
    // message opened.
    struct Shown {
        QString text, title;
        bool suiteVisible;
    };
    std::vector<Shown> m_messages;
    // The arguments PreparePhoto received. The recorder takes the place of the viewer.
    struct Photo {
        QString prefix;
        int number;
        QString caption;
        int margin;
    };
    std::vector<Photo> m_photos;
};

namespace {

// These strings are compared character for character with the cards' tags and with the photo
// captions.
const QString kForet =
    u"Forêt luxuriante avec des fougères arborescentes sous un climat chaud et humide"_s;
const QString kDesert = u"Aspect semi-désertiqur avec de courtes périodes de pluies."_s;
const QString kMer = u"Région recouverte par une mer chaude, propice aux formations coralliennes"_s;

// geometry() is relative to the parent, so the centre is in window coordinates for the window's
// direct children, which is what childAt and dragCard expect.
QPoint centreOf(const QWidget *w)
{
    return w->geometry().center();
}

} // namespace

void TestReconstituer2::init()
{
    resetProgramEndedForTesting();
    m_messages.clear();
    m_photos.clear();
    m_w = std::make_unique<Reconstituer2>();
    m_w->Form_Load();
    m_w->showWindow();
    // Installed after the window is shown. Recording BtnSuite's visibility as each message arrives
    // tells "before the message closed" apart from "after".
    setMessageRecorder([this](const QString &text, const QString &title) {
        m_messages.push_back({text, title, m_w->BtnSuite->isVisible()});
    });
    // With this recorder set, PreparePhoto records the request and returns an empty result, so no
    // viewer opens.
    setPhotoRecorder([this](const QString &prefix, int number, const QString &caption, int margin) {
        m_photos.push_back({prefix, number, caption, margin});
    });
}

void TestReconstituer2::cleanup()
{
    // Both recorders are cleared before the window goes, because both lambdas capture `this` and
    // the message recorder reads m_w.
    setMessageRecorder({});
    setPhotoRecorder({});
    m_w.reset();
}

void TestReconstituer2::cardTags_data()
{
    QTest::addColumn<int>("card");
    QTest::addColumn<QString>("tag");
    QTest::newRow("card 0, the warm sea") << 0 << kMer;
    QTest::newRow("card 1, the semi-desert, spelt as the lesson spells it") << 1 << kDesert;
    QTest::newRow("card 2, the tree-fern forest") << 2 << kForet;
}

void TestReconstituer2::cardTags()
{
    QFETCH(int, card);
    QFETCH(QString, tag);
    // The card's text is kept as a dynamic property named "tag".
    QCOMPARE(m_w->ImgRecons[card]->property("tag").toString(), tag);
}

void TestReconstituer2::rocksOnlyExplainThemselves()
{
    const QStringList tips{
        u"Dans ce calcaire, on reconnaît des coraux fossiles"_s,
        u"Dans ces argiles gréseuses existent des nombreuses fentes anciennes ainsi que des "
        u"traces de reptiles fossiles."_s,
        u"Ces formations gréseuses et charbonneuses contiennent un tronc fossilisé de fougère "
        u"arborescente"_s};
    for (int i = 0; i < 3; ++i) {
        PictureBox *rock = m_w->ImgRoche[i];
        QCOMPARE(rock->toolTip(), tips[i]);
        // The rocks show a tooltip and keep the default pointer. Clicking a rock is expected to do
        // nothing.
        QVERIFY2(!rock->testAttribute(Qt::WA_SetCursor), "the rocks keep the default pointer");
        QTest::mouseClick(rock, Qt::LeftButton, {}, QPoint(5, 5));
    }
    for (int i = 0; i < 3; ++i)
        QVERIFY2(!m_w->Label5[i]->testAttribute(Qt::WA_SetCursor), "> Agrandir < neither");
    // Neither the rock clicks nor anything else produced a photo or a message.
    QVERIFY(m_photos.empty());
    QVERIFY(m_messages.empty());
}

// What lies on top where controls overlap: the design's stacking order seen from the mouse.
void TestReconstituer2::stacking_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QString>("front");
    for (int i = 0; i < 3; ++i) {
        // Each "> Agrandir <" lies over the lower edge of its card.
        const QString label = u"Label5"_s + QString::number(i);
        // A null point stands for "the label's centre", which stacking computes for itself.
        QTest::addRow("Agrandir %d over card %d", i, i) << QPoint() << label;
    }
    // Fixed points in window coordinates, each one chosen where two controls overlap.
    QTest::newRow("card 2 over the panel") << QPoint(455, 170) << u"ImgRecons2"_s;
    QTest::newRow("card 0 over the panel") << QPoint(455, 280) << u"ImgRecons0"_s;
    QTest::newRow("panel beneath, above the first card") << QPoint(520, 80) << u"Label4"_s;
    QTest::newRow("frame 0 over rock 1's lower-right corner") << QPoint(265, 80) << u"Resultat0"_s;
    QTest::newRow("frame 2 over rock 3") << QPoint(265, 460) << u"Resultat2"_s;
    QTest::newRow("digit 1 above frame 0") << QPoint(328, 50) << u"Label1"_s;
}

void TestReconstituer2::stacking()
{
    QFETCH(QPoint, point);
    QFETCH(QString, front);
    if (point.isNull()) {
        // The label's own centre: is the label, not the card, what the mouse finds there?
        point = centreOf(m_w->control<QWidget>("Label5", front.right(1).toInt()));
        const int card = front.right(1).toInt();
        // The point must also lie on the card; otherwise the label would be found without
        // overlapping anything.
        QVERIFY(m_w->ImgRecons[card]->geometry().contains(point));
    }
    // childAt returns the topmost child at the point, so this compares the stacking order.
    QWidget *found = m_w->childAt(point);
    QVERIFY(found);
    QCOMPARE(found->objectName(), front);
}

void TestReconstituer2::outlineFollowsThePointer()
{
    PictureBox *card = m_w->ImgRecons[1];
    const QRect before = card->geometry();
    QWidget *outline = m_w->drag()->outline();
    QVERIFY(outline->isHidden());

    // The outline appears at the press itself, with no move needed, and starts over the card.
    QTest::mousePress(card, Qt::LeftButton, {}, QPoint(10, 10));
    QVERIFY2(outline->isVisible(), "the drag starts at the press, without a move");
    QCOMPARE(outline->geometry(), before);
    // The press was at (10,10) and the move reaches (-190,-50), a shift of (-200,-60). The outline
    // moves by that much while the card stays put.
    QTest::mouseMove(card, QPoint(-190, -50));
    QCOMPARE(outline->geometry(), before.translated(-200, -60));
    QCOMPARE(card->geometry(), before);
    // The release falls on no frame, so the outline goes and the card stays where it was.
    QTest::mouseRelease(card, Qt::LeftButton, {}, QPoint(-190, -50));
    QVERIFY(outline->isHidden());
    QCOMPARE(card->geometry(), before);
}

void TestReconstituer2::quickSecondPressDrags()
{
    PictureBox *card = m_w->ImgRecons[2];
    const QPoint to = card->mapFrom(m_w.get(), centreOf(m_w->Resultat[2]));
    // A click and then a double click: the second press arrives as a double-click event, and the
    // drag must still start from it.
    QTest::mouseClick(card, Qt::LeftButton);
    // The window system reports the second press of a quick pair as a double click.
    QTest::mouseDClick(card, Qt::LeftButton);
    QTest::mouseMove(card, to);
    QTest::mouseRelease(card, Qt::LeftButton, {}, to);
    // The frame shares the card's picture rather than holding a copy.
    QCOMPARE(m_w->Resultat[2]->picture().handle(), card->picture().handle());
}

void TestReconstituer2::check_data()
{
    // In each QPoint, x is the card and y is the frame, and the drops are made in order.
    QTest::addColumn<QList<QPoint>>("drops"); // card, frame
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");

    const QString none = u"Malheureusement, tout est faux ! il faut revoir toutes les images."_s;
    const QString two = u"2 erreurs, reprendre chaque image..."_s;
    const QString one = u"1 erreur."_s;
    const QString all = u"Tout est bon ! Félicitations !"_s;
    // A frame counts as right only when it holds card i in frame i, and an empty frame counts as
    // wrong. Zero right frames gives the "tout est faux" text, one gives "2 erreurs", two give "1
    // erreur", and three give BIEN.
    QTest::newRow("all frames empty") << QList<QPoint>{} << none << u"0 sur 3"_s;
    QTest::newRow("one card in the wrong frame") << QList<QPoint>{{1, 0}} << none << u"0 sur 3"_s;
    QTest::newRow("every card wrong")
        << QList<QPoint>{{1, 0}, {2, 1}, {0, 2}} << none << u"0 sur 3"_s;
    // Only frame 0 is right, so this is 1 sur 3.
    QTest::newRow("card 0 in every frame")
        << QList<QPoint>{{0, 0}, {0, 1}, {0, 2}} << two << u"1 sur 3"_s;
    QTest::newRow("cards 1 and 2 exchanged")
        << QList<QPoint>{{0, 0}, {2, 1}, {1, 2}} << two << u"1 sur 3"_s;
    QTest::newRow("two right, one frame empty")
        << QList<QPoint>{{0, 0}, {1, 1}} << one << u"2 sur 3"_s;
    QTest::newRow("two right, card 2 in two frames")
        << QList<QPoint>{{0, 0}, {2, 1}, {2, 2}} << one << u"2 sur 3"_s;
    QTest::newRow("right pairing") << QList<QPoint>{{0, 0}, {1, 1}, {2, 2}} << all << u"BIEN"_s;
    // The last drop on a frame replaces the earlier one: card 2 in frame 0 becomes card 0.
    QTest::newRow("right pairing after a replacement")
        << QList<QPoint>{{2, 0}, {1, 1}, {2, 2}, {0, 0}} << all << u"BIEN"_s;
    QTest::newRow("a right frame spoilt afterwards")
        << QList<QPoint>{{0, 0}, {1, 1}, {2, 2}, {1, 2}} << one << u"2 sur 3"_s;
}

void TestReconstituer2::check()
{
    QFETCH(QList<QPoint>, drops);
    QFETCH(QString, text);
    QFETCH(QString, title);

    for (const QPoint &drop : drops)
        dropOnFrame(*m_w, drop.x(), drop.y());
    QTest::mouseClick(m_w->Command1, Qt::LeftButton);

    // Each VERIFIER click shows exactly one message.
    QCOMPARE(m_messages.size(), size_t(1));
    QCOMPARE(m_messages[0].text, text);
    QCOMPARE(m_messages[0].title, title);
    QCOMPARE(m_w->BtnSuite->isVisible(), title == u"BIEN"_s);
    // The frames are left as they are, right or wrong.
    QList<QPoint> last{{-1, 0}, {-1, 1}, {-1, 2}};
    // For each frame the last drop wins, and -1 marks an empty frame, whose handle must be 0.
    for (const QPoint &drop : drops)
        last[drop.y()].setX(drop.x());
    for (const QPoint &frame : last) {
        const quint64 held = m_w->Resultat[frame.y()]->picture().handle();
        QCOMPARE(held, frame.x() < 0 ? 0 : m_w->ImgRecons[frame.x()]->picture().handle());
    }
}

void TestReconstituer2::replacingKeepsTheCard()
{
    const quint64 card0 = m_w->ImgRecons[0]->picture().handle();
    const quint64 card2 = m_w->ImgRecons[2]->picture().handle();
    // The handles are non-zero and distinct, so the equality checks below mean something.
    QVERIFY(card0 != 0 && card2 != 0 && card0 != card2);

    dropOnFrame(*m_w, 2, 0);
    QCOMPARE(m_w->Resultat[0]->picture().handle(), card2);
    dropOnFrame(*m_w, 0, 0);
    QCOMPARE(m_w->Resultat[0]->picture().handle(), card0);
    // The cards keep their pictures throughout: the frames share them, nothing is moved.
    QCOMPARE(m_w->ImgRecons[0]->picture().handle(), card0);
    QCOMPARE(m_w->ImgRecons[2]->picture().handle(), card2);
    QVERIFY(m_w->ImgRecons[0]->isVisible() && m_w->ImgRecons[2]->isVisible());
}

void TestReconstituer2::suiteAfterTheMessageAndForGood()
{
    for (int i = 0; i < 3; ++i)
        dropOnFrame(*m_w, i, i);
    QTest::mouseClick(m_w->Command1, Qt::LeftButton);
    QCOMPARE(m_messages.size(), size_t(1));
    // BtnSuite appears only once the message has closed.
    QVERIFY2(!m_messages[0].suiteVisible, "S U I T E appears only once the message is closed");
    QVERIFY(m_w->BtnSuite->isVisible());
    QVERIFY(m_w->BtnSuite->geometry().contains(m_w->Command1->geometry()));
    // BtnSuite covers Command1 and lies on top of it, so a mouse click there now reaches BtnSuite.
    QCOMPARE(m_w->childAt(centreOf(m_w->Command1)), m_w->BtnSuite);

    // Spoiling the frames afterwards does not take the way on back.
    dropOnFrame(*m_w, 1, 0);
    // Called directly, because Command1 can no longer be reached with the mouse.
    m_w->Command1_Click();
    QCOMPARE(m_messages.back().title, u"2 sur 3"_s);
    // Once shown, BtnSuite stays shown even when the score drops.
    QVERIFY(m_w->BtnSuite->isVisible());
}

void TestReconstituer2::releaseOutsideTheFrames_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<QPoint>("point");
    // A null point means the centre of the named control.
    QTest::newRow("another card") << u"ImgRecons2"_s << QPoint();
    QTest::newRow("the card itself") << u"ImgRecons0"_s << QPoint();
    QTest::newRow("a part of rock 1 no frame covers") << u"ImgRoche0"_s << QPoint(180, 20);
    QTest::newRow("a part of rock 2 no frame covers") << u"ImgRoche1"_s << QPoint(180, 200);
    QTest::newRow("an > Agrandir < label") << u"Label52"_s << QPoint();
    QTest::newRow("the instruction panel") << u"Label4"_s << QPoint(520, 80);
    QTest::newRow("a frame's digit") << u"Label2"_s << QPoint();
    QTest::newRow("the hillside photograph") << u"Image2"_s << QPoint(50, 300);
    QTest::newRow("a yellow line") << u"Image2"_s << QPoint(135, 13);
    // An empty name means that no control lies there, or that the point is outside the window.
    QTest::newRow("the background") << QString() << QPoint(390, 20);
    QTest::newRow("outside the window, left of frame 1") << QString() << QPoint(-40, 280);
    QTest::newRow("outside the window, below frame 2") << QString() << QPoint(300, 600);
}

void TestReconstituer2::releaseOutsideTheFrames()
{
    QFETCH(QString, where);
    QFETCH(QPoint, point);
    if (point.isNull())
        point = centreOf(m_w->findChild<QWidget *>(where));
    // Points outside the window are not passed to childAt. They expect no control.
    QWidget *found = m_w->rect().contains(point) ? m_w->childAt(point) : nullptr;
    QCOMPARE(found ? found->objectName() : QString(), where);

    QList<QRect> frames;
    for (PictureBox *frame : m_w->Resultat)
        frames.append(frame->geometry());
    // All three cards are released at the same point. None of them lands, and the frames keep
    // their empty state and their geometry.
    for (int card = 0; card < 3; ++card)
        dragCard(*m_w, card, point);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(m_w->Resultat[i]->picture().handle(), quint64(0));
        QCOMPARE(m_w->Resultat[i]->geometry(), frames[i]);
    }
    QVERIFY(m_w->drag()->outline()->isHidden());
}

void TestReconstituer2::frameFitsItsCard_data()
{
    QTest::addColumn<int>("card");
    QTest::addColumn<int>("frame");
    QTest::addColumn<QSize>("size"); // the card's picture and the frame's border
    for (int frame = 0; frame < 3; ++frame) {
        // Sizes in twips divided by 15: 154×96 for the sea and the desert, 154×95 for the forest.
        QTest::addRow("sea in frame %d", frame) << 0 << frame << QSize(2310 / 15, 1440 / 15);
        QTest::addRow("desert in frame %d", frame) << 1 << frame << QSize(2310 / 15, 1440 / 15);
        QTest::addRow("forest in frame %d", frame) << 2 << frame << QSize(2310 / 15, 1425 / 15);
    }
}

void TestReconstituer2::frameFitsItsCard()
{
    QFETCH(int, card);
    QFETCH(int, frame);
    QFETCH(QSize, size);
    const QPoint corner = m_w->Resultat[frame]->pos();
    // A card of the other height first, so the frame has to change its size again.
    dropOnFrame(*m_w, card == 2 ? 0 : 2, frame);
    dropOnFrame(*m_w, card, frame);
    QCOMPARE(m_w->Resultat[frame]->size(), size);
    QCOMPARE(m_w->Resultat[frame]->pos(), corner);
}

void TestReconstituer2::agrandir_data()
{
    QTest::addColumn<int>("card");
    QTest::addColumn<bool>("dragged");
    QTest::addColumn<QString>("caption");
    const QStringList captions{kMer, kDesert, kForet};
    for (int card = 0; card < 3; ++card) {
        QTest::addRow("card %d", card) << card << false << captions[card];
        QTest::addRow("card %d after it was dragged", card) << card << true << captions[card];
    }
}

void TestReconstituer2::agrandir()
{
    QFETCH(int, card);
    QFETCH(bool, dragged);
    QFETCH(QString, caption);
    // The card is first dropped on another frame, (card+1)%3, to show that dragging does not
    // change what the label opens.
    if (dragged)
        dropOnFrame(*m_w, card, (card + 1) % 3);
    QTest::mouseClick(m_w->Label5[card], Qt::LeftButton);
    QCOMPARE(m_photos.size(), size_t(1));
    QCOMPARE(m_photos[0].prefix, u"reconstitution"_s);
    QCOMPARE(m_photos[0].number, card);
    QCOMPARE(m_photos[0].caption, caption);
    // 550 is PhotoMargin::Usual.
    QCOMPARE(m_photos[0].margin, 550);
    // The part after the last '/' is the file name: the prefix, the card number, then .jpg.
    QCOMPARE(photoPath(m_photos[0].prefix, m_photos[0].number).section(u'/', -1),
             u"reconstitution%1.jpg"_s.arg(card));
}

void TestReconstituer2::quitEndsTheProgram()
{
    QCOMPARE(m_w->Command2->text(), u"Quitter le logiciel"_s);
    QTest::mouseClick(m_w->Command2, Qt::LeftButton);
    QVERIFY(programEnded());
}

void TestReconstituer2::focusOrder()
{
    QVERIFY(QTest::qWaitForWindowActive(m_w.get()));
    // Focus starts on Command1, and the order is Command1 then Command2.
    QCOMPARE(QApplication::focusWidget(), m_w->Command1);
    const auto tab = [] {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        return QApplication::focusWidget();
    };
    QCOMPARE(tab(), m_w->Command2);
    QCOMPARE(tab(), m_w->Command1);

    for (int i = 0; i < 3; ++i)
        dropOnFrame(*m_w, i, i);
    // Called directly, since the check shows BtnSuite over Command1.
    m_w->Command1_Click();
    QVERIFY(m_w->BtnSuite->isVisible());
    // Once shown, BtnSuite enters the order between Command1 and Command2. Backtab from Command1
    // goes to Command2.
    QCOMPARE(tab(), m_w->BtnSuite);
    QCOMPARE(tab(), m_w->Command2);
    QCOMPARE(tab(), m_w->Command1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), m_w->Command2);
}

QTEST_MAIN(TestReconstituer2)
#include "tst_Reconstituer2.moc"
