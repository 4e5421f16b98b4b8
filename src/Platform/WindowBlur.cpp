/*
 * Both functions use one atom on the application's X connection: the first looks for it in the
 * root window's list of supported hints, the second sets it as a property on a window. Without an
 * X connection both do nothing.
 */
#include "Platform/WindowBlur.h"

#include "Platform/X11Connection.h"
#include "Platform/XcbAtoms.h"

namespace {

constexpr const char* kBlurHint = "_KDE_NET_WM_BLUR_BEHIND_REGION";

}  // namespace

bool windowManagerBlursBehind() {
    xcb_connection_t* connection = applicationX11Connection();
    if (connection == nullptr) return false;
    const xcb_atom_t supported = atomNamed(connection, "_NET_SUPPORTED");
    const xcb_atom_t blur = atomNamed(connection, kBlurHint);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (supported == XCB_ATOM_NONE || blur == XCB_ATOM_NONE || screen == nullptr) return false;
    // The list is read whole: window managers announce a few hundred atoms at most.
    XcbReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, screen->root, supported, XCB_ATOM_ATOM, 0, 4096), nullptr),
        &std::free);
    // A property that is not set has format 0; only 32-bit items may be read as atoms below.
    if (!reply || reply->format != 32) return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes: 40 bytes are 10 atoms.
    const int count = xcb_get_property_value_length(reply.get()) / int(sizeof(xcb_atom_t));
    for (int index = 0; index < count; ++index) {
        if (atoms[index] == blur) return true;
    }
    return false;
}

void requestBlurBehind(WId window) {
    xcb_connection_t* connection = applicationX11Connection();
    if (connection == nullptr || window == 0) return;
    const xcb_atom_t blur = atomNamed(connection, kBlurHint);
    if (blur == XCB_ATOM_NONE) return;
    // An empty region stands for the whole window.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window), blur, XCB_ATOM_CARDINAL, 32, 0,
                        nullptr);
    // The request would otherwise stay in xcb's output buffer until something else flushes it.
    xcb_flush(connection);
}
