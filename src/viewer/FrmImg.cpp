// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/FrmImg.h"

#include "assets/catalogue.h"
#include "look/style.h"
#include "toolkit/controls.h"
#include "toolkit/message.h"
#include "toolkit/program.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace {

// The window's fixed parameters are built once at start-up and shared by every viewer that is
// created.
const WindowDesign kWindow{"FrmImg", u"Photo"_s, 10305, 8190, 3, QColor(Colour::Viewer), true};

// Command1 is the only entry in the focus order, so the close button gets the keyboard when the
// viewer opens.
const FocusOrder kFocus{{"Command1"}};

const Design &controls()
{
    using namespace design;
    // A function-local static, so the table is built on the first call and every later viewer
    // reuses it.
    static const Design table = {
        // The caption never grows: text that does not fit its box stays cut.
        label("Label1", -1, {150, 45, 9855, 495}, {}).colour(Colour::ViewerText).font(9.75),
        button("Command1", -1, {9375, 4065, 750, 495}, u"Fermer"_s).font(8.25, FontStyle::Bold),
        picture("Img", -1, {315, 630, 8565, 7320}),
    };
    return table;
}

// Height in pixels of the frame and title bar that the platform gives the owner window (zero
// where no window manager runs).
int frameExtraHeight(const QWidget *owner)
{
    // With no owner, or an owner not on screen, the viewer's height comes from the design values
    // alone.
    if (!owner || !owner->isVisible())
        return 0;
    // The outer height minus the client height: an owner 600 px high outside and 570 inside gives
    // 30. qMax keeps an odd report from going negative.
    return qMax(0, owner->frameGeometry().height() - owner->height());
}

PhotoRecorder &recorder()
{
    // Stays empty until setPhotoRecorder is called. An empty std::function tests false, so
    // PreparePhoto then opens the real viewer.
    static PhotoRecorder r;
    return r;
}

} // namespace

void setPhotoRecorder(PhotoRecorder r)
{
    // Passing an empty recorder restores normal viewing, as the tests' cleanup does.
    recorder() = std::move(r);
}

FrmImg::FrmImg() : Form(kWindow, controls(), kFocus, Catalogue::pictures())
{
    Label1 = control<Label>("Label1");
    Command1 = control<QPushButton>("Command1");
    Img = control<PictureBox>("Img");
    // The lambda drops the clicked(bool) argument.
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
}

void FrmImg::Command1_Click()
{
    close();
}

void FrmImg::hideEvent(QHideEvent *event)
{
    Form::hideEvent(event);
    // Emitted on every hide, whether it comes from Command1 or from the window manager's close.
    // ShowPrepared's event loop ends on this signal.
    emit closed();
}

QString photoPath(const QString &prefix, int number)
{
    return programFolder() + QDir::separator() + prefix + QString::number(number) + u".jpg"_s;
}

PreparedPhoto PreparePhoto(QWidget *owner, const QString &prefix, int number,
                           const QString &caption, int margin)
{
    PreparedPhoto prepared;
    prepared.owner = owner;
    // With a recorder set, the call is only recorded. The result has neither a viewer nor a
    // failure, so ShowPrepared shows nothing.
    if (recorder()) {
        recorder()(prefix, number, caption, margin);
        return prepared;
    }
    const QString path = photoPath(prefix, number);
    const Picture photo = Picture::load(path, "jpg");
    // The message tells a missing file apart from one that exists but will not load, and it names
    // only the file, not the folder.
    if (photo.isEmpty()) {
        const QString file = QFileInfo(path).fileName();
        prepared.failure =
            (QFileInfo::exists(path) ? u"Photo illisible : "_s : u"Photo introuvable : "_s) + file;
        return prepared;
    }
    auto *viewer = new FrmImg();
    viewer->Img->setPicture(photo);
    viewer->Label1->setText(caption);
    // Client height = outer height minus the owner's frame. With Img 488 px (7320 twips), Label1
    // 33 px (495) and margin 550, outer is 8365 twips, which px() turns into 558. A 30 px frame
    // then leaves 528. qMax keeps the result at 1 px or more.
    const int outer = twips(viewer->Img->height()) + twips(viewer->Label1->height()) + margin;
    viewer->setFixedSize(viewer->width(), qMax(1, px(outer) - frameExtraHeight(owner)));
    prepared.viewer = viewer;
    return prepared;
}

void ShowPrepared(PreparedPhoto &photo)
{
    // The viewer is null when a recorder took the request or when loading failed. Only a failure
    // carries a message.
    if (!photo.viewer) {
        if (!photo.failure.isEmpty())
            Message(photo.owner, photo.failure, u"Photo"_s);
        return;
    }
    FrmImg *viewer = photo.viewer;
    // The local loop makes the call return only once `closed` fires. Application modality keeps
    // the other windows from taking input meanwhile.
    QEventLoop loop;
    QObject::connect(viewer, &FrmImg::closed, &loop, &QEventLoop::quit);
    viewer->setWindowModality(Qt::ApplicationModal);
    viewer->showWindow();
    loop.exec();
    // The viewer is deleted once control returns to an event loop.
    viewer->deleteLater();
    // Hands the keyboard back to the owner, which may already be null.
    reactivate(photo.owner);
}

void ShowPhoto(QWidget *owner, const QString &prefix, int number, const QString &caption,
               int margin)
{
    PreparedPhoto photo = PreparePhoto(owner, prefix, number, caption, margin);
    ShowPrepared(photo);
}
