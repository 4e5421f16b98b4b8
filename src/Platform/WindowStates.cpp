/*
 * Turns state names into atoms, then takes one of two ways to change a window's state list. For a
 * visible window a message goes to the root window and the window manager makes the change; for a
 * hidden one the property is read, edited and written back here. Both ways end in one flush.
 */
#include "Platform/WindowStates.h"

#include <QWindow>
#include <algorithm>
#include <vector>

#include "Platform/X11Connection.h"
#include "Platform/XcbAtoms.h"

namespace {

constexpr uint32_t kStateRemove = 0;
constexpr uint32_t kStateAdd = 1;
constexpr uint32_t kSourceApplication = 1;
// Counted in 32-bit units, so up to 64 atoms are read.
constexpr uint32_t kMaxStates = 64;

// Leaves the property itself alone. The message names the window but is sent to the root, where
// the window manager receives it through its substructure selection.
void requestStates(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property, bool add,
                   const std::array<xcb_atom_t, 2>& states) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = property;
    message.data.data32[0] = add ? kStateAdd : kStateRemove;
    message.data.data32[1] = states[0];
    // XCB_ATOM_NONE when only one state changes.
    message.data.data32[2] = states[1];
    message.data.data32[3] = kSourceApplication;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    xcb_send_event(connection, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
}

void writeStates(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property, bool add,
                 const std::array<xcb_atom_t, 2>& states) {
    const XcbReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, property, XCB_ATOM_ATOM, 0, kMaxStates), nullptr),
        &std::free);
    std::vector<xcb_atom_t> atoms;
    if (reply && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
        const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
        atoms.assign(values, values + xcb_get_property_value_length(reply.get()) / sizeof(xcb_atom_t));
    }
    // Removed even when adding, so that no state is listed twice: adding B to A, B gives A first
    // and then A, B.
    std::erase_if(atoms, [&](xcb_atom_t each) { return std::ranges::find(states, each) != states.end(); });
    if (add)
        std::ranges::copy_if(states, std::back_inserter(atoms), [](xcb_atom_t each) { return each != XCB_ATOM_NONE; });
    // When no state is left, the property is written empty, not deleted.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, property, XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(atoms.size()), atoms.data());
}

}  // namespace

void changeWindowStates(QWindow* window, bool add, std::array<const char*, 2> states) {
    xcb_connection_t* connection = applicationX11Connection();
    if (connection == nullptr || window == nullptr) return;
    const xcb_atom_t property = atomNamed(connection, "_NET_WM_STATE");
    std::array<xcb_atom_t, 2> atoms{};
    for (size_t index = 0; index < states.size(); ++index) {
        atoms[index] = states[index] != nullptr ? atomNamed(connection, states[index]) : xcb_atom_t{XCB_ATOM_NONE};
        // A null name is a slot left open; a name the server gave no atom for stops the whole
        // change, so that no half of a pair is applied.
        if (states[index] != nullptr && atoms[index] == XCB_ATOM_NONE) return;
    }
    if (property == XCB_ATOM_NONE) return;
    // winId() creates the native window if there is none yet, which gives a hidden window
    // something to carry the property.
    const auto id = static_cast<xcb_window_t>(window->winId());
    if (window->isVisible()) {
        requestStates(connection, id, property, add, atoms);
    } else {
        writeStates(connection, id, property, add, atoms);
    }
    xcb_flush(connection);
}
