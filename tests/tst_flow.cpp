// SPDX-License-Identifier: GPL-3.0-or-later
// The lesson's start, stage 1's checks on its real widgets, and the hand-over to stage 2.

#include "lesson_fixture.h"
#include "look/style.h"
#include "stages/FrmCours1.h"
#include "stages/milieu.h"
#include "toolkit/controls.h"
#include "toolkit/program.h"

#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace {
// The answer the tests count as right for each rock, indexed by rock number 0, 1 and 2.
const QString kRight[3] = {u"plage"_s, u"zone sableuse sous l'eau"_s, u"lit d'une rivière"_s};
// The message every unaccepted answer produces; the tests expect it with an empty title.
const QString kUnknown = u"Je ne comprends pas ta réponse ou elle est fausse"_s;
} // namespace

// Each test function, and each data row, gets a fresh stage 1 from init and closes every window in
// cleanup, so no test sees the marks or answers of another.
class TestFlow : public QObject {
    Q_OBJECT

private slots:
    // Shell::start opens stage 1, and m keeps it for the test; if the current stage is not a
    // milieu, the test fails before it runs.
    void init()
    {
        Shell::start();
        m = currentAs<milieu>();
        QVERIFY(m);
    }
    void cleanup() { closeAllWindows(); }

    void startsOnMilieuCentred();
    void rightAnswerMarksTheRock();
    void wrongAnswerChangesNothing();
    void recheckingAnIdentifiedRock();
    void disabledButtonIgnoresClicks();
    void handOverAfterTheLastMessageInAnyOrder_data();
    void handOverAfterTheLastMessageInAnyOrder();
    void handOverFromTheEnterKey();
    void eachEnterRunsOneCheck_data();
    void eachEnterRunsOneCheck();
    void longAnswerIsJudgedWhole();
    void focusStartsOnQuitAndFollowsTheOrder();

private:
    // Typing goes through focus, select-all and insert, as a user would type, so the new text
    // replaces the old instead of being appended to it.
    void type(int rock, const QString &text)
    {
        m->Reponse[rock]->setFocus();
        m->Reponse[rock]->selectAll();
        m->Reponse[rock]->insert(text);
    }
    milieu *m = nullptr;
};

// The size is fixed at 748 by 544, and the centre may be one pixel off the screen's centre, which
// allows for rounding when a size is halved.
void TestFlow::startsOnMilieuCentred()
{
    QCOMPARE(visibleWindows().size(), 1);
    QCOMPARE(m->windowTitle(), u"Des milieux de sédimentation"_s);
    QCOMPARE(m->size(), QSize(748, 544));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY(qAbs(m->geometry().center().x() - screen.center().x()) <= 1);
    QVERIFY(qAbs(m->geometry().center().y() - screen.center().y()) <= 1);
    for (int i = 0; i < 3; ++i) {
        QVERIFY(m->Bon[i]->isHidden());
        QVERIFY(m->Verif[i]->isEnabled());
        QVERIFY(m->Reponse[i]->text().isEmpty());
    }
}

void TestFlow::rightAnswerMarksTheRock()
{
    bool markedBeforeMessage = false;
    // The callback reads the rock's state while the message is shown, so the test proves the mark
    // and the disabled button come before the message, not after it.
    MessageLog log(
        [&] { markedBeforeMessage = !m->Bon[1]->isHidden() && !m->Verif[1]->isEnabled(); });
    type(1, kRight[1]);
    QTest::mouseClick(m->Verif[1], Qt::LeftButton);
    QCOMPARE(log.shown, (QList<Shown>{{u"Oui: c'est une zone sableuse soumise à un courant d'eau"_s,
                                       u"BIEN"_s}}));
    QVERIFY(markedBeforeMessage);
    QVERIFY(m->Bon[0]->isHidden() && m->Bon[2]->isHidden());
    QVERIFY(m->Verif[0]->isEnabled() && m->Verif[2]->isEnabled());
    // One right answer out of three keeps stage 1 on screen.
    QCOMPARE(Shell::currentStage(), m);
}

void TestFlow::wrongAnswerChangesNothing()
{
    MessageLog log;
    // An answer that contains the right word among others is still judged wrong, and the text is
    // left as typed.
    type(0, u"la plage"_s);
    QTest::keyClick(m->Reponse[0], Qt::Key_Return);
    QCOMPARE(log.shown, (QList<Shown>{{kUnknown, QString()}}));
    QVERIFY(m->Bon[0]->isHidden());
    QVERIFY(m->Verif[0]->isEnabled());
    QCOMPARE(m->Reponse[0]->text(), u"la plage"_s);
}

// Return in the box still runs a check after the rock is identified: the second Return repeats the
// first message, and a later wrong answer gets the "Corrige" title but takes nothing back.
void TestFlow::recheckingAnIdentifiedRock()
{
    MessageLog log;
    type(0, kRight[0]);
    QTest::keyClick(m->Reponse[0], Qt::Key_Return);
    QTest::keyClick(m->Reponse[0], Qt::Key_Return);
    type(0, u"mer"_s);
    QTest::keyClick(m->Reponse[0], Qt::Key_Return);
    QCOMPARE(log.shown.size(), 3);
    QCOMPARE(log.shown[1], log.shown[0]);
    QCOMPARE(log.shown[2].second, u"Corrige"_s);
    QVERIFY(!m->Bon[0]->isHidden());
    QVERIFY(!m->Verif[0]->isEnabled());
}

