// SPDX-License-Identifier: GPL-3.0-or-later
// Course sheet 1: the drop-down gaps, the reveal and the copy time.

#include "assets/catalogue.h"
#include "lesson_fixture.h"
#include "look/style.h"
#include "stages/FrmCours1.h"
#include "stages/reconstituer.h"
#include "toolkit/controls.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr int kRight[3] = {1, 2, 0};
} // namespace

class TestFrmCours1 : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup() { closeAllWindows(); }

    void loadsEmptyLists();
    void everyItem_data();
    void everyItem();
    void arrowKeysCheckEachStep();
    void typedWordsNeverFillAGap_data();
    void typedWordsNeverFillAGap();
    void revealOnTheLastGap();
    void copyTimeTicks();
    void copyTimeOnTheRealTimer();
    void focusOrder();
    void handsOverToStage3();

private:
    void pick(int gap, int item)
    {
        // A pick with the mouse: Qt emits several signals for it; the check must run once.
        s->Combo1[gap]->showPopup();
        s->Combo1[gap]->setCurrentIndex(item);
        emit s->Combo1[gap]->activated(item);
        s->Combo1[gap]->hidePopup();
    }
    FrmCours1 *s = nullptr;
};

void TestFrmCours1::init()
{
    s = new FrmCours1();
    s->Form_Load();
    s->showWindow();
    QApplication::setActiveWindow(s);
}

void TestFrmCours1::loadsEmptyLists()
{
    const QStringList first{u"roches"_s, u"sédiments"_s, u"calcaires"_s, u"sables"_s};
    QStringList items;
    for (int i = 0; i < 4; ++i)
        items << s->Combo1[0]->itemText(i);
    QCOMPARE(items, first);
    QCOMPARE(s->Combo1[2]->itemText(0), u"événements passés"_s);
    for (ComboBox *combo : s->Combo1) {
        QVERIFY(combo->isVisible());
        QCOMPARE(combo->currentIndex(), -1);
        QVERIFY(combo->currentText().isEmpty());
    }
    QVERIFY(s->Command1->isHidden());
    QVERIFY(!s->Command1->isEnabled());
    QVERIFY(s->Label1->isHidden());
    QVERIFY(s->Line1->isHidden() && s->Line2->isHidden());
    QVERIFY(s->Image1->picture().isEmpty() && s->Image2->picture().isEmpty());
    QCOMPARE(s->Image1->geometry(), QRect(352, 253, 91, 88));
    QVERIFY(!s->Timer1->isActive());
}

void TestFrmCours1::everyItem_data()
{
    QTest::addColumn<int>("gap");
    QTest::addColumn<int>("item");
    for (int gap = 0; gap < 3; ++gap) {
        for (int item = 0; item < 4; ++item)
            QTest::addRow("gap %d, item %d", gap, item) << gap << item;
    }
}

void TestFrmCours1::everyItem()
{
    QFETCH(int, gap);
    QFETCH(int, item);
    pick(gap, item);
    const bool right = item == kRight[gap];
    QCOMPARE(s->Combo1[gap]->isHidden(), right);
    if (!right) {
        // The wrong item stays shown; the right one afterwards hides the gap at once.
        QCOMPARE(s->Combo1[gap]->currentText(), s->Combo1[gap]->itemText(item));
        pick(gap, kRight[gap]);
        QVERIFY(s->Combo1[gap]->isHidden());
    }
    QVERIFY(s->Label1->isHidden());
}

void TestFrmCours1::arrowKeysCheckEachStep()
{
    // Down from no selection: item 0 (wrong), then item 1 (right) hides the gap.
    s->Combo1[0]->setFocus();
    QTest::keyClick(s->Combo1[0], Qt::Key_Down);
    QVERIFY(s->Combo1[0]->isVisible());
    QCOMPARE(s->Combo1[0]->currentIndex(), 0);
    QTest::keyClick(s->Combo1[0], Qt::Key_Down);
    QVERIFY(s->Combo1[0]->isHidden());
}

void TestFrmCours1::typedWordsNeverFillAGap_data()
{
    QTest::addColumn<int>("gap");
    QTest::addColumn<QString>("typed");
    QTest::newRow("sédiments") << 0 << u"sédiments"_s;
    QTest::newRow("des milieux ...") << 1 << u"des milieux de sédimentation actuels"_s;
    QTest::newRow("événements passés") << 2 << u"événements passés"_s;
}

void TestFrmCours1::typedWordsNeverFillAGap()
{
    QFETCH(int, gap);
    QFETCH(QString, typed);
    ComboBox *combo = s->Combo1[gap];
    combo->setFocus();
    typeText(combo->lineEdit(), typed);
    QCOMPARE(combo->currentText(), typed);
    // Qt's combo box would select the matching item when editing finishes.
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    s->Combo1[(gap + 1) % 3]->setFocus();
    QCoreApplication::processEvents();
    QVERIFY(combo->isVisible());
    QCOMPARE(combo->currentIndex(), -1);
    QCOMPARE(combo->count(), 4); // nothing was added either
}

