// SPDX-License-Identifier: GPL-3.0-or-later
#include "lesson/shell.h"
#include "stages/reconstituer.h"
#include "stages/reconstituer_judge.h"
#include "toolkit/builder.h"
#include "toolkit/controls.h"
#include "toolkit/message.h"
#include "toolkit/program.h"
#include "viewer/FrmImg.h"

#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

// Stage 3 driven through its widgets: the "Aucune des 3" rule, what a check changes and when,
// completion, the clicks that open photographs and the ones that must not, the focus order.
class TestReconstituer : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opening();
    void noneRule_data();
    void noneRule();
    void programSetTickRunsTheRule();
    void tickCheck_data();
    void tickCheck();
    void typedCheck();
    void disabledVerifIgnoresClicks();
    void completion_data();
    void completion();
    void clicks_data();
    void clicks();
    void lookAlikes();
    void redWordsLieOverTheirDescriptions();
    void focus_data();
    void focus();
    void quitEndsTheProgram();
    void suiteHandsOver();

private:
    // A message as it was shown, with the screen state the pupil saw behind it.
    struct Shown {
        QString text;
        QString title;
        bool bon[4];
        bool verifEnabled[4];
        bool q3Enabled[4];
        bool q3None;
        bool suite;
    };

    void tick(QCheckBox *const *group, int code, bool direct);
    void check(int question);
    void answer(int question, bool right);

    std::unique_ptr<reconstituer> w;
    reconstituer *screen = nullptr; // the window whose state the messages record
    QList<Shown> shown;
    struct Photo {
        QString prefix;
        int number;
        QString caption;
        int margin;
    };
    QList<Photo> photos;
};

void TestReconstituer::init()
{
    resetProgramEndedForTesting();
    shown.clear();
    photos.clear();
    w = std::make_unique<reconstituer>();
    w->Form_Load();
    w->showWindow();
    screen = w.get();
    setMessageRecorder([this](const QString &text, const QString &title) {
        const reconstituer *r = screen;
        Shown s{text, title, {}, {}, {}, r->Q3[3]->isChecked(), !r->BtnSuite->isHidden()};
        for (int i = 0; i < 4; ++i) {
            s.bon[i] = !r->Bon[i]->isHidden();
            s.verifEnabled[i] = r->Verif[i]->isEnabled();
            s.q3Enabled[i] = r->Q3[i]->isEnabled();
        }
        shown.append(s);
    });
    setPhotoRecorder([this](const QString &prefix, int number, const QString &caption, int margin) {
        photos.append({prefix, number, caption, margin});
    });
}

void TestReconstituer::cleanup()
{
    setMessageRecorder({});
    setPhotoRecorder({});
    w.reset();
}

// Ticks exactly the boxes of the code: by the pupil's clicks, or directly with the rule kept
// out of the way (codes 9 to 15 cannot be reached otherwise).
void TestReconstituer::tick(QCheckBox *const *group, int code, bool direct)
{
    for (int i = 0; i < 4; ++i) {
        const bool want = code & (1 << i);
        if (direct) {
            const QSignalBlocker block(group[i]);
            group[i]->setChecked(want);
        } else if (group[i]->isChecked() != want) {
            QTest::mouseClick(group[i], Qt::LeftButton);
        }
    }
}

// Runs the check of a question as the pupil can: its button while enabled, otherwise Enter.
void TestReconstituer::check(int question)
{
    reconstituer *const w = screen;
    if (w->Verif[question]->isEnabled())
        QTest::mouseClick(w->Verif[question], Qt::LeftButton);
    else if (question < 2)
        QTest::keyClick(w->Reponse[question], Qt::Key_Return);
    else
        QFAIL("no way left to check this question");
}

void TestReconstituer::answer(int question, bool right)
{
    reconstituer *const w = screen;
    switch (question) {
    case 0:
        w->Reponse[0]->setText(right ? u"3,1"_s : u"1,3"_s);
        break;
    case 1:
        w->Reponse[1]->setText(right ? u"oui"_s : u"non"_s);
        break;
    case 2:
        tick(w->Q3, right ? 6 : 2, false);
        break;
    case 3:
        tick(w->Q4, right ? 7 : 3, false);
        break;
    }
    check(question);
}

