#pragma once

#include "flow/picture.h"

#include <QImage>
#include <QPoint>

// The lesson's built-in pictures: each asset by name, and which control of which window
// carries it. A window load asks for its pictures here and gets objects of its own (new
// handles on every call). Pictures are decoded for the window that shows them: when it asks,
// or just before, when they were prefetched for it.
namespace Catalogue {

// A new picture object of the asset, or the empty picture for an unknown name.
Picture asset(const char *assetName);

// Starts decoding, on a thread of its own, the pictures a load of that window asks for (its
// window icon, the pictures its controls and background carry) and the pointers' pictures
// (read once in a run), so that they are ready when they are asked for. Asking still gives new
// picture objects: each early image serves one request, and a later prefetch drops whatever
// was not asked for.
void prefetch(const char *window);

// How many early images are still waiting to be asked for.
int earlyImagesWaiting();

// The asset a control carries in its window's design, or nullptr.
const char *carriedAsset(const char *window, const char *control, int index);

// A new picture object of the asset that control carries (the empty picture if none). This is
// also how a later window obtains a picture of a window that is gone, without loading it.
Picture carried(const char *window, const char *control, int index);

// The background picture of a window (the empty picture where the window has a colour).
Picture background(const char *window);

// The pointer pictures and the window icon, as plain images.
QImage image(const char *assetName);

// Where each pointer points: the magnifier's lens centre, the hand's fingertip.
constexpr QPoint kLoupeHotSpot{12, 11};
constexpr QPoint kHandHotSpot{0, 11};

} // namespace Catalogue
