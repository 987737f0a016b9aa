// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assets/picture_list.h"
#include "toolkit/picture_provider.h"

#include <QImage>
#include <QPoint>
#include <QSize>

#include <optional>
#include <vector>

// Every built-in picture of the picture list (src/assets/pictures.list), by its name there.
enum class PictureId : int {
#define PAYSAGES_PICTURE_ID(id, name, format, option, width, height, ready) id,
    PAYSAGES_BUILT_IN_PICTURES(PAYSAGES_PICTURE_ID)
#undef PAYSAGES_PICTURE_ID
};

#define PAYSAGES_PICTURE_ONE(id, name, format, option, width, height, ready) +1
constexpr int kPictureCount = 0 PAYSAGES_BUILT_IN_PICTURES(PAYSAGES_PICTURE_ONE);
#undef PAYSAGES_PICTURE_ONE

// The lesson's built-in pictures. A window load asks for its pictures here and gets objects of
// its own (new handles on every call). Pictures are decoded for the window that shows them:
// when it asks, or just before, when they were prefetched for it.
namespace Catalogue {

// The pictures as the windows get them.
const PictureProvider &pictures();

// A new picture object of that picture, its paintings decoded when first drawn or asked for
// (or early, see prefetch). This is also how a window obtains a picture another window shows,
// without loading that window.
Picture picture(PictureId id);

// The picture's scale-1 painting as a plain image.
QImage image(PictureId id);

// The picture's name and size in the picture list, and the picture of that name, if any.
const char *name(PictureId id);
QSize listedSize(PictureId id);
std::optional<PictureId> named(const char *name);

// Starts decoding, on a thread of its own, the pictures a window load will ask for (those its
// design names, see picturesOf) with the pointers' pictures (read once in a run), so that they
// are ready when they are asked for, at the scale of the primary screen. Asking still gives new
// picture objects: each early image serves one request, and a later prefetch drops whatever was not
// asked for.
void prefetch(const std::vector<PictureId> &shown);

// How many early images are still waiting to be asked for.
int earlyImagesWaiting();

// Where each pointer points: the magnifier's lens centre, the hand's fingertip.
constexpr QPoint kLoupeHotSpot{12, 11};
constexpr QPoint kHandHotSpot{0, 11};

} // namespace Catalogue
