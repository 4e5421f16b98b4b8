/*
 * Reports the application behind the active window whenever another window becomes active. start()
 * selects property changes on the root window, notes the current window and installs the event
 * filter; from then on a change of the active window property leads from the window to its process
 * id and on to the application, which goes to the handler.
 */
#include "Platform/XcbActiveWindow.h"

#include <QCoreApplication>
#include <cstdlib>
#include <memory>

#include "Platform/XcbAtoms.h"
#include "Util/AppSearch/DesktopEntryScanner.h"

XcbActiveWindowMonitor::XcbActiveWindowMonitor(xcb_connection_t* connection)
    : connection_(connection),
      root_(xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root),
      activeWindowAtom_(atomNamed(connection, "_NET_ACTIVE_WINDOW")),
      pidAtom_(atomNamed(connection, "_NET_WM_PID")),
      applications_(applicationFolders()) {}

XcbActiveWindowMonitor::~XcbActiveWindowMonitor() {
    // A stored handler marks a started monitor; one that was never started has no filter to
    // remove.
    if (activated_) QCoreApplication::instance()->removeNativeEventFilter(this);
}

void XcbActiveWindowMonitor::start(Handler activated) {
    if (activated_) return;
    activated_ = std::move(activated);
    // Add property changes to whatever this connection already selects on the root window.
    XcbReply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, root_), nullptr),
        &std::free);
    const uint32_t mask = (attributes ? attributes->your_event_mask : 0) | XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection_);
    // Read after the events are selected: a change in between is already in this value, and its
    // late event is dropped as no change. The window active at the start is not reported.
    activeWindow_ = cardinal(root_, activeWindowAtom_, XCB_ATOM_WINDOW);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

bool XcbActiveWindowMonitor::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & ~0x80) != XCB_PROPERTY_NOTIFY) return false;
    const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
    if (change->window == root_ && change->atom == activeWindowAtom_) activeWindowChanged();
    return false;
}

void XcbActiveWindowMonitor::activeWindowChanged() {
    // Going from window A to the desktop and back to A reports nothing, since activeWindow_ still
    // holds A.
    const xcb_window_t window = cardinal(root_, activeWindowAtom_, XCB_ATOM_WINDOW);
    // No window (the desktop has focus) names no application: the last one stays the source.
    if (window == XCB_WINDOW_NONE || window == activeWindow_) return;
    activeWindow_ = window;
    // A window whose application cannot be found is reported too, with an empty SourceApplication.
    activated_(applicationOf(window));
}

SourceApplication XcbActiveWindowMonitor::applicationOf(xcb_window_t window) {
    const uint32_t pid = cardinal(window, pidAtom_, XCB_ATOM_CARDINAL);
    if (pid == 0) return {};
    return applications_.applicationOf(pid).value_or(SourceApplication{});
}

// Asks for one 32-bit unit. A missing property or one of another type comes back without a value,
// so 0 means "none" for windows and process ids alike.
uint32_t XcbActiveWindowMonitor::cardinal(xcb_window_t window, xcb_atom_t property, xcb_atom_t type) {
    XcbReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection_, xcb_get_property(connection_, 0, window, property, type, 0, 1), nullptr),
        &std::free);
    if (!reply || xcb_get_property_value_length(reply.get()) < 4) return 0;
    return *static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
}
