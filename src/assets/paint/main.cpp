// SPDX-License-Identifier: GPL-3.0-or-later
// paysages-painter: paints every picture of the lesson into the given folders.
//
//   paysages-painter <resource-dir> <photo-dir> [<icon-dir>]
//
// Runs without a display (no QGuiApplication): only QImage and QPainter are used, and every
// random choice comes from a fixed seed, so each run writes the same bytes.
#include "pictures.h"

#include <QDir>
#include <QString>
#include <cstdio>
#include <functional>
#include <vector>

using namespace paint;

namespace {

// Every JPEG is baseline: a progressive one takes several times as long to decode, and the
// start window's pictures are what the pupil waits for. The start window carries its own
// encoding of the background gradient, written at its own quality.
enum class Kind { Jpeg, StartWindowJpeg, Png };

struct Job {
    const char *name;
    Kind kind;
    std::function<QImage()> paint;
};

int g_failures = 0;

void write(const QString &dir, const Job &job)
{
    const QString path = dir + QLatin1Char('/') + QString::fromLatin1(job.name);
    const QImage img = job.paint();
    bool ok = !img.isNull();
    if (ok) {
        switch (job.kind) {
        case Kind::Jpeg:
            ok = saveJpeg(img, path, 90, false);
            break;
        case Kind::StartWindowJpeg:
            ok = saveJpeg(img, path, 85, false);
            break;
        case Kind::Png:
            ok = savePng(img, path);
            break;
        }
    }
    if (!ok) {
        std::fprintf(stderr, "paysages-painter: cannot write %s\n", qPrintable(path));
        ++g_failures;
    }
}

// Enlargement of a thumbnail: same composition, four times the detail.
View photo(int tw, int th)
{
    return photoView(tw, th);
}

// Environment photographs step back from the thumbnail to show the wider setting.
View widePhoto(double ox, double oy, double scale)
{
    View v;
    v.width = 600;
    v.height = 450;
    v.scale = scale;
    v.ox = ox;
    v.oy = oy;
    return v;
}

std::vector<Job> resourceJobs()
{
    const auto jpg = Kind::Jpeg;
    return {
        {"fond_degrade.jpg", jpg, [] { return gradientBackground(750, 550); }},
        {"fond_degrade_milieu.jpg", Kind::StartWindowJpeg,
         [] { return gradientBackground(750, 550); }},
        {"carte_region.png", Kind::Png, [] { return regionMap(); }},
        {"roche_coquillier.jpg", jpg, [] { return shellyLimestone(thumbView(150, 114)); }},
        {"roche_rides.jpg", jpg, [] { return rippledSandstone(thumbView(150, 125)); }},
        {"roche_poudingue.jpg", jpg, [] { return conglomerate(thumbView(150, 121)); }},
        {"milieu_plage.jpg", jpg, [] { return shellBeach(thumbView(150, 125)); }},
        {"milieu_rides.jpg", jpg, [] { return rippleShallows(thumbView(150, 125)); }},
        {"milieu_riviere.jpg", jpg, [] { return riverBed(thumbView(150, 125)); }},
        {"roche_coraux.jpg", jpg, [] { return coralLimestone(thumbView(150, 139)); }},
        {"roche_fentes.jpg", jpg, [] { return crackedClay(thumbView(150, 100)); }},
        {"roche_fougere.jpg", jpg, [] { return fernTrunkSandstone(thumbView(150, 85)); }},
        {"paysage_mer.jpg", jpg, [] { return seaPainting(thumbView(150, 92)); }},
        {"paysage_desert.jpg", jpg, [] { return desertPainting(thumbView(150, 92)); }},
        {"paysage_foret.jpg", jpg, [] { return forestPainting(thumbView(150, 91)); }},
        {"coupe_actuelle.jpg", jpg, [] { return hillside(); }},
        {"icone_fenetre.png", Kind::Png, [] { return toPaletteImage(windowIcon(32)); }},
        {"curseur_loupe.png", Kind::Png, [] { return toPaletteImage(magnifierPointer()); }},
        {"curseur_main.png", Kind::Png, [] { return toPaletteImage(handPointer()); }},
    };
}

std::vector<Job> photoJobs()
{
    const auto jpg = Kind::Jpeg;
    return {
        {"rocheg1.jpg", jpg, [] { return shellyLimestone(photo(150, 114)); }},
        {"rocheg2.jpg", jpg, [] { return rippledSandstone(photo(150, 125)); }},
        {"rocheg3.jpg", jpg, [] { return conglomerate(photo(150, 121)); }},
        {"milieug1.jpg", jpg, [] { return shellBeach(widePhoto(-45, -60, 2.5)); }},
        {"milieug2.jpg", jpg, [] { return rippleShallows(widePhoto(-30, -20, 3.0)); }},
        {"milieug3.jpg", jpg, [] { return riverBed(widePhoto(-60, -75, 2.0)); }},
        {"actuel0.jpg", jpg, [] { return livingCorals(widePhoto(0, 0, 4.0)); }},
        {"actuel1.jpg", jpg, [] { return dryingMud(widePhoto(0, 0, 4.0)); }},
        {"actuel2.jpg", jpg, [] { return raptor(widePhoto(0, 0, 4.0)); }},
        {"actuel3.jpg", jpg, [] { return treeFernForest(widePhoto(0, 0, 4.0)); }},
        {"reconsti0.jpg", jpg, [] { return coralLimestone(photo(150, 139)); }},
        {"reconsti1.jpg", jpg, [] { return crackedClay(photo(150, 100)); }},
        {"reconsti2.jpg", jpg, [] { return fernTrunkSandstone(photo(150, 85)); }},
        {"reconstitution0.jpg", jpg, [] { return seaPainting(photo(150, 92)); }},
        {"reconstitution1.jpg", jpg, [] { return desertPainting(photo(150, 92)); }},
        {"reconstitution2.jpg", jpg, [] { return forestPainting(photo(150, 91)); }},
    };
}

std::vector<Job> iconJobs()
{
    return {
        {"icon-32.png", Kind::Png, [] { return toPaletteImage(windowIcon(32)); }},
        {"icon-48.png", Kind::Png, [] { return windowIcon(48); }},
        {"icon-64.png", Kind::Png, [] { return windowIcon(64); }},
        {"icon-128.png", Kind::Png, [] { return windowIcon(128); }},
        {"icon-256.png", Kind::Png, [] { return windowIcon(256); }},
    };
}

bool prepare(const QString &dir)
{
    if (QDir().mkpath(dir))
        return true;
    std::fprintf(stderr, "paysages-painter: cannot create folder %s\n", qPrintable(dir));
    return false;
}

void writeAll(const QString &dir, const std::vector<Job> &jobs)
{
    if (!prepare(dir)) {
        ++g_failures;
        return;
    }
    for (const Job &job : jobs)
        write(dir, job);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: paysages-painter <resource-dir> <photo-dir> [<icon-dir>]\n");
        return 2;
    }
    writeAll(QString::fromLocal8Bit(argv[1]), resourceJobs());
    writeAll(QString::fromLocal8Bit(argv[2]), photoJobs());
    if (argc == 4)
        writeAll(QString::fromLocal8Bit(argv[3]), iconJobs());
    return g_failures == 0 ? 0 : 1;
}