void TestFrmCours1::revealOnTheLastGap()
{
    pick(2, 0);
    pick(0, 1);
    QVERIFY(s->Label1->isHidden());
    pick(1, 2);
    QVERIFY(s->Label1->isVisible());
    QVERIFY(s->Line1->isVisible() && s->Line2->isVisible());
    QVERIFY(s->Command1->isVisible());
    QVERIFY(!s->Command1->isEnabled());
    QVERIFY(s->Timer1->isActive());
    QCOMPARE(s->Timer1->interval(), 5000);
    // The second rock and environment of stage 1, at natural size from their corners.
    QCOMPARE(s->Image1->geometry(), QRect(352, 253, 150, 125));
    QCOMPARE(s->Image2->geometry(), QRect(528, 307, 150, 125));
    QCOMPARE(s->Image1->picture().image(), Catalogue::image(PictureId::roche_rides));
    QCOMPARE(s->Image2->picture().image(), Catalogue::image(PictureId::milieu_rides));
    QVERIFY(s->Compte->isHidden());
    QCOMPARE(visibleWindows(), (QList<QWidget *>{s})); // stage 1 did not come back
}

void TestFrmCours1::copyTimeTicks()
{
    pick(0, 1);
    pick(1, 2);
    pick(2, 0);
    s->Timer1_Timer();
    QCOMPARE(s->Compte->text(), u"1"_s);
    QVERIFY(!s->Command1->isEnabled());
    s->Timer1_Timer();
    QCOMPARE(s->Compte->text(), u"2"_s);
    QVERIFY(s->Command1->isEnabled());
    for (int tick = 3; tick <= 5; ++tick) {
        s->Timer1_Timer();
        QCOMPARE(s->Compte->text(), QString::number(tick));
        QVERIFY(s->Command1->isEnabled());
    }
    QVERIFY(s->Compte->isHidden());
}

void TestFrmCours1::copyTimeOnTheRealTimer()
{
    // The button's time of enabling is noted as it happens, on a clock started before the
    // last choice starts the wait: a stalled machine delivers the ticks late, never early, so
    // it cannot make a right program look early; the bound for late is generous.
    QElapsedTimer clock;
    qint64 enabledAt = -1;
    EventSpy spy(s->Command1, QEvent::EnabledChange, [&] {
        if (enabledAt < 0 && s->Command1->isEnabled())
            enabledAt = clock.elapsed();
    });
    pick(0, 1);
    pick(1, 2);
    clock.start();
    pick(2, 0);
    QVERIFY(!s->Command1->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(enabledAt >= 0, 60000);
    QVERIFY2(enabledAt >= 9900, qPrintable(u"enabled after %1 ms"_s.arg(enabledAt)));
}

void TestFrmCours1::focusOrder()
{
    QVERIFY(s->Combo1[0]->hasFocus());
    for (int next : {1, 2, 0}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(s->Combo1[next]->hasFocus());
    }
    // Once usable, the button joins the order, before the first gap; the gaps are gone.
    s->Combo1[2]->setFocus();
    pick(0, 1);
    pick(1, 2);
    pick(2, 0);
    s->Timer1_Timer();
    s->Timer1_Timer();
    s->Command1->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(s->Command1->hasFocus()); // the only control left in the order
}

void TestFrmCours1::handsOverToStage3()
{
    // Through the shell, as the lesson reaches it.
    closeAllWindows();
    MessageLog log;
    Shell::start();
    auto *m = Shell::currentStage();
    for (int rock = 0; rock < 3; ++rock) {
        const QString answers[3] = {u"plage"_s, u"zone agitée par des courants"_s,
                                    u"lit de rivière"_s};
        m->control<TextBox>("Reponse", rock)->setText(answers[rock]);
        QTest::mouseClick(m->control<QPushButton>("Verif", rock), Qt::LeftButton);
    }
    s = currentAs<FrmCours1>();
    QVERIFY(s);
    pick(0, 1);
    pick(1, 2);
    pick(2, 0);
    QTest::mouseClick(s->Command1, Qt::LeftButton); // still disabled: nothing
    QCOMPARE(Shell::currentStage(), s);
    s->Timer1_Timer();
    s->Timer1_Timer();
    QTest::mouseClick(s->Command1, Qt::LeftButton);
    QVERIFY(currentAs<reconstituer>());
    QVERIFY(s->isHidden());
    QCOMPARE(visibleWindows().size(), 1);
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    setUpLook(app);
    TestFrmCours1 test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_FrmCours1.moc"
