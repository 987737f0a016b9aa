// SPDX-License-Identifier: GPL-3.0-or-later
// What the start does ahead of time, on threads of its own: the first window's pictures
// decoded before the window asks for them, and the font configuration read before the first
// font lookup.

#include "assets/catalogue.h"
#include "lesson/stages.h"
#include "look/style.h"
#include "toolkit/controls.h"
#include "toolkit/fonts.h"
#include "toolkit/form.h"

#include <QTest>

#include <memory>

namespace {
// The pictures of each window, counted from the design tables: what a load of it asks for,
// and how many of them are decoded ahead of it at scale 1 (the start window's pictures and the
// pointers are ready pixels and need no decoding).
struct WindowPictures {
    const char *window;
    int carried;
    int decoded;
};
constexpr WindowPictures kWindows[] = {
    {"milieu", 8, 0},        {"FrmCours1", 0, 0}, {"reconstituer", 5, 5},
    {"Reconstituer2", 8, 8}, {"FrmCours2", 5, 4},
};

int stageNumber(const char *window)
{
    for (int i = 0; i < stageCount(); ++i) {
        if (qstrcmp(stageName(i), window) == 0)
            return i;
    }
    return -1;
}
} // namespace

class TestEarly : public QObject {
    Q_OBJECT

private slots:
    void fontConfigurationReadEarly(); // first: before anything looks a font up
    void earlyImagesServeOneRequestEach();
    void windowBuiltFromEarlyPictures_data();
    void windowBuiltFromEarlyPictures();
    void laterPrefetchDropsWhatWasNotAskedFor();
};

void TestEarly::earlyImagesServeOneRequestEach()
{
    Catalogue::prefetch(stagePictures(stageNumber("reconstituer")));
    QCOMPARE(Catalogue::earlyImagesWaiting(), 5);

    // Early or not, every request gets a new picture object of the same pixels; the second
    // request of an asset is decoded afresh.
    for (PictureId id :
         {PictureId::roche_coraux, PictureId::fond_degrade, PictureId::coupe_actuelle}) {
        const Picture early = Catalogue::picture(id);
        const Picture fresh = Catalogue::picture(id);
        QVERIFY2(!early.isEmpty(), Catalogue::name(id));
        QVERIFY2(early.handle() != fresh.handle(), Catalogue::name(id));
        QCOMPARE(early.image(), fresh.image());
    }
    QCOMPARE(Catalogue::earlyImagesWaiting(), 5 - 3);

    // Pictures no window of the prefetch shows are decoded as before.
    QVERIFY(!Catalogue::picture(PictureId::paysage_mer).isEmpty());
    QCOMPARE(Catalogue::earlyImagesWaiting(), 5 - 3);
}

void TestEarly::windowBuiltFromEarlyPictures_data()
{
    QTest::addColumn<int>("stage");
    QTest::addColumn<int>("carried");
    QTest::addColumn<int>("decoded");
    for (const WindowPictures &w : kWindows)
        QTest::newRow(w.window) << stageNumber(w.window) << w.carried << w.decoded;
}

void TestEarly::windowBuiltFromEarlyPictures()
{
    QFETCH(int, stage);
    QFETCH(int, carried);
    QFETCH(int, decoded);
    QVERIFY(stage >= 0);

    Catalogue::prefetch(stagePictures(stage));
    QCOMPARE(int(stagePictures(stage).size()), carried);
    QCOMPARE(Catalogue::earlyImagesWaiting(), decoded);
    const std::unique_ptr<Form> early(makeStage(stage));
    // The load took every picture decoded for it.
    QCOMPARE(Catalogue::earlyImagesWaiting(), 0);

    const std::unique_ptr<Form> late(makeStage(stage));
    QVERIFY(!early->windowIcon().isNull());
    const QList<PictureBox *> earlyBoxes = early->findChildren<PictureBox *>();
    const QList<PictureBox *> lateBoxes = late->findChildren<PictureBox *>();
    QCOMPARE(earlyBoxes.size(), lateBoxes.size());
    for (int i = 0; i < earlyBoxes.size(); ++i) {
        const QString name = earlyBoxes[i]->objectName();
        QCOMPARE(lateBoxes[i]->objectName(), name);
        QCOMPARE(earlyBoxes[i]->picture().image(), lateBoxes[i]->picture().image());
        QCOMPARE(earlyBoxes[i]->size(), lateBoxes[i]->size());
        QCOMPARE(earlyBoxes[i]->cursor().shape(), lateBoxes[i]->cursor().shape());
        if (!earlyBoxes[i]->picture().isEmpty())
            QVERIFY2(earlyBoxes[i]->picture() != lateBoxes[i]->picture(), qPrintable(name));
    }
}

void TestEarly::laterPrefetchDropsWhatWasNotAskedFor()
{
    Catalogue::prefetch(stagePictures(stageNumber("Reconstituer2")));
    Catalogue::prefetch(stagePictures(stageNumber("reconstituer")));
    QCOMPARE(Catalogue::earlyImagesWaiting(), 5);
    Catalogue::prefetch({});
    QCOMPARE(Catalogue::earlyImagesWaiting(), 0);
}

void TestEarly::fontConfigurationReadEarly()
{
    // Started twice over (the second start waits for the first), the first lookup waits for
    // the reading and finds the lesson's face.
    readFontConfigurationEarly();
    readFontConfigurationEarly();
    const QString family = lessonFamily();
    QVERIFY(!family.isEmpty());
    QCOMPARE(lessonFont(12).family(), family);
}

QTEST_MAIN(TestEarly)
#include "tst_early.moc"
