/*
 * Supplies every picture the program asks for as a flat gray QImage. The scene paintings take
 * their width and height from the View, the map, hillside and pointers have fixed sizes, and the
 * window icon is square. Paintings use RGB32, which has no alpha channel; the others use ARGB32,
 * but the gray fill still leaves them fully opaque.
 */
#include "pictures.h"
namespace paint {
QImage gradientBackground(int w, int h) { QImage i(w, h, QImage::Format_RGB32); i.fill(Qt::gray); return i; }
QImage regionMap() { QImage i(70,80, QImage::Format_ARGB32); i.fill(Qt::gray); return i; }
QImage hillside() { QImage i(141,530, QImage::Format_ARGB32); i.fill(Qt::gray); return i; }
QImage livingCorals(const View &v) { QImage i(v.width, v.height, QImage::Format_RGB32); i.fill(Qt::gray); return i; }
QImage dryingMud(const View &v) { QImage i(v.width, v.height, QImage::Format_RGB32); i.fill(Qt::gray); return i; }
QImage raptor(const View &v) { QImage i(v.width, v.height, QImage::Format_RGB32); i.fill(Qt::gray); return i; }
QImage treeFernForest(const View &v) { QImage i(v.width, v.height, QImage::Format_RGB32); i.fill(Qt::gray); return i; }
QImage seaPainting(const View &v) { QImage i(v.width, v.height, QImage::Format_RGB32); i.fill(Qt::gray); return i; }
QImage desertPainting(const View &v) { QImage i(v.width, v.height, QImage::Format_RGB32); i.fill(Qt::gray); return i; }
QImage forestPainting(const View &v) { QImage i(v.width, v.height, QImage::Format_RGB32); i.fill(Qt::gray); return i; }
QImage windowIcon(int size) { QImage i(size, size, QImage::Format_ARGB32); i.fill(Qt::gray); return i; }
QImage magnifierPointer() { QImage i(32,32, QImage::Format_ARGB32); i.fill(Qt::gray); return i; }
QImage handPointer() { QImage i(32,32, QImage::Format_ARGB32); i.fill(Qt::gray); return i; }
// Returns its argument unchanged, so the result keeps the input's format and pixels.
QImage toPaletteImage(const QImage &argb) { return argb; }
}
