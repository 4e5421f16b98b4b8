#pragma once
// What the X session offers the keyboard features that reach beyond the
// application's own windows: typing the paste key into another window needs
// the XTEST extension, seeing a modifier tapped twice needs XInput 2.1 raw key
// events, and neither works for other programs under XWayland, whose key grabs
// and fake keys reach X11 clients only. Without an X connection (Wayland, the
// offscreen platform) nothing is offered.
#include <xcb/xcb.h>

#include <memory>

struct InputSupport {
    bool onX11 = false;         // the application talks to an X server
    bool xwayland = false;      // that server is XWayland
    bool fakeKeyInput = false;  // XTEST
    bool rawKeyEvents = false;  // XInput 2.1 or later

    // Everything the keyboard features need is there.
    bool trusted() const { return onX11 && !xwayland && fakeKeyInput && rawKeyEvents; }
    bool operator==(const InputSupport&) const = default;
};

class InputCapabilities {
  public:
    virtual ~InputCapabilities() = default;
    // The session's offer; asked of the server once, later calls cost nothing.
    virtual InputSupport support() = 0;
};

// On the application's own X connection; nothing offered without one. Main thread.
std::unique_ptr<InputCapabilities> makeInputCapabilities();

// Asks the server behind `connection` (round trips; the answers do not change while connected).
InputSupport probeInputSupport(xcb_connection_t* connection);

// Whether the server has XTEST. Sending a fake key without it makes libxcb close
// the whole connection, so every sender asks first (answered from xcb's cache).
bool hasFakeKeyInput(xcb_connection_t* connection);
