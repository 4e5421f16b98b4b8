#pragma once
// Raw key events of XInput 2: every key press and release of the session,
// whichever window has the focus and whoever grabbed the keyboard. Used to see
// modifier keys tapped on their own, which no key grab can catch.
#include <xcb/xcb.h>

#include <optional>

struct RawKeyEvent {
    xcb_keycode_t keycode;
    bool pressed;
    xcb_timestamp_t time;
};

// Whether the server offers XInput 2.1 (a round trip).
bool hasRawKeyEvents(xcb_connection_t* connection);

// Asks for raw events (XCB_INPUT_XI_EVENT_MASK_RAW_* bits) of the master devices
// on the root window. Returns the XInput extension's opcode, or none when the
// server lacks XInput 2.1 (2.0 withholds raw events while another client grabs).
std::optional<uint8_t> selectRawInputEvents(xcb_connection_t* connection, xcb_window_t root, uint32_t mask);

// Asks for the raw key events of the master keyboards on the root window.
// Returns the XInput extension's opcode, or none when the server lacks
// XInput 2.1 (2.0 withholds raw events while another client grabs the keyboard).
std::optional<uint8_t> selectRawKeyEvents(xcb_connection_t* connection, xcb_window_t root);

// The raw key event in an X event, if it is one.
std::optional<RawKeyEvent> rawKeyEvent(const xcb_generic_event_t* event, uint8_t xinputOpcode);