void TestReconstituer::opening()
{
    QCOMPARE(w->focusWidget(), w->Reponse[0]);
    for (int i = 0; i < 4; ++i) {
        QVERIFY(!w->Q3[i]->isChecked() && w->Q3[i]->isEnabled());
        QVERIFY(!w->Q4[i]->isChecked() && w->Q4[i]->isEnabled());
        QVERIFY(w->Verif[i]->isEnabled());
        QVERIFY(w->Bon[i]->isHidden());
    }
    QVERIFY(w->BtnSuite->isHidden());
    QVERIFY(w->Reponse[0]->text().isEmpty() && w->Reponse[1]->text().isEmpty());
}

void TestReconstituer::noneRule_data()
{
    QTest::addColumn<int>("group");         // 3 or 4
    QTest::addColumn<QList<int>>("clicks"); // boxes clicked in turn
    QTest::addColumn<int>("endCode");       // ticks of the group afterwards

    for (int g : {3, 4}) {
        const auto row = [g](const char *name, QList<int> clicks, int end) {
            QTest::addRow("Q%d: %s", g, name) << g << clicks << end;
        };
        row("two rocks then none", {0, 1, 3}, 8);
        row("three rocks then none", {0, 1, 2, 3}, 8);
        row("a rock while none is ticked", {3, 1}, 8);
        row("every rock while none is ticked", {3, 0, 1, 2}, 8);
        row("none ticked then unticked", {3, 3}, 0);
        row("none unticked, then rocks", {3, 3, 0, 2}, 5);
        row("rocks only", {0, 2}, 5);
        row("a rock unticked", {0, 1, 0}, 2);
    }
}

void TestReconstituer::noneRule()
{
    QFETCH(int, group);
    QFETCH(QList<int>, clicks);
    QFETCH(int, endCode);

    QCheckBox *const *boxes = group == 3 ? w->Q3 : w->Q4;
    QCheckBox *const *other = group == 3 ? w->Q4 : w->Q3;
    // The other group holds a rock of its own, which nothing here may touch.
    QTest::mouseClick(other[1], Qt::LeftButton);

    for (int i : clicks)
        QTest::mouseClick(boxes[i], Qt::LeftButton);

    for (int i = 0; i < 4; ++i) {
        QCOMPARE(boxes[i]->isChecked(), bool(endCode & (1 << i)));
        QCOMPARE(other[i]->isChecked(), i == 1);
    }
    QVERIFY(shown.isEmpty());
}

void TestReconstituer::programSetTickRunsTheRule()
{
    // The rule follows every change of state, not only the pupil's clicks.
    w->Q4[3]->setChecked(true);
    w->Q4[1]->setChecked(true);
    QVERIFY(!w->Q4[1]->isChecked());
    QVERIFY(w->Q4[3]->isChecked());

    w->Q3[0]->setChecked(true);
    w->Q3[2]->setChecked(true);
    w->Q3[3]->setChecked(true);
    QVERIFY(!w->Q3[0]->isChecked() && !w->Q3[1]->isChecked() && !w->Q3[2]->isChecked());
    QVERIFY(w->Q3[3]->isChecked());
}

void TestReconstituer::tickCheck_data()
{
    QTest::addColumn<int>("question");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<int>("codeAfter");

    for (int q = 2; q < 4; ++q) {
        for (int code = 0; code < 16; ++code) {
            const bool answered = (q == 2 && code == 6) || (q == 3 && code == 7);
            // Question 3 takes back a lone "Aucune des 3"; question 4 leaves it.
            const int after = q == 2 && code == 8 ? 0 : code;
            QTest::addRow("question %d, code %d", q + 1, code) << q << code << answered << after;
        }
    }
}

