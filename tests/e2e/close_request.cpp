// SPDX-License-Identifier: GPL-3.0-or-later
// Asks a window to close the way a window manager does when its close box or Alt+F4 is used:
// a WM_PROTOCOLS client message carrying WM_DELETE_WINDOW. The lesson's end-to-end test needs
// it because nothing on its bare X server would ever send one (xdotool only destroys windows).
//
// Usage: e2e-close-request WINDOW-ID (decimal or 0x hexadecimal); DISPLAY names the server.

#include "toolkit/xcb_atom.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s WINDOW-ID\n", argv[0]);
        return 2;
    }
    char *end = nullptr;
    const unsigned long id = std::strtoul(argv[1], &end, 0);
    if (!end || *end != '\0' || id == 0) {
        std::fprintf(stderr, "not a window id: %s\n", argv[1]);
        return 2;
    }
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "cannot open the display\n");
        return 1;
    }
    const xcb_window_t window = static_cast<xcb_window_t>(id);
    const xcb_atom_t protocols = xcbAtom(connection, "WM_PROTOCOLS");
    const xcb_atom_t deleteWindow = xcbAtom(connection, "WM_DELETE_WINDOW");

    // A window manager only sends the request to a client that asked for it.
    bool asked = false;
    xcb_get_property_reply_t *property = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, protocols, XCB_ATOM_ATOM, 0, 64),
        nullptr);
    if (property) {
        const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(property));
        const int count = xcb_get_property_value_length(property) / int(sizeof(xcb_atom_t));
        for (int i = 0; i < count; ++i)
            asked = asked || atoms[i] == deleteWindow;
        std::free(property);
    }
    if (!asked) {
        std::fprintf(stderr, "window 0x%lx does not take WM_DELETE_WINDOW\n", id);
        xcb_disconnect(connection);
        return 1;
    }

    xcb_client_message_event_t event;
    std::memset(&event, 0, sizeof event);
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = protocols;
    event.data.data32[0] = deleteWindow;
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char *>(&event));
    const int failed = xcb_flush(connection) <= 0;
    xcb_disconnect(connection);
    return failed;
}
