#pragma once
// A hot-key registry without a desktop: keys listed in `takenByOthers` are
// refused as if another program held them, keys already registered under
// another identifier as the real registry does; `press` runs a key's handler.
// `listenerReinstalls` counts the requests to listen for keys again.
#include <QList>
#include <algorithm>
#include <map>

#include "Platform/HotKeyRegistry.h"

class FakeHotKeyRegistry final : public HotKeyRegistry {
  public:
    struct Registration {
        KeyCombination combination;
        Handler handler;
    };

    QList<KeyCombination> takenByOthers;
    std::map<QString, Registration> registrations;

    bool registerHotKey(const QString& identifier, const KeyCombination& combination, Handler handler) override {
        const bool heldHere = std::ranges::any_of(
            registrations, [&](const auto& held) { return held.second.combination == combination; });
        if (registrations.contains(identifier) || heldHere || takenByOthers.contains(combination)) return false;
        registrations.emplace(identifier, Registration{combination, std::move(handler)});
        return true;
    }

    void unregisterHotKey(const QString& identifier) override { registrations.erase(identifier); }
    void reinstallKeyListeners() override { ++listenerReinstalls; }
    int listenerReinstalls = 0;

    void press(const QString& identifier) const { registrations.at(identifier).handler(); }
};
