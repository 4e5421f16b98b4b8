/*
 * Ties each settings key to the text it is stored under and gives typed access to a UserDefaults
 * the caller passes in. The table of names serves both directions, from key to stored text and
 * back. Reads, writes, observation and removal take their text from rawValue(), so they agree on
 * where a value lives. No state is kept here.
 */
#pragma once
// The keys of the application's settings; the raw value is the stored key.
#include <QVariant>
#include <optional>

#include "Util/UserDefaults.h"

enum class PreferKey {
    unknown,
    toggleApp,
    togglePasteHistory,
    pinMini,
    dockPluginID,
    showMenuBar,
    showTavoIconMenuBar,
    launchAtLogin,
    autoInstallPreloadedPluginsAtLaunch,
    checkUpdateForStage,
    logLevel,
    searchEngine,
    forceEngOnSearch,
    debug_mdStylePath,
    // Where feedback and problem reports are addressed; empty unless set.
    feedbackMailAddress,
};

// These strings are what the settings hold on disk or in memory: changing one leaves the values
// stored under the old text unread. A new enumerator needs its pair here as well, since the
// lookups go by this table and not by the enum.
template <>
struct EnumCases<PreferKey> {
    // The text "unknown" has an entry too, so parsing it gives PreferKey::unknown, whereas text
    // that is not in the table gives nothing.
    static constexpr std::array table{
        std::pair{PreferKey::unknown, std::string_view("unknown")},
        std::pair{PreferKey::toggleApp, std::string_view("toggleApp")},
        std::pair{PreferKey::togglePasteHistory, std::string_view("togglePasteHistory")},
        std::pair{PreferKey::pinMini, std::string_view("pinMini")},
        std::pair{PreferKey::dockPluginID, std::string_view("dockPluginID")},
        std::pair{PreferKey::showMenuBar, std::string_view("showMenuBar")},
        std::pair{PreferKey::showTavoIconMenuBar, std::string_view("showTavoIconMenuBar")},
        std::pair{PreferKey::launchAtLogin, std::string_view("launchAtLogin")},
        std::pair{PreferKey::autoInstallPreloadedPluginsAtLaunch,
                  std::string_view("autoInstallPreloadedPluginsAtLaunch")},
        std::pair{PreferKey::checkUpdateForStage, std::string_view("checkUpdateForStage")},
        std::pair{PreferKey::logLevel, std::string_view("logLevel")},
        std::pair{PreferKey::searchEngine, std::string_view("searchEngine")},
        std::pair{PreferKey::forceEngOnSearch, std::string_view("forceEngOnSearch")},
        std::pair{PreferKey::debug_mdStylePath, std::string_view("debug_mdStylePath")},
        std::pair{PreferKey::feedbackMailAddress, std::string_view("feedbackMailAddress")},
    };
};

// The "no Dock plugin" placeholder stored under dockPluginID.
inline constexpr const char* kNoDockPluginID = "app.tavo.preverved.none";

inline QString rawValue(PreferKey key) { return caseName(key); }
// Exact, case-sensitive match of a stored key; anything else gives nothing.
inline std::optional<PreferKey> preferKeyFromRaw(QStringView raw) { return enumFromCaseName<PreferKey>(raw); }

// Reads and writes of the settings handed in.
inline QVariant preferValue(const UserDefaults& settings, PreferKey key) { return settings.object(rawValue(key)); }
// An invalid value reads as false, so a caller that must tell an unset key from a stored false
// needs preferValue(). Text converts by Qt's rule: empty, "0" and "false" are false, other text is
// true.
inline bool preferBool(const UserDefaults& settings, PreferKey key) { return preferValue(settings, key).toBool(); }
// Gives 0 for a value that does not convert to a number, which looks the same as a stored 0.
inline int preferInt(const UserDefaults& settings, PreferKey key) { return preferValue(settings, key).toInt(); }
inline QString preferString(const UserDefaults& settings, PreferKey key) {
    return preferValue(settings, key).toString();
}
// The result is that of the settings' own set(), and the compiler warns a caller who drops it.
[[nodiscard]] inline bool setPrefer(UserDefaults& settings, PreferKey key, const QVariant& value) {
    return settings.set(rawValue(key), value);
}
inline rx::Observable<QVariant> observePrefer(UserDefaults& settings, PreferKey key) {
    return settings.observe(rawValue(key));
}

// Collects the stored names first, so that the settings get one remove() call for the whole list
// instead of one per key.
[[nodiscard]] inline bool removePrefers(UserDefaults& settings, const QList<PreferKey>& keys) {
    QStringList raw;
    for (PreferKey key : keys) raw << rawValue(key);
    return settings.remove(raw);
}
