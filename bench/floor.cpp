// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of the start-up benchmark: the least a Qt Widgets program that shows the lesson's
// first window could do, one 748 x 544 window with one 150 x 125 picture decoded from the
// program's resources (its format named, as the lesson names its own) and one line of text.
//
// Built with FLOOR_PICTURE_ONLY it shows the picture alone: what the line of text costs
// (reading the font configuration, loading a face, shaping) is the difference between the two.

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
#ifndef FLOOR_PICTURE_ONLY
    auto *text = new QLabel(QStringLiteral("Des milieux de sédimentation"), &window);
    text->move(40, 200);
#endif
#ifdef FLOOR_QUITS_AFTER_FIRST_PAINT
    new QuitAfterFirstPaint(&window);
#endif
    window.show();
    return QApplication::exec();
}
