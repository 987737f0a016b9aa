// SPDX-License-Identifier: GPL-3.0-or-later
// The lesson's pictures: sizes, transparency, the photograph files, repeatable painting and
// picture identity.

#include "assets/catalogue.h"
#include "assets/palette.h"
#include "toolkit/controls.h"
#include "toolkit/form.h"
#include "toolkit/program.h"

#include <QCryptographicHash>
#include <QDir>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Qt Test runs each private slot as a test function, and a slot ending in _data fills the table of
// rows that its namesake then runs once per row.
class TestPictures : public QObject {
    Q_OBJECT

private slots:
    void builtInSizes_data();
    void builtInSizes();
    void mapIsTransparentAroundTheLand();
    void pointersHaveHardMasks();
    void periodPalette_data();
    void periodPalette();
    void readyPixels_data();
    void readyPixels();
    void photographFiles_data();
    void photographFiles();
    void paintingIsRepeatable();
    void identity();
};

void TestPictures::builtInSizes_data()
{
    // Every built-in picture of the picture list, at the size the list gives it.
    QTest::addColumn<int>("id");
    QTest::addColumn<QSize>("size");
// Expanded once for each entry of PAYSAGES_BUILT_IN_PICTURES, this macro adds a row named by the
// entry's name with its id and listed size; the format, option and ready arguments are ignored
// here.
#define ROW(id, name, format, option, width, height, ready)                                        \
    QTest::newRow(name) << int(PictureId::id) << QSize(width, height);
    PAYSAGES_BUILT_IN_PICTURES(ROW)
#undef ROW
}

void TestPictures::builtInSizes()
{
    QFETCH(int, id);
    QFETCH(QSize, size);
    // The id travels through the table as an int because the row stores int(PictureId::id), and it
    // is cast back here.
    const Picture picture = Catalogue::picture(PictureId(id));
    QVERIFY(!picture.isEmpty());
    QCOMPARE(picture.size(), size);
    QCOMPARE(Catalogue::listedSize(PictureId(id)), size);
    // The name of each id must lead back to that same id, so two entries sharing a name would fail
    // one of their rows.
    QVERIFY(Catalogue::named(Catalogue::name(PictureId(id))) == PictureId(id));
}

void TestPictures::mapIsTransparentAroundTheLand()
{
    // Converting to unpremultiplied ARGB32 lets qAlpha read the stored alpha, whatever format the
    // catalogue keeps the map in.
    const QImage map =
        Catalogue::image(PictureId::carte_region).convertToFormat(QImage::Format_ARGB32);
    // These are the four corners of a 70 by 80 picture, the size the loops and the threshold below
    // also assume.
    for (const QPoint corner : {QPoint(0, 0), QPoint(69, 0), QPoint(0, 79), QPoint(69, 79)})
        QCOMPARE(qAlpha(map.pixel(corner)), 0);
    int darkGreen = 0;
    int opaque = 0;
    for (int y = 0; y < map.height(); ++y) {
        for (int x = 0; x < map.width(); ++x) {
            const QRgb p = map.pixel(x, y);
            // Every pixel must be either fully clear or fully opaque, so an antialiased or blended
            // edge fails here.
            QVERIFY(qAlpha(p) == 0 || qAlpha(p) == 255); // a hard mask
            opaque += qAlpha(p) == 255;
            const QColor c(p);
            // A pixel counts as dark green when it is opaque, its green exceeds both red and blue
            // by more than 40, and its HSV value is under 170; for example, (30, 90, 40) counts
            // because 90 > 70, 90 > 80 and its value of 90 is below 170.
            darkGreen += qAlpha(p) == 255 && c.green() > c.red() + 40 &&
                         c.green() > c.blue() + 40 && c.value() < 170;
        }
    }
    QVERIFY(darkGreen >= 15); // the Mediterranean region
    // With integer division, 70 * 80 / 3 is 1866, so at least 1867 of the 5600 pixels must be
    // opaque.
    QVERIFY(opaque > 70 * 80 / 3);
}

