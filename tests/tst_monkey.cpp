// SPDX-License-Identifier: GPL-3.0-or-later
// Random input through every stage of the real lesson: clicks anywhere, drags, keys and pasted
// texts, with the messages and photographs answered as they appear. After every event the
// screen must still make sense: exactly one stage on screen (or the lesson ended by a quit
// control), marks and ways on never taken back, and every event handled promptly.
//
// The seed is fixed and printed, so a failure replays exactly. PAYSAGES_MONKEY_EVENTS asks for a
// longer run (events per stage), PAYSAGES_MONKEY_SEED for another seed; only this test reads
// them.

// Mouse events go through the window, as the display server delivers them: the widget under
// the pointer receives them, a pressed control keeps the mouse, open pop-up lists come first.
#define QTEST_QPA_MOUSE_HANDLING

#include "lesson_fixture.h"
#include "look/style.h"
#include "stages/FrmCours1.h"
#include "stages/FrmCours2.h"
#include "stages/Reconstituer2.h"
#include "stages/milieu.h"
#include "stages/reconstituer.h"
#include "toolkit/controls.h"
#include "toolkit/program.h"
#include "viewer/FrmImg.h"

#include <QCheckBox>
#include <QClipboard>
#include <QElapsedTimer>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTimer>

#include <algorithm>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kStages = 5;
constexpr int kCiEventsPerStage = 400;
constexpr quint32 kDefaultSeed = 1789;
// Generous: a pupil's machine under load; the build says how much slower it runs (four times
// under the sanitizers).
constexpr qint64 kEventBoundMs = 5000 * PAYSAGES_TEST_SLOWNESS;
// Qt Test ends a test function that runs longer than QTEST_FUNCTION_TIMEOUT (five minutes when
// not set). Only an event loop that no longer turns should meet it here (a slow event meets
// kEventBoundMs first), so the limit grows with the events asked for.
constexpr qint64 kRunBaseMs = 300000;
constexpr qint64 kRunPerEventMs = 250;

int stageNumber(QWidget *stage)
{
    if (qobject_cast<milieu *>(stage))
        return 0;
    if (qobject_cast<FrmCours1 *>(stage))
        return 1;
    if (qobject_cast<reconstituer *>(stage))
        return 2;
    if (qobject_cast<Reconstituer2 *>(stage))
        return 3;
    if (qobject_cast<FrmCours2 *>(stage))
        return 4;
    return -1;
}

int fromEnvironment(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

// What a pupil may paste: nothing, a long sentence, accents, far more than any box shows, and
// the control characters a careless copy brings along.
QStringList pastedTexts()
{
    QString huge;
    huge.reserve(100000);
    const QString pattern = u"sable é ÿ 0123 ,;:!? "_s;
    while (huge.size() < 100000)
        huge += pattern;
    huge.truncate(100000);
    return {QString(),
            u"le lit d'une rivière en crue "_s.repeated(40),
            u"zone sableuse agitée, éèêëàâîïôöùûüç ÉÈÀÇ œæ « » — ’"_s,
            huge,
            u"\t\n\r\u0001\u0007\u001b\u007f\u0000fin\u200b\u202e"_s,
            u"c'est une plage"_s,
            u"3,1"_s,
            u"reconstitution"_s};
}

} // namespace

class TestMonkey : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void randomInput_400EventsPerStage();

private:
    // One lesson from its start to its end (a quit control or the last sheet's button).
    void playOnce();
    // One random event on the stage on screen, or its right answers once its share is done.
    void step();
    void randomEvent(Form *stage, int number);
    void randomClick(Form *stage);
    void randomDrag(Form *stage);
    void randomKey(QWidget *target);
    void randomText(QWidget *target);
    void answerPopup(QWidget *popup);
    void answerViewer();
    void solve(Form *stage, int number);
    void checkScreen(const QString &event);
    void fail(const QString &what);

    QPoint anywhere(QWidget *w, int overshoot = 0)
    {
        return {int(rng.bounded(-overshoot, w->width() + overshoot)),
                int(rng.bounded(-overshoot, w->height() + overshoot))};
    }
    QPoint inside(QWidget *w) { return w->pos() + anywhere(w); }

    QRandomGenerator rng;
    quint32 seed = kDefaultSeed;
    int perStage = kCiEventsPerStage;
    int events[kStages] = {};
    int realViewers = 0;
    int recordedPhotos = 0;
    QStringList pasted;
    QString failure;
    QStringList trail; // the last events, to tell how a failure came about

    // What must not be taken back on the current stage.
    QPointer<Form> watched;
    QList<QPointer<QWidget>> shownForGood;
    QList<QPointer<QWidget>> hiddenForGood;
};

