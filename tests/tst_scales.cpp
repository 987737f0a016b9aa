// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures and pointers on a screen of any scale. CTest runs this program at the scales 1, 1.5
// and 2 (QT_SCALE_FACTOR on the offscreen platform): at 1 the scale-1 paintings pixel for
// pixel, at 2 the scale-2 paintings pixel for pixel, in between the scale-2 paintings smoothly
// reduced, never a picture enlarged.
#include "assets/catalogue.h"
#include "lesson_fixture.h"
#include "stages/Reconstituer2.h"
#include "stages/milieu.h"
#include "toolkit/controls.h"
#include "toolkit/program.h"

#include <QApplication>
#include <QTest>

#include <cmath>
#include <memory>

class TestScales : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { closeAllWindows(); }
    void pictureControl_data();
    void pictureControl();
    void windowBackground();
    void pointers_data();
    void pointers();
    void droppedCardFollowsTheScale();
};

namespace {

qreal ratio()
{
    return qApp->devicePixelRatio();
}

// The painting a picture at that ratio must show, as an image of the device pixels.
QImage paintingAt(PictureId id)
{
    const Picture picture = Catalogue::picture(id);
    return picture.painting(ratio()).convertToFormat(QImage::Format_ARGB32);
}

// Mean difference per channel over the pixels where `reference` is opaque.
double meanDifference(const QImage &a, const QImage &reference)
{
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage r = reference.convertToFormat(QImage::Format_ARGB32);
    double sum = 0;
    qint64 count = 0;
    for (int y = 0; y < qMin(x.height(), r.height()); ++y) {
        for (int i = 0; i < qMin(x.width(), r.width()); ++i) {
            const QRgb p = x.pixel(i, y), q = r.pixel(i, y);
            if (qAlpha(q) != 255)
                continue;
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
            count += 3;
        }
    }
    return count ? sum / count : 255;
}

// Checks what a grab of a picture at `at` in `widget` holds against the picture's paintings.
void checkShown(QWidget *widget, QPoint at, PictureId id)
{
    const QSize size = Catalogue::listedSize(id);
    const QImage shown = widget->grab(QRect(at, size)).toImage();
    const QImage one = Catalogue::picture(id).image();
    const QImage two = Catalogue::picture(id).painting(2);
    QCOMPARE(two.size(), size * 2);
    if (ratio() == 1) {
        QCOMPARE(meanDifference(shown, one), 0.0);
    } else if (ratio() == 2) {
        QCOMPARE(shown.size(), size * 2);
        QCOMPARE(meanDifference(shown, two), 0.0);
    } else {
        // A reduction of the scale-2 painting, not an enlargement of the scale-1 one, whether
        // blocky or smooth.
        const QSize device = shown.size();
        const QImage reduced = two.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QImage blocky = one.scaled(device);
        const QImage smooth = one.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const double fromTwo = meanDifference(shown, reduced);
        QVERIFY2(fromTwo < 8, qPrintable(QString::number(fromTwo)));
        QVERIFY2(fromTwo < meanDifference(shown, blocky), Catalogue::name(id));
        QVERIFY2(fromTwo < meanDifference(shown, smooth), Catalogue::name(id));
    }
}

} // namespace

void TestScales::pictureControl_data()
{
    QTest::addColumn<int>("id");
    QTest::newRow("roche_coquillier") << int(PictureId::roche_coquillier);
    QTest::newRow("paysage_foret") << int(PictureId::paysage_foret);
    QTest::newRow("carte_region (transparent around the land)") << int(PictureId::carte_region);
    QTest::newRow("coupe_actuelle") << int(PictureId::coupe_actuelle);
}

void TestScales::pictureControl()
{
    QFETCH(int, id);
    QWidget window;
    window.resize(400, 600);
    auto *box = new PictureBox(false, &window);
    box->setPicture(Catalogue::picture(PictureId(id)));
    QCOMPARE(box->size(), Catalogue::listedSize(PictureId(id))); // logical size at any scale
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    checkShown(box, QPoint(0, 0), PictureId(id));
}

void TestScales::windowBackground()
{
    milieu w;
    w.Form_Load();
    w.showWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // A corner no control covers.
    const QRect corner(736, 2, 10, 10);
    const QImage shown = w.grab(corner).toImage();
    const QImage two = paintingAt(PictureId::fond_degrade_milieu);
    if (ratio() == 2)
        QCOMPARE(meanDifference(shown, two.copy(QRect(corner.topLeft() * 2, corner.size() * 2))),
                 0.0);
    else if (ratio() == 1)
        QCOMPARE(shown, Catalogue::image(PictureId::fond_degrade_milieu)
                            .copy(corner)
                            .convertToFormat(shown.format()));
}

void TestScales::pointers_data()
{
    QTest::addColumn<int>("pointer");
    QTest::addColumn<int>("id");
    QTest::addColumn<QPoint>("hotSpot");
    QTest::newRow("loupe") << int(Pointer::Loupe) << int(PictureId::curseur_loupe)
                           << Catalogue::kLoupeHotSpot;
    QTest::newRow("main") << int(Pointer::Hand) << int(PictureId::curseur_main)
                          << Catalogue::kHandHotSpot;
}

void TestScales::pointers()
{
    QFETCH(int, pointer);
    QFETCH(int, id);
    QFETCH(QPoint, hotSpot);
    const QCursor cursor = Catalogue::pictures().cursor(Pointer(pointer), ratio());
    QCOMPARE(cursor.shape(), Qt::BitmapCursor);
    QCOMPARE(cursor.hotSpot(), hotSpot); // in logical pixels at every scale
    const QPixmap pixmap = cursor.pixmap();
    const int scale = ratio() > 1 ? 2 : 1;
    QCOMPARE(pixmap.devicePixelRatio(), qreal(scale));
    QCOMPARE(pixmap.size(), QSize(32, 32) * scale);
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(image, paintingAt(PictureId(id)));
    QCOMPARE(qAlpha(image.pixel(hotSpot * scale)), 255); // the fingertip or the lens, drawn

    // A window's controls get the pointer of the screen it is on.
    milieu w;
    w.Form_Load();
    w.showWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    if (Pointer(pointer) == Pointer::Loupe) {
        const QCursor shown = w.control<QWidget>("ImgMilieu", 1)->cursor();
        QCOMPARE(shown.pixmap().devicePixelRatio(), qreal(scale));
        QCOMPARE(shown.hotSpot(), hotSpot);
    }
}

void TestScales::droppedCardFollowsTheScale()
{
    resetProgramEndedForTesting();
    Reconstituer2 w;
    w.Form_Load();
    w.showWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    dropOnFrame(w, 0, 1);
    PictureBox *frame = w.Resultat[1];
    QCOMPARE(frame->picture(), w.ImgRecons[0]->picture()); // the same picture object
    const auto id = Catalogue::named("paysage_mer");
    QVERIFY(id);
    QCOMPARE(frame->picture().image(), Catalogue::image(*id));
    const int inset = (frame->width() - frame->picture().size().width()) / 2;
    checkShown(frame, QPoint(inset, inset), *id);
}

QTEST_MAIN(TestScales)
#include "tst_scales.moc"
