// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/fonts.h"
#include "toolkit/picture_provider.h"
#include "toolkit/twips.h"

#include <QColor>
#include <QString>

#include <optional>
#include <vector>

// A window's design as data: what the builder turns into widgets. Each stage lists its
// controls from front to back, exactly as the lesson's layout tables do.

enum class Kind {
    Label,
    Button,
    TextBox,
    ComboBox,
    CheckBox,
    Picture,
    Line,
    Shape,
    RoundedShape,
    Timer
};

struct Control {
    Kind kind = Kind::Label;
    const char *name = "";
    int index = -1; // -1: a control of its own; 0, 1, ...: a member of a control array
    TwipsRect rect; // for a line: the end points x1, y1, x2, y2
    QString text;
    double points = 8.25;
    FontStyles style;
    QColor fore; // invalid: the system's colour
    QColor back; // invalid: transparent for labels, the system's colour for the rest
    bool visible = true;
    bool enabled = true;
    bool autoSize = false;
    bool wordWrap = false; // with autoSize: keep the width, grow downwards
    bool centred = false;
    bool border = false;
    bool graphical = false; // a button whose face takes its background colour
    bool dotted = false;
    int lineWidth = 1;
    int interval = 0; // timers, in ms
    QString tag;
    QString toolTip;
    Pointer pointer = Pointer::Default;
    std::optional<PictureId> shows; // a picture control's picture, from the window's pictures
    const char *prompt = nullptr;   // the label whose text names this control for screen readers

    // Small setters so that a design table reads like the lesson's own tables.
    Control font(double pt, FontStyles s = {}) const
    {
        return with([&](Control &c) { c.points = pt, c.style = s; });
    }
    Control colour(QRgb text) const
    {
        return with([&](Control &c) { c.fore = QColor(text); });
    }
    Control background(QRgb rgb) const
    {
        return with([&](Control &c) { c.back = QColor(rgb); });
    }
    Control face(QRgb rgb) const
    {
        return with([&](Control &c) { c.back = QColor(rgb), c.graphical = true; });
    }
    Control hidden() const
    {
        return with([](Control &c) { c.visible = false; });
    }
    Control disabled() const
    {
        return with([](Control &c) { c.enabled = false; });
    }
    Control autoSized() const
    {
        return with([](Control &c) { c.autoSize = true; });
    }
    Control grows() const
    {
        return with([](Control &c) { c.autoSize = true, c.wordWrap = true; });
    }
    Control centre() const
    {
        return with([](Control &c) { c.centred = true; });
    }
    Control bordered() const
    {
        return with([](Control &c) { c.border = true; });
    }
    Control dots() const
    {
        return with([](Control &c) { c.dotted = true; });
    }
    Control width(int w) const
    {
        return with([&](Control &c) { c.lineWidth = w; });
    }
    Control tagged(const QString &t) const
    {
        return with([&](Control &c) { c.tag = t; });
    }
    Control tip(const QString &t) const
    {
        return with([&](Control &c) { c.toolTip = t; });
    }
    Control promptedBy(const char *labelName) const
    {
        return with([&](Control &c) { c.prompt = labelName; });
    }
    Control pointing(Pointer p) const
    {
        return with([&](Control &c) { c.pointer = p; });
    }

private:
    template <class F> Control with(F change) const
    {
        Control c = *this;
        change(c);
        return c;
    }
};

using Design = std::vector<Control>;

// The rows of a design table, by kind of control.
namespace design {

inline Control make(Kind kind, const char *name, int index, TwipsRect r, const QString &text = {})
{
    Control c;
    c.kind = kind, c.name = name, c.index = index, c.rect = r, c.text = text;
    return c;
}
inline Control label(const char *name, int index, TwipsRect r, const QString &text)
{
    return make(Kind::Label, name, index, r, text);
}
inline Control button(const char *name, int index, TwipsRect r, const QString &text)
{
    return make(Kind::Button, name, index, r, text);
}
inline Control textBox(const char *name, int index, TwipsRect r)
{
    return make(Kind::TextBox, name, index, r);
}
inline Control comboBox(const char *name, int index, TwipsRect r)
{
    return make(Kind::ComboBox, name, index, r);
}
inline Control checkBox(const char *name, int index, TwipsRect r, const QString &text)
{
    return make(Kind::CheckBox, name, index, r, text);
}
inline Control picture(const char *name, int index, TwipsRect r)
{
    return make(Kind::Picture, name, index, r);
}
inline Control picture(const char *name, int index, TwipsRect r, PictureId shows)
{
    Control c = make(Kind::Picture, name, index, r);
    c.shows = shows;
    return c;
}
inline Control line(const char *name, int x1, int y1, int x2, int y2)
{
    return make(Kind::Line, name, -1, {x1, y1, x2, y2});
}
inline Control shape(const char *name, TwipsRect r)
{
    return make(Kind::Shape, name, -1, r);
}
inline Control roundedShape(const char *name, TwipsRect r)
{
    return make(Kind::RoundedShape, name, -1, r);
}
inline Control timer(const char *name, int interval)
{
    Control c = make(Kind::Timer, name, -1, {});
    c.interval = interval;
    c.enabled = false;
    return c;
}

} // namespace design

// A window's own settings.
struct WindowDesign {
    const char *name;
    QString caption;
    int clientWidth; // twips
    int clientHeight;
    int startUpPosition;                   // 2: centred on the screen; 3: the system's placement
    QColor background;                     // used where the window has no background picture
    bool controlBox;                       // only the photo viewer has one
    std::optional<PictureId> picture = {}; // the background picture, drawn unscaled
};

// The pictures a load of the window shows: its background, then its controls' in the table's
// order, each once.
std::vector<PictureId> picturesOf(const WindowDesign &window, const Design &controls);

// The keyboard focus order of a window: control names and indexes.
struct FocusEntry {
    const char *name;
    int index = -1;
};
using FocusOrder = std::vector<FocusEntry>;