void TestReconstituer::tickCheck()
{
    QFETCH(int, question);
    QFETCH(int, code);
    QFETCH(bool, answered);
    QFETCH(int, codeAfter);

    QCheckBox *const *boxes = question == 2 ? w->Q3 : w->Q4;
    tick(boxes, code, code > 8);
    QTest::mouseClick(w->Verif[question], Qt::LeftButton);

    // One message, chosen by the ticks read from the four boxes.
    QCOMPARE(shown.size(), 1);
    const Verdict expected = judgeTicks(question, code).verdict;
    QCOMPARE(shown[0].text, expected.text);
    QCOMPARE(shown[0].title, expected.title);

    // An answered question is marked and frozen before its message shows.
    QCOMPARE(shown[0].bon[question], answered);
    QCOMPARE(shown[0].verifEnabled[question], !answered);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(shown[0].q3Enabled[i], !(answered && question == 2));
    // The lone "Aucune des 3" of question 3 is still ticked while its message shows.
    if (question == 2)
        QCOMPARE(shown[0].q3None, bool(code & 8));

    QCOMPARE(!w->Bon[question]->isHidden(), answered);
    QCOMPARE(w->Verif[question]->isEnabled(), !answered);
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(boxes[i]->isChecked(), bool(codeAfter & (1 << i)));
        QCOMPARE(w->Q3[i]->isEnabled(), !(answered && question == 2));
        QVERIFY(w->Q4[i]->isEnabled());
    }
    QVERIFY(w->BtnSuite->isHidden());
}

void TestReconstituer::typedCheck()
{
    // Enter runs the check like the button.
    QTest::keyClicks(w->Reponse[0], u"1,3"_s);
    QTest::keyClick(w->Reponse[0], Qt::Key_Return);
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].title, u"Attention"_s);
    QVERIFY(w->Bon[0]->isHidden());
    QCOMPARE(w->Reponse[0]->text(), u"1,3"_s);

    w->Reponse[0]->clear();
    QTest::keyClicks(w->Reponse[0], u"3,1"_s);
    QTest::keyClick(w->Reponse[0], Qt::Key_Enter);
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[1].title, u"BIEN"_s);
    QVERIFY(shown[1].bon[0]);
    QVERIFY(!shown[1].verifEnabled[0]);
    QVERIFY(w->Reponse[0]->isEnabled());

    // Answered, the box still checks on Enter; another text gets its own message and the
    // mark stays.
    QTest::keyClick(w->Reponse[0], Qt::Key_Return);
    QCOMPARE(shown.size(), 3);
    QCOMPARE(shown[2].title, u"BIEN"_s);
    QTest::keyClicks(w->Reponse[0], u" "_s);
    QTest::keyClick(w->Reponse[0], Qt::Key_Return);
    QCOMPARE(shown.size(), 4);
    QCOMPARE(shown[3].text, u"Revois ta réponse"_s);
    QVERIFY(!w->Bon[0]->isHidden());
    QVERIFY(!w->Verif[0]->isEnabled());

    // Question 2 through its button, the empty answer first.
    QTest::mouseClick(w->Verif[1], Qt::LeftButton);
    QCOMPARE(shown.size(), 5);
    QCOMPARE(shown[4].text, u"Tu n'as pas donné de réponse !"_s);
    QTest::keyClicks(w->Reponse[1], u"oui"_s);
    QTest::mouseClick(w->Verif[1], Qt::LeftButton);
    QCOMPARE(shown.size(), 6);
    QCOMPARE(shown[5].title, u"BIEN"_s);
    QVERIFY(!w->Bon[1]->isHidden());
    QVERIFY(w->Bon[2]->isHidden() && w->Bon[3]->isHidden());
}

