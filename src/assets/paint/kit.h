// SPDX-License-Identifier: GPL-3.0-or-later
// Painting kit shared by every picture: seeded randomness, noise, cells, lit height fields
// and the finishing touches that make a painted image read as a photograph.
#pragma once

#include <QImage>
#include <QString>
#include <cstdint>
#include <vector>

namespace paint {

// splitmix64: the same sequence on every compiler and standard library, which the
// std:: distributions do not promise.
class Rng {
public:
    explicit Rng(uint64_t seed) : m_state(seed) {}
    uint64_t next();
    double uniform(); // [0, 1)
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    int below(int n) { return static_cast<int>(uniform() * n); }
    bool chance(double p) { return uniform() < p; }

private:
    uint64_t m_state;
};

uint32_t hash3(int32_t x, int32_t y, uint32_t seed);
double hashUnit(int32_t x, int32_t y, uint32_t seed); // [0, 1)

double valueNoise(double x, double y, uint32_t seed); // smooth, in [-1, 1]
double fbm(double x, double y, uint32_t seed, int octaves, double gain = 0.5);

// Jittered-grid cells of unit size: distances to the nearest and second nearest site.
struct Cell {
    double d1 = 0, d2 = 0;
    double cx = 0, cy = 0; // nearest site
    uint32_t id = 0;
};
Cell voronoi(double x, double y, uint32_t seed, double jitter = 0.9);

inline double clamp01(double v)
{
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}
inline double lerp(double a, double b, double t)
{
    return a + (b - a) * t;
}
double smoothstep(double e0, double e1, double x);

struct Rgb {
    float r = 0, g = 0, b = 0;
};
Rgb hex(uint32_t rgb);
Rgb mix(Rgb a, Rgb b, double t);
Rgb operator*(Rgb a, double k);
Rgb operator+(Rgb a, Rgb b);
QRgb toQRgb(Rgb c);
Rgb fromQRgb(QRgb c);

// Maps output pixels to world units (thumbnail pixels), so a thumbnail and its enlargement
// are painted from one composition.
struct View {
    int width = 0, height = 0;
    double scale = 1;      // output pixels per world unit
    double ox = 0, oy = 0; // world position of the top-left corner
    double wx(int px) const { return ox + (px + 0.5) / scale; }
    double wy(int py) const { return oy + (py + 0.5) / scale; }
};
View thumbView(int w, int h);

// Fills every pixel from a function of world position.
template <typename Fn> QImage fillWorld(const View &v, Fn colourAt)
{
    QImage img(v.width, v.height, QImage::Format_RGB32);
    for (int py = 0; py < v.height; ++py) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(py));
        for (int px = 0; px < v.width; ++px)
            line[px] = toQRgb(colourAt(v.wx(px), v.wy(py)));
    }
    return img;
}
// An enlargement at most 600 wide, centred on the thumbnail's composition.
View photoView(int thumbW, int thumbH, int w = 600, int h = 450);

// A close-up of ground or rock: height in world units and colour, lit later.
struct Surface {
    explicit Surface(const View &v);
    View view;
    std::vector<float> height;
    std::vector<Rgb> albedo;
    float &h(int x, int y) { return height[static_cast<size_t>(y) * view.width + x]; }
    Rgb &a(int x, int y) { return albedo[static_cast<size_t>(y) * view.width + x]; }
};

struct Light {
    double ambient = 0.38;
    double diffuse = 0.72;
    double elevation = 38;     // degrees above the horizon, coming from the upper left
    double relief = 1.0;       // exaggerates slopes
    double shadowReach = 5.0;  // world units searched for occluders
    double shadowDepth = 0.55; // how dark a cast shadow gets
    double cavity = 0.25;      // darkening of hollows relative to their surroundings
    double cavityRadius = 3.0; // world units
};
QImage shade(const Surface &s, const Light &light);

// Calls fn(px, py, wx, wy) for the output pixels covering a world rectangle.
template <typename Fn>
void forWorldRect(const View &v, double x0, double y0, double x1, double y1, Fn fn)
{
    int px0 = static_cast<int>((x0 - v.ox) * v.scale) - 1;
    int py0 = static_cast<int>((y0 - v.oy) * v.scale) - 1;
    int px1 = static_cast<int>((x1 - v.ox) * v.scale) + 1;
    int py1 = static_cast<int>((y1 - v.oy) * v.scale) + 1;
    if (px0 < 0)
        px0 = 0;
    if (py0 < 0)
        py0 = 0;
    if (px1 > v.width - 1)
        px1 = v.width - 1;
    if (py1 > v.height - 1)
        py1 = v.height - 1;
    for (int py = py0; py <= py1; ++py)
        for (int px = px0; px <= px1; ++px)
            fn(px, py, v.wx(px), v.wy(py));
}

void boxBlur(std::vector<float> &f, int w, int h, int radius);

// The red, green and blue planes of img, each box-blurred with that radius.
struct Planes {
    std::vector<float> c[3];
    Rgb at(size_t i) const { return Rgb{c[0][i], c[1][i], c[2][i]}; }
};
Planes blurredPlanes(const QImage &img, int radius);

// Darkens img under a blurred copy of mask's alpha, shifted down-right.
void castShadow(QImage &img, const QImage &mask, int dx, int dy, int blur, double depth);

struct Finish {
    double desaturate = 0.15;
    double grain = 5.0;   // per-pixel noise, in levels
    double mottle = 0.05; // broad tone changes, relative
    double vignette = 0.18;
    double warmth = 0.0;   // positive pushes towards red/yellow
    double saturate = 0.0; // paintings
};
void finish(QImage &img, const View &v, uint32_t seed, const Finish &f);

// Painted cards: smears colour along a direction and adds a faint canvas, so edges look
// brushed rather than computed.
void brushStrokes(QImage &img, uint32_t seed, double strength);

bool saveJpeg(const QImage &img, const QString &path, int quality); // baseline, never progressive
bool savePng(const QImage &img, const QString &path);
// Writes the pixels the picture file at `encodedPath` decodes to, read as the lesson reads it,
// as raw 32-bit words, little-endian: 0xffRRGGBB for a JPEG, premultiplied 0xAARRGGBB for a
// PNG. The lesson draws them as they are.
bool saveReadyPixels(const QString &encodedPath, const char *format, const QString &path);

} // namespace paint
