#pragma once
// The active window on X11, on the application's own connection: property
// changes of the root window arrive through the native event filter on the
// main thread.
#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>

#include "Platform/ActiveWindow.h"

class XcbActiveWindowMonitor final : public ActiveWindowMonitor, private QAbstractNativeEventFilter {
  public:
    // The connection must be the application's and outlive the monitor.
    explicit XcbActiveWindowMonitor(xcb_connection_t* connection);
    ~XcbActiveWindowMonitor() override;

    void start(Handler activated) override;

  private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    void activeWindowChanged();
    SourceApplication applicationOf(xcb_window_t window);
    // The first 32-bit value of a window property; 0 when it has none.
    uint32_t cardinal(xcb_window_t window, xcb_atom_t property, xcb_atom_t type);

    xcb_connection_t* connection_;
    xcb_window_t root_;
    xcb_atom_t activeWindowAtom_;
    xcb_atom_t pidAtom_;
    xcb_window_t activeWindow_ = XCB_WINDOW_NONE;
    ProcessApplications applications_;
    Handler activated_;
};
