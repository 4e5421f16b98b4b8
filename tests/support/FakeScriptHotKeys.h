#pragma once
// Stands in for the hot-key service: records registrations and lets a test press keys.
#include <QHash>
#include <QStringList>

#include "Plugin/JSEngine/ScriptHotKeys.h"

class FakeScriptHotKeys : public ScriptHotKeys {
  public:
    bool accepts = true;
    QHash<QString, std::function<void()>> registered;
    QStringList unregistered;
    std::function<void()> whileGrabbing;  // runs inside each accepted registration

    bool registerHotKey(const ScriptKeyCombo&, const QString& identifier, std::function<void()> onPress) override {
        if (!accepts) return false;
        registered.insert(identifier, std::move(onPress));
        if (whileGrabbing) whileGrabbing();
        return true;
    }
    void unregisterHotKey(const QString& identifier) override {
        registered.remove(identifier);
        unregistered.append(identifier);
    }
    void press(const QString& identifier) const {
        if (const auto it = registered.find(identifier); it != registered.end()) (*it)();
    }
};
