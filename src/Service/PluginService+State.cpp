// What the user changes about an installed plugin: enabled, category, surfaces,
// settings; and its removal.
#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>
#include <nlohmann/json.hpp>

#include "DataModel/MainDB.h"
#include "DataModel/WDock.h"
#include "DataModel/WMenuBar.h"
#include "DataModel/WMiniWin.h"
#include "Platform/ChildProcesses.h"
#include "Plugin/JSEngine/JSPluginCenter.h"
#include "Plugin/JSEngine/ScriptResult.h"
#include "Service/MiniWinService.h"
#include "Service/PluginService.h"
#include "Service/PopoverService.h"
#include "Service/VxApp.h"
#include "Util/Log.h"
#include "Util/ReportingClient.h"

namespace {

QString trueOrFalse(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

void trackUninstall(bool succeeded) {
    trackEvent(VxEvent::uninstallPlugin, {{QStringLiteral("result"), trueOrFalse(succeeded)}});
}

// Only a direct entry of the plugins folder is ever trashed: the row's folder
// names it, and a link goes as the link, never what it points at.
bool isPluginsFolderEntry(const QString& folder) {
    // With plugins folder /p, the entry /p/a passes and /p/a/b fails, because its parent is /p/a.
    // A path with a trailing slash has an empty file name and is refused.
    const QFileInfo entry(folder);
    const QString name = entry.fileName();
    // The parent of /p/.. is textually /p, so the comparison below would accept it although it
    // names the folder above. The dot names are therefore refused first.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
    // Only the parents are resolved, so a plugins folder reached through a link still matches and
    // a linked entry is judged by where the link lies. canonicalFilePath() is empty for a path
    // that does not exist; the emptiness test keeps two missing folders from comparing equal.
    const QString pluginsFolder = QFileInfo(Path::plugins().string()).canonicalFilePath();
    return !pluginsFolder.isEmpty() && QFileInfo(entry.path()).canonicalFilePath() == pluginsFolder;
}

}  // namespace

// Stores the flag, then starts or stops the plugin, then tells the subscribers. An unknown plugin,
// an unchanged flag or a failed store ends the call before anything is started, stopped or
// published.
void PluginService::setEnabled(bool enabled, const QString& identifier) {
    std::optional<WPlugin> row = plugin(identifier);
    if (!row) {
        logError(QStringLiteral("No plugin found for ") + identifier);
        return;
    }
    if (row->enabled == enabled) {
        logInfo(QStringLiteral("Old state is ") + trueOrFalse(enabled) + QStringLiteral(", do nothing."));
        return;
    }
    row->enabled = enabled;
    // Must precede the reload, which reads the row back from the store and publishes it. Only the
    // enabled column is written.
    if (!WPlugin::update(*row, {QStringLiteral("enabled")}, {.where = WPlugin::col(u"identifier") == identifier})) {
        logError(QStringLiteral("Failed to store enabled for plugin: ") + identifier);
        return;
    }
    if (enabled) {
        // A failed reload is only logged: the plugin stays stored and published as enabled.
        disposeBag_.add(
            reloadAndRunPlugin(identifier)
                .subscribe(
                    [identifier](const rx::Unit&) { logInfo(QStringLiteral("Plugin reloaded. ID: ") + identifier); },
                    [](const VxError& error) { logError(QStringLiteral("Error: ") + describeError(error)); }));
    } else {
        stopPlugin(identifier);
    }
    // The reload may already have published a fresh row. Changing one field of the current list,
    // rather than putting in the copy held here, keeps what the reload brought in.
    publishChanged(identifier, [enabled](WPlugin& element) { element.enabled = enabled; });
    pluginChanges.onNext({DBEvent<WPlugin>::updated(*row, {QStringLiteral("enabled")})});
}

// Ends whatever the plugin may have going: subscription, engine, child processes and popover. It
// needs no stored row, so reconcile() can call it for plugins whose rows it has just deleted.
void PluginService::stopPlugin(const QString& identifier) {
    std::optional<rx::Disposable> keepAlive;
    {
        std::lock_guard guard(lock_);
        // The subscription is taken out under the lock but disposed after it is released, so
        // whatever disposal sets off does not run with the lock held. The optional tells a plugin
        // without an entry from one with an empty Disposable.
        if (keepAliveSubscriptions_.contains(identifier)) keepAlive = keepAliveSubscriptions_.take(identifier);
    }
    if (keepAlive) logInfo(QStringLiteral("[JS KeepAlive] Will stop auto run task for plugin: ") + identifier);
    // Every plugin, not only keep-alive ones: a finished run may still hold an
    // engine with timers, events and hot keys, or a child that is still running.
    dependencies_.engines.removeEngine(identifier);
    if (keepAlive) keepAlive->dispose();
    dependencies_.children.end(identifier);
    dependencies_.closePopover(identifier);
}

void PluginService::toggleEnabled(const QString& identifier) {
    const std::optional<WPlugin> row = plugin(identifier);
    if (!row) {
        logError(QStringLiteral("No plugin found for ") + identifier);
        return;
    }
    setEnabled(!row->enabled, identifier);
}

// The new category is written into the caller's record first, and that record is then the source
// for the store, the published list and the change event.
void PluginService::setCategory(Category category, WPlugin& record) {
    record.category = caseName(category);
    if (!WPlugin::update(record, {QStringLiteral("category")},
                         {.where = WPlugin::col(u"identifier") == record.identifier})) {
        logError(QStringLiteral("Failed to set category for plugin: ") + record.identifier);
        return;
    }
    publishChanged(record.identifier, [&record](WPlugin& element) { element.category = record.category; });
    pluginChanges.onNext({DBEvent<WPlugin>::updated(record, {QStringLiteral("category")})});
    // The id is tested first because the query dereferences it. Only a plugin that has a mini
    // window row is moved to position 0.
    if (record.dbID && WMiniWin::findOne({.where = WMiniWin::col(u"pluginID") == *record.dbID})) {
        const bool moved = dependencies_.moveMiniWin(record.identifier, 0);
        logInfo(QStringLiteral("Move miniwin to first place. ret: ") + trueOrFalse(moved));
    }
}

// The caller has already put the new surfaces into the record. Only selectedOn is stored and
// published, so other differences in the record have no effect. On false, nothing was published.
bool PluginService::setSelectedOn(const WPlugin& record) {
    if (!WPlugin::update(record, {QStringLiteral("selectedOn")},
                         {.where = WPlugin::col(u"identifier") == record.identifier})) {
        logError(QStringLiteral("Failed to store the surfaces of plugin: ") + record.identifier);
        return false;
    }
    publishChanged(record.identifier, [&record](WPlugin& element) { element.selectedOn = record.selectedOn; });
    return true;
}

void PluginService::saveSettings(const QList<PrefItem>& settings, const QString& identifier) {
    logInfo(QStringLiteral("saveSettings for: ") + identifier);
    std::optional<WPlugin> row = plugin(identifier);
    if (!row) {
        logError(QStringLiteral("Can't find plugin for ") + identifier);
        return;
    }
    // Starting from an explicit array makes an empty settings list store as [] rather than null.
    nlohmann::json items = nlohmann::json::array();
    for (const PrefItem& item : settings) items.push_back(item);
    row->prefsJSON = QString::fromStdString(items.dump());
    if (!WPlugin::update(*row, {QStringLiteral("prefsJSON")}, {.where = WPlugin::col(u"identifier") == identifier})) {
        logError(QStringLiteral("Failed to store the settings of plugin: ") + identifier);
        return;
    }
    logInfo(QStringLiteral("Settings saved for: ") + identifier);
    // The reload also brings the new settings into the published list, as it reads the stored row
    // back; that is why publishChanged() is not called here.
    disposeBag_.add(reloadAndRunPlugin(identifier)
                        .subscribe(
                            [identifier](const rx::Unit&) {
                                logInfo(QStringLiteral("Plugin (") + identifier + QStringLiteral(") reloaded."));
                            },
                            [identifier](const VxError&) {
                                logError(QStringLiteral("Failed to reload plugin (") + identifier +
                                         QStringLiteral(")."));
                            }));
}

void PluginService::stopAutoRun(const QString& identifier) {
    logInfo(QStringLiteral("No auto run timer for: ") + identifier);
}

// Changes a copy of the list and publishes it whole. An unknown identifier changes nothing, but
// the list is still published again.
void PluginService::publishChanged(const QString& identifier, const std::function<void(WPlugin&)>& change) {
    QList<WPlugin> list = plugins.value();
    for (WPlugin& element : list) {
        if (element.identifier == identifier) change(element);
    }
    plugins.accept(list);
}

// Disabling happens at the call itself, while trashing the folder and deleting the rows wait in
// the returned observable. The order matters: the plugin is stopped before its folder is taken
// away.
rx::Observable<rx::Unit> PluginService::removePlugin(const QString& identifier) {
    using Result = rx::Observable<rx::Unit>;
    logInfo(QStringLiteral("Will delete plugin with id: ") + identifier);
    const std::optional<WPlugin> row = plugin(identifier);
    if (!row) return Result::error(VxError::db(QStringLiteral("No plugin found for identifier: ") + identifier));
    if (row->enabled) {
        logInfo(QStringLiteral("Disable plugin first."));
        toggleEnabled(identifier);
        logInfo(QStringLiteral("Disabled."));
    }
    // The surface tables refer to the plugin by its database id, and deleteRows() dereferences it
    // without a test of its own, so a row without one must be turned away here.
    if (!row->dbID) return Result::error(VxError::db(QStringLiteral("No dbID found for identifier: ") + identifier));

    return Result::create([this, plugin = *row](rx::EmitterPtr<rx::Unit> emitter) {
        // The folder goes first: when it cannot, the rows stay and nothing is lost.
        const Path folder(plugin.folder);
        // The check on the left decides whether trashItem() is called at all, so a row whose
        // folder lies elsewhere fails without touching the disk.
        if (!isPluginsFolderEntry(folder.string()) || !folder.trashItem()) {
            trackUninstall(false);
            emitter->onError(VxError::db(QStringLiteral("Failed to trash plugin folder.")));
            return rx::Disposable();
        }
        try {
            // The folder is already in the trash at this point. If this throws, the published list
            // stays as it was, and the next full scan drops the plugin's row as stale because no
            // folder answers to it.
            deleteRows(plugin);
        } catch (const std::exception& error) {
            trackUninstall(false);
            logError(QStringLiteral("Failed to delete the rows of plugin ") + plugin.identifier +
                     QStringLiteral(". Error: ") + QString::fromUtf8(error.what()));
            emitter->onError(VxError::db(QStringLiteral("Failed to delete data from DB. Error: ") +
                                         QString::fromUtf8(error.what())));
            return rx::Disposable();
        }
        logInfo(QStringLiteral("Deleted from DB."));
        QList<WPlugin> list = plugins.value();
        const auto same = std::find_if(list.begin(), list.end(),
                                       [&](const WPlugin& element) { return element.identifier == plugin.identifier; });
        // The plugin may have left the list in the meantime, and erasing the end iterator is
        // undefined.
        if (same != list.end()) list.erase(same);
        plugins.accept(list);
        trackUninstall(true);
        emitter->onNext({});
        emitter->onCompleted();
        return rx::Disposable();
    });
}

// Needs a row with a database id. The deletions share one run on the database; one that returns
// false is logged and the others still go ahead, while an exception reaches removePlugin().
void PluginService::deleteRows(const WPlugin& plugin) {
    const QString suffix = plugin.identifier + QLatin1Char(')');
    const qint64 dbID = *plugin.dbID;
    dependencies_.db.run([&](SQLite::Database&) {
        if (!WPlugin::remove({.where = WPlugin::col(u"identifier") == plugin.identifier}))
            logError(QStringLiteral("Can't delete WPlugin for identifier(") + suffix);
        if (!WMenuBar::remove({.where = WMenuBar::col(u"pluginID") == dbID}))
            logError(QStringLiteral("Can't delete WMenuBar for identifier(") + suffix);
        if (!WMiniWin::remove({.where = WMiniWin::col(u"pluginID") == dbID}))
            logError(QStringLiteral("Can't delete WMiniWin for identifier(") + suffix);
        if (!WDock::remove({.where = WDock::col(u"pluginID") == dbID}))
            logError(QStringLiteral("Can't delete WDock for identifier(") + suffix);
    });
}

void PluginService::removePluginWithConfirm(const QString& identifier) {
    const std::optional<WPlugin> row = plugin(identifier);
    if (!row) {
        logError(QStringLiteral("No plugin found for identifier: ") + identifier);
        return;
    }
    logInfo(QStringLiteral("Deleting plugin: ") + identifier);
    // The two-argument arg() fills both places in one pass, so a name containing %2 is not
    // mistaken for the place of the version. The callback keeps only the identifier, and
    // removePlugin() looks the row up afresh when the user confirms.
    dependencies_.app().showAlertWindow({
        .title = qtTrId("Plugin-Uninstall-Title").arg(row->name, row->version),
        .content = qtTrId("Plugin-Uninstall-Content"),
        .confirmTitle = qtTrId("Plugin-Uninstall-Confirm"),
        .cancelTitle = qtTrId("Alert-Cancel"),
        .onConfirmed =
            [this, identifier] {
                logInfo(QStringLiteral("Will delete plugin."));
                disposeBag_.add(
                    removePlugin(identifier)
                        .subscribe([](const rx::Unit&) { logInfo(QStringLiteral("Deleted.")); },
                                   [](const VxError&) { logError(QStringLiteral("Failed to delete plugin.")); }));
            },
    });
}
