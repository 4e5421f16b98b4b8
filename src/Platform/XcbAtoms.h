#pragma once
// Small helpers for reading X properties: owned replies and atoms by name.
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

template <typename T>
using XcbReply = std::unique_ptr<T, decltype(&std::free)>;

// The atom of that name, interned if new; XCB_ATOM_NONE when the server does not answer.
inline xcb_atom_t atomNamed(xcb_connection_t* connection, const char* name) {
    XcbReply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, strlen(name), name), nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}
