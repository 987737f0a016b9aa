// SPDX-License-Identifier: GPL-3.0-or-later
// The look every window shares: frames, sizes, captions, icons, fonts, focus rules, labels,
// lines and shapes, and pictures that take their picture's size.

#include "assets/catalogue.h"
#include "lesson_fixture.h"
#include "look/style.h"
#include "stages/FrmCours1.h"
#include "stages/FrmCours2.h"
#include "stages/Reconstituer2.h"
#include "stages/milieu.h"
#include "stages/reconstituer.h"
#include "toolkit/controls.h"
#include "toolkit/fonts.h"
#include "toolkit/form.h"
#include "viewer/FrmImg.h"

#include <QCheckBox>
#include <QFontMetricsF>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyleOptionButton>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// A small window built with the same builder as the lesson's, to try the shared rules on.
const WindowDesign kSmall{"Small", u"Essai"_s, 6000, 3000, 3, QColor(0xFFE0C0), false};
Design smallDesign()
{
    using namespace design;
    return {
        button("A", -1, {150, 150, 1500, 360}, u"A"_s),
        button("B", -1, {150, 600, 1500, 360}, u"B"_s).hidden(),
        textBox("C", -1, {150, 1050, 1500, 345}),
        label("D", -1, {2000, 150, 1500, 240}, u"D"_s),
        button("E", -1, {150, 1500, 1500, 360}, u"E"_s).disabled(),
        label("Wrapped", -1, {2000, 600, 1200, 240},
              u"Un texte assez long pour aller à la ligne plusieurs fois"_s)
            .grows(),
        label("Fitted", -1, {2000, 1500, 3000, 600}, u"Court"_s).autoSized(),
        picture("Framed", -1, {4000, 150, 2250, 1365}).bordered(),
        picture("Bare", -1, {4000, 1600, 2250, 1365}),
        shape("Frame", {100, 100, 5800, 2800}),
    };
}

} // namespace

class TestLook : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { closeAllWindows(); }

    void windows_data();
    void windows();
    void focusRules();
    void labels();
    void picturesTakeTheirPicturesSize();
    void fonts_data();
    void fonts();
    void coloursAndNoDefaultButtons();
    void checkBoxColours_data();
    void checkBoxColours();
};

void TestLook::windows_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QSize>("client");
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("milieu") << u"milieu"_s << u"Des milieux de sédimentation"_s << QSize(748, 544)
                            << false;
    QTest::newRow("FrmCours1") << u"FrmCours1"_s << u"Le cours à retenir"_s << QSize(696, 470)
                               << false;
    QTest::newRow("reconstituer") << u"reconstituer"_s << u"Histoire d'une région"_s
                                  << QSize(748, 544) << false;
    QTest::newRow("Reconstituer2")
        << u"Reconstituer2"_s << u"Reconstituer un paysage"_s << QSize(625, 548) << false;
    QTest::newRow("FrmCours2") << u"FrmCours2"_s << u"Le cours à retenir"_s << QSize(696, 470)
                               << false;
    QTest::newRow("FrmImg") << u"FrmImg"_s << u"Photo"_s << QSize(687, 546) << true;
}

void TestLook::windows()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QSize, client);
    QFETCH(bool, closeBox);
    std::unique_ptr<Form> form;
    if (name == u"milieu"_s)
        form = std::make_unique<milieu>();
    else if (name == u"FrmCours1"_s)
        form = std::make_unique<FrmCours1>();
    else if (name == u"reconstituer"_s)
        form = std::make_unique<reconstituer>();
    else if (name == u"Reconstituer2"_s)
        form = std::make_unique<Reconstituer2>();
    else if (name == u"FrmCours2"_s)
        form = std::make_unique<FrmCours2>();
    else
        form = std::make_unique<FrmImg>();
    QCOMPARE(form->windowTitle(), caption);
    QCOMPARE(form->size(), client);
    QCOMPARE(form->minimumSize(), client); // fixed size: the frame cannot resize it
    QCOMPARE(form->maximumSize(), client);
    const Qt::WindowFlags flags = form->windowFlags();
    QVERIFY(flags & Qt::CustomizeWindowHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QCOMPARE(bool(flags & Qt::WindowCloseButtonHint), closeBox);
    QCOMPARE(bool(flags & Qt::WindowSystemMenuHint), closeBox);
    QVERIFY(!form->windowIcon().isNull());
    QCOMPARE(form->windowIcon().pixmap(32).toImage().convertToFormat(QImage::Format_ARGB32),
             Catalogue::image(PictureId::icone_fenetre).convertToFormat(QImage::Format_ARGB32));
    // The desktop gets the theme's small sizes, made from ready pixels at scale 1; nothing
    // larger is made for each window.
    const QList<QSize> offered = form->windowIcon().availableSizes();
    for (const int size : {16, 22, 24, 32, 48})
        QVERIFY2(offered.contains(QSize(size, size)), qPrintable(QString::number(size)));
    for (const QSize &size : offered)
        QVERIFY(size.width() <= 48);
}

