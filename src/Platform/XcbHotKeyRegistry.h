#pragma once
// Global hot keys on X11, on the application's own X connection: key
// combinations are passive grabs on the root window, double-tapped modifiers
// come from raw key events. The events arrive through the toolkit's native
// event filter on the main thread; the handlers are queued from there.
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <QAbstractNativeEventFilter>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "Platform/HotKeyDoubleTapDetector.h"
#include "Platform/HotKeyRegistry.h"
#include "Platform/XcbRawKeyEvents.h"

class XcbHotKeyRegistry final : public HotKeyRegistry, private QAbstractNativeEventFilter {
  public:
    // The connection must be the application's (its events reach the native
    // event filter) and outlive the registry.
    explicit XcbHotKeyRegistry(xcb_connection_t* connection);
    ~XcbHotKeyRegistry() override;

    bool registerHotKey(const QString& identifier, const KeyCombination& combination, Handler handler) override;
    void unregisterHotKey(const QString& identifier) override;
    void reinstallKeyListeners() override;

  private:
    struct Entry {
        KeyCombination combination;
        std::vector<xcb_keycode_t> keycodes;  // empty for a doubled modifier
        uint16_t modifiers = 0;               // X11 modifier mask
        Handler handler;

        bool sharesKeysWith(const Entry& other) const;
    };

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    bool keyPressed(const xcb_key_press_event_t& event);
    void keyReleased(const xcb_key_release_event_t& event);
    void rawKey(const RawKeyEvent& event);
    // Fills in the keycodes and grabs them; false when that is impossible.
    bool grab(Entry& entry, const QString& identifier);
    std::vector<xcb_keycode_t> keycodesOf(xcb_keysym_t keysym);

    std::mutex mutex_;  // guards everything below; the filter and registering callers share it
    xcb_connection_t* connection_;
    xcb_window_t root_;
    xcb_key_symbols_t* symbols_;
    std::optional<uint8_t> xinputOpcode_;  // set when raw key events are delivered
    std::map<QString, Entry> entries_;
    HotKeyDoubleTapDetector doubleTaps_;
    // Key auto-repeat sends a release and a press with the same time; that press is no new one.
    xcb_keycode_t lastReleasedKey_ = 0;
    xcb_timestamp_t lastReleaseTime_ = 0;
};
