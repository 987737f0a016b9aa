#include "look/style.h"

#include "assets/catalogue.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

#include <cmath>
#include <future>

#if __has_include(<dlfcn.h>)
#include <dlfcn.h>
#endif

Control signature(const char *name, int left, int top)
{
    return label(name, -1, {left, top, 585, 195}, QStringLiteral("tmazoli"))
        .colour(Colour::Signature)
        .autoSized();
}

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

QFont lessonFont(double points, int style)
{
    QFont font(lessonFamily());
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize(points));
    if (const Classic *c = classic(font.pixelSize());
        c && lessonFamily() != QLatin1String("MS Sans Serif"))
        font.setStretch(c->stretch);
    font.setBold(style & Bold);
    font.setUnderline(style & Underline);
    return font;
}

namespace {

// Fusion, except that a coloured button shows a flat face in its own colour with a raised
// edge, as the lesson's coloured buttons always looked, rather than Fusion's gradient.
class LessonStyle : public QProxyStyle {
public:
    LessonStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        if (element == PE_PanelButtonCommand && widget && widget->property("graphical").toBool()) {
            drawFlatFace(option, painter);
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        // A feedback message has one plain OK button, without a picture on it.
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

private:
    static void drawFlatFace(const QStyleOption *option, QPainter *painter)
    {
        const QRect r = option->rect.adjusted(0, 0, -1, -1);
        const bool sunken = option->state & State_Sunken;
        painter->save();
        painter->fillRect(option->rect, option->palette.color(QPalette::Button));
        painter->setPen(sunken ? QColor(Qt::black) : QColor(Qt::white));
        painter->drawLine(r.topLeft(), r.topRight());
        painter->drawLine(r.topLeft(), r.bottomLeft());
        painter->setPen(sunken ? QColor(Qt::white) : QColor(Qt::black));
        painter->drawLine(r.bottomLeft(), r.bottomRight());
        painter->drawLine(r.topRight(), r.bottomRight());
        painter->setPen(QColor(0x80, 0x80, 0x80));
        if (!sunken) {
            painter->drawLine(r.bottomLeft() + QPoint(1, -1), r.bottomRight() + QPoint(-1, -1));
            painter->drawLine(r.topRight() + QPoint(-1, 1), r.bottomRight() + QPoint(-1, -1));
        }
        if (option->state & State_HasFocus) {
            QPen dots(Qt::black, 1, Qt::DotLine);
            painter->setPen(dots);
            painter->drawRect(r.adjusted(3, 3, -3, -3));
        }
        painter->restore();
    }
};

} // namespace

void setUpLook(QApplication &app)
{
    app.setStyle(new LessonStyle);
    app.setFont(lessonFont());
}

Qt::WindowFlags lessonWindowFlags(bool controlBox)
{
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::MSWindowsFixedSizeDialogHint;
    if (controlBox)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    return flags;
}

QCursor pointerCursor(Pointer pointer)
{
    switch (pointer) {
    case Pointer::Loupe: {
        static const QCursor loupe(QPixmap::fromImage(Catalogue::image("curseur_loupe")),
                                   Catalogue::kLoupeHotSpot.x(), Catalogue::kLoupeHotSpot.y());
        return loupe;
    }
    case Pointer::Hand: {
        static const QCursor hand(QPixmap::fromImage(Catalogue::image("curseur_main")),
                                  Catalogue::kHandHotSpot.x(), Catalogue::kHandHotSpot.y());
        return hand;
    }
    case Pointer::Default:
        break;
    }
    return QCursor();
}
