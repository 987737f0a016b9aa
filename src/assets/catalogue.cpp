#include "assets/catalogue.h"

#include <QCoreApplication>
#include <QString>

#include <cstring>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace {

struct Asset {
    const char *name;
    const char *file;
    const char *format;
};

// Every built-in picture and its stored encoding.
constexpr Asset kAssets[] = {
    {"fond_degrade", "fond_degrade.jpg", "jpg"},
    {"fond_degrade_milieu", "fond_degrade_milieu.jpg", "jpg"}, // the start window's own encoding
    {"carte_region", "carte_region.png", "png"},
    {"roche_coquillier", "roche_coquillier.jpg", "jpg"},
    {"roche_rides", "roche_rides.jpg", "jpg"},
    {"roche_poudingue", "roche_poudingue.jpg", "jpg"},
    {"milieu_plage", "milieu_plage.jpg", "jpg"},
    {"milieu_rides", "milieu_rides.jpg", "jpg"},
    {"milieu_riviere", "milieu_riviere.jpg", "jpg"},
    {"roche_coraux", "roche_coraux.jpg", "jpg"},
    {"roche_fentes", "roche_fentes.jpg", "jpg"},
    {"roche_fougere", "roche_fougere.jpg", "jpg"},
    {"paysage_mer", "paysage_mer.jpg", "jpg"},
    {"paysage_desert", "paysage_desert.jpg", "jpg"},
    {"paysage_foret", "paysage_foret.jpg", "jpg"},
    {"coupe_actuelle", "coupe_actuelle.jpg", "jpg"},
    {"icone_fenetre", "icone_fenetre.png", "png"},
    {"curseur_loupe", "curseur_loupe.png", "png"},
    {"curseur_main", "curseur_main.png", "png"},
};

struct Carrier {
    const char *window;
    const char *control; // "" for the window's background
    int index;
    const char *asset;
};

// Which control carries which picture, window by window.
constexpr Carrier kCarriers[] = {
    {"milieu", "", -1, "fond_degrade_milieu"},
    {"milieu", "Image1", -1, "carte_region"},
    {"milieu", "ImgRoche", 0, "roche_coquillier"},
    {"milieu", "ImgRoche", 1, "roche_rides"},
    {"milieu", "ImgRoche", 2, "roche_poudingue"},
    {"milieu", "ImgMilieu", 0, "milieu_plage"},
    {"milieu", "ImgMilieu", 1, "milieu_rides"},
    {"milieu", "ImgMilieu", 2, "milieu_riviere"},
    {"reconstituer", "", -1, "fond_degrade"},
    {"reconstituer", "Image1", -1, "coupe_actuelle"},
    {"reconstituer", "ImgRoche", 0, "roche_coraux"},
    {"reconstituer", "ImgRoche", 1, "roche_fentes"},
    {"reconstituer", "ImgRoche", 2, "roche_fougere"},
    {"Reconstituer2", "", -1, "fond_degrade"},
    {"Reconstituer2", "Image2", -1, "coupe_actuelle"},
    {"Reconstituer2", "ImgRoche", 0, "roche_coraux"},
    {"Reconstituer2", "ImgRoche", 1, "roche_fentes"},
    {"Reconstituer2", "ImgRoche", 2, "roche_fougere"},
    {"Reconstituer2", "ImgRecons", 0, "paysage_mer"},
    {"Reconstituer2", "ImgRecons", 1, "paysage_desert"},
    {"Reconstituer2", "ImgRecons", 2, "paysage_foret"},
    {"FrmCours2", "Image2", -1, "paysage_mer"},
    {"FrmCours2", "Image1", -1, "paysage_desert"},
    {"FrmCours2", "Image3", -1, "paysage_foret"},
    {"FrmCours2", "Image4", -1, "coupe_actuelle"},
    {"FrmCours2", "Image5", -1, "carte_region"},
};

const Asset *find(const char *name)
{
    for (const Asset &a : kAssets) {
        if (std::strcmp(a.name, name) == 0)
            return &a;
    }
    return nullptr;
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

    void finish()
    {
        if (m_worker.joinable())
            m_worker.join();
    }

private:
    std::mutex m_mutex;
    std::vector<Early> m_early;
    std::thread m_worker;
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

} // namespace

namespace Catalogue {

Picture asset(const char *assetName)
{
    const Asset *a = find(assetName);
    if (!a)
        return Picture();
    if (const std::shared_future<QImage> early = prefetcher().take(a); early.valid())
        return Picture(early.get());
    return Picture(read(*a));
}

void prefetch(const char *window)
{
    std::vector<const Asset *> assets{find("curseur_loupe"), find("curseur_main"),
                                      find("icone_fenetre")};
    for (const Carrier &c : kCarriers) {
        if (std::strcmp(c.window, window) == 0)
            assets.push_back(find(c.asset));
    }
    prefetcher().start(std::move(assets));
}

int earlyImagesWaiting()
{
    return prefetcher().waiting();
}

const char *carriedAsset(const char *window, const char *control, int index)
{
    for (const Carrier &c : kCarriers) {
        if (std::strcmp(c.window, window) == 0 && std::strcmp(c.control, control) == 0 &&
            c.index == index)
            return c.asset;
    }
    return nullptr;
}

Picture carried(const char *window, const char *control, int index)
{
    const char *name = carriedAsset(window, control, index);
    return name ? asset(name) : Picture();
}

Picture background(const char *window)
{
    return carried(window, "", -1);
}

QImage image(const char *assetName)
{
    return asset(assetName).image();
}

} // namespace Catalogue
