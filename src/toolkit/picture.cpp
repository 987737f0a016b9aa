// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/picture.h"

#include <QImageReader>
#include <QPaintDevice>
#include <QPainter>

namespace {
quint64 nextHandle()
{
    // Handles are never reused, so a picture released and another loaded can never be
    // mistaken for one another.
    static quint64 last = 0;
    // Pre-increment from 0, so the first handle is 1 and 0 stays free for the empty picture.
    return ++last;
}
} // namespace

Picture::Picture(QImage image)
{
    // A null image gives the empty picture, with no data and handle 0.
    if (!image.isNull()) {
        auto data = std::make_shared<Data>();
        data->size = image.size();
        data->handle = nextHandle();
        data->scaled[0] = std::move(image);
        // Both scales are marked decoded and there is no source, so at(2) returns the null
        // scaled[1] and painting() falls back to scale 1.
        data->decoded[0] = data->decoded[1] = true;
        m_data = std::move(data);
    }
}

Picture::Picture(QSize size, Source source, int key, QImage early, int earlyScale)
{
    // An empty size gives the empty picture even when a source is given.
    if (size.isEmpty())
        return;
    auto data = std::make_shared<Data>();
    data->size = size;
    data->handle = nextHandle();
    data->source = source;
    data->key = key;
    // An early painting at any scale other than 1 or 2 is dropped; that scale is then decoded from
    // the source when first wanted.
    if (!early.isNull() && (earlyScale == 1 || earlyScale == 2)) {
        early.setDevicePixelRatio(earlyScale);
        data->scaled[earlyScale - 1] = std::move(early);
        data->decoded[earlyScale - 1] = true;
    }
    m_data = std::move(data);
}

QImage Picture::read(const QString &path, const char *format)
{
    QImageReader reader(path, format);
    reader.setDecideFormatFromContent(false);
    QImage image;
    if (!reader.read(&image))
        return QImage();
    return image;
}

Picture Picture::load(const QString &path, const char *format)
{
    return Picture(read(path, format));
}

const QImage &Picture::at(int scale) const
{
    // Callers check m_data first, and scale must be 1 or 2 because it indexes the two-element
    // arrays.
    const Data &d = *m_data;
    const int i = scale - 1;
    if (!d.decoded[i]) {
        // Marked before decoding, so a source that returns a null image is not asked again on
        // every paint.
        d.decoded[i] = true;
        if (d.source) {
            d.scaled[i] = d.source(d.key, scale);
            d.scaled[i].setDevicePixelRatio(scale);
        }
    }
    return d.scaled[i];
}

const QImage &Picture::image() const
{
    static const QImage none;
    return m_data ? at(1) : none;
}

const QImage &Picture::painting(qreal devicePixelRatio) const
{
    if (m_data && devicePixelRatio > 1) {
        // For example, a picture loaded from a file has no scale-2 painting, so at ratio 2 this is
        // null and the scale-1 painting is used.
        if (const QImage &two = at(2); !two.isNull())
            return two;
    }
    return image();
}

void drawPicture(QPainter &painter, QPoint at, const Picture &picture)
{
    if (picture.isEmpty())
        return;
    // A painter with no device is treated as ratio 1.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QImage &painting = picture.painting(ratio);
    if (painting.isNull())
        return;
    // Example: at ratio 1.5 a 100×50 picture takes its scale-2 painting (200×100, ratio 2); the
    // ratios differ, so it is smoothly scaled into the 100×50 logical rectangle.
    if (qFuzzyCompare(painting.devicePixelRatio(), ratio)) {
        // One pixel of the painting to one pixel of the device: drawn as it is.
        painter.drawImage(at, painting);
        return;
    }
    // save() and restore() keep the smoothing hint from carrying over into the caller's later
    // drawing.
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(at, picture.size()), painting);
    painter.restore();
}
