// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/native_title.h"

#include "toolkit/xcb_atom.h"

#include <QWidget>

// Built where the X protocol library is (the build defines PAYSAGES_HAVE_XCB); elsewhere, as
// on Windows, the window keeps the title Qt gives it.
#ifdef PAYSAGES_HAVE_XCB
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

void keepTitleBarEmpty(QWidget *window)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    xcb_connection_t *connection = x11->connection();
    const auto id = xcb_window_t(window->winId()); // creates the native window and its title
    const xcb_atom_t utf8 = xcbAtom(connection, "UTF8_STRING");
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, xcbAtom(connection, "_NET_WM_NAME"),
                        utf8, 8, 0, nullptr);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        0, nullptr);
    xcb_flush(connection);
}
#else
void keepTitleBarEmpty(QWidget *) {}
#endif
