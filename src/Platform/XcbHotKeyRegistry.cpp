/*
 * Turns key combinations into passive grabs and double-tapped modifiers into matches on raw key
 * events, and queues the handler that belongs to either. Registering looks up the keycodes,
 * rejects clashes with the entries already held, asks the server last and stores the entry only
 * when all of that succeeded. Events enter through the native event filter, which sends core key
 * events to the grab lookup and the rest to the double-tap detector. Registration and event
 * handling share the entries and the repeat state under one mutex.
 */
#include "Platform/XcbHotKeyRegistry.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "Platform/HotKeyKeyTable.h"
#include "Platform/XcbHotKeyGrab.h"
#include "Util/Log.h"
#include "Util/MainThread.h"

// A doubled modifier has no keycodes, so it clashes only with an equal combination. Otherwise one
// common keycode under the same mask is enough: {36, 104} and {104} clash with equal masks and do
// not with different ones.
bool XcbHotKeyRegistry::Entry::sharesKeysWith(const Entry& other) const {
    if (combination.doubledModifier || other.combination.doubledModifier) return combination == other.combination;
    return modifiers == other.modifiers && std::ranges::any_of(keycodes, [&](xcb_keycode_t keycode) {
               return std::ranges::find(other.keycodes, keycode) != other.keycodes.end();
           });
}

// The raw event selection reads root_, so root_ has to stay declared before xinputOpcode_ in the
// class.
XcbHotKeyRegistry::XcbHotKeyRegistry(xcb_connection_t* connection)
    // Keys are grabbed on the first screen's root window; one X screen is the norm.
    : connection_(connection),
      root_(xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root),
      symbols_(xcb_key_symbols_alloc(connection)),
      xinputOpcode_(selectRawKeyEvents(connection, root_)) {
    if (!xinputOpcode_) logWarning(QStringLiteral("The X server lacks XInput 2.1: no double-tapped modifier keys."));
    // The filter list belongs to the main thread.
    if (isMainThread()) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    } else {
        postToMain([this] { QCoreApplication::instance()->installNativeEventFilter(this); });
    }
}

XcbHotKeyRegistry::~XcbHotKeyRegistry() {
    // The application object may already be gone when the registry is destroyed. The connection
    // outlives the registry, so the grabs have to be given back here.
    if (QCoreApplication::instance() != nullptr) QCoreApplication::instance()->removeNativeEventFilter(this);
    for (const auto& [identifier, entry] : entries_) ungrabKeys(connection_, root_, entry.keycodes, entry.modifiers);
    xcb_key_symbols_free(symbols_);
}

// An identifier already in use is refused, not replaced: unregister it first to change its keys.
// The lock is held through the grab, so no other registration can slip in between the clash check
// and the insertion.
bool XcbHotKeyRegistry::registerHotKey(const QString& identifier, const KeyCombination& combination, Handler handler) {
    std::lock_guard lock(mutex_);
    if (entries_.contains(identifier)) return false;
    Entry entry{combination, {}, x11Modifiers(combination.modifiers), std::move(handler)};
    if (!grab(entry, identifier)) return false;
    entries_.emplace(identifier, std::move(entry));
    return true;
}

// Runs the checks that need no grab first, so a refusal before the last step has nothing to undo.
// A doubled modifier ends with its keycodes empty and without a server grab; it depends on raw
// events alone.
bool XcbHotKeyRegistry::grab(Entry& entry, const QString& identifier) {
    const QString keys = entry.combination.description();
    if (entry.combination.doubledModifier) {
        if (!xinputOpcode_) {
            logWarning(QStringLiteral("Cannot see double-tapped modifiers; refused ") + keys + " for " + identifier);
            return false;
        }
    } else {
        const HotKeyKey* key = hotKeyKey(entry.combination.keyCode);
        // A key missing from the table leaves the keycodes empty, just like one this keyboard
        // lacks, and both end in the refusal below.
        if (key != nullptr) entry.keycodes = keycodesOf(key->keysym);
        if (entry.keycodes.empty()) {
            logWarning(QStringLiteral("No key on this keyboard for ") + keys + " of " + identifier);
            return false;
        }
    }
    // X lets a client grab a key it already holds and then shares that grab;
    // two hot keys on one key would steal each other's presses.
    const bool heldHere =
        std::ranges::any_of(entries_, [&](const auto& held) { return held.second.sharesKeysWith(entry); });
    if (heldHere) {
        logWarning(keys + " is already a hot key of this application; refused for " + identifier);
        return false;
    }
    if (!entry.combination.doubledModifier && !grabKeys(connection_, root_, entry.keycodes, entry.modifiers)) {
        logWarning(keys + " is held by another program; refused for " + identifier);
        return false;
    }
    return true;
}

