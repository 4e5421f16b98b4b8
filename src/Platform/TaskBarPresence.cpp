#include "Platform/TaskBarPresence.h"

#include <QWindow>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "Platform/X11Connection.h"

namespace {

constexpr uint32_t kStateRemove = 0;
constexpr uint32_t kStateAdd = 1;
constexpr uint32_t kSourceApplication = 1;
constexpr uint32_t kMaxStates = 64;

template <typename T>
using Reply = std::unique_ptr<T, decltype(&free)>;

xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, static_cast<uint16_t>(strlen(name)), name);
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookie, nullptr), &free);
    return reply ? reply->atom : XCB_ATOM_NONE;
}

// A mapped window's state belongs to the window manager: ask it to change both hints.
void requestState(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t state, bool add,
                  std::array<xcb_atom_t, 2> hints) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = state;
    message.data.data32[0] = add ? kStateAdd : kStateRemove;
    message.data.data32[1] = hints[0];
    message.data.data32[2] = hints[1];
    message.data.data32[3] = kSourceApplication;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    xcb_send_event(connection, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
}

// A window not mapped yet carries its initial state itself; the other states it has are kept.
void writeState(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t state, bool add,
                std::array<xcb_atom_t, 2> hints) {
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, window, state, XCB_ATOM_ATOM, 0, kMaxStates);
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection, cookie, nullptr), &free);
    std::vector<xcb_atom_t> atoms;
    if (reply && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
        const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
        atoms.assign(values, values + xcb_get_property_value_length(reply.get()) / sizeof(xcb_atom_t));
    }
    std::erase_if(atoms, [&](xcb_atom_t each) { return each == hints[0] || each == hints[1]; });
    if (add) atoms.insert(atoms.end(), hints.begin(), hints.end());
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, state, XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(atoms.size()), atoms.data());
}

}  // namespace

void setListedInTaskBar(QWindow* window, bool listed) {
    xcb_connection_t* connection = applicationX11Connection();
    if (connection == nullptr || window == nullptr) return;
    const xcb_atom_t state = atom(connection, "_NET_WM_STATE");
    const std::array hints{atom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                           atom(connection, "_NET_WM_STATE_SKIP_PAGER")};
    if (state == XCB_ATOM_NONE || hints[0] == XCB_ATOM_NONE || hints[1] == XCB_ATOM_NONE) return;
    const auto id = static_cast<xcb_window_t>(window->winId());
    if (window->isVisible()) {
        requestState(connection, id, state, !listed, hints);
    } else {
        writeState(connection, id, state, !listed, hints);
    }
    xcb_flush(connection);
}
