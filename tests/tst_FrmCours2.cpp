// SPDX-License-Identifier: GPL-3.0-or-later
#include "stages/FrmCours2.h"
#include "stages/Reconstituer2.h"
#include "toolkit/controls.h"
#include "toolkit/program.h"

#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace Qt::Literals::StringLiterals;

// The last course sheet driven from the keyboard: gaps typed, deleted and pasted, the reveal,
// the copy time and the end of the lesson.
class TestFrmCours2 : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void typingHidesAtTheLastLetter_data();
    void typingHidesAtTheLastLetter();
    void nearMissesStay_data();
    void nearMissesStay();
    void pasteHidesAtOnce();
    void deletingCounts();
    void noLetterBeyondTheWord();
    void revealInEitherOrder_data();
    void revealInEitherOrder();
    void revealRunsOnce();
    void copyTimeThenEnd();
    void focusOrder();
    void ownPictures();
    void mapShowsTheSheetAroundTheLand();

private:
    // The sheet is recreated in init and destroyed in cleanup, so each test starts with empty
    // gaps.
    std::unique_ptr<FrmCours2> m_w;
};

namespace {

// Puts the whole text into the box as one edit, where typing would check the gap after every
// letter.
void paste(QWidget *box, const QString &text)
{
    QApplication::clipboard()->setText(text);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
}

bool revealed(const FrmCours2 &w)
{
    // Both must be visible. isVisible is also false while the window itself is hidden.
    return w.Label1->isVisible() && w.Command1->isVisible();
}

} // namespace

void TestFrmCours2::init()
{
    // Clears the flag that programEnded reports, so that an end reached in an earlier test cannot
    // satisfy copyTimeThenEnd.
    resetProgramEndedForTesting();
    m_w = std::make_unique<FrmCours2>();
    m_w->Form_Load();
    m_w->showWindow();
}

void TestFrmCours2::cleanup()
{
    m_w.reset();
}

void TestFrmCours2::typingHidesAtTheLastLetter_data()
{
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("word");
    // Each row gives a box index and the one word that fills that box.
    QTest::newRow("Trou(0)") << 0 << u"reconstitution"_s;
    QTest::newRow("Trou(1)") << 1 << u"paysages"_s;
}

void TestFrmCours2::typingHidesAtTheLastLetter()
{
    QFETCH(int, box);
    QFETCH(QString, word);
    TextBox *trou = m_w->Trou[box];
    // The box must still be visible before every key, so it can only disappear at the last letter.
    // toLatin1 is enough because both words are plain ASCII.
    for (qsizetype i = 0; i < word.size(); ++i) {
        QVERIFY2(trou->isVisible(), qPrintable(trou->text()));
        QTest::keyClick(trou, word[i].toLatin1());
    }
    QCOMPARE(trou->text(), word);
    QVERIFY(trou->isHidden());
    // Filling one gap leaves the other gap alone and reveals nothing.
    QVERIFY(m_w->Trou[1 - box]->isVisible());
    QVERIFY(!revealed(*m_w));
}

void TestFrmCours2::nearMissesStay_data()
{
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("text");
    // The match is exact: any change of case, spacing, accent or number keeps the box shown.
    QTest::newRow("capital R") << 0 << u"Reconstitution"_s;
    QTest::newRow("space before") << 0 << u" reconstitution"_s;
    QTest::newRow("space after") << 0 << u"reconstitution "_s;
    QTest::newRow("the other word") << 0 << u"paysages"_s;
    QTest::newRow("accented") << 0 << u"reconstitutión"_s;
    QTest::newRow("capital P") << 1 << u"Paysages"_s;
    QTest::newRow("singular") << 1 << u"paysage"_s;
    QTest::newRow("space after the plural") << 1 << u"paysages "_s;
    QTest::newRow("capitals") << 1 << u"PAYSAGES"_s;
}

void TestFrmCours2::nearMissesStay()
{
    QFETCH(int, box);
    QFETCH(QString, text);
    TextBox *trou = m_w->Trou[box];
    // Pasted whole: typing "reconstitution " would hide the box before the space.
    paste(trou, text);
    // The text is kept as pasted; nothing trims it or corrects it.
    QCOMPARE(trou->text(), text);
    QVERIFY(trou->isVisible());
    QVERIFY(!revealed(*m_w));
}

