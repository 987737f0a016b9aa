// SPDX-License-Identifier: GPL-3.0-or-later
// Small map of France and its regions, the lesson's region in dark green. Drawn without
// anti-aliasing so that every pixel is either fully opaque or fully transparent.
#include "pictures.h"

#include <QPainter>
#include <QPolygonF>
#include <cmath>
#include <initializer_list>

namespace paint {

namespace {

// Longitude and latitude in degrees to map pixels.
QPointF project(double lon, double lat)
{
    const double kx = 6.5 * std::cos(46.5 * M_PI / 180.0), ky = 7.3;
    return {2.0 + (lon + 5.0) * kx, 3.0 + (51.2 - lat) * ky};
}

QPolygonF polygon(std::initializer_list<double> lonLat)
{
    QPolygonF poly;
    for (auto it = lonLat.begin(); it != lonLat.end(); it += 2)
        poly << project(*it, *(it + 1));
    return poly;
}

QPolygonF mainland()
{
    return polygon({
        2.37,  51.05, 2.55,  51.09, 3.1,   50.78, 4.2,   50.3,  4.85,  50.15, 5.0,  49.8,
        5.8,   49.55, 6.37,  49.47, 7.0,   49.12, 8.2,   48.98, 7.8,   48.5,  7.55, 47.9,
        7.59,  47.58, 7.0,   47.45, 6.45,  46.95, 6.1,   46.58, 6.1,   46.25, 6.8,  46.4,
        6.9,   45.9,  7.1,   45.5,  6.63,  45.1,  7.0,   44.85, 6.9,   44.4,  7.0,  44.2,
        7.5,   43.78, 7.25,  43.7,  6.9,   43.43, 6.6,   43.18, 5.9,   43.08, 5.35, 43.25,
        4.85,  43.38, 4.55,  43.38, 4.1,   43.52, 3.5,   43.27, 3.05,  42.95, 3.17, 42.45,
        2.5,   42.35, 1.75,  42.5,  1.45,  42.6,  0.7,   42.85, -0.3,  42.8,  -1.4, 43.05,
        -1.78, 43.37, -1.5,  43.5,  -1.25, 44.6,  -1.15, 45.5,  -1.2,  46.0,  -1.8, 46.5,
        -2.15, 46.9,  -2.55, 47.3,  -3.0,  47.5,  -3.5,  47.7,  -4.37, 47.8,  -4.7, 48.0,
        -4.4,  48.2,  -4.78, 48.35, -4.6,  48.6,  -4.0,  48.72, -3.2,  48.85, -2.6, 48.55,
        -2.0,  48.65, -1.45, 48.65, -1.6,  49.2,  -1.85, 49.7,  -1.25, 49.7,  -1.1, 49.35,
        -0.2,  49.3,  0.2,   49.45, 0.6,   49.85, 1.4,   50.1,  1.6,   50.4,  1.6,  50.9,
    });
}

QPolygonF corsica()
{
    return polygon({9.4, 43.0, 9.5, 42.6, 9.55, 42.1, 9.25, 41.4, 8.8, 41.6, 8.6, 42.0, 8.6, 42.4,
                    9.0, 42.65, 9.3, 42.75});
}

// Languedoc-Roussillon: from the Rhône's mouth up the river, round the Cévennes and down to
// the Pyrenees.
QPolygonF lessonRegion()
{
    return polygon({4.55, 43.38, 4.65, 43.9,  4.65, 44.3,  4.2,  44.45, 3.9, 44.6,
                    3.5,  44.95, 3.1,  44.85, 3.0,  44.4,  3.2,  43.85, 2.7, 43.6,
                    2.2,  43.45, 1.75, 43.2,  1.8,  42.75, 1.75, 42.5,  2.5, 42.35,
                    3.17, 42.45, 3.05, 42.95, 3.5,  43.27, 4.1,  43.52});
}

// Region borders inside the mainland, drawn as open lines.
const std::initializer_list<std::initializer_list<double>> &borders()
{
    static const std::initializer_list<std::initializer_list<double>> lines = {
        {1.6, 50.35, 2.1, 50.2, 3.0, 50.05, 4.2, 50.0},            // Nord / Picardie
        {1.4, 50.07, 1.75, 49.7, 1.7, 49.25, 1.5, 48.95},          // Haute-Normandie
        {0.3, 49.45, 0.35, 49.0, 0.9, 48.8, 1.5, 48.95},           // the two Normandies
        {1.7, 49.25, 2.6, 49.1, 3.45, 49.0},                       // Picardie / Ile-de-France
        {4.2, 50.0, 4.0, 49.5, 3.45, 49.0, 3.4, 48.4},             // Champagne
        {1.5, 48.95, 1.5, 48.5, 2.3, 48.2, 2.9, 48.15, 3.4, 48.4}, // Ile-de-France
        {5.4, 49.6, 5.0, 49.0, 5.35, 48.4, 5.8, 47.9},             // Lorraine
        {7.3, 49.1, 7.05, 48.5, 7.0, 48.05, 7.0, 47.6},            // Alsace
        {3.4, 48.4, 4.0, 48.0, 4.85, 47.9, 5.4, 47.7, 5.8, 47.9, 7.0, 47.6}, // Bourgogne, Comté
        {5.4, 47.7, 5.25, 47.0, 5.3, 46.3, 6.1, 46.25},                      // Franche-Comté
        {2.9, 48.15, 2.9, 47.5, 3.0, 46.8, 3.0, 46.5},                       // Centre / Bourgogne
        {3.0, 46.5, 3.9, 46.3, 4.4, 46.3, 5.3, 46.3},                        // Bourgogne south
        {1.5, 48.5, 0.8, 48.4, 0.3, 47.7, 0.05, 47.1},                  // Centre / Pays de la Loire
        {-1.45, 48.65, -1.1, 48.3, -1.2, 47.8, -2.1, 47.4, -2.5, 47.3}, // Bretagne
        {-1.1, 48.55, -0.2, 48.5, 0.8, 48.4},                           // Basse-Normandie
        {-1.2, 46.3, -0.6, 46.4, 0.05, 47.1, 0.9, 46.6, 1.2, 46.3},     // Poitou-Charentes
        {-1.06, 45.57, -0.5, 45.1, 0.25, 45.3, 0.8, 45.6, 0.9, 46.2, 1.2, 46.3}, // Aquitaine
        {1.2, 46.3, 2.4, 46.2, 2.4, 45.4, 2.0, 44.95, 1.3, 45.0, 0.8, 45.6},     // Limousin
        {1.3, 45.0, 0.9, 44.4, 0.3, 44.0, -0.1, 43.6, -0.2, 43.0, -0.3, 42.8},   // Midi-Pyrénées
        {2.4, 46.2, 3.0, 46.5},                                                  // Auvergne north
        {2.0, 44.95, 2.2, 44.6, 3.1, 44.85},                                     // Auvergne south
        {3.9, 46.3, 3.7, 45.8, 4.0, 45.2, 4.2, 44.9, 3.9, 44.6},   // Rhône-Alpes west
        {4.65, 44.3, 5.5, 44.2, 5.85, 44.7, 6.3, 45.0, 6.9, 45.1}, // Provence
    };
    return lines;
}

} // namespace

QImage regionMap(int k)
{
    QImage img(70 * k, 80 * k, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    // Larger maps are the same outlines rasterised on a finer grid: their lines keep the
    // weight of one map pixel and their edges step one output pixel at a time.
    const double line = k == 1 ? 0.0 : 1.0;
    if (k != 1)
        p.scale(k, k);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(128, 128, 128)); // drop shadow, 2 px down and right
    p.drawPolygon(mainland().translated(2, 2));
    p.drawPolygon(corsica().translated(2, 2));
    p.setBrush(QColor(200, 216, 188));
    p.drawPolygon(mainland());
    p.drawPolygon(corsica());
    p.setBrush(QColor(0, 112, 40));
    p.drawPolygon(lessonRegion());
    p.setPen(QPen(QColor(56, 64, 56), line));
    p.setBrush(Qt::NoBrush);
    for (const auto &border : borders()) {
        QPolygonF poly;
        for (auto it = border.begin(); it != border.end(); it += 2)
            poly << project(*it, *(it + 1));
        p.drawPolyline(poly);
    }
    p.drawPolygon(lessonRegion());
    p.setPen(QPen(QColor(32, 36, 32), line));
    p.drawPolygon(mainland());
    p.drawPolygon(corsica());
    p.end();
    return img;
}

} // namespace paint
