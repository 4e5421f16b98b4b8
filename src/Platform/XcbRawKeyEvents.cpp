/*
 * Selects XInput raw events on the root window and decodes them from generic X events. Selecting
 * checks the server's version first and yields the extension's opcode; the caller keeps it and
 * passes it to the decoder, which needs it to tell XInput's events from those of other extensions.
 */
#include "Platform/XcbRawKeyEvents.h"

#include <xcb/xinput.h>

#include <cstdlib>
#include <memory>

bool hasRawKeyEvents(xcb_connection_t* connection) {
    // This reply belongs to the connection's cache and must not be freed, unlike the version reply
    // below.
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_input_id);
    if (extension == nullptr || !extension->present) return false;

    // The client names 2.2 as its version and the server answers with the one to use: 2.0 is
    // refused, 2.1 and 3.0 pass. No reply counts as no support.
    std::unique_ptr<xcb_input_xi_query_version_reply_t, decltype(&std::free)> version(
        xcb_input_xi_query_version_reply(connection, xcb_input_xi_query_version(connection, 2, 2), nullptr),
        &std::free);
    return version && (version->major_version > 2 || (version->major_version == 2 && version->minor_version >= 1));
}

std::optional<uint8_t> selectRawInputEvents(xcb_connection_t* connection, xcb_window_t root, uint32_t mask) {
    if (!hasRawKeyEvents(connection)) return std::nullopt;

    // The selection is kept per device id; the toolkit selects on the root
    // window for all devices only, so this one for the master devices leaves it alone.
    struct {
        // The request expects the mask words directly behind the header; the 1 is their number, in
        // units of four bytes.
        xcb_input_event_mask_t header;
        uint32_t bits;
    } selection{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, mask};
    // The checked request waits for the server, so a refusal is known here; the error is ours to
    // free.
    xcb_generic_error_t* error =
        xcb_request_check(connection, xcb_input_xi_select_events_checked(connection, root, 1, &selection.header));
    if (error != nullptr) {
        std::free(error);
        return std::nullopt;
    }
    return xcb_get_extension_data(connection, &xcb_input_id)->major_opcode;
}

std::optional<uint8_t> selectRawKeyEvents(xcb_connection_t* connection, xcb_window_t root) {
    return selectRawInputEvents(connection, root,
                                XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_KEY_RELEASE);
}

std::optional<RawKeyEvent> rawKeyEvent(const xcb_generic_event_t* event, uint8_t xinputOpcode) {
    if ((event->response_type & 0x7f) != XCB_GE_GENERIC) return std::nullopt;
    const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
    if (generic->extension != xinputOpcode) return std::nullopt;
    if (generic->event_type != XCB_INPUT_RAW_KEY_PRESS && generic->event_type != XCB_INPUT_RAW_KEY_RELEASE) {
        return std::nullopt;
    }
    // Press and release events have the same layout, so one cast serves both and only the event
    // type tells them apart.
    const auto* raw = reinterpret_cast<const xcb_input_raw_key_press_event_t*>(event);
    return RawKeyEvent{static_cast<xcb_keycode_t>(raw->detail), generic->event_type == XCB_INPUT_RAW_KEY_PRESS,
                       raw->time};
}
