// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/form.h"

#include <QPointer>

#include <functional>

class Label;
class PictureBox;
class QPushButton;

// The photo viewer: a large photograph with its caption, shown modally over the window that
// asks for it (its owner). It is loaded afresh for every photograph.
class FrmImg : public Form {
    Q_OBJECT
public:
    FrmImg();

    void Command1_Click();

    Label *Label1;
    QPushButton *Command1;
    PictureBox *Img;

signals:
    void closed();

protected:
    void hideEvent(QHideEvent *event) override;
};

// A viewer made ready to be shown, or the reason it could not be.
struct PreparedPhoto {
    QPointer<FrmImg> viewer;
    QPointer<QWidget> owner; // gets the keyboard back once the viewer or the message is closed
    QString failure;         // the message the pupil sees instead, when the file cannot be shown
};

// The margins the stages ask for (twips), below the photograph and its caption.
namespace PhotoMargin {
constexpr int Usual = 550;
constexpr int Tall = 750; // the photographs of stage 3 and the environments of stage 1
} // namespace PhotoMargin

// The photograph's file: the program folder, the platform's separator, the prefix, the
// number in decimal and ".jpg".
QString photoPath(const QString &prefix, int number);

// Loads the viewer hidden, loads the photograph into it, sets the caption and sets the
// window's outer height to the photograph's height plus the caption's plus the margin (twips),
// the frame being as high as the owner's.
PreparedPhoto PreparePhoto(QWidget *owner, const QString &prefix, int number,
                           const QString &caption, int margin);

// Shows a prepared viewer modally and returns once it is closed; shows the failure message
// instead when the photograph could not be loaded.
void ShowPrepared(PreparedPhoto &photo);

// Tests may record what the stages ask for instead of opening the viewer.
using PhotoRecorder =
    std::function<void(const QString &prefix, int number, const QString &caption, int margin)>;
void setPhotoRecorder(PhotoRecorder recorder);

// Both steps at once, for the callers that change no pointer in between.
void ShowPhoto(QWidget *owner, const QString &prefix, int number, const QString &caption,
               int margin);
