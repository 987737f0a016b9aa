// SPDX-License-Identifier: GPL-3.0-or-later
#include "kit.h"

#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QtEndian>
#include <algorithm>
#include <cmath>

namespace paint {

uint64_t Rng::next()
{
    m_state += 0x9E3779B97F4A7C15ull;
    uint64_t z = m_state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double Rng::uniform()
{
    // The top 53 bits of next(), scaled by the reciprocal of 2 to the 53rd, give a double that can
    // reach 0 but never rounds up to 1.
    return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0);
}

uint32_t hash3(int32_t x, int32_t y, uint32_t seed)
{
    // Unsigned arithmetic only: wraps by definition, never undefined.
    uint32_t h = static_cast<uint32_t>(x) * 0x8DA6B343u ^ static_cast<uint32_t>(y) * 0xD8163841u ^
                 seed * 0xCB1AB31Fu;
    // The shift and multiply rounds spread every input bit across the whole word. The same x, y
    // and seed always give the same value, so noise built on it repeats exactly between runs.
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

double hashUnit(int32_t x, int32_t y, uint32_t seed)
{
    // Keeps the top 24 bits and scales them by 1/2^24, giving [0, 1) in steps of 2^-24.
    return (hash3(x, y, seed) >> 8) * (1.0 / 16777216.0);
}

static int floorInt(double v)
{
    // Floor, not truncation: for -0.5, truncation gives 0 but floor gives -1, which keeps
    // valueNoise's fractional parts in [0, 1) for negative coordinates.
    return static_cast<int>(std::floor(v));
}

double valueNoise(double x, double y, uint32_t seed)
{
    const int xi = floorInt(x), yi = floorInt(y);
    const double fx = x - xi, fy = y - yi;
    // The quintic fade 6t^5 - 15t^4 + 10t^3 goes from 0 to 1 with zero first and second
    // derivatives at both ends, so neighbouring lattice cells meet without creases. For example,
    // fx = 0.5 gives u = 0.5.
    const double u = fx * fx * fx * (fx * (fx * 6 - 15) + 10);
    const double v = fy * fy * fy * (fy * (fy * 6 - 15) + 10);
    const double a = hashUnit(xi, yi, seed), b = hashUnit(xi + 1, yi, seed);
    const double c = hashUnit(xi, yi + 1, seed), d = hashUnit(xi + 1, yi + 1, seed);
    // Blends the four corner hashes bilinearly, then maps [0, 1) to [-1, 1). At an integer point
    // the result is 2*hash - 1 for that corner.
    return 2.0 * lerp(lerp(a, b, u), lerp(c, d, u), v) - 1.0;
}

double fbm(double x, double y, uint32_t seed, int octaves, double gain)
{
    double sum = 0, amp = 1, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        // Each octave's seed is offset by 101*i so octaves do not repeat one another. Dividing by
        // the summed amplitudes keeps the result in [-1, 1]. For example, 3 octaves with gain 0.5
        // weigh 1, 0.5 and 0.25, so norm is 1.75.
        sum += amp * valueNoise(x, y, seed + static_cast<uint32_t>(i) * 101u);
        norm += amp;
        amp *= gain;
        // Rotate a little between octaves so lattice lines never line up.
        const double nx = x * 1.6 - y * 1.2 + 17.3, ny = x * 1.2 + y * 1.6 - 9.1;
        x = nx;
        y = ny;
    }
    return sum / norm;
}

Cell voronoi(double x, double y, uint32_t seed, double jitter)
{
    // Only the nine cells around the point's own cell are examined. Each cell's site sits at its
    // centre, moved by up to jitter/2 along each axis.
    const int xi = floorInt(x), yi = floorInt(y);
    Cell c;
    // Large starting distances let the first site examined become the nearest and the next one the
    // second nearest.
    c.d1 = c.d2 = 1e9;
    for (int j = -1; j <= 1; ++j) {
        for (int i = -1; i <= 1; ++i) {
            const int cx = xi + i, cy = yi + j;
            const double sx = cx + 0.5 + (hashUnit(cx, cy, seed) - 0.5) * jitter;
            // The y offset uses a different seed, so a site's x and y displacements are not equal.
            const double sy = cy + 0.5 + (hashUnit(cx, cy, seed ^ 0x5bd1e995u) - 0.5) * jitter;
            const double d = std::sqrt((x - sx) * (x - sx) + (y - sy) * (y - sy));
            // A nearer site pushes the old nearest down to second, so d1 <= d2 always holds. The
            // id is hashed from the winning cell's integer coordinates, so all points sharing a
            // nearest site share its id.
            if (d < c.d1) {
                c.d2 = c.d1;
                c.d1 = d;
                c.cx = sx;
                c.cy = sy;
                c.id = hash3(cx, cy, seed ^ 0x1234567u);
            } else if (d < c.d2) {
                c.d2 = d;
            }
        }
    }
    return c;
}

double smoothstep(double e0, double e1, double x)
{
    // The edges may be given in decreasing order, which flips the ramp. For example,
    // smoothstep(0.3, 0, 0.15) gives t = (0.15 - 0.3) / -0.3 = 0.5, hence 0.5.
    const double t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

Rgb hex(uint32_t rgb)
{
    // Unpacks 0xRRGGBB into channel levels from 0 to 255. For example, 0x336699 gives {51, 102,
    // 153}.
    return {static_cast<float>((rgb >> 16) & 0xFF), static_cast<float>((rgb >> 8) & 0xFF),
            static_cast<float>(rgb & 0xFF)};
}

Rgb mix(Rgb a, Rgb b, double t)
{
    const float k = static_cast<float>(t);
    // t is not clamped, so values outside [0, 1] extrapolate beyond a and b.
    return {a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k};
}

Rgb operator*(Rgb a, double k)
{
    const float f = static_cast<float>(k);
    return {a.r * f, a.g * f, a.b * f};
}

Rgb operator+(Rgb a, Rgb b)
{
    return {a.r + b.r, a.g + b.g, a.b + b.b};
}

static int toByte(double v)
{
    // Rounds half up and clamps to a byte: 127.5 gives 128, -3 gives 0 and 300 gives 255. Rgb
    // channels may therefore run out of range freely until this point.
    return v <= 0 ? 0 : (v >= 255 ? 255 : static_cast<int>(v + 0.5));
}

QRgb toQRgb(Rgb c)
{
    return qRgb(toByte(c.r), toByte(c.g), toByte(c.b));
}

Rgb fromQRgb(QRgb c)
{
    return {static_cast<float>(qRed(c)), static_cast<float>(qGreen(c)),
            static_cast<float>(qBlue(c))};
}

View thumbView(int w, int h)
{
    // At scale 1 with origin 0, output pixel px has its centre at world px + 0.5.
    return View{w, h, 1.0, 0.0, 0.0};
}

View photoView(int thumbW, int thumbH, int w, int h)
{
    View v;
    v.width = w;
    v.height = h;
    // One world unit spans w/thumbW output pixels. Vertically, the output covers h/scale world
    // units, centred on the thumbnail. For example, thumb 200x100 into 600x450 gives scale 3,
    // covers 150 units and oy = -25, reaching 25 units past each edge.
    v.scale = static_cast<double>(w) / thumbW;
    v.ox = 0;
    v.oy = (thumbH - h / v.scale) / 2.0;
    return v;
}

Surface::Surface(const View &v)
    : view(v), height(static_cast<size_t>(v.width) * v.height, 0.0f),
      albedo(static_cast<size_t>(v.width) * v.height)
{
}

void boxBlur(std::vector<float> &f, int w, int h, int radius)
{
    if (radius < 1)
        return;
    // tmp holds the horizontal result, which the vertical pass reads back into f.
    std::vector<float> tmp(f.size());
    const double norm = 1.0 / (2 * radius + 1);
    // Two passes of a box blur give a tent-shaped kernel 4*radius + 1 wide.
    for (int pass = 0; pass < 2; ++pass) {
        for (int y = 0; y < h; ++y) { // horizontal, edges clamped
            const float *row = &f[static_cast<size_t>(y) * w];
            double acc = 0;
            // Primes the window for the first pixel with indices clamped, so border pixels are
            // repeated beyond the edge.
            for (int k = -radius; k <= radius; ++k)
                acc += row[std::clamp(k, 0, w - 1)];
            for (int x = 0; x < w; ++x) {
                tmp[static_cast<size_t>(y) * w + x] = static_cast<float>(acc * norm);
                // Slides the window by adding the sample entering at x + radius + 1 and dropping
                // the one leaving at x - radius. The cost per pixel does not depend on the radius.
                acc += row[std::min(x + radius + 1, w - 1)] - row[std::max(x - radius, 0)];
            }
        }
        for (int x = 0; x < w; ++x) { // vertical
            double acc = 0;
            for (int k = -radius; k <= radius; ++k)
                acc += tmp[static_cast<size_t>(std::clamp(k, 0, h - 1)) * w + x];
            for (int y = 0; y < h; ++y) {
                f[static_cast<size_t>(y) * w + x] = static_cast<float>(acc * norm);
                acc += tmp[static_cast<size_t>(std::min(y + radius + 1, h - 1)) * w + x] -
                       tmp[static_cast<size_t>(std::max(y - radius, 0)) * w + x];
            }
        }
    }
}

Planes blurredPlanes(const QImage &img, int radius)
{
    const int w = img.width(), h = img.height();
    Planes planes;
    for (auto &c : planes.c)
        c.resize(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        // Scanlines are read as QRgb words, so img must hold 32 bits per pixel.
        const auto *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>(y) * w + x;
            planes.c[0][i] = static_cast<float>(qRed(line[x]));
            planes.c[1][i] = static_cast<float>(qGreen(line[x]));
            planes.c[2][i] = static_cast<float>(qBlue(line[x]));
        }
    }
    for (auto &c : planes.c)
        boxBlur(c, w, h, radius);
    return planes;
}

QImage shade(const Surface &s, const Light &light)
{
    const View &v = s.view;
    const int w = v.width, h = v.height;
    QImage img(w, h, QImage::Format_RGB32);
    const double el = light.elevation * M_PI / 180.0;
    // The light's horizontal part is split equally between -x and -y, putting the light at the
    // upper left. For example, at 38 degrees lz is about 0.616 and lx = ly is about -0.557.
    const double lx = -std::cos(el) * M_SQRT1_2, ly = lx, lz = std::sin(el);
    // flat is the brightness of level, unshadowed ground, whose normal gives lam = lz. Dividing by
    // it later leaves flat ground at its albedo.
    const double flat = light.ambient + light.diffuse * lz;
    const double tanEl = std::tan(el);

    std::vector<float> blurred = s.height;
    // The cavity reference is blurred over half of cavityRadius in output pixels, with a minimum
    // of 1. The defaults at scale 3 give a radius of 4.
    boxBlur(blurred, w, h, std::max(1, static_cast<int>(light.cavityRadius * v.scale / 2)));

    const int steps = 10;
    int offset[steps + 1];
    // A step d world units along the diagonal moves d*scale/sqrt(2) pixels on each axis. For
    // example, reach 5 at scale 1 gives 4 pixels at k = 10.
    for (int k = 1; k <= steps; ++k) // pixels towards the light, the same for every pixel
        offset[k] = static_cast<int>(light.shadowReach * k / steps * v.scale * M_SQRT1_2 + 0.5);
    // Clamping to the border lets gradients and shadow samples near the edges read the nearest
    // edge pixel.
    auto at = [&](int x, int y) {
        x = std::clamp(x, 0, w - 1);
        y = std::clamp(y, 0, h - 1);
        return s.height[static_cast<size_t>(y) * w + x];
    };
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const double h0 = at(x, y);
            // Neighbours two pixels apart lie 2/scale world units apart, so the difference is
            // multiplied by scale*0.5 to give a slope per world unit.
            const double gx = (at(x + 1, y) - at(x - 1, y)) * v.scale * 0.5 * light.relief;
            const double gy = (at(x, y + 1) - at(x, y - 1)) * v.scale * 0.5 * light.relief;
            const double inv = 1.0 / std::sqrt(gx * gx + gy * gy + 1.0);
            const double lam = std::max(0.0, (-gx * lx - gy * ly + lz) * inv);
            double occ = 0;
            for (int k = 1; k <= steps; ++k) {
                const double d = light.shadowReach * k / steps; // world units
                const int sx = x - offset[k];
                const int sy = y - offset[k];
                // The ray towards the light rises tanEl per world unit. A sample 0.8 units or more
                // above it counts as fully occluded, and occ keeps the strongest of the ten
                // samples.
                const double above = at(sx, sy) - (h0 + d * tanEl * light.relief);
                occ = std::max(occ, clamp01(above / 0.8));
            }
            const size_t i = static_cast<size_t>(y) * w + x;
            // Points below their blurred surroundings darken and points above it lighten. For
            // example, 1 unit below with cavity 0.25 gives 0.75, and the result is clamped to
            // [0.55, 1.2].
            const double cav = std::clamp(1.0 + (h0 - blurred[i]) * light.cavity, 0.55, 1.2);
            const double lit =
                light.ambient + light.diffuse * lam * (1.0 - occ * light.shadowDepth);
            const double k = lit / flat * cav;
            const Rgb &a = s.albedo[i];
            line[x] = toQRgb(a * k);
        }
    }
    return img;
}