void TestReconstituer::disabledVerifIgnoresClicks()
{
    answer(2, true);
    answer(3, true);
    QCOMPARE(shown.size(), 2);
    QTest::mouseClick(w->Verif[2], Qt::LeftButton);
    QTest::mouseClick(w->Verif[3], Qt::LeftButton);
    QCOMPARE(shown.size(), 2);
    // Question 4's boxes still tick once it is answered; question 3's do not.
    QTest::mouseClick(w->Q4[3], Qt::LeftButton);
    QVERIFY(w->Q4[3]->isChecked());
    QTest::mouseClick(w->Q3[3], Qt::LeftButton);
    QVERIFY(!w->Q3[3]->isChecked());
}

void TestReconstituer::completion_data()
{
    // Steps: "2" answers question 2 (index) right, "2x" gets it wrong.
    QTest::addColumn<QStringList>("steps");

    QTest::newRow("in order") << QStringList{u"0"_s, u"1"_s, u"2"_s, u"3"_s};
    QTest::newRow("backwards") << QStringList{u"3"_s, u"2"_s, u"1"_s, u"0"_s};
    QTest::newRow("boxes first") << QStringList{u"2"_s, u"3"_s, u"0"_s, u"1"_s};
    QTest::newRow("with mistakes")
        << QStringList{u"1x"_s, u"3x"_s, u"3"_s, u"2x"_s, u"0"_s, u"2"_s, u"1"_s};
    QTest::newRow("last one failed first")
        << QStringList{u"0"_s, u"1"_s, u"2"_s, u"3x"_s, u"3x"_s, u"3"_s};
}

void TestReconstituer::completion()
{
    QFETCH(QStringList, steps);

    for (const QString &step : steps) {
        const int before = int(shown.size());
        answer(step.left(1).toInt(), !step.endsWith(u'x'));
        QCOMPARE(shown.size(), before + 1);
        // Never while a message shows.
        QVERIFY(!shown.last().suite);
        const bool all = shown.last().bon[0] && shown.last().bon[1] && shown.last().bon[2] &&
                         shown.last().bon[3];
        QCOMPARE(!w->BtnSuite->isHidden(), all);
    }
    QVERIFY(!w->BtnSuite->isHidden());

    // A failing check afterwards leaves it there.
    w->Reponse[0]->setText(u"2,3"_s);
    QTest::keyClick(w->Reponse[0], Qt::Key_Return);
    QCOMPARE(shown.last().title, u"Non"_s);
    QVERIFY(shown.last().suite);
    QVERIFY(!w->BtnSuite->isHidden());
}

