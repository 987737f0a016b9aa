// SPDX-License-Identifier: GPL-3.0-or-later
// Window icon and pointers in the period's 16-colour look: palette colours only, hard edges,
// a 1-bit mask.
#include "pictures.h"

#include "assets/palette.h"

#include <QPainter>
#include <QPolygonF>
#include <cmath>

namespace paint {

namespace {

const auto &kVga = kPeriodPalette;

const QColor black(0, 0, 0), darkRed(128, 0, 0), navy(0, 0, 128), lightGrey(192, 192, 192),
    grey(128, 128, 128), blue(0, 0, 255), cyan(0, 255, 255), white(255, 255, 255);

QImage fromArt(const char *const rows[32])
{
    QImage img(32, 32, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            QRgb c = 0;
            switch (rows[y][x]) {
            case 'K':
                c = kVga[0];
                break;
            case 'W':
                c = kVga[15];
                break;
            case 'C':
                c = kVga[14];
                break;
            case 'g':
                c = kVga[7];
                break;
            default:
                continue;
            }
            img.setPixel(x, y, c);
        }
    }
    return img;
}

QPolygonF diamond(double cx, double cy, double r)
{
    return QPolygonF(
        {QPointF(cx, cy - r), QPointF(cx + r, cy), QPointF(cx, cy + r), QPointF(cx - r, cy)});
}

} // namespace

QImage windowIcon(int size)
{
    QImage img(size, size, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    // At 32 pixels every edge lands on whole pixels in exact palette colours; larger sizes
    // are the same drawing, smoothed.
    const bool smooth = size > 32;
    p.setRenderHint(QPainter::Antialiasing, smooth);
    const double k = size / 32.0;
    p.scale(k, k);
    const double line = smooth ? 1.0 : 0.0;
    p.setPen(Qt::NoPen);
    p.setBrush(grey); // sheet's shadowed edge
    p.drawRect(QRectF(6, 3, 21, 27));
    p.setBrush(lightGrey);
    p.drawRect(QRectF(5, 2, 21, 27));
    p.setPen(QPen(black, line));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(5, 2, 21, 27));
    p.setPen(QPen(navy, line));
    for (int y = 6; y <= 26; y += 3)
        p.drawLine(QPointF(8, y), QPointF(23, y));
    p.setPen(QPen(black, line));
    p.setBrush(grey);
    p.drawPolygon(diamond(15.5, 15.5, 10));
    p.setPen(QPen(white, line)); // bevel catching the light on the frame's upper left
    p.drawLine(QPointF(6.5, 15.5), QPointF(15.5, 6.5));
    p.setPen(QPen(black, line));
    p.setBrush(darkRed);
    p.drawPolygon(diamond(15.5, 15.5, 6));
    p.end();
    return img;
}

QImage magnifierPointer()
{
    QImage img(32, 32, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(lightGrey); // the little window fills rows 1 to 29
    p.drawRect(0, 1, 32, 29);
    p.setBrush(blue);
    p.drawRect(2, 3, 28, 5);
    p.setBrush(lightGrey);
    p.drawRect(26, 4, 3, 3);
    p.setBrush(white);
    p.drawRect(2, 9, 28, 19);
    p.setPen(QPen(black, 0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(0, 1, 31, 28);
    p.drawRect(2, 9, 27, 18);
    p.setPen(QPen(navy, 0)); // lines of text in the window
    for (int y = 12; y <= 24; y += 3)
        p.drawLine(4, y, 27, y);
    // The glass: a black rim, a cyan lens with a white glint, a blue handle to the lower right.
    p.setPen(QPen(blue, 4, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(19, 20, 26, 27);
    p.setPen(QPen(black, 2));
    p.setBrush(cyan);
    p.drawEllipse(QPoint(13, 15), 6, 6);
    p.setPen(QPen(white, 0));
    p.drawLine(10, 13, 11, 12);
    p.drawPoint(12, 11);
    p.end();
    return img;
}

QImage handPointer()
{
    static const char *const rows[32] = {
        "................................", "................................",
        "................................", "................................",
        "................................", "................................",
        ".............KKKKK..............", "............KWWWWWK.............",
        "...........KWWWWWWK.....KKKKKK..", "..........KWWWWWWWK.....KCCCCK..",
        ".KKKKKKKKKKWWWWWWWWK....KCCCCK..", "KWWWWWWWWWWWWWWWWWWWKKKKKCCCCK..",
        "KWWWWWWWWWWWWWWWWWWWWWWWKCCCCK..", ".KKKKKKKKKKKWWWWWWWWWWWWKCCCCK..",
        "..........KWWWWWWWWWWWWgKCCCCK..", "..........KKKKKKKKWWWWWgKCCCCK..",
        ".........KWWWWWWWWWWWWWgKCCCCK..", ".........KWWWWWWWWWWWWWgKCCCCK..",
        "..........KKKKKKKKWWWWWgKCCCCK..", "..........KWWWWWWWWWWWWgKCCCCK..",
        "..........KWWWWWWWWWWWWgKCCCCK..", "...........KKKKKKKWWWWggKCCCCK..",
        "...........KWWWWWWWWWWggKCCCCK..", "............KKKKKKKKKKKKKCCCCK..",
        "........................KKKKKK..", "................................",
        "................................", "................................",
        "................................", "................................",
        "................................", "................................",
    };
    return fromArt(rows);
}

QImage toPaletteImage(const QImage &argb)
{
    const QImage src = argb.convertToFormat(QImage::Format_ARGB32);
    QImage out(src.size(), QImage::Format_Indexed8);
    QVector<QRgb> table(kVga, kVga + 16);
    table.append(qRgba(0, 0, 0, 0)); // index 16: transparent
    out.setColorTable(table);
    for (int y = 0; y < src.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(src.constScanLine(y));
        uchar *dst = out.scanLine(y);
        for (int x = 0; x < src.width(); ++x) {
            if (qAlpha(in[x]) < 128) {
                dst[x] = 16;
                continue;
            }
            int best = 0, bestDist = 1 << 30;
            for (int i = 0; i < 16; ++i) {
                const int dr = qRed(in[x]) - qRed(kVga[i]), dg = qGreen(in[x]) - qGreen(kVga[i]),
                          db = qBlue(in[x]) - qBlue(kVga[i]);
                const int d = dr * dr + dg * dg + db * db;
                if (d < bestDist) {
                    bestDist = d;
                    best = i;
                }
            }
            dst[x] = static_cast<uchar>(best);
        }
    }
    return out;
}

} // namespace paint