void castShadow(QImage &img, const QImage &mask, int dx, int dy, int blur, double depth)
{
    const int w = img.width(), h = img.height();
    std::vector<float> m(static_cast<size_t>(w) * h, 0.0f);
    for (int y = 0; y < h; ++y) {
        // Pixel (x, y) takes the mask's alpha at (x - dx, y - dy). Where that falls outside the
        // mask, the buffer stays 0 and casts no shadow.
        const int sy = y - dy;
        if (sy < 0 || sy >= mask.height())
            continue;
        const auto *src = reinterpret_cast<const QRgb *>(mask.constScanLine(sy));
        for (int x = 0; x < w; ++x) {
            const int sx = x - dx;
            if (sx >= 0 && sx < mask.width())
                m[static_cast<size_t>(y) * w + x] = qAlpha(src[sx]) / 255.0f;
        }
    }
    boxBlur(m, w, h, blur);
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // Full alpha at depth 0.4 scales every channel by 0.6.
            const double k = 1.0 - depth * m[static_cast<size_t>(y) * w + x];
            line[x] = toQRgb(fromQRgb(line[x]) * k);
        }
    }
}

void finish(QImage &img, const View &v, uint32_t seed, const Finish &f)
{
    const int w = img.width(), h = img.height();
    const double cx = w / 2.0, cy = h / 2.0;
    // rr makes d2 run from 0 at the centre to 1 at the corners. With vignette 0.18, a corner is
    // scaled by 1 - 0.234 - 0.072 = 0.694.
    const double rr = 1.0 / (cx * cx + cy * cy);
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            Rgb c = fromQRgb(line[x]);
            const double lum = 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
            // With the defaults, sat is 0.85, so each channel keeps 85% of its distance from
            // luminance.
            const double sat = 1.0 - f.desaturate + f.saturate;
            c = {static_cast<float>(lum + (c.r - lum) * sat),
                 static_cast<float>(lum + (c.g - lum) * sat),
                 static_cast<float>(lum + (c.b - lum) * sat)};
            // warmth 1 adds 10 levels of red and 4 of green and takes 8 from blue.
            c.r += static_cast<float>(f.warmth * 10);
            c.g += static_cast<float>(f.warmth * 4);
            c.b -= static_cast<float>(f.warmth * 8);
            // Mottle is sampled in world coordinates, so a thumbnail and its enlargement share the
            // same broad tones. Grain uses pixel coordinates and stays one pixel fine.
            const double wx = v.wx(x), wy = v.wy(y);
            const double mottle =
                1.0 + f.mottle * (0.65 * valueNoise(wx * 0.05, wy * 0.05, seed) +
                                  0.35 * valueNoise(wx * 0.6, wy * 0.6, seed + 7));
            const double d2 = ((x - cx) * (x - cx) + (y - cy) * (y - cy)) * rr;
            const double vig = 1.0 - f.vignette * d2 * d2 * 1.3 - f.vignette * d2 * 0.4;
            // The sum of two uniforms minus 1 has a triangular distribution on (-1, 1), which is
            // scaled to grain levels.
            const double n =
                (hashUnit(x, y, seed + 99) + hashUnit(x, y, seed + 98) - 1.0) * f.grain;
            const double k = mottle * vig;
            auto ch = [&](float value) {
                // Every channel ends in the range 9 to 246.
                return std::clamp(static_cast<int>(std::lround(value * k + n)), 9, 246);
            };
            line[x] = qRgb(ch(c.r), ch(c.g), ch(c.b));
        }
    }
}

