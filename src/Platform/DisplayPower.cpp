#include "Platform/DisplayPower.h"

#include <xcb/dpms.h>
#include <xcb/xcb.h>

#include <memory>
#include <optional>

namespace {

using Connection = std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)>;

// A connection whose server offers DPMS, or null.
Connection connectWithDPMS(const QByteArray& display) {
    Connection connection(xcb_connect(display.isEmpty() ? nullptr : display.constData(), nullptr), &xcb_disconnect);
    if (xcb_connection_has_error(connection.get()) != 0) return Connection(nullptr, &xcb_disconnect);
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection.get(), &xcb_dpms_id);
    if (extension == nullptr || extension->present == 0) return Connection(nullptr, &xcb_disconnect);
    return connection;
}

bool succeeded(xcb_connection_t* connection, xcb_void_cookie_t cookie) {
    xcb_generic_error_t* error = xcb_request_check(connection, cookie);
    free(error);
    return error == nullptr;
}

}  // namespace

bool setDisplaysAsleep(bool asleep, const QByteArray& display) {
    const Connection connection = connectWithDPMS(display);
    if (!connection) return false;
    // Forcing a level needs DPMS switched on.
    if (!succeeded(connection.get(), xcb_dpms_enable_checked(connection.get()))) return false;
    const uint16_t level = asleep ? XCB_DPMS_DPMS_MODE_OFF : XCB_DPMS_DPMS_MODE_ON;
    return succeeded(connection.get(), xcb_dpms_force_level_checked(connection.get(), level));
}

std::optional<bool> displaysAsleep(const QByteArray& display) {
    const Connection connection = connectWithDPMS(display);
    if (!connection) return std::nullopt;
    std::unique_ptr<xcb_dpms_info_reply_t, decltype(&free)> info(
        xcb_dpms_info_reply(connection.get(), xcb_dpms_info(connection.get()), nullptr), &free);
    if (!info) return std::nullopt;
    return info->power_level == XCB_DPMS_DPMS_MODE_OFF;
}