void TestMonkey::initTestCase()
{
    seed = quint32(fromEnvironment("PAYSAGES_MONKEY_SEED", int(kDefaultSeed)));
    perStage = fromEnvironment("PAYSAGES_MONKEY_EVENTS", kCiEventsPerStage);
    rng.seed(seed);
    pasted = pastedTexts();
    qInfo("monkey seed %u, %d events per stage", seed, perStage);
    // The real viewers load the photographs painted into the build folder.
    setProgramFolderForTesting(QCoreApplication::applicationDirPath());
    setMessageRecorder([](const QString &, const QString &) {});
}

void TestMonkey::fail(const QString &what)
{
    if (!failure.isEmpty())
        return;
    failure = what + u"\nlast events:\n  "_s + trail.join(u"\n  "_s);
    QCoreApplication::exit(98);
}

void TestMonkey::checkScreen(const QString &event)
{
    trail.append(event);
    if (trail.size() > 12)
        trail.removeFirst();
    if (programEnded()) {
        if (!visibleWindows().isEmpty())
            fail(u"windows remain on screen after the lesson ended"_s);
        return;
    }
    Form *stage = Shell::currentStage();
    QList<QWidget *> stages;
    for (QWidget *w : visibleWindows()) {
        if (stageNumber(w) >= 0)
            stages.append(w);
    }
    if (!stage || stages != QList<QWidget *>{stage}) {
        fail(u"%1 stage windows on screen instead of the current one"_s.arg(stages.size()));
        return;
    }
    if (stage != watched) {
        watched = stage;
        shownForGood.clear();
        hiddenForGood.clear();
        // A window manager activates a new window; Qt on a bare display does not.
        QApplication::setActiveWindow(stage);
    }
    // Marks and ways on, once shown, stay; a filled gap is gone for good.
    QList<QWidget *> stay, gone;
    if (auto *m = qobject_cast<milieu *>(stage)) {
        stay = {m->Bon[0], m->Bon[1], m->Bon[2]};
    } else if (auto *s = qobject_cast<FrmCours1 *>(stage)) {
        stay = {s->Command1, s->Label1};
        gone = {s->Combo1[0], s->Combo1[1], s->Combo1[2]};
    } else if (auto *r = qobject_cast<reconstituer *>(stage)) {
        stay = {r->Bon[0], r->Bon[1], r->Bon[2], r->Bon[3], r->BtnSuite};
    } else if (auto *r2 = qobject_cast<Reconstituer2 *>(stage)) {
        stay = {r2->BtnSuite};
    } else if (auto *s2 = qobject_cast<FrmCours2 *>(stage)) {
        stay = {s2->Command1, s2->Label1};
        gone = {s2->Trou[0], s2->Trou[1]};
    }
    for (QWidget *w : stay) {
        if (!w->isHidden() && !shownForGood.contains(w))
            shownForGood.append(w);
    }
    for (QWidget *w : gone) {
        if (w->isHidden() && !hiddenForGood.contains(w))
            hiddenForGood.append(w);
    }
    for (const QPointer<QWidget> &w : shownForGood) {
        if (!w || w->isHidden())
            fail(u"%1 was shown, then hidden again"_s.arg(w ? w->objectName() : u"a control"_s));
    }
    for (const QPointer<QWidget> &w : hiddenForGood) {
        if (!w || !w->isHidden())
            fail(u"%1 was filled, then came back"_s.arg(w ? w->objectName() : u"a gap"_s));
    }
}

void TestMonkey::answerViewer()
{
    // The pupil looks at the photograph, then closes it with its button.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *viewer = qobject_cast<FrmImg *>(w);
        if (viewer && viewer->isVisible()) {
            ++realViewers;
            QTest::mouseClick(viewer->Command1, Qt::LeftButton);
        }
    }
}

