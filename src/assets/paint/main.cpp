// SPDX-License-Identifier: GPL-3.0-or-later
// paysages-painter: paints every picture of the lesson into the given folders.
//
//   paysages-painter <resource-dir> <photo-dir> [<icon-dir>]
//
// The pictures, their names, sizes and encodings come from the one picture list
// (src/assets/pictures.list); how each is painted is written here. Every built-in picture is
// written twice: <name>.<format> as the list gives it, and <name>@2x.<format>, the same
// description painted at twice the width and height for screens at a scale above 1.
//
// Runs without a display (no QGuiApplication): only QImage and QPainter are used, and every
// random choice comes from a fixed seed, so each run writes the same bytes.
#include "pictures.h"

#include "assets/picture_list.h"

#include <QDir>
#include <QString>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

using namespace paint;

namespace {

// Every row of the picture list, by its identifier.
enum class Id {
#define PAYSAGES_ID(id, name, format, option, width, height, ready) id,
    PAYSAGES_BUILT_IN_PICTURES(PAYSAGES_ID) PAYSAGES_PHOTOGRAPHS(PAYSAGES_ID)
        PAYSAGES_ICONS(PAYSAGES_ID)
#undef PAYSAGES_ID
};

struct Row {
    Id id;
    const char *name;
    const char *format;
    int option; // JPEG quality; for a PNG, 16 for the period palette, 0 for full colour
    int width;
    int height;
    bool ready; // its scale-1 painting is also written as ready pixels
};

#define PAYSAGES_ROW(id, name, format, option, width, height, ready)                               \
    Row{Id::id, name, format, option, width, height, ready},
const Row kBuiltIn[] = {PAYSAGES_BUILT_IN_PICTURES(PAYSAGES_ROW)};
const Row kPhotographs[] = {PAYSAGES_PHOTOGRAPHS(PAYSAGES_ROW)};
const Row kIcons[] = {PAYSAGES_ICONS(PAYSAGES_ROW)};
#undef PAYSAGES_ROW

// The row of a built-in picture.
const Row &builtIn(Id id)
{
    for (const Row &r : kBuiltIn) {
        if (r.id == id)
            return r;
    }
    return kBuiltIn[0];
}

// The view of a thumbnail, at the size the list gives it times k: the same composition with
// k times the detail.
View thumb(const Row &r, int k)
{
    View v = thumbView(r.width * k, r.height * k);
    v.scale = k;
    return v;
}

// Enlargement of a thumbnail: same composition, four times the detail.
View enlargement(Id thumbnail, const Row &r)
{
    return photoView(builtIn(thumbnail).width, builtIn(thumbnail).height, r.width, r.height);
}

// Environment photographs step back from the thumbnail to show the wider setting.
View widePhoto(const Row &r, double ox, double oy, double scale)
{
    View v;
    v.width = r.width;
    v.height = r.height;
    v.scale = scale;
    v.ox = ox;
    v.oy = oy;
    return v;
}

// How each picture of the list is painted, k output pixels to a pixel of the list's size
// (k is 1 but for the built-in pictures' scale-2 files).
QImage paintRow(const Row &r, int k)
{
    switch (r.id) {
    case Id::fond_degrade:
    case Id::fond_degrade_milieu:
        return gradientBackground(r.width * k, r.height * k);
    case Id::carte_region:
        return regionMap(k);
    case Id::roche_coquillier:
        return shellyLimestone(thumb(r, k));
    case Id::roche_rides:
        return rippledSandstone(thumb(r, k));
    case Id::roche_poudingue:
        return conglomerate(thumb(r, k));
    case Id::milieu_plage:
        return shellBeach(thumb(r, k));
    case Id::milieu_rides:
        return rippleShallows(thumb(r, k));
    case Id::milieu_riviere:
        return riverBed(thumb(r, k));
    case Id::roche_coraux:
        return coralLimestone(thumb(r, k));
    case Id::roche_fentes:
        return crackedClay(thumb(r, k));
    case Id::roche_fougere:
        return fernTrunkSandstone(thumb(r, k));
    case Id::paysage_mer:
        return seaPainting(thumb(r, k));
    case Id::paysage_desert:
        return desertPainting(thumb(r, k));
    case Id::paysage_foret:
        return forestPainting(thumb(r, k));
    case Id::coupe_actuelle:
        return hillside(k);
    case Id::icone_fenetre:
        return windowIcon(r.width * k, false);
    case Id::icon_16:
    case Id::icon_22:
    case Id::icon_24:
    case Id::icon_32:
    case Id::icon_48:
    case Id::icon_64:
    case Id::icon_128:
    case Id::icon_256:
        // The desktop's sizes: the period look at its own 32 pixels, smoothed at the others.
        return windowIcon(r.width, r.width != 32);
    case Id::curseur_loupe:
        return magnifierPointer(k);
    case Id::curseur_main:
        return handPointer(k);
    case Id::rocheg1:
        return shellyLimestone(enlargement(Id::roche_coquillier, r));
    case Id::rocheg2:
        return rippledSandstone(enlargement(Id::roche_rides, r));
    case Id::rocheg3:
        return conglomerate(enlargement(Id::roche_poudingue, r));
    case Id::milieug1:
        return shellBeach(widePhoto(r, -45, -60, 2.5));
    case Id::milieug2:
        return rippleShallows(widePhoto(r, -30, -20, 3.0));
    case Id::milieug3:
        return riverBed(widePhoto(r, -60, -75, 2.0));
    case Id::actuel0:
        return livingCorals(widePhoto(r, 0, 0, 4.0));
    case Id::actuel1:
        return dryingMud(widePhoto(r, 0, 0, 4.0));
    case Id::actuel2:
        return raptor(widePhoto(r, 0, 0, 4.0));
    case Id::actuel3:
        return treeFernForest(widePhoto(r, 0, 0, 4.0));
    case Id::reconsti0:
        return coralLimestone(enlargement(Id::roche_coraux, r));
    case Id::reconsti1:
        return crackedClay(enlargement(Id::roche_fentes, r));
    case Id::reconsti2:
        return fernTrunkSandstone(enlargement(Id::roche_fougere, r));
    case Id::reconstitution0:
        return seaPainting(enlargement(Id::paysage_mer, r));
    case Id::reconstitution1:
        return desertPainting(enlargement(Id::paysage_desert, r));
    case Id::reconstitution2:
        return forestPainting(enlargement(Id::paysage_foret, r));
    }
    return QImage();
}

std::atomic<int> g_failures{0};

// Every JPEG is baseline: a progressive one takes several times as long to decode, and the
// start window's pictures are what the pupil waits for.
void write(const QString &dir, const Row &r, int k)
{
    const QString path = dir + QLatin1Char('/') + QString::fromLatin1(r.name) +
                         (k == 1 ? QString() : QStringLiteral("@%1x").arg(k)) + QLatin1Char('.') +
                         QString::fromLatin1(r.format);
    QImage img = paintRow(r, k);
    bool ok = img.size() == QSize(r.width, r.height) * k;
    if (!ok)
        std::fprintf(stderr,
                     "paysages-painter: %s is painted %dx%d, the list says %dx%d times %d\n",
                     qPrintable(path), img.width(), img.height(), r.width, r.height, k);
    if (ok) {
        if (qstrcmp(r.format, "jpg") == 0) {
            ok = saveJpeg(img, path, r.option);
        } else {
            if (r.option == 16)
                img = toPaletteImage(img);
            ok = savePng(img, path);
        }
        if (ok && r.ready && k == 1)
            ok = saveReadyPixels(path, r.format,
                                 dir + QLatin1Char('/') + QString::fromLatin1(r.name) +
                                     QStringLiteral(".pixels"));
    }
    if (!ok) {
        std::fprintf(stderr, "paysages-painter: cannot write %s\n", qPrintable(path));
        ++g_failures;
    }
}

bool prepare(const QString &dir)
{
    if (QDir().mkpath(dir))
        return true;
    std::fprintf(stderr, "paysages-painter: cannot create folder %s\n", qPrintable(dir));
    return false;
}

struct Job {
    QString dir;
    const Row *row;
    int k;
};

// Adds every row at scale 1 and, where `scales` is 2, at scale 2 as well.
template <std::size_t N>
void add(std::vector<Job> &jobs, const QString &dir, const Row (&rows)[N], int scales)
{
    if (!prepare(dir)) {
        ++g_failures;
        return;
    }
    for (const Row &r : rows) {
        for (int k = 1; k <= scales; ++k)
            jobs.push_back({dir, &r, k});
    }
}

// Every picture depends on its own seed only, so they are painted on all cores at once and
// the files are the same whatever the order.
void runAll(const std::vector<Job> &jobs)
{
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i = next++; i < jobs.size(); i = next++)
            write(jobs[i].dir, *jobs[i].row, jobs[i].k);
    };
    std::vector<std::thread> workers(std::max(1u, std::thread::hardware_concurrency()) - 1);
    for (auto &worker : workers)
        worker = std::thread(work);
    work();
    for (auto &worker : workers)
        worker.join();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: paysages-painter <resource-dir> <photo-dir> [<icon-dir>]\n");
        return 2;
    }
    std::vector<Job> jobs;
    add(jobs, QString::fromLocal8Bit(argv[1]), kBuiltIn, 2);
    add(jobs, QString::fromLocal8Bit(argv[2]), kPhotographs, 1);
    if (argc == 4)
        add(jobs, QString::fromLocal8Bit(argv[3]), kIcons, 1);
    runAll(jobs);
    return g_failures == 0 ? 0 : 1;
}
