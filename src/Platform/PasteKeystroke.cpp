#include "Platform/PasteKeystroke.h"

#include <X11/keysym.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <cstdlib>

#include "Platform/InputCapabilities.h"
#include "Platform/X11Connection.h"
#include "Util/Log.h"

namespace {

class XTestPasteKeystroke final : public PasteKeystroke {
  public:
    explicit XTestPasteKeystroke(xcb_connection_t* connection) : connection_(connection) {}

    bool send() override {
        if (!hasFakeKeyInput(connection_)) {
            logWarning(QStringLiteral("The X server lacks the XTEST extension; the paste key was not sent."));
            return false;
        }
        const xcb_keycode_t control = keycodeOf(XK_Control_L);
        const xcb_keycode_t v = keycodeOf(XK_v);
        if (control == XCB_NO_SYMBOL || v == XCB_NO_SYMBOL) {
            logError(QStringLiteral("No key code for Ctrl+V; the paste key was not sent."));
            return false;
        }
        for (const auto& [type, key] : {std::pair{XCB_KEY_PRESS, control}, std::pair{XCB_KEY_PRESS, v},
                                        std::pair{XCB_KEY_RELEASE, v}, std::pair{XCB_KEY_RELEASE, control}}) {
            xcb_test_fake_input(connection_, type, key, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
        }
        xcb_flush(connection_);
        return true;
    }

  private:
    xcb_keycode_t keycodeOf(xcb_keysym_t keysym) {
        xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(connection_);
        xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, keysym);
        const xcb_keycode_t first = codes != nullptr ? codes[0] : XCB_NO_SYMBOL;
        std::free(codes);
        xcb_key_symbols_free(symbols);
        return first;
    }

    xcb_connection_t* connection_;
};

class UnavailablePasteKeystroke final : public PasteKeystroke {
  public:
    bool send() override {
        logWarning(QStringLiteral("Typing the paste key needs an X11 session."));
        return false;
    }
};

}  // namespace

std::unique_ptr<PasteKeystroke> makePasteKeystroke() {
    if (xcb_connection_t* connection = applicationX11Connection()) {
        return std::make_unique<XTestPasteKeystroke>(connection);
    }
    return std::make_unique<UnavailablePasteKeystroke>();
}
