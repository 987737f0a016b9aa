// SPDX-License-Identifier: GPL-3.0-or-later
// Stage 1's window as its design table lays it out, and its picture clicks.

#include "lesson_fixture.h"
#include "look/style.h"
#include "stages/milieu.h"
#include "toolkit/builder.h"
#include "toolkit/controls.h"
#include "toolkit/fonts.h"
#include "viewer/FrmImg.h"

#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace {
// One photograph request as the recorder installed in init saw it. It holds the four arguments the
// recorder receives, plus whether the hourglass was showing at that moment.
struct PhotoCall {
    QString prefix;
    int number;
    QString caption;
    int margin;
    // True only when the application's override cursor is the wait cursor and the window's own
    // cursor is also the wait cursor. photoClicks expects this for the environment pictures but
    // not for the rocks.
    bool busyWhilePrepared;
};
} // namespace

// Qt Test calls init before each slot and cleanup after it, so every test starts with a freshly
// shown milieu window and an empty list of calls.
class TestMilieu : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup()
    {
        // An empty recorder replaces the lambda from init before the windows close; that lambda
        // reads m and calls.
        setPhotoRecorder({});
        closeAllWindows();
    }

    void layoutFollowsTheDesign();
    void stackingFollowsTheDesign();
    void creditLineCoversNothing();
    void photoClicks_data();
    void photoClicks();
    void markShieldsItsPhotograph();
    void framePassesClicksThrough();
    void accessibleNames();

private:
    // Set anew by init for every test; every slot works on this window.
    milieu *m = nullptr;
    // Filled by the recorder in the order photographs are asked for. Cleared in init so each test
    // counts only its own requests.
    QList<PhotoCall> calls;
};

void TestMilieu::init()
{
    m = new milieu();
    m->showWindow();
    calls.clear();
    // The recorder checks the cursors at the moment of the request. This lets a test tell whether
    // the hourglass was up while the photograph was being prepared, even though it is gone by the
    // time the click returns.
    setPhotoRecorder([this](const QString &prefix, int number, const QString &caption, int margin) {
        const QCursor *override = QApplication::overrideCursor();
        const bool busy = override && override->shape() == Qt::WaitCursor &&
                          m->cursor().shape() == Qt::WaitCursor;
        calls.append({prefix, number, caption, margin, busy});
    });
}

void TestMilieu::layoutFollowsTheDesign()
{
    // Walks every entry of the design table, finds its widget by name and index, and compares the
    // widget with the entry.
    for (const Control &c : milieu::controls()) {
        auto *w = m->control<QWidget>(c.name, c.index);
        QVERIFY2(w, c.name);
        // The table's rectangle in pixels. The other checks here divide twips by 15; for example,
        // 7935 / 15 = 529.
        const QRect designed = c.rect.toPixels();
        if (c.kind == Kind::Label && c.autoSize) {
            // Auto-size labels fit their text: same corner, close to the listed size.
            QCOMPARE(w->pos(), designed.topLeft());
            QVERIFY2(w->width() >= QFontMetrics(w->font()).horizontalAdvance(c.text), c.name);
            // The width may differ from the listed one by up to a third, using integer division: a
            // listed width of 90 allows 60 to 120.
            QVERIFY2(qAbs(w->width() - designed.width()) <= designed.width() / 3, c.name);
            QVERIFY2(qAbs(w->height() - designed.height()) <= 4, c.name);
        } else {
            // Pictures are exactly their pictures' size, which is their design size.
            QCOMPARE(w->geometry(), designed);
        }
        // isHidden follows the design's explicit visibility, whatever the parent's state.
        QCOMPARE(w->isHidden(), !c.visible);
    }
    // Pixel sizes match the lesson's point sizes: 13.5 pt is 18 px, 12 pt is 16 px, 9.75 pt is 13
    // px and 8.25 pt is 11 px.
    QCOMPARE(m->Bon[0]->font().pixelSize(), 18);
    QVERIFY(m->Bon[0]->font().bold());
    QCOMPARE(m->control<QWidget>("Label9")->font().pixelSize(), 16);
    QCOMPARE(m->control<QWidget>("Label8")->font().pixelSize(), 13);
    QCOMPARE(m->BtnQuitter->font().pixelSize(), 11);
}

void TestMilieu::stackingFollowsTheDesign()
{
    // Qt draws later children on top: the children list runs from the back of the table to
    // its front.
    QList<QObject *> fromBack;
    const Design &table = milieu::controls();
    // Reversing the table gives the expected back-to-front order: a table listing A, B, C expects
    // C, B, A among the children.
    for (auto it = table.rbegin(); it != table.rend(); ++it)
        fromBack.append(m->controlObject(it->name, it->index));
    QList<QObject *> children;
    for (QObject *child : m->children()) {
        // Keeps only the table's controls, in the window's own child order, so any other child
        // objects do not take part in the comparison.
        if (fromBack.contains(child))
            children.append(child);
    }
    QCOMPARE(children, fromBack);
}

void TestMilieu::creditLineCoversNothing()
{
    auto *credit = m->control<QLabel>("Version");
    QCOMPARE(credit->text(), u"Version 1.1"_s);
    // 7935 / 15 = 529, and 8160 / 15 = 544, the window's client height, so the line lies near the
    // bottom edge and inside the window.
    QVERIFY(credit->geometry().top() >= 7935 / 15);
    QVERIFY(credit->geometry().bottom() < 8160 / 15);
    QVERIFY(credit->geometry().right() < m->BtnQuitter->geometry().left());
    // Only direct children are compared, so the inner parts of composite controls are not counted
    // as overlaps.
    for (QWidget *other : m->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        // Shape1, the frame, is skipped because its rectangle encloses other controls.
        if (other != credit && other->objectName() != u"Shape1"_s)
            QVERIFY2(!other->geometry().intersects(credit->geometry()),
                     qPrintable(other->objectName()));
    }
    QCOMPARE(credit->focusPolicy(), Qt::NoFocus);
}