void TestLook::focusRules()
{
    Form w(kSmall, smallDesign(), {{"A"}, {"B"}, {"C"}, {"E"}}, Catalogue::pictures());
    w.showWindow();
    QApplication::setActiveWindow(&w);
    auto *a = w.control<QWidget>("A");
    auto *b = w.control<QWidget>("B");
    auto *c = w.control<QWidget>("C");
    auto *e = w.control<QWidget>("E");
    QVERIFY(a->hasFocus());
    // Hidden B and disabled E are skipped, and the order wraps.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(c->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(a->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QVERIFY(c->hasFocus());
    // A control that appears later takes its place in the order.
    b->setVisible(true);
    e->setEnabled(true);
    a->setFocus();
    for (QWidget *next : {b, c, e, a}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(next->hasFocus());
    }
    // Labels, pictures and shapes never take the focus.
    for (const char *name : {"D", "Wrapped", "Framed", "Frame"})
        QCOMPARE(w.control<QWidget>(name)->focusPolicy(), Qt::NoFocus);
    // The first visible, enabled control when A is not available.
    Form later(kSmall, smallDesign(), {{"B"}, {"E"}, {"C"}, {"A"}}, Catalogue::pictures());
    later.showWindow();
    QApplication::setActiveWindow(&later);
    QVERIFY(later.control<QWidget>("C")->hasFocus());
}

void TestLook::labels()
{
    Form w(kSmall, smallDesign(), {}, Catalogue::pictures());
    auto *wrapped = w.control<Label>("Wrapped");
    // Auto-size with word wrap keeps its design width and grows downwards.
    QCOMPARE(wrapped->pos(), QPoint(133, 40));
    QCOMPARE(wrapped->width(), 80);
    QVERIFY(wrapped->height() >= 3 * 13);
    // Auto-size without wrap fits its text.
    auto *fitted = w.control<Label>("Fitted");
    QCOMPARE(fitted->width(), QFontMetrics(fitted->font()).horizontalAdvance(u"Court"_s));
    QCOMPARE(fitted->height(), lineHeight(fitted->font()));
    // Labels keep their text as written.
    QCOMPARE(fitted->textFormat(), Qt::PlainText);
    // Shapes let clicks through; labels take them.
    QVERIFY(w.control<QWidget>("Frame")->testAttribute(Qt::WA_TransparentForMouseEvents));
    QVERIFY(!wrapped->testAttribute(Qt::WA_TransparentForMouseEvents));
}

void TestLook::picturesTakeTheirPicturesSize()
{
    Form w(kSmall, smallDesign(), {}, Catalogue::pictures());
    auto *framed = w.control<PictureBox>("Framed");
    auto *bare = w.control<PictureBox>("Bare");
    // Empty: the design size.
    QCOMPARE(framed->geometry(), QRect(267, 10, 150, 91));
    // A picture: its size, plus two pixels on each side with a border; the corner stays.
    framed->setPicture(Catalogue::picture(PictureId::paysage_mer));
    QCOMPARE(framed->geometry(), QRect(267, 10, 154, 96)); // 2310 x 1440 twips
    framed->setPicture(Catalogue::picture(PictureId::paysage_foret));
    QCOMPARE(framed->geometry(), QRect(267, 10, 154, 95)); // 2310 x 1425 twips
    bare->setPicture(Catalogue::picture(PictureId::roche_rides));
    QCOMPARE(bare->size(), QSize(150, 125));
    // Unscaled, from the corner inside the border.
    const QImage shot = framed->grab().toImage();
    const QImage forest = Catalogue::image(PictureId::paysage_foret);
    QCOMPARE(shot.pixel(2, 2), forest.pixel(0, 0));
    QCOMPARE(shot.pixel(151, 92), forest.pixel(149, 90));
}

void TestLook::fonts_data()
{
    QTest::addColumn<double>("points");
    QTest::addColumn<int>("pixels");
    // How far, in %, a line may drift from the width the layouts were designed with.
    QTest::addColumn<double>("drift");
    QTest::newRow("8.25") << 8.25 << 11 << 4.0;
    QTest::newRow("9.75") << 9.75 << 13 << 4.0;
    QTest::newRow("12") << 12.0 << 16 << 4.0;
    // The course sheets' drop-down lists sit over words of their 18-pixel paragraphs.
    QTest::newRow("13.5") << 13.5 << 18 << 0.5;
    QTest::newRow("18") << 18.0 << 24 << 0.5;
}