void TestFrmCours2::pasteHidesAtOnce()
{
    paste(m_w->Trou[1], u"paysages"_s);
    QVERIFY(m_w->Trou[1]->isHidden());
}

void TestFrmCours2::deletingCounts()
{
    TextBox *trou = m_w->Trou[0];
    // One extra letter keeps the box shown. Backspace removes it, and that deletion alone fills
    // the gap.
    paste(trou, u"reconstitutionn"_s);
    QVERIFY(trou->isVisible());
    QTest::keyClick(trou, Qt::Key_Backspace);
    QVERIFY(trou->isHidden());

    // The stray letter here is at the front. Home moves the cursor before it, and Delete removes
    // it.
    paste(m_w->Trou[1], u"xpaysages"_s);
    QTest::keyClick(m_w->Trou[1], Qt::Key_Home);
    QTest::keyClick(m_w->Trou[1], Qt::Key_Delete);
    QVERIFY(m_w->Trou[1]->isHidden());
}

void TestFrmCours2::noLetterBeyondTheWord()
{
    // Without an active window there is no focus widget to type into.
    QVERIFY(QTest::qWaitForWindowActive(m_w.get()));
    QCOMPARE(QApplication::focusWidget(), m_w->Trou[0]);
    // Typed where the keyboard focus is, as the pupil types.
    QTest::keyClicks(nullptr, u"reconstitutions"_s);
    // "reconstitutions" is 15 letters. The 14th letter fills and hides Trou[0], and the 15th
    // letter goes to the box that has the focus by then.
    QVERIFY(m_w->Trou[0]->isHidden());
    QCOMPARE(m_w->Trou[0]->text(), u"reconstitution"_s);
    // The focus moved on to the next gap when the box went, and the last letter with it.
    QCOMPARE(QApplication::focusWidget(), m_w->Trou[1]);
    QCOMPARE(m_w->Trou[1]->text(), u"s"_s);
}

void TestFrmCours2::revealInEitherOrder_data()
{
    QTest::addColumn<int>("first");
    QTest::newRow("Trou(0) first") << 0;
    QTest::newRow("Trou(1) first") << 1;
}

void TestFrmCours2::revealInEitherOrder()
{
    QFETCH(int, first);
    const QString words[2] = {u"reconstitution"_s, u"paysages"_s};
    // One gap alone neither reveals the text nor starts the copy time.
    QTest::keyClicks(m_w->Trou[first], words[first]);
    QVERIFY(!m_w->Label1->isVisible());
    QVERIFY(!m_w->Command1->isVisible());
    QVERIFY(!m_w->Timer1->isActive());

    QTest::keyClicks(m_w->Trou[1 - first], words[1 - first]);
    QVERIFY(revealed(*m_w));
    // After the second gap: the button is shown but disabled, the timer runs at 5000 ms, and the
    // counter reads 0 but stays hidden.
    QVERIFY2(!m_w->Command1->isEnabled(), "the copy time has not run yet");
    QVERIFY(m_w->Timer1->isActive());
    QCOMPARE(m_w->Timer1->interval(), 5000);
    QCOMPARE(m_w->Compte->text(), u"0"_s);
    QVERIFY(m_w->Compte->isHidden());
}

void TestFrmCours2::revealRunsOnce()
{
    // Setting the text directly, with no keys, also runs the check.
    m_w->Trou[0]->setText(u"reconstitution"_s);
    m_w->Trou[1]->setText(u"paysages"_s);
    QVERIFY(revealed(*m_w));
    // After 300 ms the remaining time is about 4700 ms. A restart would raise it back to about
    // 5000, above `left`.
    QTest::qWait(300);
    const int left = m_w->Timer1->remainingTime();
    // Later changes of the filled (hidden) boxes must not start the copy time again.
    m_w->Trou[0]->setText(u"reconstitutio"_s);
    m_w->Trou[0]->setText(u"reconstitution"_s);
    // The change handler is called directly for a box that is already filled.
    m_w->Trou_Change(1);
    QVERIFY(m_w->Trou[0]->isHidden() && m_w->Trou[1]->isHidden());
    QVERIFY2(m_w->Timer1->remainingTime() <= left, "the timer was restarted");
}

