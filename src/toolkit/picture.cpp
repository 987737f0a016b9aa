// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/picture.h"

#include <QImageReader>

namespace {
quint64 nextHandle()
{
    // Handles are never reused, so a picture released and another loaded can never be
    // mistaken for one another.
    static quint64 last = 0;
    return ++last;
}
} // namespace

Picture::Picture(QImage image)
{
    if (!image.isNull())
        m_data = std::make_shared<const Data>(Data{std::move(image), nextHandle()});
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

const QImage &Picture::image() const
{
    static const QImage none;
    return m_data ? m_data->image : none;
}
