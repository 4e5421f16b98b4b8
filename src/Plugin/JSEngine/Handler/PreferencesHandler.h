#pragma once
// The preferences module: a plugin reads and sets the values of the settings
// its manifest declares, stored with its plugin row. Bound as `_pref`; every
// call reads the row afresh, so edits in the settings form show at once.
#include <optional>

#include "Plugin/JSEngine/Handler/ServedModule.h"
#include "Plugin/PrefItem.h"

class PreferencesHandler final : public ServedModule<PreferencesHandler> {
  public:
    static constexpr const char* kName = "pref";

    using ServedModule::ServedModule;

    static std::span<const HostMethod<PreferencesHandler>> methods();

    // The JSON array of all settings; "" when the plugin is not installed.
    QString all() const;
    // The JSON object of the first setting with exactly this key; "" when there is none.
    QString pref(const QString& key) const;
    // Sets the first setting with this key to the value and stores the list.
    // False when there is no such setting or the write fails.
    bool setPref(const QString& key, const QString& value) const;

  private:
    // The stored settings, or nothing (logged) when the plugin is not installed.
    std::optional<QList<PrefItem>> storedItems() const;
};
