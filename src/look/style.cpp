#include "look/style.h"

#include "assets/catalogue.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPixmap>
#include <QStyleFactory>

#include <cmath>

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

QString lessonFamily()
{
    static const QString family = [] {
        const QStringList installed = QFontDatabase::families();
        for (const char *name : {"MS Sans Serif", "Liberation Sans"}) {
            if (installed.contains(QLatin1String(name), Qt::CaseInsensitive))
                return QString::fromLatin1(name);
        }
        return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    }();
    return family;
}

QFont lessonFont(double points, int style)
{
    QFont font(lessonFamily());
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize(points));
    font.setBold(style & Bold);
    font.setUnderline(style & Underline);
    return font;
}

void setUpLook(QApplication &app)
{
    if (QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        app.setStyle(fusion);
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
