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
    int pixels;     // the lesson's font size
    int lineHeight; // the classic face's line height at that size
    int stretch;    // widening of the stand-in face to the classic face's widths, in %
};
constexpr Classic kClassic[] = {
    {11, 13, 112}, {13, 16, 103}, {16, 20, 100}, {18, 24, 104}, {24, 32, 104}};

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
        c && lessonFamily() != QLatin1String("MS Sans Serif"))
        font.setStretch(c->stretch);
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
