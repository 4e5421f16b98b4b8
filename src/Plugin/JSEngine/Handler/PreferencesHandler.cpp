/*
 * Reads a plugin's settings out of the JSON text on its row and writes single values back into it.
 * A read goes from row to item list to JSON text for the script. A write repeats that path inside
 * a database transaction, then hands the new text to the main thread, where the published plugin
 * list is updated. Nothing is cached between calls, so the row remains the one source of the
 * values.
 */
#include "Plugin/JSEngine/Handler/PreferencesHandler.h"

#include <SQLiteCpp/Database.h>

#include <nlohmann/json.hpp>

#include "DataModel/MainDB.h"
#include "Service/PluginService.h"
#include "Util/Log.h"
#include "Util/MainThread.h"

namespace {

// Settings that are missing or unreadable count as none.
QList<PrefItem> itemsOf(const WPlugin& plugin) {
    // For setPref such an empty list means that no key is found, so unreadable text stays in the
    // row instead of being overwritten.
    return prefItemsFromJSONText(plugin.prefsJSON.value_or(QString())).value_or(QList<PrefItem>());
}

// The first setting with exactly this key; -1 when there is none.
qsizetype indexOfKey(const QList<PrefItem>& items, const QString& key) {
    // Duplicate keys are possible in the list; pref and setPref both search here, so they agree on
    // which one counts.
    const auto found = std::find_if(items.begin(), items.end(), [&](const PrefItem& item) { return item.key == key; });
    return found == items.end() ? -1 : found - items.begin();
}

// Other holders of the plugin list see the new values without a reload.
void republishSettings(const std::shared_ptr<const ModuleServices>& services, const QString& identifier,
                       const QString& prefsJSON) {
    // Everything is captured by value, because the task may run after the module that asked for it
    // has gone.
    postToMain([services, identifier, prefsJSON] {
        PluginService& pluginService = services->plugins();
        // The edit is made on a copy and published with accept; if the plugin has left the list
        // meanwhile, nothing is published.
        QList<WPlugin> plugins = pluginService.plugins.value();
        for (WPlugin& plugin : plugins) {
            if (plugin.identifier != identifier) continue;
            plugin.prefsJSON = prefsJSON;
            pluginService.plugins.accept(plugins);
            return;
        }
    });
}

}  // namespace

std::optional<QList<PrefItem>> PreferencesHandler::storedItems() const {
    const std::optional<WPlugin> plugin = services().plugins().plugin(identifier());
    if (!plugin) {
        logError(QStringLiteral("No plugin found for identifier: ") + identifier());
        return std::nullopt;
    }
    return itemsOf(*plugin);
}

QString PreferencesHandler::all() const {
    const auto items = storedItems();
    return items ? prefItemsJSONText(*items) : QString();
}

QString PreferencesHandler::pref(const QString& key) const {
    const auto items = storedItems();
    // A plugin that is not installed and an unknown key both end as -1, so one test answers both
    // with an empty string.
    const qsizetype index = items ? indexOfKey(*items, key) : -1;
    if (index < 0) return {};
    const nlohmann::json object = items->at(index);
    // Indent -1 keeps the object on one line, and the replace handler turns invalid UTF-8 into
    // U+FFFD where dump would otherwise throw.
    return QString::fromStdString(object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

bool PreferencesHandler::setPref(const QString& key, const QString& value) const {
    // Together the flags tell the outcomes apart: neither set means no such plugin or key, found
    // alone means the write failed, both mean the update went through.
    bool found = false;
    bool stored = false;
    QString written;
    try {
        // Read and write in one transaction, so a save from the settings form
        // lands wholly before or after this one.
        services().database().run([&](SQLite::Database&) {
            const std::optional<WPlugin> plugin = services().plugins().plugin(identifier());
            if (!plugin) {
                logError(QStringLiteral("No plugin found for identifier: ") + identifier());
                return;
            }
            QList<PrefItem> items = itemsOf(*plugin);
            const qsizetype index = indexOfKey(items, key);
            if (index < 0) return;
            found = true;
            items[index].value = value;
            WPlugin changed = *plugin;
            changed.prefsJSON = written = prefItemsJSONText(items);
            // Only the prefsJSON column is named, so the other values in the copied row are not
            // written back.
            stored = WPlugin::update(changed, {QStringLiteral("prefsJSON")},
                                     {.where = WPlugin::col(u"identifier") == identifier()});
            // Throwing carries a refused update out of the transaction as a failure; returning
            // would end it like a successful one.
            if (!stored) throw std::runtime_error("settings not stored");
        });
    } catch (const std::exception&) {
        // The database has logged why; the value stays as it was.
        if (found) logError(QStringLiteral("Failed to store the settings of ") + identifier());
        // A transaction that throws after stored was set also ends here, hence the plain false.
        return false;
    }
    // Publishing waits until the transaction has returned, so a failed write does not show in the
    // list.
    if (stored) republishSettings(sharedServices(), identifier(), written);
    return stored;
}

std::span<const HostMethod<PreferencesHandler>> PreferencesHandler::methods() {
    static const HostMethod<PreferencesHandler> table[] = {
        {"_all", [](PreferencesHandler& self, ScriptCall& call) { return call.value(self.all()); }},
        {"_getPref",
         [](PreferencesHandler& self, ScriptCall& call) {
             const QString key = call.string(0);
             return call.threw() ? call.undefined() : call.value(self.pref(key));
         }},
        {"_setPref",
         [](PreferencesHandler& self, ScriptCall& call) {
             const QString key = call.string(0);
             const QString value = call.string(1);
             return call.threw() ? call.undefined() : call.value(self.setPref(key, value));
         }},
    };
    return table;
}