void TestMilieu::photoClicks_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("margin");
    QTest::addColumn<bool>("busy");
    // For example, i = 0 gives row ImgRoche(0): prefix rocheg, number 1, caption "Roche n° 1",
    // margin 550, no hourglass.
    for (int i = 0; i < 3; ++i)
        QTest::addRow("ImgRoche(%d)", i) << u"ImgRoche"_s << i << u"rocheg"_s << i + 1
                                         << u"Roche n° %1"_s.arg(i + 1) << 550 << false;
    // The environment pictures use prefix milieug with margin 750, and are expected with the
    // hourglass showing.
    QTest::newRow("ImgMilieu(0)")
        << u"ImgMilieu"_s << 0 << u"milieug"_s << 1
        << u"Milieu de sédimentation : Plage.  Les courants littoraux et les vagues y déposent de "
           u"nombreuses coquilles d'animaux marins vivants à faible profondeur"_s
        << 750 << true;
    QTest::newRow("ImgMilieu(1)")
        << u"ImgMilieu"_s << 1 << u"milieug"_s << 2
        << u"Milieu de sédimentation : zone sableuse sous l'eau. Ces rides (ondulations) disposées "
           u"parallèlement se sont formées dans une zone sableuse ou argileuse sous l'eau (douce "
           u"ou "
           u"salée), agitée par les courants."_s
        << 750 << true;
    QTest::newRow("ImgMilieu(2)")
        << u"ImgMilieu"_s << 2 << u"milieug"_s << 3
        << u"Milieu de sédimentation : lit d'une rivière. Après une crue, des dépôts de galets, de "
           u"graviers et de sables sont visibles dans ce lit de rivière. Ils forment des îlots ou "
           u"des plages."_s
        << 750 << true;
}

void TestMilieu::photoClicks()
{
    QFETCH(QString, control);
    QFETCH(int, index);
    QFETCH(QString, prefix);
    QFETCH(int, number);
    QFETCH(QString, caption);
    QFETCH(int, margin);
    QFETCH(bool, busy);
    // The control's name arrives as a QString and is passed on as a char pointer.
    auto *picture = m->control<PictureBox>(qPrintable(control), index);
    // Click where no neighbour overlaps the picture: its lower half.
    QTest::mouseClick(picture, Qt::LeftButton, {},
                      QPoint(picture->width() / 2, picture->height() * 3 / 4));
    // Exactly one request per click.
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls[0].prefix, prefix);
    QCOMPARE(calls[0].number, number);
    QCOMPARE(calls[0].caption, caption);
    QCOMPARE(calls[0].margin, margin);
    QCOMPARE(calls[0].busyWhilePrepared, busy);
    // The hourglass is gone; after an environment photograph the window keeps the arrow.
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(m->cursor().shape(), Qt::ArrowCursor);
    // The window's cursor was set explicitly only after an environment photograph; after a rock it
    // was never set.
    QCOMPARE(m->testAttribute(Qt::WA_SetCursor), busy);
    QCOMPARE(picture->cursor().shape(), Qt::BitmapCursor);
}

void TestMilieu::markShieldsItsPhotograph()
{
    MessageLog log;
    // "plage" is an accepted answer for rock 0, so checking it shows the mark Bon[0] over the
    // first photograph.
    m->Reponse[0]->setText(u"plage"_s);
    m->Verif_Click(0);
    const QPoint onMark = m->Bon[0]->geometry().center();
    // At its centre the mark is the topmost child, so clicks there reach the mark and not the
    // picture beneath.
    QCOMPARE(m->childAt(onMark), m->Bon[0]);
    QTest::mouseClick(m, Qt::LeftButton, {}, onMark);
    QTest::mouseClick(m->Bon[0], Qt::LeftButton);
    // Neither click on the mark asked for a photograph.
    QVERIFY(calls.isEmpty());
    // A point on the picture away from the mark still opens it.
    QTest::mouseClick(m->ImgRoche[0], Qt::LeftButton, {}, QPoint(20, 10));
    QCOMPARE(calls.size(), 1);
}

void TestMilieu::framePassesClicksThrough()
{
    // The frame's outline lies over the edge of nothing but the background; a point on its
    // left edge, beside the first rock, is the window's own.
    QWidget *frame = m->control<QWidget>("Shape1");
    // A point on the frame's left edge, 300 pixels below its top.
    const QPoint onOutline(frame->geometry().left(), frame->geometry().top() + 300);
    QVERIFY(m->childAt(onOutline) != frame);
    // The map lies over the frame's top right corner.
    QCOMPARE(m->childAt(QPoint(7500 / 15, 400 / 15)), m->control<QWidget>("Image1"));
}

void TestMilieu::accessibleNames()
{
    // A text box is named by the prompt placed beside it.
    QCOMPARE(m->Reponse[2]->accessibleName(), u"Le milieu de sédimentation est le..."_s);
    QCOMPARE(m->ImgMilieu[0]->accessibleName(), u"Plage"_s);
    QCOMPARE(m->Verif[0]->accessibleName(), QString()); // its own text names it
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The lesson's look is set up before any window is built, so the fonts and colours checked
    // here are the lesson's.
    setUpLook(app);
    TestMilieu test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_milieu.moc"