void TestReconstituer::clicks_data()
{
    // A point of the window (twips), and the photograph it opens: prefix "" for none.
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("caption");

    const QString coraux = u"Les coraux actuels s'installent dans les eaux marines claires et "
                           u"chaudes."_s;
    const QString fentes = u"Des fentes de dessication (= fissures s'ouvrant dans un sol argileux "
                           u"qui se dessèche) quadrillent des dépôts argileux actuels."_s;
    const QString reptiles = u"Reconstitution d'un reptile de l'époque (c'est un raptor ! )."_s;
    const QString fougere = u"Dans la zone équatoriale actuelle, les fougères arborescentes "
                            u"atteignent 10 m de haut."_s;
    const QString rock1 = u"Dans ce calcaire, on reconnaît des coraux fossiles. Les coraux vivent "
                          u"actuellement dans des mers chaudes et peu profondes"_s;
    const QString rock2 = u"Dans ces argiles gréseuses existent des nombreuses fentes "
                          u"d'asséchement anciennes ainsi que des traces de reptiles fossiles."_s;
    const QString rock3 = u"Ces formations gréseuses et charbonneuses contiennent un tronc "
                          u"fossilisé de fougère arborescente"_s;

    // The red words, in front of their descriptions.
    QTest::newRow("coraux") << QPoint(3000, 2620) << u"actuel"_s << 0 << coraux;
    QTest::newRow("fentes") << QPoint(4200, 4975) << u"actuel"_s << 1 << fentes;
    QTest::newRow("reptiles") << QPoint(3950, 5455) << u"actuel"_s << 2 << reptiles;
    QTest::newRow("fougère") << QPoint(3800, 7840) << u"actuel"_s << 3 << fougere;
    // The rock pictures, through the frames drawn over them.
    QTest::newRow("rock n°1") << QPoint(4000, 1200) << u"reconsti"_s << 0 << rock1;
    QTest::newRow("rock n°2") << QPoint(4000, 4000) << u"reconsti"_s << 1 << rock2;
    QTest::newRow("rock n°3") << QPoint(4000, 6800) << u"reconsti"_s << 2 << rock3;
    QTest::newRow("rock n°3 under its yellow line")
        << QPoint(2900, 6390) << u"reconsti"_s << 2 << rock3;

    // Labels over the pictures shield them.
    QTest::newRow("-200 Ma") << QPoint(2900, 2200) << QString() << 0 << QString();
    QTest::newRow("Roche n°1:") << QPoint(4300, 2150) << QString() << 0 << QString();
    QTest::newRow("-250 Ma") << QPoint(3200, 3200) << QString() << 0 << QString();
    QTest::newRow("Roche n°2:") << QPoint(4600, 3200) << QString() << 0 << QString();
    QTest::newRow("-290 Ma") << QPoint(3195, 6090) << QString() << 0 << QString();
    QTest::newRow("Roche n°3:") << QPoint(4500, 6075) << QString() << 0 << QString();
    // Descriptions, frames, the hillside and the questions open nothing.
    QTest::newRow("description beside coraux") << QPoint(2500, 2400) << QString() << 0 << QString();
    QTest::newRow("inside frame n°2, beside the picture")
        << QPoint(5500, 4300) << QString() << 0 << QString();
    QTest::newRow("hillside") << QPoint(1000, 4000) << QString() << 0 << QString();
    QTest::newRow("question 3") << QPoint(7000, 3700) << QString() << 0 << QString();
}

void TestReconstituer::clicks()
{
    QFETCH(QPoint, at);
    QFETCH(QString, prefix);
    QFETCH(int, number);
    QFETCH(QString, caption);

    // Clicks land on the foremost control under the pointer that takes mouse input.
    const QPoint p(px(at.x()), px(at.y()));
    QWidget *target = w->childAt(p);
    if (!target)
        target = w.get(); // nothing there but the window's background
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(w.get(), p));

    if (prefix.isEmpty()) {
        QVERIFY2(photos.isEmpty(), qPrintable(target->objectName()));
        return;
    }
    QCOMPARE(photos.size(), 1);
    QCOMPARE(photos[0].prefix, prefix);
    QCOMPARE(photos[0].number, number);
    QCOMPARE(photos[0].caption, caption);
    QCOMPARE(photos[0].margin, 750);
    QVERIFY(shown.isEmpty());
}

void TestReconstituer::lookAlikes()
{
    // The captions of rocks n°2 and n°3 are their descriptions; rock n°1's says more than its.
    QCOMPARE(tagOf(w->ImgRoche[1]), w->control<Label>("Label10")->text());
    QCOMPARE(tagOf(w->ImgRoche[2]), w->control<Label>("Label11")->text());
    QCOMPARE(w->control<Label>("Label9")->text(),
             u"Dans ce calcaire, on reconnaît des coraux fossiles"_s);
    QVERIFY(tagOf(w->ImgRoche[0]) != w->control<Label>("Label9")->text());

    // Rock n°1's name is set larger than the other two names.
    const QFont one = w->control<Label>("Label3")->font();
    const QFont two = w->control<Label>("Label4")->font();
    const QFont three = w->control<Label>("Label5")->font();
    QCOMPARE(two, three);
    QVERIFY(one.pixelSize() > two.pixelSize());
    QVERIFY(one.bold() && one.underline() && two.bold() && two.underline());
}

