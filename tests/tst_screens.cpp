// SPDX-License-Identifier: GPL-3.0-or-later
// Every window of the lesson as the pupil first sees it, drawn into the build tree's screens/
// folder for people to look at, and checked for what a layout table cannot say: that its
// background is the right picture or colour, cut at the client area.

#include "assets/catalogue.h"
#include "lesson_fixture.h"
#include "look/style.h"
#include "stages/FrmCours1.h"
#include "stages/FrmCours2.h"
#include "stages/Reconstituer2.h"
#include "stages/milieu.h"
#include "stages/reconstituer.h"
#include "viewer/FrmImg.h"

#include <QDir>

using namespace Qt::Literals::StringLiterals;

class TestScreens : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { closeAllWindows(); }
    void firstLook_data();
    void firstLook();
};

void TestScreens::firstLook_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QString>("background"); // an asset, or a colour as #RRGGBB
    QTest::addColumn<QPoint>("blank");       // a point no control covers
    QTest::newRow("milieu") << u"milieu"_s << QSize(748, 544) << u"fond_degrade_milieu"_s
                            << QPoint(740, 5);
    QTest::newRow("FrmCours1") << u"FrmCours1"_s << QSize(696, 470) << u"#FFE0C0"_s
                               << QPoint(5, 460);
    QTest::newRow("reconstituer") << u"reconstituer"_s << QSize(748, 544) << u"fond_degrade"_s
                                  << QPoint(740, 440);
    QTest::newRow("Reconstituer2")
        << u"Reconstituer2"_s << QSize(625, 548) << u"fond_degrade"_s << QPoint(620, 200);
    QTest::newRow("FrmCours2") << u"FrmCours2"_s << QSize(696, 470) << u"#FFE0C0"_s
                               << QPoint(690, 400);
    QTest::newRow("FrmImg") << u"FrmImg"_s << QSize(687, 546) << u"#404040"_s << QPoint(5, 300);
}

void TestScreens::firstLook()
{
    QFETCH(QString, window);
    QFETCH(QSize, client);
    QFETCH(QString, background);
    QFETCH(QPoint, blank);
    Form *form = nullptr;
    if (window == u"milieu"_s)
        form = new milieu();
    else if (window == u"FrmCours1"_s)
        form = new FrmCours1();
    else if (window == u"reconstituer"_s)
        form = new reconstituer();
    else if (window == u"Reconstituer2"_s)
        form = new Reconstituer2();
    else if (window == u"FrmCours2"_s)
        form = new FrmCours2();
    else
        form = new FrmImg();
    form->Form_Load();
    form->showWindow();
    const QImage shot = form->grab().toImage();
    QDir().mkpath(QStringLiteral(QT_TESTCASE_BUILDDIR "/../screens"));
    shot.save(QStringLiteral(QT_TESTCASE_BUILDDIR "/../screens/") + window + u".png"_s);

    QCOMPARE(form->size(), client);
    QCOMPARE(form->minimumSize(), client);
    QCOMPARE(form->maximumSize(), client);
    QRgb expected;
    if (background.startsWith(u'#')) {
        expected = QColor(background).rgb();
    } else {
        // Drawn unscaled from the top-left corner.
        expected = Catalogue::image(*Catalogue::named(qPrintable(background))).pixel(blank);
    }
    QCOMPARE(QColor(shot.pixel(blank)).name(), QColor(expected).name());
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    setUpLook(app);
    TestScreens test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_screens.moc"
