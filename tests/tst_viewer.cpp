// SPDX-License-Identifier: GPL-3.0-or-later
// The photo viewer: file names, the window's height, the caption, modal use, and photographs
// that cannot be shown.

#include "lesson_fixture.h"
#include "look/style.h"
#include "stages/milieu.h"
#include "toolkit/controls.h"
#include "toolkit/program.h"
#include "viewer/FrmImg.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace {

// Writes a flat-coloured JPEG of the given size. A failed save is recorded as a test failure, and
// the helper returns without a file.
void writeJpeg(const QString &path, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(120, 90, 60));
    QVERIFY(image.save(path, "JPEG"));
}

// An empty byte array leaves an empty file. A file that cannot be opened is recorded as a failure
// before anything is written.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A valid JPEG whose header claims 60000 x 60000 pixels.
QByteArray hugeJpeg(const QString &small)
{
    // Returns an empty array if the source cannot be read or has no baseline frame header, so the
    // file written from it is simply empty.
    QFile f(small);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray data = f.readAll();
    // 0xFF 0xC0 marks the start-of-frame segment of a baseline JPEG such as the one writeJpeg
    // saves.
    const int sof = int(data.indexOf(QByteArray("\xFF\xC0", 2)));
    if (sof < 0)
        return {};
    // After the two marker bytes come a two-byte length and a one-byte precision, so the height
    // starts at offset 5 and the width at 7. Each is big-endian, and 0xEA60 is 60000.
    for (int field : {5, 7}) {
        data[sof + field] = char(0xEA);
        data[sof + field + 1] = char(0x60);
    }
    return data;
}

} // namespace

class TestViewer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup() { closeAllWindows(); }

    void fileNames_data();
    void fileNames();
    void heightFollowsThePhotograph_data();
    void heightFollowsThePhotograph();
    void captionIsCut();
    void modalUntilClosed_data();
    void modalUntilClosed();
    void photographsThatCannotBeShown_data();
    void photographsThatCannotBeShown();
    void busyPointerRestoredOnFailure();

private:
    // The temporary directory lives as long as the test object, so every file written below is
    // removed with it.
    QTemporaryDir dir;
    QString folder;
};

// Only rocheg2, reconsti1 and actuel0 are real photographs. rocheg1 and rocheg3 are left missing
// on purpose, and each milieug file is broken in a different way.
void TestViewer::initTestCase()
{
    // A folder with a space and accented letters, as a school's share may have.
    folder = dir.path() + u"/Dossier élève"_s;
    QVERIFY(QDir().mkpath(folder));
    // All photo lookups in the tests below resolve inside this folder.
    setProgramFolderForTesting(folder);
    writeJpeg(folder + u"/reconsti1.jpg"_s, QSize(600, 400));
    writeJpeg(folder + u"/rocheg2.jpg"_s, QSize(600, 400));
    writeJpeg(folder + u"/actuel0.jpg"_s, QSize(300, 100));
    writeBytes(folder + u"/milieug1.jpg"_s, QByteArray());
    // The first 600 bytes of a valid JPEG give a file whose header parses but whose image data
    // stops short.
    QFile jpeg(folder + u"/reconsti1.jpg"_s);
    QVERIFY(jpeg.open(QIODevice::ReadOnly));
    writeBytes(folder + u"/milieug2.jpg"_s, jpeg.read(600)); // truncated
    writeBytes(folder + u"/milieug3.jpg"_s, "GIF89a not a photograph at all");
    writeBytes(folder + u"/reconsti2.jpg"_s, hugeJpeg(folder + u"/reconsti1.jpg"_s));
    // The content is PNG, but the file carries a .jpg name.
    QImage png(10, 10, QImage::Format_RGB32);
    png.fill(Qt::red);
    QVERIFY(png.save(folder + u"/actuel3.jpg"_s, "PNG"));
}