void TestMonkey::answerPopup(QWidget *popup)
{
    static const Qt::Key keys[] = {Qt::Key_Down,   Qt::Key_Up,  Qt::Key_Return,
                                   Qt::Key_Escape, Qt::Key_End, Qt::Key_Space};
    if (rng.bounded(2) == 0) {
        QTest::mouseClick(popup, Qt::LeftButton, {}, anywhere(popup));
        checkScreen(u"click in a drop-down list"_s);
    } else {
        const Qt::Key key = keys[rng.bounded(int(std::size(keys)))];
        QTest::keyClick(popup, key);
        checkScreen(u"key %1 in a drop-down list"_s.arg(int(key), 0, 16));
    }
}

void TestMonkey::randomClick(Form *stage)
{
    const QPoint at = anywhere(stage);
    QWidget *target = stage->childAt(at);
    if (!target)
        target = stage;
    const QPoint local = target->mapFrom(stage, at);
    const QString name = target->objectName();
    if (rng.bounded(8) == 0)
        QTest::mouseDClick(target, Qt::LeftButton, {}, local);
    else
        QTest::mouseClick(target, Qt::LeftButton, {}, local);
    checkScreen(u"click at %1,%2 (%3)"_s.arg(at.x()).arg(at.y()).arg(name));
}

void TestMonkey::randomDrag(Form *stage)
{
    auto *cards = qobject_cast<Reconstituer2 *>(stage);
    // On the cards' window most drags take a card, many towards a frame.
    const QPoint from =
        cards && rng.bounded(4) != 0 ? inside(cards->ImgRecons[rng.bounded(3)]) : anywhere(stage);
    // Now and then the pointer leaves the window before the button is released.
    const QPoint to = cards && rng.bounded(2) == 0 ? inside(cards->Resultat[rng.bounded(3)])
                                                   : anywhere(stage, rng.bounded(8) == 0 ? 60 : 0);
    QPointer<QWidget> target = stage->childAt(from);
    if (!target)
        target = stage;
    const QString what = u"drag from %1,%2 (%3) to %4,%5"_s.arg(from.x())
                             .arg(from.y())
                             .arg(target->objectName())
                             .arg(to.x())
                             .arg(to.y());
    QTest::mousePress(target, Qt::LeftButton, {}, target->mapFrom(stage, from));
    const int moves = 1 + rng.bounded(4);
    for (int i = 1; i <= moves && target && !programEnded(); ++i)
        QTest::mouseMove(target, target->mapFrom(stage, from + (to - from) * i / moves));
    if (target && !programEnded())
        QTest::mouseRelease(target, Qt::LeftButton, {}, target->mapFrom(stage, to));
    checkScreen(what);
}

void TestMonkey::randomKey(QWidget *target)
{
    struct Press {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    static const Press presses[] = {{Qt::Key_Tab, {}},
                                    {Qt::Key_Tab, {}},
                                    {Qt::Key_Backtab, Qt::ShiftModifier},
                                    {Qt::Key_Return, {}},
                                    {Qt::Key_Enter, {}},
                                    {Qt::Key_Space, {}},
                                    {Qt::Key_Up, {}},
                                    {Qt::Key_Down, {}},
                                    {Qt::Key_Left, {}},
                                    {Qt::Key_Right, {}},
                                    {Qt::Key_Home, {}},
                                    {Qt::Key_End, {}},
                                    {Qt::Key_Backspace, {}},
                                    {Qt::Key_Delete, {}},
                                    {Qt::Key_Escape, {}},
                                    {Qt::Key_F4, {}},
                                    {Qt::Key_PageDown, {}},
                                    {Qt::Key_A, Qt::ControlModifier},
                                    {Qt::Key_Down, Qt::AltModifier}};
    const Press press = presses[rng.bounded(int(std::size(presses)))];
    const QString name = target->objectName();
    QTest::keyClick(target, press.key, press.modifiers);
    checkScreen(u"key %1 (modifiers %2) on %3"_s.arg(int(press.key), 0, 16)
                    .arg(int(press.modifiers), 0, 16)
                    .arg(name));
}

void TestMonkey::randomText(QWidget *target)
{
    const int which = rng.bounded(int(pasted.size()));
    const QString name = target->objectName();
    if (rng.bounded(3) == 0) {
        // Typed: one key event carrying the whole text, as an input method delivers it.
        QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, pasted[which], Qt::NoModifier);
        checkScreen(u"text %1 typed into %2"_s.arg(which).arg(name));
    } else {
        QGuiApplication::clipboard()->setText(pasted[which]);
        QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
        checkScreen(u"text %1 pasted into %2"_s.arg(which).arg(name));
    }
}