void brushStrokes(QImage &img, uint32_t seed, double strength)
{
    const int w = img.width(), h = img.height();
    // Samples come from this unchanged copy, not from pixels already smeared.
    const QImage src = img.copy();
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // Each small patch of canvas is dabbed along its own stroke direction.
            const double ang = valueNoise(x * 0.06, y * 0.06, seed) * 2.2;
            const double dx = std::cos(ang), dy = std::sin(ang);
            Rgb acc;
            // Averages five samples at k*strength pixels along the stroke, for k from -2 to 2. For
            // example, strength 1.5 reaches 3 pixels each way.
            for (int k = -2; k <= 2; ++k) {
                const int sx =
                    std::clamp(x + static_cast<int>(std::lround(k * dx * strength)), 0, w - 1);
                const int sy =
                    std::clamp(y + static_cast<int>(std::lround(k * dy * strength)), 0, h - 1);
                acc = acc + fromQRgb(src.pixel(sx, sy));
            }
            acc = acc * 0.2;
            // Columns are hashed in pairs by x/2, and the noise is stretched so its features run
            // longer across than down.
            const double canvas = 1.0 + 0.03 * (hashUnit(x / 2, y, seed + 1) - 0.5) +
                                  0.04 * valueNoise(x * 0.3, y * 0.9, seed + 2);
            line[x] = toQRgb(acc * canvas);
        }
    }
}

