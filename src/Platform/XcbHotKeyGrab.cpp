/*
 * Grabs a hot key on the root window, all or nothing. X compares modifiers exactly, so every key
 * code is grabbed once per combination of Caps Lock and Num Lock: two key codes make eight grabs.
 */
#include "Platform/XcbHotKeyGrab.h"

#include <array>
#include <cstdlib>

namespace {

// Num Lock sits on Mod2 in every common keyboard map.
constexpr std::array<uint16_t, 4> kLockVariants{0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2,
                                                XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};

}  // namespace

bool grabKeys(xcb_connection_t* connection, xcb_window_t root, const std::vector<xcb_keycode_t>& keycodes,
              uint16_t modifiers) {
    std::vector<xcb_void_cookie_t> cookies;
    for (xcb_keycode_t keycode : keycodes) {
        for (uint16_t lock : kLockVariants) {
            // All grabs are sent before the first is checked, which spares a round trip to the
            // server for each.
            cookies.push_back(xcb_grab_key_checked(connection, 1, root, modifiers | lock, keycode, XCB_GRAB_MODE_ASYNC,
                                                   XCB_GRAB_MODE_ASYNC));
        }
    }
    bool refused = false;
    for (xcb_void_cookie_t cookie : cookies) {
        // Goes on after a refusal, so that every error is collected and freed here.
        if (xcb_generic_error_t* error = xcb_request_check(connection, cookie)) {
            refused = true;
            std::free(error);
        }
    }
    // Ungrabbing releases only this client's grabs, so the other client keeps its key.
    if (refused) ungrabKeys(connection, root, keycodes, modifiers);
    return !refused;
}

void ungrabKeys(xcb_connection_t* connection, xcb_window_t root, const std::vector<xcb_keycode_t>& keycodes,
                uint16_t modifiers) {
    for (xcb_keycode_t keycode : keycodes) {
        for (uint16_t lock : kLockVariants) xcb_ungrab_key(connection, keycode, root, modifiers | lock);
    }
    xcb_flush(connection);
}

uint16_t hotKeyModifiers(uint16_t state) {
    // Drops lock and button bits, so a key event compares equal to the plain hot key: Control with
    // both locks, 4 + 2 + 16 = 22, gives 4.
    return state & (XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4);
}