void TestViewer::fileNames_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("file");
    QTest::newRow("rocheg") << u"rocheg"_s << 1 << u"rocheg1.jpg"_s;
    QTest::newRow("milieug") << u"milieug"_s << 3 << u"milieug3.jpg"_s;
    QTest::newRow("actuel") << u"actuel"_s << 0 << u"actuel0.jpg"_s;
    QTest::newRow("reconsti") << u"reconsti"_s << 2 << u"reconsti2.jpg"_s;
    QTest::newRow("reconstitution") << u"reconstitution"_s << 1 << u"reconstitution1.jpg"_s;
}

void TestViewer::fileNames()
{
    QFETCH(QString, prefix);
    QFETCH(int, number);
    QFETCH(QString, file);
    // photoPath only builds the name: folder, native separator, prefix, number, ".jpg". It does
    // not check the file exists, since rocheg1 and reconstitution1 are never written.
    QCOMPARE(photoPath(prefix, number), folder + QDir::separator() + file);
}

void TestViewer::heightFollowsThePhotograph_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("margin");
    QTest::addColumn<int>("outerTwips");
    // 400 pixels are 6000 twips; the caption's box is 495 twips high.
    QTest::newRow("stage 3, margin 750") << u"reconsti"_s << 1 << 750 << 7245;
    QTest::newRow("stage 1, margin 550") << u"rocheg"_s << 2 << 550 << 7045;
    QTest::newRow("a low photograph") << u"actuel"_s << 0 << 750 << 2745;
}

void TestViewer::heightFollowsThePhotograph()
{
    QFETCH(QString, prefix);
    QFETCH(int, number);
    QFETCH(int, margin);
    QFETCH(int, outerTwips);
    PreparedPhoto photo = PreparePhoto(nullptr, prefix, number, u"Légende"_s, margin);
    QVERIFY(photo.viewer);
    FrmImg *v = photo.viewer;
    QVERIFY(v->isHidden());
    // No window manager here: the frame adds nothing, so the client takes the whole height.
    QCOMPARE(v->height(), px(outerTwips));
    // 10305 twips / 15 = 687 pixels, whatever the photograph's width.
    QCOMPARE(v->width(), 10305 / 15);
    QCOMPARE(v->Img->pos(), QPoint(21, 42));
    QCOMPARE(v->Img->size(), v->Img->picture().size());
    // "Fermer" keeps the same place for every photograph height and margin.
    QCOMPARE(v->Command1->geometry(), QRect(625, 271, 50, 33));
    QCOMPARE(v->Label1->text(), u"Légende"_s);
    delete v;
}

// Twenty repeats of a long sentence must not grow the label or the window. The text is kept whole
// and only the label's fixed box cuts what shows.
void TestViewer::captionIsCut()
{
    const QString longCaption =
        QString(u"Des fentes de dessication quadrillent des dépôts. "_s).repeated(20);
    PreparedPhoto photo = PreparePhoto(nullptr, u"reconsti"_s, 1, longCaption, 750);
    QVERIFY(photo.viewer);
    QCOMPARE(photo.viewer->Label1->geometry(), QRect(10, 3, 657, 33));
    QCOMPARE(photo.viewer->Label1->text(), longCaption);
    QCOMPARE(photo.viewer->height(), px(7245));
    delete photo.viewer;
}

void TestViewer::modalUntilClosed_data()
{
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("Fermer") << false;
    QTest::newRow("close box") << true;
}

