/*
 * Reads the keyboard's layouts from a keymap built by xkbcommon, and reads or changes the locked
 * one with direct XKB requests. The factory must set up the XKB extension and find the core
 * keyboard before it creates the working implementation; if either step fails, callers get one
 * that reports no layouts and refuses to lock. A layout's position in the list is its XKB group
 * index, and that number is what lockedLayout() returns and lock() takes.
 */
#include "Platform/KeyboardLayouts.h"

#include <xcb/xcb.h>
// The XKB protocol header names a field "explicit", a C++ keyword.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#include <xkbcommon/xkbcommon-x11.h>

#include <cstdlib>

#include "Platform/X11Connection.h"
#include "Util/Log.h"

namespace {

// The key in the A position of a PC keyboard: 'a' on QWERTY and Dvorak, 'q'
// on AZERTY, a Cyrillic or Greek letter on those layouts.
constexpr const char* kLetterAKeyName = "AC01";

// Accented and non-Latin letters have keysyms outside these two ranges and do not count.
bool isLatinLetter(xkb_keysym_t keysym) {
    return (keysym >= XKB_KEY_a && keysym <= XKB_KEY_z) || (keysym >= XKB_KEY_A && keysym <= XKB_KEY_Z);
}

class XkbKeyboardLayouts final : public KeyboardLayouts {
  public:
    // The connection is borrowed and must outlive this object; the context is owned. Creating the
    // context may fail and leave null, which layouts() checks for.
    XkbKeyboardLayouts(xcb_connection_t* connection, int32_t device)
        : connection_(connection), device_(device), context_(xkb_context_new(XKB_CONTEXT_NO_FLAGS)) {}
    ~XkbKeyboardLayouts() override { xkb_context_unref(context_); }
    // A copy would release the same context a second time.
    XkbKeyboardLayouts(const XkbKeyboardLayouts&) = delete;
    XkbKeyboardLayouts& operator=(const XkbKeyboardLayouts&) = delete;

    std::vector<KeyboardLayout> layouts() override {
        // Read afresh each time: the user may change the layouts while we run.
        xkb_keymap* keymap = context_ != nullptr ? xkb_x11_keymap_new_from_device(context_, connection_, device_,
                                                                                  XKB_KEYMAP_COMPILE_NO_FLAGS)
                                                 : nullptr;
        if (keymap == nullptr) {
            logWarning(QStringLiteral("Could not read the keyboard layouts."));
            return {};
        }
        // A keymap without this key gives XKB_KEYCODE_INVALID; every layout is then listed as not
        // Latin.
        const xkb_keycode_t letterA = xkb_keymap_key_by_name(keymap, kLetterAKeyName);
        std::vector<KeyboardLayout> result;
        const xkb_layout_index_t count = xkb_keymap_num_layouts(keymap);
        for (xkb_layout_index_t index = 0; index < count; ++index) {
            const char* name = xkb_keymap_layout_get_name(keymap, index);
            const xkb_keysym_t* symbols = nullptr;
            // Level 0 is the key without Shift. The symbols belong to the keymap and are not freed
            // here.
            const int symbolCount = letterA == XKB_KEYCODE_INVALID
                                        ? 0
                                        : xkb_keymap_key_get_syms_by_level(keymap, letterA, index, 0, &symbols);
            // An unnamed layout gets a name counted from 1, so index 0 becomes "Group 1". The
            // symbol count is tested first because `symbols` may still be null.
            result.push_back({name != nullptr ? QString::fromUtf8(name) : QStringLiteral("Group %1").arg(index + 1),
                              symbolCount > 0 && isLatinLetter(symbols[0])});
        }
        // Only after the loop: the names and symbols read there point into the keymap, while the
        // result holds its own copies.
        xkb_keymap_unref(keymap);
        return result;
    }

    // Reports the locked group, not the effective one, so a group that is only latched or held
    // down for a moment does not show up here.
    std::optional<qsizetype> lockedLayout() override {
        const xcb_xkb_get_state_cookie_t cookie = xcb_xkb_get_state(connection_, deviceSpec());
        xcb_xkb_get_state_reply_t* reply = xcb_xkb_get_state_reply(connection_, cookie, nullptr);
        if (reply == nullptr) return std::nullopt;
        const qsizetype locked = reply->lockedGroup;
        // The reply is ours to free, so the group is copied out first.
        std::free(reply);
        return locked;
    }

    // The index must be a position from layouts(), since it is narrowed to one byte for the
    // request.
    bool lock(qsizetype index) override {
        // The 1 tells the server to apply the group that follows it; the zeros leave modifier
        // locks and all latches as they are. The checked form lets the next call wait for the
        // server's verdict, where an unchecked error would arrive later in the event queue.
        const xcb_void_cookie_t cookie =
            xcb_xkb_latch_lock_state_checked(connection_, deviceSpec(), 0, 0, 1, static_cast<uint8_t>(index), 0, 0, 0);
        if (xcb_generic_error_t* error = xcb_request_check(connection_, cookie)) {
            logWarning(QStringLiteral("Locking keyboard layout %1 was refused (X error %2).")
                           .arg(index)
                           .arg(error->error_code));
            std::free(error);
            return false;
        }
        return true;
    }

  private:
    xcb_xkb_device_spec_t deviceSpec() const { return static_cast<xcb_xkb_device_spec_t>(device_); }

    xcb_connection_t* connection_;
    int32_t device_;
    xkb_context* context_;
};

class NoKeyboardLayouts final : public KeyboardLayouts {
  public:
    std::vector<KeyboardLayout> layouts() override { return {}; }
    std::optional<qsizetype> lockedLayout() override { return std::nullopt; }
    bool lock(qsizetype) override { return false; }
};

}  // namespace

std::unique_ptr<KeyboardLayouts> makeKeyboardLayouts() {
    xcb_connection_t* connection = applicationX11Connection();
    if (connection == nullptr) return std::make_unique<NoKeyboardLayouts>();
    // Returns 0 on failure. The server expects a client to negotiate XKB before it sends other XKB
    // requests, so this precedes the device lookup.
    if (xkb_x11_setup_xkb_extension(connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                    XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr) == 0) {
        logWarning(QStringLiteral("The X server offers no keyboard extension; layouts stay as they are."));
        return std::make_unique<NoKeyboardLayouts>();
    }
    const int32_t device = xkb_x11_get_core_keyboard_device_id(connection);
    // A negative id means that no core keyboard was found. Stopping here also keeps the later cast
    // to an unsigned device spec valid.
    if (device < 0) return std::make_unique<NoKeyboardLayouts>();
    return std::make_unique<XkbKeyboardLayouts>(connection, device);
}
