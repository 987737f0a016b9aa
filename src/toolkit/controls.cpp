// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/controls.h"

#include "toolkit/fonts.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <limits>

namespace {
// Pixels a single border adds on each side of a picture control.
constexpr int kBorder = 2;
} // namespace

Label::Label(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setMargin(0);
    setIndent(0);
}

const QTextLayout &Label::laidOut(int width) const
{
    // Only the horizontal part of the alignment changes where lines fall, so the vertical AlignTop
    // is left out of the comparison key.
    const Qt::Alignment alignment = this->alignment() & Qt::AlignHorizontal_Mask;
    Layout *kept = m_layout.get();
    // The stored text and font are compared with the label's current ones, so setText or setFont
    // invalidates the layout without any other notice.
    if (kept && kept->width == width && kept->alignment == alignment && kept->wrap == wordWrap() &&
        kept->text.text() == text() && kept->text.font() == font())
        return kept->text;
    // A fresh Layout starts with height 0, which the loop below accumulates.
    m_layout = std::make_unique<Layout>();
    Layout &l = *m_layout;
    l.width = width;
    l.alignment = alignment;
    l.wrap = wordWrap();
    l.text.setText(text());
    QTextOption option(alignment);
    option.setWrapMode(l.wrap ? QTextOption::WordWrap : QTextOption::NoWrap);
    l.text.setTextOption(option);
    l.text.setFont(font());
    const int step = lineHeight(font());
    // Each line gets the lesson line height as its step and sits centred in it: a step of 18 with
    // a font height of 15 gives a lead of 1, so lines start at y = 1, 19, 37.
    const int lead = (step - QFontMetrics(font()).height()) / 2;
    l.text.beginLayout();
    for (QTextLine line = l.text.createLine(); line.isValid(); line = l.text.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, l.height + lead));
        l.height += step;
    }
    l.text.endLayout();
    return l.text;
}

int Label::heightForWidth(int width) const
{
    const int frame = 2 * frameWidth();
    // Lays out the contents width, which is the widget width less the frame on both sides, then
    // adds the frame back; the cached layout serves the next paint at that width.
    laidOut(width - frame);
    return m_layout->height + frame;
}

QPoint Label::textPosition(int position) const
{
    const QTextLayout &layout = laidOut(contentsRect().width());
    const int step = lineHeight(font());
    // The y offset is i * step, not the line's own y, so it gives the top of the line's box
    // without the lead.
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        if (position >= line.textStart() && position < line.textStart() + line.textLength())
            return contentsRect().topLeft() + QPoint(int(line.cursorToX(position)), i * step);
    }
    // A position past the last character, or in an empty text, falls back to the contents'
    // top-left corner.
    return contentsRect().topLeft();
}

void Label::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawFrame(&painter);
    const QTextLayout &layout = laidOut(contentsRect().width());
    // WindowText is the role setColours fills with the design's foreground colour.
    painter.setPen(palette().color(QPalette::WindowText));
    layout.draw(&painter, contentsRect().topLeft());
}

void Label::mousePressEvent(QMouseEvent *event)
{
    // Accepting the press keeps it from reaching the widget beneath.
    event->accept();
}

void Label::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

PictureBox::PictureBox(bool border, QWidget *parent) : QWidget(parent), m_border(border) {}

void PictureBox::setPicture(const Picture &picture)
{
    m_picture = picture;
    if (!picture.isEmpty()) {
        const int frame = m_border ? 2 * kBorder : 0;
        // A border adds 2 * kBorder to each dimension: a 100×80 picture makes a 104×84 control. An
        // empty picture leaves the size unchanged.
        resize(picture.size() + QSize(frame, frame));
    }
    update();
}

void PictureBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int inset = m_border ? kBorder : 0;
    drawPicture(painter, QPoint(inset, inset), m_picture);
    if (m_border) {
        // A sunken single border, two pixels wide: shadow above and left, light below and
        // right. Filled rectangles, so that no pixel of the picture is covered.
        const int w = width();
        const int h = height();
        const auto edge = [&](int inset, QPalette::ColorRole topLeft,
                              QPalette::ColorRole bottomRight) {
            const int span = 1;
            painter.fillRect(inset, inset, w - 2 * inset, span, palette().color(topLeft));
            painter.fillRect(inset, inset, span, h - 2 * inset, palette().color(topLeft));
            painter.fillRect(inset, h - 1 - inset, w - 2 * inset, span,
                             palette().color(bottomRight));
            painter.fillRect(w - 1 - inset, inset, span, h - 2 * inset,
                             palette().color(bottomRight));
        };
        // The outer ring, at inset 0, uses Dark and Light, and the inner ring, at inset 1, uses
        // Shadow and Midlight. Both rings lie within the kBorder inset of the picture.
        edge(0, QPalette::Dark, QPalette::Light);
        edge(1, QPalette::Shadow, QPalette::Midlight);
    }
}

void PictureBox::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
}

void PictureBox::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    const bool inside = rect().contains(event->position().toPoint());
    // A click needs a left press on this box and a left release inside it; any release clears the
    // flag.
    if (event->button() == Qt::LeftButton && m_pressed && inside) {
        m_pressed = false;
        emit clicked();
    }
    m_pressed = false;
}

Button::Button(const QString &text, QWidget *parent) : QPushButton(text, parent)
{
    setAutoDefault(false);
    setDefault(false);
}

void Button::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The style draws only the bevel; the caption is drawn below with wrapping, inset by 3 and 2
    // pixels, and moved one pixel right and down while pressed.
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    const int shift = isDown() ? 1 : 0;
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(rect().adjusted(3 + shift, 2 + shift, -3 + shift, -2 + shift),
                     Qt::AlignCenter | Qt::TextWordWrap, text());
}

TextBox::TextBox(QWidget *parent) : QLineEdit(parent)
{
    // The lesson's boxes have no maximum length: a long paste reaches the check whole.
    setMaxLength(std::numeric_limits<int>::max());
}

void TextBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        // 13 is the carriage-return code; returning without calling the base class stops the key
        // here.
        emit keyPress(13);
        return;
    }
    QLineEdit::keyPressEvent(event);
}

namespace {
class NoMatchModel : public QStandardItemModel {
public:
    using QStandardItemModel::QStandardItemModel;
    QModelIndexList match(const QModelIndex &, int, const QVariant &, int,
                          Qt::MatchFlags) const override
    {
        // With no matches, finishing an edit never selects an item from the typed text.
        return {};
    }
};
} // namespace

ComboBox::ComboBox(QWidget *parent) : QComboBox(parent)
{
    setModel(new NoMatchModel(this));
    setEditable(true);
    // Typed text is never added as an item, and no completer suggests items.
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    setMaxVisibleItems(8);
}

void ComboBox::clear()
{
    QComboBox::clear();
    setCurrentIndex(-1);
    clearEditText();
}

void ComboBox::append(const QString &item)
{
    addItem(item);
    // Qt makes the first item added current; the lesson's lists start with none selected.
    setCurrentIndex(-1);
    clearEditText();
}

Drawing::Drawing(Figure figure, QWidget *parent) : QWidget(parent), m_form(figure)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void Drawing::setLine(const QLine &line, int width, bool dotted, const QColor &colour)
{
    m_line = line;
    m_width = width;
    m_dotted = dotted;
    m_colour = colour;
    update();
}

void Drawing::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // When the colour is invalid, the pen falls back to the palette's window text colour.
    QPen pen(m_colour.isValid() ? m_colour : palette().color(QPalette::WindowText));
    pen.setWidth(m_width);
    pen.setStyle(m_dotted ? Qt::DotLine : Qt::SolidLine);
    painter.setPen(pen);
    switch (m_form) {
    case Line:
        painter.drawLine(m_line);
        break;
    case Rectangle:
        // Shrinking by one keeps the right and bottom strokes of the pen inside the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        break;
    case RoundedRectangle:
        painter.setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset with antialiasing keeps the rounded outline within bounds.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        break;
    }
}