void TestPictures::pointersHaveHardMasks()
{
    const QImage loupe =
        Catalogue::image(PictureId::curseur_loupe).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // The loupe is clear on row 0 and on rows 30 and 31, and fully opaque on every column
            // of rows 1 to 29.
            const bool clear = y == 0 || y >= 30;
            QCOMPARE(qAlpha(loupe.pixel(x, y)), clear ? 0 : 255);
        }
    }
    const QImage hand =
        Catalogue::image(PictureId::curseur_main).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(qAlpha(hand.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(hand.pixel(31, 31)), 0);
    // The fingertip, where the pointer points.
    const QPoint tip = Catalogue::kHandHotSpot;
    // The hand's hot spot must fall on an opaque pixel.
    QCOMPARE(qAlpha(hand.pixel(tip)), 255);
    // Either row 11 or row 12 of the leftmost column must be opaque, so the hand reaches the left
    // edge there.
    QVERIFY(qAlpha(hand.pixel(0, 11)) == 255 || qAlpha(hand.pixel(0, 12)) == 255);
    const QPoint lens = Catalogue::kLoupeHotSpot;
    // The loupe's hot spot must lie strictly inside the opaque band, within columns 1 to 30 and
    // rows 1 to 29.
    QVERIFY(lens.x() > 0 && lens.x() < 31 && lens.y() > 0 && lens.y() < 30);
}

void TestPictures::periodPalette_data()
{
    // The pictures the list keeps to the period's 16 colours.
    QTest::addColumn<int>("id");
// Rows are chosen at run time: only entries with option 16 and the format "png" get a row, and
// qstrcmp compares the format as a C string.
#define ROW(id, name, format, option, width, height, ready)                                        \
    if (option == 16 && qstrcmp(format, "png") == 0)                                               \
        QTest::newRow(name) << int(PictureId::id);
    PAYSAGES_BUILT_IN_PICTURES(ROW)
#undef ROW
}

void TestPictures::periodPalette()
{
    QFETCH(int, id);
    // The standard 16 colours and nothing between them, in the painting for screens at scale 2
    // as well.
    const QList<QRgb> palette(std::begin(kPeriodPalette), std::end(kPeriodPalette));
    // At scale 2 the painting must be exactly twice the size, and any pixel blended by smoothing
    // would fail the palette check below.
    for (const int scale : {1, 2}) {
        const QImage image = Catalogue::picture(PictureId(id))
                                 .painting(scale)
                                 .convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(image.size(), QSize(32, 32) * scale);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                // Fully clear pixels are skipped because their colour does not matter; a partial
                // alpha still fails the next check.
                if (qAlpha(p) == 0)
                    continue;
                const QString where = u"%1,%2 at scale %3"_s.arg(x).arg(y).arg(scale);
                QVERIFY2(qAlpha(p) == 255, qPrintable(where));
                QVERIFY2(palette.contains(p), qPrintable(where));
            }
        }
    }
}

void TestPictures::readyPixels_data()
{
    // The pictures and icon sizes the list keeps as ready pixels, and the files they are the
    // decoded pixels of.
    QTest::addColumn<int>("id"); // a built-in picture, or -1 for an icon size
    QTest::addColumn<int>("iconSize");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("format");
// For ready pictures, adjacent string literals join into a resource path: the name "x" with the
// format "png" gives ":/assets/x.png"; the icon size is 0 on these rows.
#define ROW(id, name, format, option, width, height, ready)                                        \
    if (ready)                                                                                     \
        QTest::newRow(name) << int(PictureId::id) << 0 << u":/assets/" name "." format ""_s        \
                            << QByteArray(format);
    PAYSAGES_BUILT_IN_PICTURES(ROW)
#undef ROW
#define ROW(id, name, format, option, width, height, ready)                                        \
    if (ready)                                                                                     \
        QTest::newRow(name) << -1 << width << u":/icons/" name "." format ""_s                     \
                            << QByteArray(format);
    PAYSAGES_ICONS(ROW)
#undef ROW
}

