// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <memory>

// A picture held by reference, as the lesson's controls hold them: copying a Picture shares
// the one image object and its handle; every picture made from image data is a new object
// with a handle of its own. The empty picture has handle 0.
class Picture {
public:
    Picture() = default;
    explicit Picture(QImage image);

    // Reads an image file of the given format ("jpg", "png"). The format is named, not
    // sniffed, and Qt's allocation limit refuses absurd sizes. Returns the empty picture
    // when the file is missing or cannot be decoded.
    static Picture load(const QString &path, const char *format);

    // The decoding step of load alone, as a plain image (null when it fails): it makes no
    // picture object, so it may run on any thread.
    static QImage read(const QString &path, const char *format);

    quint64 handle() const { return m_data ? m_data->handle : 0; }
    bool isEmpty() const { return !m_data; }
    QSize size() const { return m_data ? m_data->image.size() : QSize(); }
    const QImage &image() const;

    friend bool operator==(const Picture &a, const Picture &b) { return a.handle() == b.handle(); }
    friend bool operator!=(const Picture &a, const Picture &b) { return !(a == b); }

private:
    struct Data {
        QImage image;
        quint64 handle;
    };
    std::shared_ptr<const Data> m_data;
};
