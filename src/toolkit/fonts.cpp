// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/fonts.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>

#include <cmath>
#include <future>

#if __has_include(<dlfcn.h>)
#include <dlfcn.h>
#endif

int pixelSize(double points)
{
    return int(std::lround(points * 96.0 / 72.0));
}

namespace {
std::future<int> &fontConfiguration()
{
    static std::future<int> reading;
    return reading;
}
} // namespace

void readFontConfigurationEarly()
{
#if __has_include(<dlfcn.h>)
    // Qt's font database reads the configuration through fontconfig's FcInit the first time a
    // text is measured: parsing its files is the longest single step before the first window.
    // The library is already loaded with Qt's, so the function is looked up rather than linked;
    // where Qt uses no fontconfig there is nothing to read early.
    using Init = int (*)();
    if (const auto init = reinterpret_cast<Init>(dlsym(RTLD_DEFAULT, "FcInit")))
        fontConfiguration() = std::async(std::launch::async, init);
#endif
}

QString lessonFamily()
{
    static const QString family = [] {
        if (fontConfiguration().valid())
            fontConfiguration().get();
        const QStringList installed = QFontDatabase::families();
        for (const char *name : {"MS Sans Serif", "Liberation Sans"}) {
            if (installed.contains(QLatin1String(name), Qt::CaseInsensitive))
                return QString::fromLatin1(name);
        }
        return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    }();
    return family;
}

namespace {
struct Classic {
    int pixels;       // the lesson's font size
    int lineHeight;   // the classic face's line height at that size
    int stretch;      // widening of the stand-in face to the classic face's widths, in %
    bool wholePixels; // the stand-in hinted fully, its glyphs on whole pixels
};
// Up to 16 pixels the stand-in face is hinted fully, as the classic bitmap face is drawn: crisp
// stems, whole-pixel advances, and each glyph rasterised once instead of at several sub-pixel
// offsets (5 M of the 75 M instructions to the start window's first paint). Its lines stay
// within 3.5 % of their designed widths there. At 18 and 24 pixels full hinting widens lines by 2
// to 4 %, and the course sheets' drop-down lists, which sit over words of their 18-pixel paragraph,
// would miss them.
constexpr Classic kClassic[] = {{11, 13, 112, true},
                                {13, 16, 103, true},
                                {16, 20, 100, true},
                                {18, 24, 104, false},
                                {24, 32, 104, false}};

const Classic *classic(int pixels)
{
    for (const Classic &c : kClassic) {
        if (c.pixels == pixels)
            return &c;
    }
    return nullptr;
}
} // namespace

int lineHeight(const QFont &font)
{
    const Classic *c = classic(font.pixelSize());
    return c && font.family() != QLatin1String("MS Sans Serif") ? c->lineHeight
                                                                : QFontMetrics(font).height();
}

QFont lessonFont(double points, FontStyles style)
{
    QFont font(lessonFamily());
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize(points));
    if (const Classic *c = classic(font.pixelSize());
        c && lessonFamily() != QLatin1String("MS Sans Serif")) {
        font.setStretch(c->stretch);
        // Set either way, so that a widget never takes its window font's hinting.
        font.setHintingPreference(c->wholePixels ? QFont::PreferFullHinting
                                                 : QFont::PreferDefaultHinting);
    }
    font.setBold(style.testFlag(FontStyle::Bold));
    font.setUnderline(style.testFlag(FontStyle::Underline));
    return font;
}

Qt::WindowFlags lessonWindowFlags(bool controlBox)
{
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::MSWindowsFixedSizeDialogHint;
    if (controlBox)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    return flags;
}
