// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/catalogue.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QResource>
#include <QScreen>
#include <QString>
#include <QtEndian>

#include <map>

#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace {

struct Asset {
    const char *name;
    const char *files[2]; // the paintings at scale 1 and 2
    const char *format;
    QSize size;
    const char *ready; // its ready pixels at scale 1, or null
};

// Every built-in picture, in the order of PictureId.
#define PAYSAGES_ASSET(id, name, format, option, width, height, ready)                             \
    {name,                                                                                         \
     {name "." format, name "@2x." format},                                                        \
     format,                                                                                       \
     QSize(width, height),                                                                         \
     ready ? name ".pixels" : nullptr},
const Asset kAssets[] = {PAYSAGES_BUILT_IN_PICTURES(PAYSAGES_ASSET)};
#undef PAYSAGES_ASSET

const Asset *find(PictureId id)
{
    return &kAssets[int(id)];
}

// A picture's ready pixels (32-bit words, little-endian: opaque for a JPEG, premultiplied for a
// PNG), shown straight from the program's resources with nothing decoded or copied.
QImage readyPixels(const Asset &a, const QString &folder = QStringLiteral(":/assets/"))
{
    const QResource resource(folder + QLatin1String(a.ready));
    const int width = a.size.width(), height = a.size.height();
    const uchar *data = resource.data();
    if (!data || resource.compressionAlgorithm() != QResource::NoCompression ||
        resource.size() != qint64(width) * height * 4)
        return QImage();
    const bool jpeg = qstrcmp(a.format, "jpg") == 0;
    QImage image(data, width, height, width * 4,
                 jpeg ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
#if Q_BYTE_ORDER == Q_BIG_ENDIAN
    image = image.copy();
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qFromLittleEndian(line[x]);
    }
#endif
    if (quintptr(data) % alignof(quint32) != 0)
        return image.copy(); // pixels are read a word at a time
    return image;
}

QImage read(const Asset &a, int scale)
{
    if (scale == 1 && a.ready)
        return readyPixels(a);
    return Picture::read(QStringLiteral(":/assets/") + QLatin1String(a.files[scale - 1]), a.format);
}

// A picture's source: its files in the resources.
QImage decode(int key, int scale)
{
    return read(*find(PictureId(key)), scale);
}

// The scale of the paintings a screen shows: 2 above a device pixel ratio of 1.
int scaleFor(qreal devicePixelRatio)
{
    return devicePixelRatio > 1 ? 2 : 1;
}

// Images decoded ahead of the window load that will ask for them, each taken once.
struct Early {
    const Asset *asset;
    std::shared_future<QImage> image;
};

class Prefetcher {
public:
    ~Prefetcher() { finish(); }

    void start(std::vector<const Asset *> assets, int scale)
    {
        finish();
        std::vector<std::promise<QImage>> promises(assets.size());
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_early.clear();
            for (std::size_t i = 0; i < assets.size(); ++i)
                m_early.push_back({assets[i], promises[i].get_future().share()});
        }
        m_scale = scale;
        if (assets.empty())
            return;
        m_worker = std::thread([assets, scale, promises = std::move(promises)]() mutable {
            for (std::size_t i = 0; i < assets.size(); ++i)
                promises[i].set_value(read(*assets[i], scale));
        });
    }

    // The early image of that asset, waiting for its decoding if need be; nothing if it was
    // not asked for early or was already taken.
    std::shared_future<QImage> take(const Asset *asset)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        for (auto it = m_early.begin(); it != m_early.end(); ++it) {
            if (it->asset == asset) {
                std::shared_future<QImage> image = std::move(it->image);
                m_early.erase(it);
                return image;
            }
        }
        return {};
    }

    // The scale the early images are decoded at.
    int scale() const { return m_scale; }

    int waiting()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return int(m_early.size());
    }

    void finish()
    {
        if (m_worker.joinable())
            m_worker.join();
    }

private:
    std::mutex m_mutex;
    std::vector<Early> m_early;
    std::thread m_worker;
    int m_scale = 1;
};

Prefetcher &prefetcher()
{
    static Prefetcher instance;
    // A worker still decoding when the program ends is waited for while the application object
    // is destroyed; at exit, after it, Qt's image reading is already torn down under it.
    static const bool waitedForAtTheEnd = [] {
        qAddPostRoutine([] { instance.finish(); });
        return true;
    }();
    Q_UNUSED(waitedForAtTheEnd);
    return instance;
}