void TestLook::fonts()
{
    QFETCH(double, points);
    QFETCH(int, pixels);
    QFETCH(double, drift);
    const QFont font = lessonFont(points, FontStyle::Bold | FontStyle::Underline);
    QCOMPARE(font.pixelSize(), pixels);
    QVERIFY(font.bold() && font.underline());
    QCOMPARE(font.family(), lessonFamily());
    // Where the classic face is missing, the setup installs Liberation Sans.
    QVERIFY(lessonFamily() == u"MS Sans Serif"_s || lessonFamily() == u"Liberation Sans"_s);
    if (lessonFamily() == u"MS Sans Serif"_s)
        return;

    // The stand-in's lines keep the widths the windows were laid out with: those of the same
    // face and stretch placed at sub-pixel positions, whatever its hinting, also in a window
    // whose own font is another lesson size.
    const QString line = u"Un milieu de sédimentation est une zone où se déposent des sédiments."_s;
    QWidget window;
    window.setFont(lessonFont(pixels > 16 ? 8.25 : 13.5));
    QWidget control(&window);
    for (const FontStyles style : {FontStyles(), FontStyles(FontStyle::Bold)}) {
        control.setFont(lessonFont(points, style));
        const QFont lesson = control.font();
        QFont designed = lesson;
        designed.setHintingPreference(QFont::PreferNoHinting);
        const double percent = 100 * (QFontMetricsF(lesson).horizontalAdvance(line) /
                                          QFontMetricsF(designed).horizontalAdvance(line) -
                                      1);
        QVERIFY2(std::abs(percent) <= drift, qPrintable(u"%1 px%2: %3 %"_s.arg(pixels)
                                                            .arg(style ? u" bold"_s : QString())
                                                            .arg(percent, 0, 'f', 2)));
    }
}

void TestLook::coloursAndNoDefaultButtons()
{
    milieu m;
    QCOMPARE(m.Verif[0]->palette().color(QPalette::Button), QColor(0xC0C0FF));
    QCOMPARE(m.Bon[0]->palette().color(QPalette::Window), QColor(0xC0FFC0));
    QVERIFY(m.Bon[0]->autoFillBackground());
    QCOMPARE(m.control<QWidget>("Label2")->palette().color(QPalette::Window), QColor(0xFFFFC0));
    QVERIFY(!m.control<QWidget>("Label9")->autoFillBackground()); // transparent
    for (QPushButton *b : m.findChildren<QPushButton *>()) {
        QVERIFY(!b->isDefault());
        QVERIFY(!b->autoDefault());
    }
}

void TestLook::checkBoxColours_data()
{
    QTest::addColumn<int>("question");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<bool>("enabled");
    for (int question : {3, 4}) {
        for (int index = 0; index < 4; ++index) {
            for (bool ticked : {false, true}) {
                for (bool enabled : {true, false}) {
                    QTest::addRow("Q%d(%d) %s %s", question, index, ticked ? "ticked" : "unticked",
                                  enabled ? "enabled" : "disabled")
                        << question << index << ticked << enabled;
                }
            }
        }
    }
}

// Stage 3's check boxes show their table's colour behind their text, as the answer boxes
// beside them do, in every state; a disabled box greys its text only. Read from the pixels of
// the window as it is drawn.
void TestLook::checkBoxColours()
{
    QFETCH(int, question);
    QFETCH(int, index);
    QFETCH(bool, ticked);
    QFETCH(bool, enabled);
    reconstituer w;
    w.Form_Load();
    w.showWindow();
    QCheckBox *box = (question == 3 ? w.Q3 : w.Q4)[index];
    {
        const QSignalBlocker quiet(box);
        box->setChecked(ticked);
    }
    box->setEnabled(enabled);
    const QImage shot = w.grab().toImage();

    QStyleOptionButton option;
    option.initFrom(box);
    option.text = box->text();
    const QRect mark = box->style()
                           ->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box)
                           .translated(box->pos());
    const QRect area = box->geometry();
    const QColor table(Colour::Button);
    const QColor grey = QApplication::palette().color(QPalette::Window);
    int coloured = 0;
    int outside = 0;
    int darkest = 255;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (mark.contains(x, y))
                continue;
            const QColor pixel = shot.pixelColor(x, y);
            QVERIFY2(pixel != grey, qPrintable(u"window grey at %1,%2"_s.arg(x).arg(y)));
            ++outside;
            if (pixel == table)
                ++coloured;
            darkest = qMin(darkest, qGray(pixel.rgb()));
        }
    }
    // Around the mark, the table's colour is what is not text.
    QVERIFY2(coloured * 2 > outside, qPrintable(u"%1 of %2 pixels"_s.arg(coloured).arg(outside)));
    QCOMPARE(shot.pixelColor(area.topRight()), table);
    QCOMPARE(shot.pixelColor(area.bottomRight()), table);
    // The text: black while the box can be ticked, grey once it cannot.
    if (enabled)
        QVERIFY2(darkest < 64, qPrintable(u"darkest text %1"_s.arg(darkest)));
    else
        QVERIFY2(darkest >= 64 && darkest < qGray(table.rgb()),
                 qPrintable(u"darkest text %1"_s.arg(darkest)));
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    setUpLook(app);
    TestLook test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_look.moc"
