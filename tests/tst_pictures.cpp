// The lesson's pictures: sizes, transparency, the photograph files, repeatable painting and
// picture identity.

#include "assets/catalogue.h"
#include "flow/program.h"

#include <QCryptographicHash>
#include <QDir>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestPictures : public QObject {
    Q_OBJECT

private slots:
    void builtInSizes_data();
    void builtInSizes();
    void mapIsTransparentAroundTheLand();
    void pointersHaveHardMasks();
    void periodPalette_data();
    void periodPalette();
    void photographFiles_data();
    void photographFiles();
    void paintingIsRepeatable();
    void identity();
};

void TestPictures::builtInSizes_data()
{
    QTest::addColumn<QString>("asset");
    QTest::addColumn<QSize>("size");
    const QList<QPair<const char *, QSize>> table = {
        {"fond_degrade", {750, 550}},   {"fond_degrade_milieu", {750, 550}},
        {"carte_region", {70, 80}},     {"roche_coquillier", {150, 114}},
        {"roche_rides", {150, 125}},    {"roche_poudingue", {150, 121}},
        {"milieu_plage", {150, 125}},   {"milieu_rides", {150, 125}},
        {"milieu_riviere", {150, 125}}, {"roche_coraux", {150, 139}},
        {"roche_fentes", {150, 100}},   {"roche_fougere", {150, 85}},
        {"paysage_mer", {150, 92}},     {"paysage_desert", {150, 92}},
        {"paysage_foret", {150, 91}},   {"coupe_actuelle", {141, 530}},
        {"icone_fenetre", {32, 32}},    {"curseur_loupe", {32, 32}},
        {"curseur_main", {32, 32}},
    };
    for (const auto &[asset, size] : table)
        QTest::newRow(asset) << QString::fromLatin1(asset) << size;
}

void TestPictures::builtInSizes()
{
    QFETCH(QString, asset);
    QFETCH(QSize, size);
    const Picture picture = Catalogue::asset(qPrintable(asset));
    QVERIFY(!picture.isEmpty());
    QCOMPARE(picture.size(), size);
}

void TestPictures::mapIsTransparentAroundTheLand()
{
    const QImage map = Catalogue::image("carte_region").convertToFormat(QImage::Format_ARGB32);
    for (const QPoint corner : {QPoint(0, 0), QPoint(69, 0), QPoint(0, 79), QPoint(69, 79)})
        QCOMPARE(qAlpha(map.pixel(corner)), 0);
    int darkGreen = 0;
    int opaque = 0;
    for (int y = 0; y < map.height(); ++y) {
        for (int x = 0; x < map.width(); ++x) {
            const QRgb p = map.pixel(x, y);
            QVERIFY(qAlpha(p) == 0 || qAlpha(p) == 255); // a hard mask
            opaque += qAlpha(p) == 255;
            const QColor c(p);
            darkGreen += qAlpha(p) == 255 && c.green() > c.red() + 40 &&
                         c.green() > c.blue() + 40 && c.value() < 170;
        }
    }
    QVERIFY(darkGreen >= 15); // the Mediterranean region
    QVERIFY(opaque > 70 * 80 / 3);
}

void TestPictures::pointersHaveHardMasks()
{
    const QImage loupe = Catalogue::image("curseur_loupe").convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const bool clear = y == 0 || y >= 30;
            QCOMPARE(qAlpha(loupe.pixel(x, y)), clear ? 0 : 255);
        }
    }
    const QImage hand = Catalogue::image("curseur_main").convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(qAlpha(hand.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(hand.pixel(31, 31)), 0);
    // The fingertip, where the pointer points.
    const QPoint tip = Catalogue::kHandHotSpot;
    QCOMPARE(qAlpha(hand.pixel(tip)), 255);
    QVERIFY(qAlpha(hand.pixel(0, 11)) == 255 || qAlpha(hand.pixel(0, 12)) == 255);
    const QPoint lens = Catalogue::kLoupeHotSpot;
    QVERIFY(lens.x() > 0 && lens.x() < 31 && lens.y() > 0 && lens.y() < 30);
}