// ShowPhoto runs a modal loop and returns only when the viewer is gone. A timer polling every 20
// ms plays the pupil from inside that loop.
void TestViewer::modalUntilClosed()
{
    QFETCH(bool, closeBox);
    Shell::start();
    auto *m = currentAs<milieu>();
    m->Reponse[0]->setText(u"en cours"_s);
    // What the pupil sees while the viewer is open is noted and checked once it is gone: a
    // check failing inside the viewer's own event loop would leave it open and the test
    // waiting. Whatever happens, the answer hides what is modal, which ends that loop.
    struct {
        bool viewer = false;
        bool focusOnFermer = false;
        QString title;
        QWidget *inFront = nullptr;
        QWidget *fermer = nullptr;
        bool stayedOnEscape = false;
        bool closedByThePupil = false;
    } seen;
    QTimer answer;
    QElapsedTimer waiting;
    waiting.start();
    connect(&answer, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        // The pupil meets the viewer once it is the active window; a viewer that never
        // becomes it is looked at after a while all the same, and its checks fail.
        if (!modal || (!modal->isActiveWindow() && waiting.elapsed() < 10000))
            return;
        answer.stop();
        if (auto *v = qobject_cast<FrmImg *>(modal)) {
            seen.viewer = true;
            seen.focusOnFermer = v->Command1->hasFocus();
            seen.title = v->windowTitle();
            // "Fermer" stays in front of a large photograph.
            seen.fermer = v->Command1;
            // If the photograph's label lay over the button, childAt would return it instead of
            // Command1.
            seen.inFront = v->childAt(v->Command1->geometry().center());
            QTest::keyClick(v, Qt::Key_Escape); // does not close it
            seen.stayedOnEscape = v->isVisible();
            if (closeBox)
                v->close();
            else
                QTest::mouseClick(v->Command1, Qt::LeftButton);
            seen.closedByThePupil = !v->isVisible();
        }
        // Hiding the modal widget even when it is not the viewer ensures ShowPhoto returns, so the
        // checks below run and fail rather than hang.
        modal->hide();
    });
    answer.start(20);
    ShowPhoto(m, u"reconsti"_s, 1, u"Roche"_s, 750);
    // The timer is stopped in case the loop ended before it fired.
    answer.stop();
    QVERIFY(seen.viewer);
    QVERIFY(seen.focusOnFermer);
    QCOMPARE(seen.title, u"Photo"_s);
    QCOMPARE(seen.inFront, seen.fermer);
    QVERIFY(seen.stayedOnEscape);
    QVERIFY(seen.closedByThePupil);
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(Shell::currentStage(), m);
    // Opening and closing the viewer must leave the pupil's typed answer and the current stage
    // untouched.
    QCOMPARE(m->Reponse[0]->text(), u"en cours"_s);
    QCOMPARE(visibleWindows(), (QList<QWidget *>{m}));
}

void TestViewer::photographsThatCannotBeShown_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << u"rocheg"_s << 3 << u"Photo introuvable : rocheg3.jpg"_s;
    QTest::newRow("empty") << u"milieug"_s << 1 << u"Photo illisible : milieug1.jpg"_s;
    QTest::newRow("truncated") << u"milieug"_s << 2 << u"Photo illisible : milieug2.jpg"_s;
    QTest::newRow("not a JPEG") << u"milieug"_s << 3 << u"Photo illisible : milieug3.jpg"_s;
    QTest::newRow("a PNG named .jpg") << u"actuel"_s << 3 << u"Photo illisible : actuel3.jpg"_s;
    QTest::newRow("absurdly large") << u"reconsti"_s << 2 << u"Photo illisible : reconsti2.jpg"_s;
}

// MessageLog captures messages instead of showing boxes. Each unusable file must give exactly one
// message titled "Photo" and leave no window open.
void TestViewer::photographsThatCannotBeShown()
{
    QFETCH(QString, prefix);
    QFETCH(int, number);
    QFETCH(QString, message);
    MessageLog log;
    ShowPhoto(nullptr, prefix, number, u"Légende"_s, 750);
    QCOMPARE(log.shown, (QList<Shown>{{message, u"Photo"_s}}));
    QVERIFY(visibleWindows().isEmpty());
}

// A failed load must still restore both the application's override cursor and the stage's own
// pointer.
void TestViewer::busyPointerRestoredOnFailure()
{
    Shell::start();
    auto *m = currentAs<milieu>();
    MessageLog log;
    m->ImgMilieu_Click(2); // milieug3.jpg is not a photograph
    QCOMPARE(log.shown.size(), 1);
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(m->cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(Shell::currentStage(), m);
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    setUpLook(app);
    TestViewer test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_viewer.moc"
