// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>

#include <memory>

class QPainter;

// A picture held by reference, as the lesson's controls hold them: copying a Picture shares
// the one picture object and its handle; every picture made from image data or from a source
// is a new object with a handle of its own. The empty picture has handle 0.
//
// A picture has one size, in logical pixels, whatever the screen. A built-in picture also has
// a painting at scale 2 (twice the width and height) for screens at a scale above 1; each
// painting is decoded from the picture's source the first time it is wanted.
class Picture {
public:
    // Decodes the painting of picture `key` at `scale` (1 or 2); a null image when there is
    // none at that scale. It may run on any thread.
    using Source = QImage (*)(int key, int scale);

    Picture() = default;
    // A picture with one painting, at scale 1.
    explicit Picture(QImage image);
    // A picture of the given logical size whose paintings come from `source`; `early`, when
    // not null, is its painting at scale `earlyScale`, already decoded.
    Picture(QSize size, Source source, int key, QImage early = QImage(), int earlyScale = 1);

    // Reads an image file of the given format ("jpg", "png"). The format is named, not
    // sniffed, and Qt's allocation limit refuses absurd sizes. Returns the empty picture
    // when the file is missing or cannot be decoded.
    static Picture load(const QString &path, const char *format);

    // The decoding step of load alone, as a plain image (null when it fails): it makes no
    // picture object, so it may run on any thread.
    static QImage read(const QString &path, const char *format);

    quint64 handle() const { return m_data ? m_data->handle : 0; }
    bool isEmpty() const { return !m_data; }
    QSize size() const { return m_data ? m_data->size : QSize(); }

    // The painting at scale 1.
    const QImage &image() const;

    // The painting that fits a device pixel ratio: above 1 the scale-2 painting where there is
    // one (its devicePixelRatio is 2), otherwise the scale-1 painting.
    const QImage &painting(qreal devicePixelRatio) const;

    friend bool operator==(const Picture &a, const Picture &b) { return a.handle() == b.handle(); }
    friend bool operator!=(const Picture &a, const Picture &b) { return !(a == b); }

private:
    struct Data {
        QSize size;
        quint64 handle;
        Source source = nullptr;
        int key = 0;
        // The paintings at scale 1 and 2, decoded when first wanted (on the thread that owns
        // the windows, as every use of a picture).
        mutable QImage scaled[2];
        mutable bool decoded[2] = {false, false};
    };
    const QImage &at(int scale) const;

    std::shared_ptr<const Data> m_data;
};

// Draws a picture with its top-left corner at `at`, at its logical size, with the painting
// that fits the painter's device: at a device pixel ratio of 1 the scale-1 painting pixel for
// pixel; at 2 the scale-2 painting pixel for pixel; at any other ratio the painting just above
// it, smoothly scaled (reduced from scale 2 between 1 and 2).
void drawPicture(QPainter &painter, QPoint at, const Picture &picture);