// After a right answer the button is disabled, so the second click produces no message.
void TestFlow::disabledButtonIgnoresClicks()
{
    MessageLog log;
    type(2, kRight[2]);
    QTest::mouseClick(m->Verif[2], Qt::LeftButton);
    QTest::mouseClick(m->Verif[2], Qt::LeftButton);
    QCOMPARE(log.shown.size(), 1);
}

void TestFlow::handOverAfterTheLastMessageInAnyOrder_data()
{
    QTest::addColumn<QList<int>>("order");
    QTest::newRow("0 1 2") << QList<int>{0, 1, 2};
    QTest::newRow("2 0 1") << QList<int>{2, 0, 1};
    QTest::newRow("1 2 0") << QList<int>{1, 2, 0};
}

// Whatever the order, the stage changes only after the third right answer, and only after its
// message has been shown.
void TestFlow::handOverAfterTheLastMessageInAnyOrder()
{
    QFETCH(QList<int>, order);
    QList<QString> onScreenDuringMessages;
    MessageLog log(
        [&] { onScreenDuringMessages.append(QString::fromLatin1(Shell::currentStage()->name())); });
    for (int rock : order) {
        QCOMPARE(Shell::currentStage(), m);
        type(rock, kRight[rock]);
        QTest::mouseClick(m->Verif[rock], Qt::LeftButton);
    }
    // Every message, the last one included, was shown over stage 1.
    QCOMPARE(onScreenDuringMessages, (QList<QString>{u"milieu"_s, u"milieu"_s, u"milieu"_s}));
    // The next stage replaces stage 1; stage 1 is hidden, not left on screen beside it.
    auto *next = currentAs<FrmCours1>();
    QVERIFY(next);
    QVERIFY(next->isVisible());
    QVERIFY(m->isHidden());
    QCOMPARE(visibleWindows(), (QList<QWidget *>{next}));
    // The sheet was loaded: its lists are filled with nothing selected.
    for (ComboBox *combo : next->Combo1) {
        QCOMPARE(combo->count(), 4);
        QCOMPARE(combo->currentIndex(), -1);
        QVERIFY(combo->currentText().isEmpty());
    }
}

// QPointer turns null once the widget is deleted, and flushing the posted DeferredDelete events
// runs any pending deleteLater, so a null pointer here shows the window was deleted after its key
// handling had returned.
void TestFlow::handOverFromTheEnterKey()
{
    // The last rock identified from the keyboard: the window is unloaded from inside its own
    // text box's key handling and must not be touched afterwards (the sanitizer build checks).
    QPointer<milieu> stage1 = m;
    MessageLog log;
    for (int rock = 0; rock < 3; ++rock) {
        type(rock, kRight[rock]);
        QTest::keyClick(m->Reponse[rock], Qt::Key_Return);
    }
    QVERIFY(currentAs<FrmCours1>());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(stage1.isNull());
    QCOMPARE(log.shown.size(), 3);
}

void TestFlow::eachEnterRunsOneCheck_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
}

// Qt reports keypad Enter with KeypadModifier; both rows must give exactly one message, here
// titled "Plouf" for this answer.
void TestFlow::eachEnterRunsOneCheck()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    MessageLog log;
    type(0, u"dans l'eau"_s);
    QTest::keyClick(m->Reponse[0], Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(log.shown.size(), 1);
    QCOMPARE(log.shown[0].second, u"Plouf"_s);
    QCOMPARE(m->Reponse[0]->text(), u"dans l'eau"_s); // Enter typed nothing
    // Leaving the box runs nothing.
    m->Reponse[1]->setFocus();
    QCOMPARE(log.shown.size(), 1);
}

// The 100000 characters are kept whole, and a right answer followed by 40000 spaces is rejected,
// so the comparison does not trim the answer first.
void TestFlow::longAnswerIsJudgedWhole()
{
    MessageLog log;
    const QString pasted = QString(100000, u'x');
    type(0, pasted);
    QCOMPARE(m->Reponse[0]->text().size(), 100000);
    QTest::keyClick(m->Reponse[0], Qt::Key_Return);
    QCOMPARE(log.shown, (QList<Shown>{{kUnknown, QString()}}));
    // A right answer followed by a long tail is not the right answer.
    type(0, kRight[0] + QString(40000, u' '));
    QTest::keyClick(m->Reponse[0], Qt::Key_Return);
    QCOMPARE(log.shown.last(), (Shown{kUnknown, QString()}));
    QVERIFY(m->Bon[0]->isHidden());
}

// Focus starts on the quit button, and Tab then follows the order listed; once rock 1 is
// identified its disabled button is left out, and Backtab from the quit button goes back to
// Verif[2].
void TestFlow::focusStartsOnQuitAndFollowsTheOrder()
{
    QApplication::setActiveWindow(m);
    QCOMPARE(QApplication::focusWidget(), m->BtnQuitter);
    const QList<QWidget *> expected{m->Verif[0], m->Reponse[0], m->Reponse[1], m->Reponse[2],
                                    m->Verif[1], m->Verif[2],   m->BtnQuitter};
    for (QWidget *next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
    // A disabled button is skipped.
    MessageLog log;
    type(1, kRight[1]);
    QTest::keyClick(m->Reponse[1], Qt::Key_Return);
    m->BtnQuitter->setFocus();
    const QList<QWidget *> skipping{m->Verif[0],   m->Reponse[0], m->Reponse[1],
                                    m->Reponse[2], m->Verif[2],   m->BtnQuitter};
    for (QWidget *next : skipping) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), m->Verif[2]);
}

// A main of its own, so that setUpLook applies the program's look to the application before any
// test window is built.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    setUpLook(app);
    TestFlow test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_flow.moc"
