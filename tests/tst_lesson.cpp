// SPDX-License-Identifier: GPL-3.0-or-later
// The whole lesson, played through its real windows with right answers, from the start window
// to the end of the program.

#include "lesson_fixture.h"
#include "look/style.h"
#include "stages/FrmCours1.h"
#include "stages/FrmCours2.h"
#include "stages/Reconstituer2.h"
#include "stages/milieu.h"
#include "stages/reconstituer.h"
#include "toolkit/controls.h"
#include "toolkit/program.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

// One test plays the five stages in order, inside a single event loop that only the program's own
// end should stop.
class TestLesson : public QObject {
    Q_OBJECT

private slots:
    void rightAnswersFromStartToEnd();

private:
    // Each stage in turn; every step checks that exactly its window is on screen.
    void playMilieu();
    void playFrmCours1();
    void playReconstituer();
    void playReconstituer2();
    void playFrmCours2();
    // This returns the stage only when it is of type Stage and is the one visible window;
    // otherwise it returns null, which fails the caller's QVERIFY. Activating it lets key clicks
    // reach its focused widget.
    template <class Stage> Stage *onScreen()
    {
        auto *stage = currentAs<Stage>();
        if (!stage)
            return nullptr;
        QApplication::setActiveWindow(stage);
        return visibleWindows() == QList<QWidget *>{stage} ? stage : nullptr;
    }
};

void TestLesson::playMilieu()
{
    auto *m = onScreen<milieu>();
    QVERIFY(m);
    // These answers are typed key by key through typeText, not set all at once.
    const QString answers[3] = {u"c'est une plage"_s, u"zone sableuse agitée"_s,
                                u"le lit d'une rivière en crue"_s};
    for (int rock = 0; rock < 3; ++rock) {
        m->Reponse[rock]->setFocus();
        typeText(m->Reponse[rock], answers[rock]);
        QTest::keyClick(m->Reponse[rock], Qt::Key_Return);
    }
}

void TestLesson::playFrmCours1()
{
    auto *s = onScreen<FrmCours1>();
    QVERIFY(s);
    // Arrow keys in the closed drop-downs, down to the right item of each.
    const int right[3] = {1, 2, 0};
    for (int gap = 0; gap < 3; ++gap) {
        s->Combo1[gap]->setFocus();
        for (int step = 0; step <= right[gap]; ++step)
            QTest::keyClick(s->Combo1[gap], Qt::Key_Down);
        QVERIFY(s->Combo1[gap]->isHidden());
    }
    // The button is shown but disabled until two timer ticks, which the test calls directly
    // instead of waiting for them.
    QVERIFY(s->Command1->isVisible() && !s->Command1->isEnabled());
    s->Timer1_Timer();
    s->Timer1_Timer();
    QTest::mouseClick(s->Command1, Qt::LeftButton);
}

void TestLesson::playReconstituer()
{
    auto *r = onScreen<reconstituer>();
    QVERIFY(r);
    typeText(r->Reponse[0], u"3,1"_s);
    QTest::keyClick(r->Reponse[0], Qt::Key_Return);
    typeText(r->Reponse[1], u"oui"_s);
    QTest::mouseClick(r->Verif[1], Qt::LeftButton);
    for (int box : {1, 2})
        QTest::mouseClick(r->Q3[box], Qt::LeftButton);
    QTest::mouseClick(r->Verif[2], Qt::LeftButton);
    for (int box : {0, 1, 2})
        QTest::mouseClick(r->Q4[box], Qt::LeftButton);
    QTest::mouseClick(r->Verif[3], Qt::LeftButton);
    QVERIFY(r->BtnSuite->isVisible());
    QTest::mouseClick(r->BtnSuite, Qt::LeftButton);
}

void TestLesson::playReconstituer2()
{
    auto *r = onScreen<Reconstituer2>();
    QVERIFY(r);
    for (int card = 0; card < 3; ++card) {
        // Each card is dropped on the frame of the same number, and the frame then shows that
        // card's own picture object.
        dropOnFrame(*r, card, card);
        QCOMPARE(r->Resultat[card]->picture().handle(), r->ImgRecons[card]->picture().handle());
    }
    QTest::mouseClick(r->Command1, Qt::LeftButton);
    QVERIFY(r->BtnSuite->isVisible());
    QTest::mouseClick(r->BtnSuite, Qt::LeftButton);
}

void TestLesson::playFrmCours2()
{
    auto *s = onScreen<FrmCours2>();
    QVERIFY(s);
    s->Trou[1]->setFocus();
    typeText(s->Trou[1], u"paysages"_s);
    s->Trou[0]->setFocus();
    typeText(s->Trou[0], u"reconstitution"_s);
    QVERIFY(s->Trou[0]->isHidden() && s->Trou[1]->isHidden());
    s->Timer1_Timer();
    s->Timer1_Timer();
    QTest::mouseClick(s->Command1, Qt::LeftButton);
}

void TestLesson::rightAnswersFromStartToEnd()
{
    MessageLog log;
    // The lesson is played from inside the event loop that exec starts, so ending the program can
    // return 0 from that loop; the 30-second timer returns 99 instead.
    QTimer::singleShot(0, this, [this] {
        Shell::start();
        playMilieu();
        playFrmCours1();
        playReconstituer();
        playReconstituer2();
        playFrmCours2();
    });
    QTimer::singleShot(30000, [] { QCoreApplication::exit(99); }); // a stuck lesson fails
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(programEnded());
    QVERIFY(visibleWindows().isEmpty());
    QStringList shownTitles;
    for (const Shown &message : log.shown)
        shownTitles.append(message.second);
    // One success message per answer, no other message.
    QCOMPARE(shownTitles, (QStringList{u"BIEN"_s, u"BIEN"_s, u"BIEN"_s, u"BIEN"_s, u"BIEN"_s,
                                       u"OUI !"_s, u"Bien"_s, u"BIEN"_s}));
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    setUpLook(app);
    TestLesson test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_lesson.moc"