void TestMonkey::randomEvent(Form *stage, int number)
{
    // A quarter of the photographs open in the real viewer, the others are only noted.
    if (rng.bounded(4) == 0)
        setPhotoRecorder({});
    else
        setPhotoRecorder([this](const QString &, int, const QString &, int) { ++recordedPhotos; });
    QWidget *focus = QApplication::focusWidget();
    if (!focus || focus->window() != stage)
        focus = stage;
    const int kind = rng.bounded(100);
    const int drags = number == 3 ? 30 : 10; // the cards are dragged
    if (kind < 35)
        randomClick(stage);
    else if (kind < 35 + drags)
        randomDrag(stage);
    else if (kind < 85)
        randomKey(focus);
    else
        randomText(focus);
}

void TestMonkey::solve(Form *stage, int number)
{
    setPhotoRecorder([this](const QString &, int, const QString &, int) { ++recordedPhotos; });
    // Whatever the random input left, the right answers still lead on.
    if (auto *m = qobject_cast<milieu *>(stage)) {
        const QString answers[3] = {u"c'est une plage"_s, u"zone sableuse agitée"_s,
                                    u"le lit d'une rivière en crue"_s};
        for (int rock = 0; rock < 3 && Shell::currentStage() == m; ++rock) {
            if (!m->Bon[rock]->isHidden())
                continue;
            m->Reponse[rock]->clear();
            typeText(m->Reponse[rock], answers[rock]);
            QTest::keyClick(m->Reponse[rock], Qt::Key_Return);
        }
    } else if (auto *s = qobject_cast<FrmCours1 *>(stage)) {
        const int right[3] = {1, 2, 0};
        for (int gap = 0; gap < 3; ++gap) {
            ComboBox *combo = s->Combo1[gap];
            // Arrow keys towards the right item; on it already, step off and back.
            for (int tries = 0; tries < 8 && !combo->isHidden(); ++tries) {
                const int at = combo->currentIndex();
                if (at == right[gap])
                    QTest::keyClick(combo, at == 0 ? Qt::Key_Down : Qt::Key_Up);
                else
                    QTest::keyClick(combo, at < right[gap] ? Qt::Key_Down : Qt::Key_Up);
            }
        }
        for (int tick = 0; tick < 2 && !s->Command1->isEnabled(); ++tick)
            s->Timer1_Timer();
        QTest::mouseClick(s->Command1, Qt::LeftButton);
    } else if (auto *r = qobject_cast<reconstituer *>(stage)) {
        const QString typed[2] = {u"3,1"_s, u"oui"_s};
        for (int q = 0; q < 2; ++q) {
            if (!r->Bon[q]->isHidden())
                continue;
            r->Reponse[q]->clear();
            typeText(r->Reponse[q], typed[q]);
            QTest::keyClick(r->Reponse[q], Qt::Key_Return);
        }
        const bool ticks[2][4] = {{false, true, true, false}, {true, true, true, false}};
        for (int q = 0; q < 2; ++q) {
            if (!r->Bon[2 + q]->isHidden())
                continue;
            QCheckBox *const *boxes = q == 0 ? r->Q3 : r->Q4;
            // "Aucune des 3" first: while it is ticked, ticking a rock unticks them all.
            for (int box : {3, 0, 1, 2}) {
                if (boxes[box]->isChecked() != ticks[q][box])
                    QTest::mouseClick(boxes[box], Qt::LeftButton);
            }
            QTest::mouseClick(r->Verif[2 + q], Qt::LeftButton);
        }
        QTest::mouseClick(r->BtnSuite, Qt::LeftButton);
    } else if (auto *r2 = qobject_cast<Reconstituer2 *>(stage)) {
        for (int card = 0; card < 3; ++card)
            dropOnFrame(*r2, card, card);
        QTest::mouseClick(r2->Command1, Qt::LeftButton);
        QTest::mouseClick(r2->BtnSuite, Qt::LeftButton);
    } else if (auto *s2 = qobject_cast<FrmCours2 *>(stage)) {
        const QString words[2] = {u"reconstitution"_s, u"paysages"_s};
        for (int gap = 0; gap < 2; ++gap) {
            if (s2->Trou[gap]->isHidden())
                continue;
            s2->Trou[gap]->setFocus();
            s2->Trou[gap]->clear();
            typeText(s2->Trou[gap], words[gap]);
        }
        for (int tick = 0; tick < 2 && !s2->Command1->isEnabled(); ++tick)
            s2->Timer1_Timer();
        QTest::mouseClick(s2->Command1, Qt::LeftButton);
    }
    checkScreen(u"right answers of stage %1"_s.arg(number + 1));
    if (!programEnded() && Shell::currentStage() == stage)
        fail(u"the right answers no longer lead on from stage %1"_s.arg(number + 1));
}