void TestReconstituer::redWordsLieOverTheirDescriptions()
{
    const char *descriptions[] = {"Label9", "Label10", "Label10", "Label11"};
    for (int i = 0; i < 4; ++i) {
        const auto *description = w->control<Label>(descriptions[i]);
        QVERIFY(description->text().contains(w->Interaction[i]->text()));
        // The last line of a description may run a pixel past its box, as the table's sizes
        // leave it.
        QVERIFY(
            description->geometry().adjusted(0, 0, 0, 1).contains(w->Interaction[i]->geometry()));
        // In front: the red word is what takes the click there.
        QCOMPARE(w->childAt(w->Interaction[i]->geometry().center()), w->Interaction[i]);
    }
}

void TestReconstituer::focus_data()
{
    QTest::addColumn<QList<int>>("answered"); // questions answered before tabbing
    QTest::addColumn<QStringList>("order");   // Tab from the opening focus, round to it

    const QStringList fresh{u"Reponse0"_s, u"Reponse1"_s, u"BtnQuitter"_s, u"Verif0"_s,
                            u"Verif1"_s,   u"Verif2"_s,   u"Q30"_s,        u"Q31"_s,
                            u"Q32"_s,      u"Q33"_s,      u"Q40"_s,        u"Q41"_s,
                            u"Q42"_s,      u"Q43"_s,      u"Verif3"_s,     u"Reponse0"_s};
    QTest::newRow("at the start") << QList<int>{} << fresh;
    QTest::newRow("questions 1 and 3 answered")
        << QList<int>{0, 2}
        << QStringList{u"Reponse0"_s, u"Reponse1"_s, u"BtnQuitter"_s, u"Verif1"_s, u"Q40"_s,
                       u"Q41"_s,      u"Q42"_s,      u"Q43"_s,        u"Verif3"_s, u"Reponse0"_s};
    QTest::newRow("all answered") << QList<int>{3, 1, 2, 0}
                                  << QStringList{u"Reponse0"_s, u"Reponse1"_s, u"BtnQuitter"_s,
                                                 u"Q40"_s,      u"Q41"_s,      u"Q42"_s,
                                                 u"Q43"_s,      u"BtnSuite"_s, u"Reponse0"_s};
}

void TestReconstituer::focus()
{
    QFETCH(QList<int>, answered);
    QFETCH(QStringList, order);

    for (int q : answered)
        answer(q, true);
    w->Reponse[0]->setFocus();

    QStringList forwards{w->focusWidget()->objectName()};
    for (qsizetype i = 1; i < order.size(); ++i) {
        QTest::keyClick(w->focusWidget(), Qt::Key_Tab);
        forwards.append(w->focusWidget()->objectName());
    }
    QCOMPARE(forwards, order);

    QStringList backwards{w->focusWidget()->objectName()};
    for (qsizetype i = 1; i < order.size(); ++i) {
        QTest::keyClick(w->focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        backwards.prepend(w->focusWidget()->objectName());
    }
    QCOMPARE(backwards, order);
}

void TestReconstituer::quitEndsTheProgram()
{
    QTest::mouseClick(w->BtnQuitter, Qt::LeftButton);
    QVERIFY(programEnded());
    QVERIFY(shown.isEmpty());
}

void TestReconstituer::suiteHandsOver()
{
    // Through the lesson's own order: the shell brings stage 3 on screen after stage 2.
    w.reset();
    Shell::start();
    Shell::handOver(Shell::currentStage());
    Shell::handOver(Shell::currentStage());
    QPointer<reconstituer> stage = qobject_cast<reconstituer *>(Shell::currentStage());
    QVERIFY(stage);
    screen = stage;
    QCOMPARE(stage->focusWidget(), stage->Reponse[0]);

    for (int q : {0, 1, 2, 3})
        answer(q, true);
    QVERIFY(!stage->BtnSuite->isHidden());
    QTest::mouseClick(stage->BtnSuite, Qt::LeftButton);
    QCOMPARE(Shell::currentStage()->objectName(), u"Reconstituer2"_s);
    QVERIFY(stage->isUnloaded());
    QVERIFY(!programEnded());
    QTest::qWait(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!stage);
}

QTEST_MAIN(TestReconstituer)
#include "tst_reconstituer.moc"
