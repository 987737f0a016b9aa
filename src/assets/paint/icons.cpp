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

// Twice the size of a piece of pixel art without its staircase: each pixel becomes four, and
// where two neighbours of the same colour meet at a corner, the corner quarter takes their
// colour (the classic Scale2x rule), so diagonal edges step one output pixel at a time.
QImage doubleArt(const QImage &art)
{
    const int w = art.width(), h = art.height();
    QImage out(2 * w, 2 * h, QImage::Format_ARGB32);
    const auto at = [&](int x, int y) {
        return art.pixel(qBound(0, x, w - 1), qBound(0, y, h - 1));
    };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const QRgb e = at(x, y), b = at(x, y - 1), d = at(x - 1, y), f = at(x + 1, y),
                       hh = at(x, y + 1);
            QRgb e0 = e, e1 = e, e2 = e, e3 = e;
            if (b != hh && d != f) {
                e0 = d == b ? d : e;
                e1 = b == f ? f : e;
                e2 = d == hh ? d : e;
                e3 = hh == f ? f : e;
            }
            out.setPixel(2 * x, 2 * y, e0);
            out.setPixel(2 * x + 1, 2 * y, e1);
            out.setPixel(2 * x, 2 * y + 1, e2);
            out.setPixel(2 * x + 1, 2 * y + 1, e3);
        }
    }
    return out;
}

QPolygonF diamond(double cx, double cy, double r)
{
    return QPolygonF(
        {QPointF(cx, cy - r), QPointF(cx + r, cy), QPointF(cx, cy + r), QPointF(cx - r, cy)});
}

} // namespace

QImage windowIcon(int size, bool smooth)
{
    QImage img(size, size, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, smooth);
    const double k = size / 32.0;
    p.scale(k, k);
    // At 32 pixels in the period look every edge lands on whole pixels in exact palette
    // colours; elsewhere lines are one 32nd of the icon wide.
    const double line = smooth || size != 32 ? 1.0 : 0.0;
    if (!smooth && size != 32)
        p.translate(0.5, 0.5); // the line's centre on the middle of a pixel of the 32 grid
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

QImage magnifierPointer(int k)
{
    QImage img(32 * k, 32 * k, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    // Rectangles and their one-pixel outlines on the 32 grid, k output pixels to a grid pixel.
    const auto box = [&](int x, int y, int w, int h, const QColor &c) {
        p.fillRect(x * k, y * k, w * k, h * k, c);
    };
    const auto frame = [&](int x, int y, int w, int h, const QColor &c) {
        box(x, y, w, 1, c);
        box(x, y + h - 1, w, 1, c);
        box(x, y + 1, 1, h - 2, c);
        box(x + w - 1, y + 1, 1, h - 2, c);
    };
    box(0, 1, 32, 29, lightGrey); // the little window fills rows 1 to 29
    box(2, 3, 28, 5, blue);
    box(26, 4, 3, 3, lightGrey);
    box(2, 9, 28, 19, white);
    frame(0, 1, 32, 29, black);
    frame(2, 9, 28, 19, black);
    for (int y = 12; y <= 24; y += 3) // lines of text in the window
        box(4, y, 24, 1, navy);
    // The glass: a black rim, a cyan lens with a white glint, a blue handle to the lower right.
    // Its curves are drawn on the output's own pixels, so a larger pointer has finer steps.
    if (k == 1) {
        p.setPen(QPen(blue, 4, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(19, 20, 26, 27);
        p.setPen(QPen(black, 2));
        p.setBrush(cyan);
        p.drawEllipse(QPoint(13, 15), 6, 6);
        p.setPen(QPen(white, 0));
        p.drawLine(10, 13, 11, 12);
        p.drawPoint(12, 11);
    } else {
        p.scale(k, k);
        p.translate(0.5, 0.5); // grid coordinates name pixel centres, as at 32 pixels
        p.setPen(QPen(blue, 4, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(19, 20), QPointF(26, 27));
        p.setPen(QPen(black, 2));
        p.setBrush(cyan);
        p.drawEllipse(QPointF(13, 15), 6, 6);
        p.setPen(QPen(white, 1, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(10, 13), QPointF(12, 11));
    }
    p.end();
    return img;
}

QImage handPointer(int k)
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
    const QImage art = fromArt(rows);
    return k == 2 ? doubleArt(art) : art;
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
