// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/picture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextLayout>

#include <memory>

// The widgets the design builder makes for the lesson's kinds of control.

// A label: plain text, no events but a click where the design gives one. It takes the
// clicks that land on it, so a label lying over a picture shields that part of the picture.
class Label : public QLabel {
    Q_OBJECT
public:
    explicit Label(QWidget *parent);

    int heightForWidth(int width) const override;

    // Where the character at that position of the text is drawn: the top-left corner of its
    // line's box, in the label's coordinates.
    QPoint textPosition(int position) const;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // The text laid out as it is painted: wrapped at word boundaries within the width when the
    // label wraps, every line the lesson font's line height. The layout is kept until the
    // text, font, alignment or width changes: a label is sized, then painted, from one layout.
    const QTextLayout &laidOut(int width) const;

    struct Layout {
        QTextLayout text;
        int width = -1;
        Qt::Alignment alignment;
        bool wrap = false;
        int height = 0;
    };
    mutable std::unique_ptr<Layout> m_layout;
};

// A picture control: shows its picture unscaled from its top-left corner (inside the border,
// if any) and, when a picture is assigned, takes the picture's size.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    PictureBox(bool border, QWidget *parent);

    const Picture &picture() const { return m_picture; }
    void setPicture(const Picture &picture);

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    Picture m_picture;
    bool m_border;
    bool m_pressed = false;
};

// A push button whose caption wraps onto several lines when the button is too narrow for it,
// as the lesson's tall, narrow "Quitter le logiciel" button needs.
class Button : public QPushButton {
    Q_OBJECT
public:
    Button(const QString &text, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A single-line text box with no maximum length. Enter (the main key or the keypad's) is
// reported as the key code 13 and goes no further: the box inserts nothing for it and no
// parent window sees it, so a handler may unload the window from there.
class TextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit TextBox(QWidget *parent);

signals:
    void keyPress(int keyAscii);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

// An editable drop-down whose typed text never selects an item: Qt's combo box would pick
// the item matching the field when editing finishes (Enter or focus loss), so its items are
// kept in a model that matches nothing.
class ComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit ComboBox(QWidget *parent);

    void clear();                     // removes every item and empties the field
    void append(const QString &item); // adds an item without selecting it
};

// A line or a shape outline: decoration only, clicks pass through to what lies beneath.
class Drawing : public QWidget {
    Q_OBJECT
public:
    enum Figure { Line, Rectangle, RoundedRectangle };
    Drawing(Figure figure, QWidget *parent);

    void setLine(const QLine &line, int width, bool dotted, const QColor &colour);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Figure m_form;
    QLine m_line;
    int m_width = 1;
    bool m_dotted = false;
    QColor m_colour;
};