// The window icon: the lesson's own 16-colour icon at 32 pixels and its scale-2 painting at
// 64, the desktop icon at the others. A size is made when it is asked for, from its ready
// pixels where it has them, else decoded.
class WindowIconEngine : public QIconEngine {
public:
    WindowIconEngine()
    {
        m_sizes[32] = *find(PictureId::icone_fenetre);
        m_sizes[64] = *find(PictureId::icone_fenetre);
        m_sizes[64].files[0] = m_sizes[64].files[1]; // its scale-2 painting
        m_sizes[64].ready = nullptr;
#define PAYSAGES_ICON(id, name, format, option, width, height, ready)                              \
    if (!m_sizes.count(width))                                                                     \
        m_sizes[width] = {name,                                                                    \
                          {name "." format, nullptr},                                              \
                          format,                                                                  \
                          QSize(width, height),                                                    \
                          ready ? name ".pixels" : nullptr};
        PAYSAGES_ICONS(PAYSAGES_ICON)
#undef PAYSAGES_ICON
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        // The smallest size at least as large as asked for, or else the largest. Nothing is
        // kept: the desktop asks once for each size when the window is made, and the larger
        // ones would weigh on the program's memory for the rest of the run.
        auto it = m_sizes.lower_bound(qMax(size.width(), size.height()));
        if (it == m_sizes.end())
            --it;
        const Asset &a = it->second;
        const bool own = it->first == 32 || it->first == 64; // the window icon's own paintings
        const QString folder = own ? QStringLiteral(":/assets/") : QStringLiteral(":/icons/");
        QPixmap made = QPixmap::fromImage(
            a.ready ? readyPixels(a, folder)
                    : Picture::read(folder + QLatin1String(a.files[0]), a.format));
        if (made.size() == size || made.isNull())
            return made;
        return made.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(rect, pixmap(rect.size() * ratio, mode, state));
    }

    // The sizes a window offers its desktop: at scale 1 up to 48 pixels, every one of them
    // ready, so that making the window decodes nothing; above, up to 64 pixels at the screen's
    // scale. On X the window carries every offered size for as long as it lives, and the
    // desktop's larger views (menus, software centres) take the installed theme icon instead.
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        const qreal ratio = qGuiApp->devicePixelRatio();
        const qreal largest = ratio > 1 ? 64 * ratio : 48;
        QList<QSize> sizes;
        for (const auto &entry : m_sizes)
            if (entry.first <= largest)
                sizes.append(QSize(entry.first, entry.first));
        return sizes;
    }

    QIconEngine *clone() const override
    {
        return new WindowIconEngine(*this);
    }

private:
    std::map<int, Asset> m_sizes;
};

// A pointer at a scale: its painting with a hard mask and its hot spot in logical pixels.
QCursor pointerCursor(PictureId id, QPoint hotSpot, int scale)
{
    const Picture picture = Catalogue::picture(id);
    QPixmap pixmap = QPixmap::fromImage(picture.painting(scale));
    return QCursor(pixmap, hotSpot.x(), hotSpot.y());
}

class Provider : public PictureProvider {
public:
    Picture picture(PictureId id) const override { return Catalogue::picture(id); }

    QIcon windowIcon() const override
    {
        static const QIcon icon(new WindowIconEngine);
        return icon;
    }

    QCursor cursor(Pointer pointer, qreal devicePixelRatio) const override
    {
        if (pointer == Pointer::Default)
            return QCursor();
        // Each pointer is made once a run at each scale, when first asked for.
        static std::map<std::pair<Pointer, int>, QCursor> made;
        const std::pair<Pointer, int> key(pointer, scaleFor(devicePixelRatio));
        auto it = made.find(key);
        if (it == made.end()) {
            const bool loupe = pointer == Pointer::Loupe;
            it = made.emplace(key, pointerCursor(
                                       loupe ? PictureId::curseur_loupe : PictureId::curseur_main,
                                       loupe ? Catalogue::kLoupeHotSpot : Catalogue::kHandHotSpot,
                                       key.second))
                     .first;
        }
        return it->second;
    }
};

} // namespace

namespace Catalogue {

const PictureProvider &pictures()
{
    static const Provider provider;
    return provider;
}

Picture picture(PictureId id)
{
    const Asset *a = find(id);
    if (const std::shared_future<QImage> early = prefetcher().take(a); early.valid())
        return Picture(a->size, decode, int(id), early.get(), prefetcher().scale());
    return Picture(a->size, decode, int(id));
}

QImage image(PictureId id)
{
    return picture(id).image();
}

const char *name(PictureId id)
{
    return find(id)->name;
}

QSize listedSize(PictureId id)
{
    return find(id)->size;
}

std::optional<PictureId> named(const char *name)
{
    for (int i = 0; i < kPictureCount; ++i) {
        if (qstrcmp(kAssets[i].name, name) == 0)
            return PictureId(i);
    }
    return std::nullopt;
}

void prefetch(const std::vector<PictureId> &shown)
{
    // At the scale of the screen the window opens on; ready pixels need no decoding.
    const QScreen *screen = QGuiApplication::primaryScreen();
    const int scale = scaleFor(screen ? screen->devicePixelRatio() : 1.0);
    std::vector<const Asset *> assets;
    for (PictureId id : shown) {
        if (const Asset *a = find(id); scale != 1 || !a->ready)
            assets.push_back(a);
    }
    for (PictureId id : {PictureId::curseur_loupe, PictureId::curseur_main}) {
        if (const Asset *a = find(id); scale != 1 || !a->ready)
            assets.push_back(a);
    }
    prefetcher().start(std::move(assets), scale);
}

int earlyImagesWaiting()
{
    return prefetcher().waiting();
}

} // namespace Catalogue
