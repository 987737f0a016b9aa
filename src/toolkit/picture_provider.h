// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/picture.h"

#include <QCursor>
#include <QIcon>

// Names a picture of the lesson. The windows pass it on without knowing any picture: the
// identifiers themselves come with the pictures, from the picture list.
enum class PictureId : int;

// The pointer a control shows while the mouse rests on it.
enum class Pointer { Default, Loupe, Hand };

// Where a window gets the pictures its design names.
class PictureProvider {
public:
    virtual ~PictureProvider() = default;

    // A new picture object of that picture: a handle of its own on every call.
    virtual Picture picture(PictureId id) const = 0;

    // The icon of every window's title bar, at every size the desktop may ask for; each size
    // is decoded when it is first asked for.
    virtual QIcon windowIcon() const = 0;

    // The custom pointers of the clickable pictures and words, for a screen of that device
    // pixel ratio: above 1 the pointer's scale-2 painting, with the same hot spot in logical
    // pixels.
    virtual QCursor cursor(Pointer pointer, qreal devicePixelRatio) const = 0;
};
