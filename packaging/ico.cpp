// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the program file's icon for the Windows resource script: the 32 x 32 window icon as a
// 16-colour icon (4 bits per pixel, the standard palette) with its 1-bit transparency mask, the
// form the program has always carried. Qt's own ICO writer only writes 32-bit images.
//   paysages-ico <icon.png> <folder>
// writes into the folder:
//   icone_fenetre.ico   the icon file
//   icon-30001.bin      the icon image as a resource of type RT_ICON (the file minus its directory)
//   icon-group-1.bin    the RT_GROUP_ICON directory naming that image by its resource number 30001
// A resource compiler given an .ico numbers the images of a group itself; the two raw resources
// keep the numbers the program file has always had (group 1, image 30001).
#include "assets/palette.h"

#include <QFile>
#include <QImage>

#include <cstdio>

namespace {

void put16(QByteArray &out, int v)
{
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}

void put32(QByteArray &out, int v)
{
    put16(out, v & 0xFFFF);
    put16(out, (v >> 16) & 0xFFFF);
}

int paletteIndex(QRgb pixel)
{
    for (int i = 0; i < 16; ++i)
        if ((pixel & 0xFFFFFF) == (kPeriodPalette[i] & 0xFFFFFF))
            return i;
    return -1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: paysages-ico <icon.png> <folder>\n");
        return 2;
    }
    const QImage picture =
        QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_ARGB32);
    if (picture.width() != 32 || picture.height() != 32) {
        std::fprintf(stderr, "paysages-ico: %s is not a 32 x 32 picture\n", argv[1]);
        return 1;
    }
    const int side = 32;
    const int xorBytes = side * side / 2; // 4 bits a pixel; a 16-byte row needs no padding
    const int andBytes = side * side / 8; // 1 bit a pixel; a 4-byte row needs no padding
    const int headerBytes = 40 + 16 * 4;

    const int imageBytes = headerBytes + xorBytes + andBytes;
    const int imageNumber = 30001;
    // Directory entry shared by the .ico (ending with the image's file offset) and the group
    // resource (ending with the image's resource number).
    QByteArray entry;
    entry.append(char(side));
    entry.append(char(side));
    entry.append(char(16)); // colours
    entry.append(char(0));
    put16(entry, 1); // planes
    put16(entry, 4); // bits a pixel
    put32(entry, imageBytes);
    QByteArray directory;
    put16(directory, 0); // reserved, type 1 (icon), one image
    put16(directory, 1);
    put16(directory, 1);

    QByteArray image;
    put32(image, 40); // bitmap header; the height counts the colour image and the mask
    put32(image, side);
    put32(image, 2 * side);
    put16(image, 1);
    put16(image, 4);
    put32(image, 0); // no compression
    put32(image, xorBytes + andBytes);
    put32(image, 0);
    put32(image, 0);
    put32(image, 0);
    put32(image, 0);
    for (QRgb c : kPeriodPalette) {
        image.append(char(qBlue(c)));
        image.append(char(qGreen(c)));
        image.append(char(qRed(c)));
        image.append(char(0));
    }

    QByteArray colours, mask;
    for (int y = side - 1; y >= 0; --y) { // bottom row first
        for (int x = 0; x < side; x += 2) {
            int pair[2];
            for (int k = 0; k < 2; ++k) {
                const QRgb pixel = picture.pixel(x + k, y);
                pair[k] = qAlpha(pixel) < 128 ? 0 : paletteIndex(pixel);
                if (pair[k] < 0) {
                    std::fprintf(stderr, "paysages-ico: pixel %d,%d is not a palette colour\n",
                                 x + k, y);
                    return 1;
                }
            }
            colours.append(char(pair[0] << 4 | pair[1]));
        }
        for (int x = 0; x < side; x += 8) {
            int bits = 0;
            for (int k = 0; k < 8; ++k)
                if (qAlpha(picture.pixel(x + k, y)) < 128)
                    bits |= 0x80 >> k;
            mask.append(char(bits));
        }
    }
    image += colours + mask;

    QByteArray ico = directory + entry;
    put32(ico, ico.size() + 4);
    ico += image;
    QByteArray group = directory + entry;
    put16(group, imageNumber);

    const QString folder = QString::fromLocal8Bit(argv[2]);
    const struct {
        const char *name;
        const QByteArray &bytes;
    } outputs[] = {
        {"icone_fenetre.ico", ico}, {"icon-30001.bin", image}, {"icon-group-1.bin", group}};
    for (const auto &output : outputs) {
        QFile file(folder + u'/' + QLatin1String(output.name));
        if (!file.open(QIODevice::WriteOnly) || file.write(output.bytes) != output.bytes.size()) {
            std::fprintf(stderr, "paysages-ico: cannot write %s\n", qPrintable(file.fileName()));
            return 1;
        }
    }
    return 0;
}
