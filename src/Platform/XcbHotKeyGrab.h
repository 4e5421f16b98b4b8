#pragma once
// Passive key grabs on the root window. X matches a grab's modifiers exactly,
// so each key is grabbed once for every state of Caps Lock and Num Lock.
#include <xcb/xcb.h>

#include <vector>

// Grabs every keycode with the modifiers in all lock states. False, with
// nothing of it left grabbed, when the server refuses any of them because
// another client holds the key.
bool grabKeys(xcb_connection_t* connection, xcb_window_t root, const std::vector<xcb_keycode_t>& keycodes,
              uint16_t modifiers);
void ungrabKeys(xcb_connection_t* connection, xcb_window_t root, const std::vector<xcb_keycode_t>& keycodes,
                uint16_t modifiers);

// A key event's modifier state without Caps Lock and Num Lock and the pointer buttons.
uint16_t hotKeyModifiers(uint16_t state);