void TestPictures::readyPixels()
{
    QFETCH(int, id);
    QFETCH(int, iconSize);
    QFETCH(QString, file);
    QFETCH(QByteArray, format);
    // The file is decoded with the row's explicit format.
    const QImage decoded = Picture::read(file, format.constData());
    QVERIFY(!decoded.isNull());
    if (id < 0) {
        // The window icon offers that size made from them, exactly the icon file's pixels.
        const QIcon icon = Catalogue::pictures().windowIcon();
        QVERIFY(icon.availableSizes().contains(QSize(iconSize, iconSize)));
        const QImage shown = icon.pixmap(QSize(iconSize, iconSize)).toImage();
        // Both sides are converted to premultiplied form so that fully clear pixels compare equal
        // whatever colour they store.
        QCOMPARE(shown.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                 decoded.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        return;
    }
    // Exactly what decoding the picture's file shows...
    const QImage shown = Catalogue::image(PictureId(id));
    // JPEG pictures have no alpha channel and are expected in RGB32; every other format is
    // expected in premultiplied ARGB32.
    QCOMPARE(shown.format(),
             format == "jpg" ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(shown, decoded.convertToFormat(shown.format()));
    // ...drawn from the program's own copy: nothing decoded or copied on the way.
    QCOMPARE(Catalogue::image(PictureId(id)).constBits(), shown.constBits());
}

void TestPictures::photographFiles_data()
{
    // Every photograph of the picture list.
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSize>("size");
#define ROW(id, name, format, option, width, height, ready)                                        \
    QTest::newRow(name) << QStringLiteral(name "." format) << QSize(width, height);
    PAYSAGES_PHOTOGRAPHS(ROW)
#undef ROW
}

void TestPictures::photographFiles()
{
    QFETCH(QString, file);
    QFETCH(QSize, size);
    // Beside the built executable, as they are beside the installed one.
    QImageReader reader(programFolder() + u'/' + file, "jpg");
    // With content sniffing off, the file must really decode as JPEG.
    reader.setDecideFormatFromContent(false);
    const QImage photo = reader.read();
    QVERIFY2(!photo.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(photo.size(), size);
    // Photographs may be at most 600 wide and must be at least 300 high.
    QVERIFY(photo.width() <= 600); // nothing runs under the viewer's "Fermer" button
    QVERIFY(photo.height() >= 300);
}

void TestPictures::paintingIsRepeatable()
{
    QTemporaryDir first;
    QTemporaryDir second;
    for (const QTemporaryDir *dir : {&first, &second}) {
        // The painter program runs twice, each time into its own temporary folder with "res" and
        // "photos" subfolders, and both runs must exit with code 0.
        const int code = QProcess::execute(QStringLiteral(PAINTER_PATH),
                                           {dir->path() + u"/res"_s, dir->path() + u"/photos"_s});
        QCOMPARE(code, 0);
    }
    for (const QString &sub : {u"res"_s, u"photos"_s}) {
        const QDir a(first.path() + u'/' + sub);
        const QStringList files = a.entryList(QDir::Files);
        // Requiring at least 16 files stops an empty output folder from passing trivially.
        QVERIFY(files.size() >= 16);
        for (const QString &name : files) {
            QFile fa(a.filePath(name));
            QFile fb(second.path() + u'/' + sub + u'/' + name);
            QVERIFY(fa.open(QIODevice::ReadOnly) && fb.open(QIODevice::ReadOnly));
            // The outputs must match byte for byte, so painting may not depend on the time or on
            // randomness.
            QVERIFY2(fa.readAll() == fb.readAll(), qPrintable(name));
        }
    }
}

void TestPictures::identity()
{
    // Each request makes its own picture object; assigning shares it.
    const Picture a = Catalogue::picture(PictureId::roche_coraux);
    const Picture b = Catalogue::picture(PictureId::roche_coraux);
    // A handle of 0 means no picture object, as the default Picture shows further down.
    QVERIFY(a.handle() != 0 && b.handle() != 0);
    // Two requests for the same picture give distinct handles but equal images.
    QVERIFY(a.handle() != b.handle());
    QCOMPARE(a.image(), b.image());
    const Picture shared = a;
    QCOMPARE(shared.handle(), a.handle());
    QCOMPARE(Picture().handle(), quint64(0));

    // Within one window load, controls showing the same picture share its object; every
    // load makes its own.
    const WindowDesign window{"deux", {}, 4500, 3000, 3, {}, false};
    // The two controls show the same picture side by side, each taking half of the 4500-twip
    // width.
    const Design controls = {
        design::picture("A", -1, {0, 0, 2250, 1875}, PictureId::roche_rides),
        design::picture("B", -1, {2250, 0, 2250, 1875}, PictureId::roche_rides),
    };
    // Both forms are built from the same design, so any difference in handles comes from the load
    // alone.
    const Form first(window, controls, {}, Catalogue::pictures());
    const Form second(window, controls, {}, Catalogue::pictures());
    const quint64 handle = first.control<PictureBox>("A")->picture().handle();
    QVERIFY(handle != 0);
    QCOMPARE(first.control<PictureBox>("B")->picture().handle(), handle);
    // The second load gets a different handle, yet its two controls still share one picture
    // between them.
    QVERIFY(second.control<PictureBox>("A")->picture().handle() != handle);
    QCOMPARE(second.control<PictureBox>("B")->picture(),
             second.control<PictureBox>("A")->picture());
}

// QTEST_MAIN supplies main(), and including the moc file is required because a Q_OBJECT class is
// defined in this source file.
QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
