// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/catalogue.h"

#include <QPixmap>
#include <QString>

#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace {

struct Asset {
    const char *name;
    const char *file;
    const char *format;
    QSize size;
};

// Every built-in picture, in the order of PictureId.
#define PAYSAGES_ASSET(id, name, format, option, width, height)                                    \
    {name, name "." format, format, QSize(width, height)},
const Asset kAssets[] = {PAYSAGES_BUILT_IN_PICTURES(PAYSAGES_ASSET)};
#undef PAYSAGES_ASSET

const Asset *find(PictureId id)
{
    return &kAssets[int(id)];
}

QImage read(const Asset &a)
{
    return Picture::read(QStringLiteral(":/assets/") + QLatin1String(a.file), a.format);
}

// Images decoded ahead of the window load that will ask for them, each taken once.
struct Early {
    const Asset *asset;
    std::shared_future<QImage> image;
};

class Prefetcher {
public:
    ~Prefetcher() { finish(); }

    void start(std::vector<const Asset *> assets)
    {
        finish();
        std::vector<std::promise<QImage>> promises(assets.size());
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_early.clear();
            for (std::size_t i = 0; i < assets.size(); ++i)
                m_early.push_back({assets[i], promises[i].get_future().share()});
        }
        m_worker = std::thread([assets, promises = std::move(promises)]() mutable {
            for (std::size_t i = 0; i < assets.size(); ++i)
                promises[i].set_value(read(*assets[i]));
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

    int waiting()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return int(m_early.size());
    }

private:
    void finish()
    {
        if (m_worker.joinable())
            m_worker.join();
    }

    std::mutex m_mutex;
    std::vector<Early> m_early;
    std::thread m_worker;
};

Prefetcher &prefetcher()
{
    static Prefetcher instance;
    return instance;
}

class Provider : public PictureProvider {
public:
    Picture picture(PictureId id) const override { return Catalogue::picture(id); }

    QImage windowIcon() const override { return Catalogue::image(PictureId::icone_fenetre); }

    QCursor cursor(Pointer pointer) const override
    {
        switch (pointer) {
        case Pointer::Loupe: {
            static const QCursor loupe(
                QPixmap::fromImage(Catalogue::image(PictureId::curseur_loupe)),
                Catalogue::kLoupeHotSpot.x(), Catalogue::kLoupeHotSpot.y());
            return loupe;
        }
        case Pointer::Hand: {
            static const QCursor hand(QPixmap::fromImage(Catalogue::image(PictureId::curseur_main)),
                                      Catalogue::kHandHotSpot.x(), Catalogue::kHandHotSpot.y());
            return hand;
        }
        case Pointer::Default:
            break;
        }
        return QCursor();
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
        return Picture(early.get());
    return Picture(read(*a));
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
    std::vector<const Asset *> assets{find(PictureId::curseur_loupe), find(PictureId::curseur_main),
                                      find(PictureId::icone_fenetre)};
    for (PictureId id : shown)
        assets.push_back(find(id));
    prefetcher().start(std::move(assets));
}

int earlyImagesWaiting()
{
    return prefetcher().waiting();
}

} // namespace Catalogue
