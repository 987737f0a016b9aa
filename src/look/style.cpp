// SPDX-License-Identifier: GPL-3.0-or-later
#include "look/style.h"

#include "toolkit/fonts.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

namespace design {

// Every signature shares its text, colour and sizing; a caller gives only the control name and the
// position of its top-left corner.
Control signature(const char *name, int left, int top)
{
    return label(name, -1, {left, top, 585, 195}, QStringLiteral("tmazoli"))
        .colour(Colour::Signature)
        .autoSized();
}

} // namespace design

namespace {

// Fusion, except that a coloured button shows a flat face in its own colour with a raised
// edge, as the lesson's coloured buttons always looked, rather than Fusion's gradient.
class LessonStyle : public QProxyStyle {
public:
    // The proxy wraps Fusion, so any element or hint not handled below is drawn or answered by
    // Fusion unchanged.
    LessonStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        // Only command-button panels of a widget whose "graphical" property is true get the flat
        // face; with a null widget, or any other element, Fusion paints as usual.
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
        // The edges are drawn on a rectangle one pixel smaller: for a button 100 by 30, r ends at
        // x 98 and y 28, against 99 and 29 for the full rect.
        const QRect r = option->rect.adjusted(0, 0, -1, -1);
        const bool sunken = option->state & State_Sunken;
        // Pens are saved and restored so that none of these changes reaches whatever the painter
        // draws next.
        painter->save();
        painter->fillRect(option->rect, option->palette.color(QPalette::Button));
        // When raised, the top and left are white and the bottom and right black; when sunken, the
        // two swap, so the edge looks pressed in.
        painter->setPen(sunken ? QColor(Qt::black) : QColor(Qt::white));
        painter->drawLine(r.topLeft(), r.topRight());
        painter->drawLine(r.topLeft(), r.bottomLeft());
        painter->setPen(sunken ? QColor(Qt::white) : QColor(Qt::black));
        painter->drawLine(r.bottomLeft(), r.bottomRight());
        painter->drawLine(r.topRight(), r.bottomRight());
        // The grey inner shadow, one pixel inside the bottom and right edges, appears only on a
        // raised button.
        painter->setPen(QColor(0x80, 0x80, 0x80));
        if (!sunken) {
            painter->drawLine(r.bottomLeft() + QPoint(1, -1), r.bottomRight() + QPoint(-1, -1));
            painter->drawLine(r.topRight() + QPoint(-1, 1), r.bottomRight() + QPoint(-1, -1));
        }
        // The dotted focus frame sits 3 pixels inside the edge and is drawn in both states, over
        // the face.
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
    // The application owns the style it is given; the font set next becomes the default for every
    // widget made afterwards.
    app.setStyle(new LessonStyle);
    app.setFont(lessonFont());
}
