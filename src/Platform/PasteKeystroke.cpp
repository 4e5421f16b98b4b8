/*
 * Types a paste shortcut by sending fake key events to the X server. makePasteKeystroke() picks
 * the sender by whether the application has an X connection; the X11 sender's send() then checks
 * for XTEST, looks up the key codes and queues four events. Both senders log a refusal and return
 * false.
 */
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
        // Shift+Insert where the keyboard has Insert; Ctrl+V, which fields alone take, where it has not.
        xcb_keycode_t modifier = keycodeOf(XK_Shift_L);
        xcb_keycode_t key = keycodeOf(XK_Insert);
        if (key == XCB_NO_SYMBOL) {
            modifier = keycodeOf(XK_Control_L);
            key = keycodeOf(XK_v);
        }
        // Only a missing Insert leads to Ctrl+V: with Insert present but no left Shift, nothing is
        // sent.
        if (modifier == XCB_NO_SYMBOL || key == XCB_NO_SYMBOL) {
            logError(QStringLiteral("No key code for the paste key; it was not sent."));
            return false;
        }
        // The modifier goes down first and up last, so the key lands while it is held and no
        // modifier stays pressed afterwards.
        for (const auto& [type, code] : {std::pair{XCB_KEY_PRESS, modifier}, std::pair{XCB_KEY_PRESS, key},
                                         std::pair{XCB_KEY_RELEASE, key}, std::pair{XCB_KEY_RELEASE, modifier}}) {
            xcb_test_fake_input(connection_, type, code, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
        }
        // xcb buffers requests; unflushed, the key events could wait until something else is sent.
        xcb_flush(connection_);
        return true;
    }

  private:
    xcb_keycode_t keycodeOf(xcb_keysym_t keysym) {
        xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(connection_);
        xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, keysym);
        // The list is allocated and ends with XCB_NO_SYMBOL; null means no key carries the symbol.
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