bool saveJpeg(const QImage &img, const QString &path, int quality)
{
    QImageWriter writer(path, "jpeg");
    writer.setQuality(quality);
    // Non-progressive writing keeps the file baseline.
    writer.setProgressiveScanWrite(false);
    writer.setOptimizedWrite(true);
    return writer.write(img.convertToFormat(QImage::Format_RGB32));
}

bool saveReadyPixels(const QString &encodedPath, const char *format, const QString &path)
{
    QImageReader reader(encodedPath, format);
    // The file is decoded as the named format whatever its content. Only the name "jpg" selects
    // the opaque path; any other name yields premultiplied ARGB.
    reader.setDecideFormatFromContent(false);
    const bool jpeg = qstrcmp(format, "jpg") == 0;
    const QImage decoded = reader.read().convertToFormat(
        jpeg ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    // A failed read gives a null image, and converting it stays null, so this check catches the
    // failure.
    if (decoded.isNull())
        return false;
    QByteArray bytes;
    bytes.reserve(qsizetype(decoded.width()) * decoded.height() * 4);
    for (int y = 0; y < decoded.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(decoded.constScanLine(y));
        for (int x = 0; x < decoded.width(); ++x) {
            // JPEG words get an opaque alpha byte. Little-endian order puts the bytes in the file
            // as B, G, R, A on any host.
            const quint32 word = qToLittleEndian(quint32(jpeg ? line[x] | 0xff000000u : line[x]));
            bytes.append(reinterpret_cast<const char *>(&word), sizeof word);
        }
    }
    QFile file(path);
    // Succeeds only if the file opens and every byte is written.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool savePng(const QImage &img, const QString &path)
{
    QImageWriter writer(path, "png");
    return writer.write(img);
}

} // namespace paint
