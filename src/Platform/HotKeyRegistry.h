#pragma once
// The process's global hot keys, by identifier. Callable from any thread;
// handlers always run on the main thread, queued after the key press.
#include <QString>
#include <functional>
#include <memory>

#include "Platform/KeyCombination.h"

class HotKeyRegistry {
  public:
    using Handler = std::function<void()>;

    virtual ~HotKeyRegistry() = default;

    // False when the identifier is already registered, or the keys cannot be
    // had: another program holds them, this process holds them under another
    // identifier, or the desktop offers no global keys.
    virtual bool registerHotKey(const QString& identifier, const KeyCombination& combination, Handler handler) = 0;
    virtual void unregisterHotKey(const QString& identifier) = 0;
    // Asks again for the key events behind double-tapped modifiers, which a
    // session may only grant later; registrations stay as they are.
    virtual void reinstallKeyListeners() {}
};

// The registry of this session: X11 when the application runs on X, otherwise
// one that refuses every key. Needs the application object.
std::unique_ptr<HotKeyRegistry> makeHotKeyRegistry();
