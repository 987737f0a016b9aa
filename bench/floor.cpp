// The floor of the start-up benchmark: the least a Qt Widgets program that shows the lesson's
// first window could do, one 748 x 544 window with one 150 x 125 picture decoded from the
// program's resources. Its format is named, as the lesson names its own.
//
// Built with FLOOR_SHOWS_TEXT it also shows one line of text: the least any window with text
// pays on top (reading the font configuration, loading a face, shaping), which the floor
// itself never pays.

#include <QApplication>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>

#ifdef FLOOR_QUITS_AFTER_FIRST_PAINT
#include "first_paint.h"
#endif

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(748, 544);
    QImageReader reader(QStringLiteral(":/floor/milieu_plage.jpg"), "jpg");
    reader.setDecideFormatFromContent(false);
    auto *picture = new QLabel(&window);
    picture->setPixmap(QPixmap::fromImage(reader.read()));
    picture->move(40, 40);
    picture->adjustSize();
#ifdef FLOOR_SHOWS_TEXT
    auto *text = new QLabel(QStringLiteral("Des milieux de sédimentation"), &window);
    text->move(40, 200);
#endif
#ifdef FLOOR_QUITS_AFTER_FIRST_PAINT
    new QuitAfterFirstPaint(&window);
#endif
    window.show();
    return QApplication::exec();
}