void TestPictures::periodPalette_data()
{
    QTest::addColumn<QString>("asset");
    for (const char *asset : {"icone_fenetre", "curseur_loupe", "curseur_main"})
        QTest::newRow(asset) << QString::fromLatin1(asset);
}

void TestPictures::periodPalette()
{
    QFETCH(QString, asset);
    // The standard 16 colours and nothing between them.
    const QList<QRgb> palette = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                 0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    const QImage image = Catalogue::image(qPrintable(asset)).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const QRgb p = image.pixel(x, y);
            if (qAlpha(p) == 0)
                continue;
            QCOMPARE(qAlpha(p), 255);
            QVERIFY2(palette.contains(p & 0xFFFFFF), qPrintable(u"%1,%2"_s.arg(x).arg(y)));
        }
    }
}

void TestPictures::photographFiles_data()
{
    QTest::addColumn<QString>("file");
    for (const char *prefix : {"rocheg", "milieug"}) {
        for (int n = 1; n <= 3; ++n)
            QTest::addRow("%s%d", prefix, n) << u"%1%2.jpg"_s.arg(QLatin1String(prefix)).arg(n);
    }
    for (int n = 0; n <= 3; ++n)
        QTest::addRow("actuel%d", n) << u"actuel%1.jpg"_s.arg(n);
    for (const char *prefix : {"reconsti", "reconstitution"}) {
        for (int n = 0; n <= 2; ++n)
            QTest::addRow("%s%d", prefix, n) << u"%1%2.jpg"_s.arg(QLatin1String(prefix)).arg(n);
    }
}

void TestPictures::photographFiles()
{
    QFETCH(QString, file);
    // Beside the built executable, as they are beside the installed one.
    QImageReader reader(programFolder() + u'/' + file, "jpg");
    reader.setDecideFormatFromContent(false);
    const QImage photo = reader.read();
    QVERIFY2(!photo.isNull(), qPrintable(reader.errorString()));
    QVERIFY(photo.width() <= 600); // nothing runs under the viewer's "Fermer" button
    QVERIFY(photo.height() >= 300);
}

void TestPictures::paintingIsRepeatable()
{
    QTemporaryDir first;
    QTemporaryDir second;
    for (const QTemporaryDir *dir : {&first, &second}) {
        const int code = QProcess::execute(QStringLiteral(PAINTER_PATH),
                                           {dir->path() + u"/res"_s, dir->path() + u"/photos"_s});
        QCOMPARE(code, 0);
    }
    for (const QString &sub : {u"res"_s, u"photos"_s}) {
        const QDir a(first.path() + u'/' + sub);
        const QStringList files = a.entryList(QDir::Files);
        QVERIFY(files.size() >= 16);
        for (const QString &name : files) {
            QFile fa(a.filePath(name));
            QFile fb(second.path() + u'/' + sub + u'/' + name);
            QVERIFY(fa.open(QIODevice::ReadOnly) && fb.open(QIODevice::ReadOnly));
            QVERIFY2(fa.readAll() == fb.readAll(), qPrintable(name));
        }
    }
}

void TestPictures::identity()
{
    // Each load makes its own picture object; assigning shares it.
    const Picture a = Catalogue::carried("reconstituer", "ImgRoche", 0);
    const Picture b = Catalogue::carried("Reconstituer2", "ImgRoche", 0);
    QVERIFY(a.handle() != 0 && b.handle() != 0);
    QVERIFY(a.handle() != b.handle());
    QCOMPARE(a.image(), b.image());
    const Picture shared = a;
    QCOMPARE(shared.handle(), a.handle());
    QCOMPARE(Picture().handle(), quint64(0));
    QCOMPARE(Catalogue::carried("FrmCours1", "Image1", -1).handle(), quint64(0));
}

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