// An unknown identifier is ignored. Ungrabbing cannot take a key from another entry, because
// registration refuses two entries with a common keycode and mask. It comes before the erase,
// which destroys the keycodes it reads.
void XcbHotKeyRegistry::unregisterHotKey(const QString& identifier) {
    std::lock_guard lock(mutex_);
    const auto found = entries_.find(identifier);
    if (found == entries_.end()) return;
    ungrabKeys(connection_, root_, found->second.keycodes, found->second.modifiers);
    entries_.erase(found);
}

// Only the raw event selection is renewed; the passive grabs stay as they are. On failure the
// opcode becomes empty, and doubled modifiers stay registered but no longer fire.
void XcbHotKeyRegistry::reinstallKeyListeners() {
    std::lock_guard lock(mutex_);
    xinputOpcode_ = selectRawKeyEvents(connection_, root_);
    if (!xinputOpcode_) logWarning(QStringLiteral("The X server still lacks XInput 2.1."));
}

// The library returns an allocated list ended by XCB_NO_SYMBOL, or null when no key has the
// keysym; the caller frees it. Null gives an empty result, and a repeated keycode is kept once.
std::vector<xcb_keycode_t> XcbHotKeyRegistry::keycodesOf(xcb_keysym_t keysym) {
    std::unique_ptr<xcb_keycode_t, decltype(&std::free)> codes(xcb_key_symbols_get_keycode(symbols_, keysym),
                                                               &std::free);
    std::vector<xcb_keycode_t> keycodes;
    for (const xcb_keycode_t* code = codes.get(); code != nullptr && *code != XCB_NO_SYMBOL; ++code) {
        if (std::ranges::find(keycodes, *code) == keycodes.end()) keycodes.push_back(*code);
    }
    return keycodes;
}

bool XcbHotKeyRegistry::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks events sent by another client through SendEvent; without the mask such a
    // key press, 0x82 instead of 2, would match no case.
    switch (event->response_type & 0x7f) {
        case XCB_KEY_PRESS: return keyPressed(*reinterpret_cast<const xcb_key_press_event_t*>(event));
        // Returning false lets the toolkit see the event too; only a press handled as a hot key is
        // kept from it.
        case XCB_KEY_RELEASE: keyReleased(*reinterpret_cast<const xcb_key_release_event_t*>(event)); return false;
        default:
            if (!xinputOpcode_) return false;
            if (const auto raw = rawKeyEvent(event, *xinputOpcode_)) rawKey(*raw);
            return false;
    }
}

bool XcbHotKeyRegistry::keyPressed(const xcb_key_press_event_t& event) {
    // A grabbed key reports the root window; presses in our own windows are the toolkit's.
    if (event.event != root_) return false;
    std::lock_guard lock(mutex_);
    // With key 38 released at 5000, a press of 38 at 5000 is auto-repeat and is swallowed without
    // running the handler; a press at 5200 counts as new.
    if (event.detail == lastReleasedKey_ && event.time == lastReleaseTime_) return true;
    const uint16_t modifiers = hotKeyModifiers(event.state);
    for (const auto& [identifier, entry] : entries_) {
        if (entry.modifiers == modifiers && std::ranges::find(entry.keycodes, event.detail) != entry.keycodes.end()) {
            // The handler is queued, not called, because the mutex is held: a handler that
            // registers or unregisters a hot key would block on it. The first match suffices, as
            // entries never overlap.
            postToMain(entry.handler);
            return true;
        }
    }
    return false;
}

void XcbHotKeyRegistry::keyReleased(const xcb_key_release_event_t& event) {
    if (event.event != root_) return;
    std::lock_guard lock(mutex_);
    lastReleasedKey_ = event.detail;
    lastReleaseTime_ = event.time;
}

void XcbHotKeyRegistry::rawKey(const RawKeyEvent& event) {
    std::lock_guard lock(mutex_);
    // Column 0 holds the keysym without Shift, so the answer depends on the key itself and not on
    // what else is held down.
    const int modifier = modifierOfKeysym(xcb_key_symbols_get_keysym(symbols_, event.keycode, 0));
    if (!event.pressed) {
        doubleTaps_.keyReleased(modifier);
        return;
    }
    const std::optional<int> tapped = doubleTaps_.keyPressed(modifier, event.time);
    if (!tapped) return;
    for (const auto& [identifier, entry] : entries_) {
        if (entry.combination == KeyCombination::doubled(*tapped)) postToMain(entry.handler);
    }
}
