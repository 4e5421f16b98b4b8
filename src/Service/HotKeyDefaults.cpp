/*
 * Keeps each integer in a relay of its own, found by key, so that reading, writing and observing a
 * key all meet at the same object. The constructor writes the two starting choices through the
 * same path as later writes.
 */
#include "Service/HotKeyDefaults.h"

#include <map>
#include <mutex>

#include "Service/HotKeyChoices.h"
#include "Util/Rx/Relay.h"

struct MemoryHotKeyDefaults::Values {
    mutable std::mutex mutex;
    // Relays are neither copyable nor movable; the map holds them in place.
    mutable std::map<QString, rx::Relay<std::optional<int>>> relays;

    // Creates the relay on first use, even for a read. The reference stays valid after the lock is
    // released, because map nodes do not move and nothing erases them.
    rx::Relay<std::optional<int>>& relay(const QString& key) const {
        std::lock_guard lock(mutex);
        return relays[key];
    }
};

HotKeyDefaults& HotKeyDefaults::standard() {
    static auto* defaults = new MemoryHotKeyDefaults();  // lives for the whole process
    return *defaults;
}

MemoryHotKeyDefaults::MemoryHotKeyDefaults() : values_(std::make_unique<Values>()) {
    setInteger(HotKeyChoiceTable<TavoAppHotKey>::defaultsKey, rawValue(TavoAppHotKey::optionSpace));
    setInteger(HotKeyChoiceTable<PasteHistoryHotKey>::defaultsKey, rawValue(PasteHistoryHotKey::optionV));
}

MemoryHotKeyDefaults::~MemoryHotKeyDefaults() = default;

std::optional<int> MemoryHotKeyDefaults::integer(const QString& key) const {
    return values_->relay(key).value();
}

// The map's lock is already released when the relay delivers, so a subscriber may call back into
// the store.
void MemoryHotKeyDefaults::setInteger(const QString& key, int value) {
    values_->relay(key).accept(value);
}

rx::Observable<std::optional<int>> MemoryHotKeyDefaults::observeInteger(const QString& key) const {
    return values_->relay(key).asObservable();
}