void TestFrmCours2::copyTimeThenEnd()
{
    QCOMPARE(m_w->Command1->text(), u" F I N    (lorsque tout le cours est recopié)"_s);
    QTest::keyClicks(m_w->Trou[0], u"reconstitution"_s);
    QTest::keyClicks(m_w->Trou[1], u"paysages"_s);

    // Ticks are driven by hand. The button stays disabled after the first tick and is enabled from
    // the second, which is 10 s on the real 5000 ms timer.
    m_w->Timer1_Timer();
    QVERIFY(!m_w->Command1->isEnabled());
    QTest::mouseClick(m_w->Command1, Qt::LeftButton);
    // A click on the disabled button does not end the program.
    QVERIFY2(!programEnded(), "a disabled button does nothing");
    m_w->Timer1_Timer();
    QVERIFY(m_w->Command1->isEnabled());
    m_w->Timer1_Timer();
    QVERIFY(m_w->Command1->isEnabled());
    // The counter goes on counting, up to 3 after three ticks, while staying hidden.
    QCOMPARE(m_w->Compte->text(), u"3"_s);
    QVERIFY(m_w->Compte->isHidden());

    QTest::mouseClick(m_w->Command1, Qt::LeftButton);
    QVERIFY(programEnded());
}

void TestFrmCours2::focusOrder()
{
    QVERIFY(QTest::qWaitForWindowActive(m_w.get()));
    QCOMPARE(QApplication::focusWidget(), m_w->Trou[0]);
    // Sends one key to whatever has the focus and returns the widget that has it afterwards. The
    // key is Tab by default.
    const auto tab = [](Qt::Key key = Qt::Key_Tab) {
        QTest::keyClick(QApplication::focusWidget(), key);
        return QApplication::focusWidget();
    };
    // The two gaps form a cycle in both directions.
    QCOMPARE(tab(), m_w->Trou[1]);
    QCOMPARE(tab(), m_w->Trou[0]);
    QCOMPARE(tab(Qt::Key_Backtab), m_w->Trou[1]);

    QTest::keyClicks(m_w->Trou[0], u"reconstitution"_s);
    QTest::keyClicks(m_w->Trou[1], u"paysages"_s);
    // Two ticks enable Command1. Both gaps are hidden by then, so Tab from Command1 lands on
    // Command1 again.
    m_w->Timer1_Timer();
    m_w->Timer1_Timer();
    // Both gaps gone, the end button is the one control left in the order.
    m_w->Command1->setFocus();
    QCOMPARE(tab(), m_w->Command1);
}

void TestFrmCours2::ownPictures()
{
    // Built only to compare its card pictures with the sheet's. It is never shown.
    Reconstituer2 stage4;
    // Image2, Image1 and Image3 on the sheet match cards 0, 1 and 2 of stage 4.
    const char *names[3] = {"Image2", "Image1", "Image3"};
    for (int i = 0; i < 3; ++i) {
        const auto *image = m_w->control<PictureBox>(names[i]);
        QVERIFY(!image->picture().isEmpty());
        QCOMPARE(image->picture().size(), stage4.ImgRecons[i]->picture().size());
        // Same sizes, different handles: the sheet holds its own copies of the pictures.
        QVERIFY2(image->picture().handle() != stage4.ImgRecons[i]->picture().handle(),
                 "the sheet's landscapes are its own pictures, not stage 4's");
    }
    // The hillside runs past the bottom of the sheet and is cut off there.
    const auto *hillside = m_w->control<PictureBox>("Image4");
    // 530 px from y 0 puts bottom() at 529, so the check means that the sheet is at most 530 px
    // high.
    QCOMPARE(hillside->geometry(), QRect(1, 0, 141, 530));
    QVERIFY(hillside->geometry().bottom() >= m_w->height());
}

void TestFrmCours2::mapShowsTheSheetAroundTheLand()
{
    const auto *map = m_w->control<PictureBox>("Image5");
    const QImage picture = map->picture().image();
    // The map's top-left pixel is fully transparent, so the grab shows the sheet's own background
    // there.
    QCOMPARE(qAlpha(picture.pixel(0, 0)), 0);
    const QImage shot = m_w->grab().toImage();
    QCOMPARE(QColor(shot.pixel(map->pos())), QColor(0xFFE0C0));
}

QTEST_MAIN(TestFrmCours2)
#include "tst_FrmCours2.moc"
