// SPDX-License-Identifier: GPL-3.0-or-later
// Window icon and pointers in the period's 16-colour look: palette colours only, hard edges,
// a 1-bit mask.
#include "pictures.h"

#include "assets/palette.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <vector>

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

// A closed outline through corners on the 32 grid, each corner rounded off over its own
// distance along both sides (0 keeps it sharp); a right angle rounds to a quarter circle.
struct Corner {
    double x, y, r;
};

QPainterPath roundedOutline(const std::vector<Corner> &corners)
{
    const int n = int(corners.size());
    const auto at = [&](int i) {
        const Corner &c = corners[(i + n) % n];
        return QPointF(c.x, c.y);
    };
    // Where the rounding of corner i starts (towards the previous corner) and ends.
    const auto cut = [&](int i, int towards) {
        const QPointF v = at(i), d = at(towards) - v;
        const double len = std::hypot(d.x(), d.y());
        return v + d * (std::min(corners[i].r, len / 2) / len);
    };
    const double kappa = 0.5523; // control distance of a cubic quarter circle
    QPainterPath path;
    path.moveTo(cut(0, 1));
    for (int j = 1; j <= n; ++j) {
        const int i = j % n;
        const QPointF v = at(i), a = cut(i, i - 1), b = cut(i, i + 1);
        path.lineTo(a);
        if (a != b)
            path.cubicTo(a + (v - a) * kappa, b + (v - b) * kappa, b);
    }
    path.closeSubpath();
    return path;
}

// A finger or the pointing index seen from the side: a band of the 32 grid from x0 to x1 and
// y0 to y1, its tip at x0 rounded over the band's whole height.
QPainterPath finger(double x0, double y0, double x1, double y1)
{
    const double r = (y1 - y0) / 2;
    return roundedOutline({{x0, y0, r}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, r}});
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
    if (k == 1)
        return fromArt(rows);

    // Larger pointers are drawn from the glove's shape on the 32 grid (pixel edges at whole
    // numbers), so its curves step one output pixel at a time. Each piece is an outline and the
    // white inside it, one grid pixel in from every side (slanted sides too, as pixel art draws
    // them: one grid pixel across). Slanted sides pass a quarter pixel off the grid's corners,
    // so no output pixel has its centre on them.
    struct Piece {
        QPainterPath outline, inside;
    };
    const std::vector<Piece> glove = {
        // The index, pointing left.
        {finger(0, 10, 20, 14), finger(1, 11, 20, 13)},
        // The back of the hand rising to the thumb's knuckle, then down to the wrist.
        {roundedOutline({{10, 14, 0},
                         {10, 9.25, 0.8},
                         {13.25, 6, 0.8},
                         {19, 6, 1.6},
                         {19, 9.25, 0.6},
                         {20.75, 11, 0.6},
                         {25, 11, 0},
                         {25, 24, 0},
                         {14, 24, 0}}),
         roundedOutline({{11, 14, 0},
                         {11, 9.25, 0.4},
                         {13.25, 7, 0.4},
                         {18, 7, 0.6},
                         {18, 9.25, 0.4},
                         {20.75, 12, 1.2},
                         {24, 12, 0},
                         {24, 23, 0},
                         {18, 23, 0},
                         {18, 14, 0}})},
        // The curled fingers, top to bottom.
        {finger(10, 13, 22, 16), finger(11, 14, 22, 15)},
        {finger(9, 15, 22, 19), finger(10, 16, 22, 18)},
        {finger(10, 18, 22, 22), finger(11, 19, 22, 21)},
        {finger(11, 21, 25, 24), finger(12, 22, 24, 23)},
    };
    // The shade on the hand's far edge, wider at the bottom.
    const QPolygonF shade({QPointF(23, 14), QPointF(24, 14), QPointF(24, 23), QPointF(22, 23),
                           QPointF(22, 21.5), QPointF(23, 20.5)});

    QImage img(32 * k, 32 * k, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.scale(k, k);
    for (const Piece &piece : glove)
        p.fillPath(piece.outline, black);
    for (const Piece &piece : glove)
        p.fillPath(piece.inside, white);
    p.setPen(Qt::NoPen);
    p.setBrush(lightGrey);
    p.drawPolygon(shade);
    // The lines under the index and between the curled fingers.
    p.fillRect(QRectF(1, 13, 11, 1), black);
    p.fillRect(QRectF(10, 15, 8, 1), black);
    p.fillRect(QRectF(10, 18, 8, 1), black);
    p.fillRect(QRectF(11, 21, 7, 1), black);
    // The cuff.
    p.fillRect(QRectF(24, 8, 6, 17), black);
    p.fillRect(QRectF(25, 9, 4, 15), cyan);
    p.end();
    return img;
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