void TestMonkey::step()
{
    if (!failure.isEmpty() || programEnded())
        return; // the event loop is on its way out
    Form *stage = Shell::currentStage();
    const int number = stageNumber(stage);
    if (number < 0) {
        fail(u"no stage on screen"_s);
        return;
    }
    // Should a handler wait on an event loop that never ends, this ends the run instead.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, this,
            [this] { fail(u"an event was not handled within %1 ms"_s.arg(kEventBoundMs)); });
    watchdog.start(kEventBoundMs);
    QElapsedTimer clock;
    clock.start();
    if (events[number] >= perStage) {
        solve(stage, number);
    } else {
        ++events[number];
        if (QWidget *popup = QApplication::activePopupWidget())
            answerPopup(popup);
        else
            randomEvent(stage, number);
    }
    if (clock.elapsed() > kEventBoundMs)
        fail(u"an event took %1 ms"_s.arg(clock.elapsed()));
}

void TestMonkey::playOnce()
{
    resetProgramEndedForTesting();
    watched = nullptr;
    trail.clear();
    Shell::start();
    checkScreen(u"start"_s);
    QTimer driver;
    connect(&driver, &QTimer::timeout, this, &TestMonkey::step);
    driver.start(0);
    QTimer closer; // the viewer is modal: it is answered from inside its own event loop
    connect(&closer, &QTimer::timeout, this, &TestMonkey::answerViewer);
    closer.start(20);
    const int code = QCoreApplication::exec();
    driver.stop();
    closer.stop();
    QVERIFY2(failure.isEmpty(), qPrintable(u"seed %1: "_s.arg(seed) + failure));
    // The only other way out of the event loop is a quit control or the end of the lesson.
    QCOMPARE(code, 0);
    QVERIFY(programEnded());
    QVERIFY(visibleWindows().isEmpty());
    closeAllWindows();
}

void TestMonkey::randomInput_400EventsPerStage()
{
    // A quit control ends the lesson, a valid outcome; the next lesson starts afresh, passes
    // the stages whose share is done with right answers and goes on where the last one quit.
    auto shareDone = [this] {
        return std::all_of(std::begin(events), std::end(events),
                           [this](int n) { return n >= perStage; });
    };
    int lessons = 0;
    while (!shareDone()) {
        ++lessons;
        playOnce();
        if (QTest::currentTestFailed())
            return;
    }
    setPhotoRecorder({});
    qInfo("%d lessons, %d photographs in the real viewer, %d noted", lessons, realViewers,
          recordedPhotos);
    // Random clicks on the photographs reached the real viewer too.
    QVERIFY(realViewers > 0);
}

int main(int argc, char **argv)
{
    // A long run needs PAYSAGES_MONKEY_EVENTS alone: the function time-out follows the events
    // asked for, unless a longer one is set already.
    const qint64 events =
        qint64(kStages) * fromEnvironment("PAYSAGES_MONKEY_EVENTS", kCiEventsPerStage);
    const qint64 wanted =
        std::min<qint64>(kRunBaseMs + events * kRunPerEventMs, std::numeric_limits<int>::max());
    if (fromEnvironment("QTEST_FUNCTION_TIMEOUT", 0) < wanted)
        qputenv("QTEST_FUNCTION_TIMEOUT", QByteArray::number(wanted));
    QApplication app(argc, argv);
    setUpLook(app);
    TestMonkey test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_monkey.moc"
