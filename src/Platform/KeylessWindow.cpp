/*
 * Removes key presses and releases from the events that Qt's own X connection selects on a window,
 * and leaves the rest of its selection alone.
 */
#include "Platform/KeylessWindow.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWindow>
#include <memory>

void stopTakingKeys(QWindow* window) {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || window == nullptr) return;
    xcb_connection_t* connection = x11->connection();
    const auto id = xcb_window_t(window->winId());
    const std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&free)> attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, id), nullptr), &free);
    if (attributes == nullptr) return;
    // Setting an event mask replaces the old one whole, so the new one starts from the current
    // selection; otherwise the window would lose its other events.
    const uint32_t mask =
        attributes->your_event_mask & ~uint32_t(XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE);
    if (mask == attributes->your_event_mask) return;
    xcb_change_window_attributes(connection, id, XCB_CW_EVENT_MASK, &mask);
    // Without the flush the request could wait in xcb's buffer.
    xcb_flush(connection);
}
