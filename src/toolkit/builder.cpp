// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/builder.h"

#include "toolkit/controls.h"
#include "toolkit/fonts.h"
#include "toolkit/form.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <map>

namespace {

void setColours(QWidget *w, const Control &c, QPalette::ColorRole backRole,
                QPalette::ColorRole foreRole)
{
    QPalette p = w->palette();
    if (c.back.isValid())
        p.setColor(backRole, c.back);
    if (c.fore.isValid()) {
        p.setColor(foreRole, c.fore);
        p.setColor(QPalette::Disabled, foreRole, c.fore);
    }
    w->setPalette(p);
}

QWidget *makeLabel(QWidget *parent, const Control &c)
{
    auto *w = new Label(parent);
    w->setFont(lessonFont(c.points, c.style));
    w->setText(c.text);
    w->setAlignment((c.centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
    // A label that does not size itself wraps within its box; an auto-size label with word
    // wrap keeps its width and grows downwards.
    w->setWordWrap(!c.autoSize || c.wordWrap);
    setColours(w, c, QPalette::Window, QPalette::WindowText);
    w->setAutoFillBackground(c.back.isValid());
    if (c.border) {
        w->setFrameStyle(QFrame::Box | QFrame::Plain);
        w->setLineWidth(1);
    }
    QRect r = c.rect.toPixels();
    if (c.autoSize) {
        const int frame = 2 * w->frameWidth();
        if (c.wordWrap) {
            r.setHeight(w->heightForWidth(r.width()));
        } else {
            const QFontMetrics fm(w->font());
            r.setSize(QSize(fm.horizontalAdvance(c.text) + frame, lineHeight(w->font()) + frame));
        }
    }
    w->setGeometry(r);
    return w;
}

QWidget *makeButton(QWidget *parent, const Control &c)
{
    auto *w = new Button(c.text, parent);
    w->setFont(lessonFont(c.points, c.style));
    if (c.graphical) {
        setColours(w, c, QPalette::Button, QPalette::ButtonText);
        w->setProperty("graphical", true);
    }
    w->setGeometry(c.rect.toPixels());
    return w;
}

QWidget *makeTextBox(QWidget *parent, const Control &c)
{
    auto *w = new TextBox(parent);
    w->setFont(lessonFont(c.points, c.style));
    if (c.centred)
        w->setAlignment(Qt::AlignHCenter);
    setColours(w, c, QPalette::Base, QPalette::Text);
    w->setGeometry(c.rect.toPixels());
    return w;
}

QWidget *makeComboBox(QWidget *parent, const Control &c)
{
    auto *w = new ComboBox(parent);
    w->setFont(lessonFont(c.points, c.style));
    w->setGeometry(c.rect.toPixels());
    return w;
}

QWidget *makeCheckBox(QWidget *parent, const Control &c)
{
    auto *w = new QCheckBox(c.text, parent);
    w->setFont(lessonFont(c.points, c.style));
    // Like every button, a check box fills its background with the palette's button colour,
    // not the window's; its text is drawn in the window's text colour.
    setColours(w, c, w->backgroundRole(), QPalette::WindowText);
    w->setAutoFillBackground(c.back.isValid());
    w->setGeometry(c.rect.toPixels());
    return w;
}

QWidget *makePicture(Form &form, const Control &c)
{
    auto *w = new PictureBox(c.border, &form);
    w->setGeometry(c.rect.toPixels());
    return w;
}

// Each window load makes picture objects of its own, one per picture: controls of the load
// that show the same picture share it. Pictures and pointers are asked for once every control
// is made, which leaves those decoded early for this window the most time to be ready.
void givePictures(Form &form, const Design &controls, const PictureProvider &pictures)
{
    std::map<PictureId, Picture> loaded;
    for (const Control &c : controls) {
        auto *w = form.control<QWidget>(c.name, c.index);
        if (!w)
            continue;
        if (c.kind == Kind::Picture && c.shows) {
            auto it = loaded.find(*c.shows);
            if (it == loaded.end())
                it = loaded.emplace(*c.shows, pictures.picture(*c.shows)).first;
            static_cast<PictureBox *>(w)->setPicture(it->second);
        }
        if (c.pointer != Pointer::Default)
            form.setPointer(w, c.pointer);
    }
}

QWidget *makeDrawing(QWidget *parent, const Control &c)
{
    if (c.kind == Kind::Line) {
        // A line is given by its end points; its widget just covers them.
        const QLine line(px(c.rect.left), px(c.rect.top), px(c.rect.width), px(c.rect.height));
        const int pad = (c.lineWidth + 1) / 2 + 1;
        const QRect box = QRect(line.p1(), line.p2()).normalized().adjusted(-pad, -pad, pad, pad);
        auto *w = new Drawing(Drawing::Line, parent);
        w->setGeometry(box);
        w->setLine(line.translated(-box.topLeft()), c.lineWidth, c.dotted, c.fore);
        return w;
    }
    auto *w =
        new Drawing(c.kind == Kind::Shape ? Drawing::Rectangle : Drawing::RoundedRectangle, parent);
    w->setGeometry(c.rect.toPixels());
    return w;
}

QWidget *makeWidget(Form &form, const Control &c)
{
    switch (c.kind) {
    case Kind::Label:
        return makeLabel(&form, c);
    case Kind::Button:
        return makeButton(&form, c);
    case Kind::TextBox:
        return makeTextBox(&form, c);
    case Kind::ComboBox:
        return makeComboBox(&form, c);
    case Kind::CheckBox:
        return makeCheckBox(&form, c);
    case Kind::Picture:
        return makePicture(form, c);
    case Kind::Line:
    case Kind::Shape:
    case Kind::RoundedShape:
        return makeDrawing(&form, c);
    case Kind::Timer:
        break;
    }
    return nullptr;
}

// Controls that show no text of their own are named from the texts the lesson already has:
// a text box from its prompt, a drop-down or a picture from its tool-tip or its tag.
void nameForScreenReaders(const Form &form, const Design &controls)
{
    for (const Control &c : controls) {
        auto *w = form.control<QWidget>(c.name, c.index);
        if (!w)
            continue;
        if (c.prompt) {
            if (const auto *prompt = form.control<QLabel>(c.prompt))
                w->setAccessibleName(prompt->text());
        } else if (c.kind == Kind::ComboBox || c.kind == Kind::Picture || c.kind == Kind::TextBox) {
            w->setAccessibleName(c.toolTip.isEmpty() ? c.tag : c.toolTip);
        }
    }
}

} // namespace

std::vector<PictureId> picturesOf(const WindowDesign &window, const Design &controls)
{
    std::vector<PictureId> shown;
    const auto add = [&shown](PictureId id) {
        if (std::find(shown.begin(), shown.end(), id) == shown.end())
            shown.push_back(id);
    };
    if (window.picture)
        add(*window.picture);
    for (const Control &c : controls) {
        if (c.kind == Kind::Picture && c.shows)
            add(*c.shows);
    }
    return shown;
}

QString tagOf(const QObject *control)
{
    return control ? control->property("tag").toString() : QString();
}

void buildControls(Form &form, const Design &controls, const PictureProvider &pictures)
{
    // The table lists controls from front to back and Qt stacks later siblings on top, so the
    // controls are made from the back of the table to its front.
    for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
        const Control &c = *it;
        QObject *object = nullptr;
        if (c.kind == Kind::Timer) {
            auto *timer = new QTimer(&form);
            timer->setInterval(c.interval);
            // The copy time is counted in ticks: a coarse timer could cut it by 5 %.
            timer->setTimerType(Qt::PreciseTimer);
            object = timer;
        } else {
            QWidget *w = makeWidget(form, c);
            w->setEnabled(c.enabled);
            if (!c.toolTip.isEmpty())
                w->setToolTip(c.toolTip);
            w->setVisible(c.visible);
            object = w;
        }
        const QString name = QLatin1String(c.name);
        object->setObjectName(c.index < 0 ? name : name + QString::number(c.index));
        if (!c.tag.isEmpty())
            object->setProperty("tag", c.tag);
        form.m_controls[{name, c.index}] = object;
    }
    givePictures(form, controls, pictures);
    nameForScreenReaders(form, controls);
}
