// Reading plugin folders into their rows: all of them, or one.
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>

#include "DataModel/MainDB.h"
#include "Platform/ChildProcesses.h"
#include "Plugin/JSEngine/ScriptResult.h"
#include "Plugin/PluginFolderSwap.h"
#include "Plugin/PluginIdentifier.h"
#include "Service/AppInfo.h"
#include "Service/PluginService.h"
#include "Util/Log.h"
#include "Util/NotificationCenter.h"
#include "Util/Path.h"
#include "Util/VxAppNotifications.h"

namespace {

// ["a", "b"]
QString quotedList(const QStringList& texts) {
    QStringList quoted;
    for (const QString& text : texts) quoted.append(QLatin1Char('"') + text + QLatin1Char('"'));
    return QLatin1Char('[') + quoted.join(QStringLiteral(", ")) + QLatin1Char(']');
}

// The identifiers stored for a folder whose manifest could not be read: an
// edit in progress must not cost the plugin its row, choices and settings.
QStringList keptIdentifiers(const QString& folder) {
    QStringList identifiers;
    // The match is on the stored folder text, in the form pluginFolders() builds: plugins path,
    // slash, entry name. A folder that never had a row gives an empty list, so a broken new plugin
    // is simply left out of the scan.
    for (const WPlugin& row : WPlugin::find({.where = WPlugin::col(u"folder") == folder}, {"identifier"})) {
        logWarning(QStringLiteral("Keeping plugin ") + row.identifier +
                   QStringLiteral(": its folder's manifest could not be read."));
        identifiers.append(row.identifier);
    }
    return identifiers;
}

}  // namespace

// Path::plugins() reports failure by throwing. The error becomes a value here, so that callers can
// hand it on through their observables instead of letting it escape.
std::variant<QString, VxError> PluginService::pluginsFolder() {
    try {
        return Path::plugins().string();
    } catch (const VxError& error) {
        return error;
    }
}

std::variant<QStringList, VxError> PluginService::pluginFolders(const QString& folder) {
    const QFileInfo info(folder);
    // QDir lists an unreadable folder as empty. Without this check that would pass for a folder
    // without plugins, and reconcile() would then delete every stored row.
    if (!info.isDir() || !info.isReadable())
        return VxError::app(QStringLiteral("Can't list contents of directory: ") + folder);
    // The name order decides which of two folders with the same identifier is written last and so
    // wins. Plain files are listed and counted too: two plugin folders and a text file log 3 and
    // return two paths.
    const QStringList names =
        QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    if (names.isEmpty()) {
        logInfo(QStringLiteral("No plugin found."));
        return QStringList();
    }
    logInfo(QStringLiteral("Found ") + QString::number(names.size()) + QStringLiteral(" plugins."));
    QStringList folders;
    for (const QString& name : names) {
        const QString path = folder + QLatin1Char('/') + name;
        // isDir() follows links, so a link to a folder counts as a plugin folder while a broken
        // link does not.
        if (QFileInfo(path).isDir()) folders.append(path);
    }
    return folders;
}

// The folder listing and the first-install policy are worked out when this is called; the rows are
// written in the function given to create(). The emitted identifiers are those whose rows must
// survive, because reconcile() deletes the rest.
rx::Observable<QStringList> PluginService::loadPlugins() {
    using Result = rx::Observable<QStringList>;
    logInfo(QStringLiteral("loadPlugins"));
    const auto pluginsPath = pluginsFolder();
    if (const auto* error = std::get_if<VxError>(&pluginsPath)) return Result::error(*error);
    const QString& folder = std::get<QString>(pluginsPath);
    logDebug(QStringLiteral("pluginFolder: ") + folder);
    // Must come before the listing, so that whatever it puts back is scanned and the row that
    // belongs to it is not taken for stale.
    PluginFolderSwap::restoreInterrupted(folder);
    const auto listed = pluginFolders(folder);
    if (std::holds_alternative<VxError>(listed))
        return Result::error(VxError::app(QStringLiteral("Can't list plugin folders.")));
    const QStringList folders = std::get<QStringList>(listed);
    logDebug(QStringLiteral("Plugins count: ") + QString::number(folders.size()));
    const FirstInstallPolicy policy = firstInstallPolicy();

    return Result::create([this, folders, policy](rx::EmitterPtr<QStringList> emitter) {
        QStringList identifiers;
        QSet<QString> unreadable;
        QHash<QString, QString> folderOf;  // by identifier, to tell of two folders with one
        try {
            // One transaction: one disk sync for the whole scan.
            dependencies_.db.run([&](SQLite::Database&) {
                for (const QString& pluginFolder : folders) {
                    if (const auto row = WPlugin::createOrUpdate(pluginFolder, policy)) {
                        // The entry is replaced at each repeat, so with folders x, y and z under
                        // one identifier the warnings name x with y, then y with z.
                        if (const auto earlier = folderOf.constFind(row->identifier); earlier != folderOf.cend()) {
                            pluginWarning(QStringLiteral("Two plugin folders carry this identifier; only the last is "
                                                         "used: ") +
                                              *earlier + QStringLiteral(", ") + pluginFolder,
                                          row->identifier);
                        }
                        folderOf.insert(row->identifier, pluginFolder);
                        // A repeated identifier is appended again. That does no harm in
                        // reconcile(), which only removes these names from a set.
                        identifiers.append(row->identifier);
                    } else {
                        // Kept identifiers go into both collections: among the scanned ones they
                        // save the row from reconcile(), and in the unreadable set they make run()
                        // refuse to start the plugin.
                        const QStringList kept = keptIdentifiers(pluginFolder);
                        identifiers.append(kept);
                        unreadable.unite(QSet<QString>(kept.cbegin(), kept.cend()));
                    }
                }
            });
        } catch (const std::exception& error) {
            // A disk that filled up fails the commit: the alert it leads to names the database.
            emitter->onError(VxError::db(QStringLiteral("The plugins could not be saved in ") +
                                         dependencies_.db.filePath() + QStringLiteral(": ") +
                                         QString::fromUtf8(error.what())));
            return rx::Disposable();
        }
        {
            // Replaced only after the transaction succeeded, so a failed scan leaves the former
            // set in force. It must be in place before the identifiers go out, since their
            // receiver goes on to start plugins and run() consults this set.
            std::lock_guard guard(lock_);
            unreadablePlugins_ = unreadable;
        }
        emitter->onNext(identifiers);
        emitter->onCompleted();
        // The result has already been delivered, so a failure to save here does not turn the scan
        // into an error.
        if (!dependencies_.appInfo.saveAppInfo())
            logWarning(QStringLiteral("App info not saved after loading plugins."));
        return rx::Disposable();
    });
}

// Chains the scan to reconcile(), which runs on the main thread. The inner subscription belongs to
// disposeBag_ and the caller gets an empty Disposable, so dropping the returned subscription does
// not stop a reload under way.
rx::Observable<bool> PluginService::reloadAllPluginsAndRun() {
    logInfo(QStringLiteral("reloadAllPluginsAndRun"));
    return rx::Observable<bool>::create([this](rx::EmitterPtr<bool> emitter) {
        disposeBag_.add(loadPlugins().observeOnMain().subscribe(
            [this, emitter](const QStringList& identifiers) {
                reconcile(identifiers);
                emitter->onNext(true);
                emitter->onCompleted();
            },
            [emitter](const VxError& error) {
                logError(QStringLiteral("Error: ") + describeError(error));
                emitter->onError(error);
            }));
        return rx::Disposable();
    });
}

// The list must be complete: any stored plugin missing from it loses its row and is stopped. An
// empty list therefore removes all plugins.
void PluginService::reconcile(const QStringList& scannedIdentifiers) {
    logInfo(QStringLiteral("Updated plugins with disk config."));
    const QList<WPlugin> rows = WPlugin::all();
    // Uses the rows read before the deletion, so children of plugins about to be removed are ended
    // as well.
    for (const WPlugin& row : rows) dependencies_.children.end(row.identifier);

    QSet<QString> stale;
    for (const WPlugin& row : rows) stale.insert(row.identifier);
    // With rows a, b, c and a scan of a, c, d, only b stays in the set. The new d has no effect
    // here, as removing an absent element does nothing.
    for (const QString& identifier : scannedIdentifiers) stale.remove(identifier);
    if (!stale.isEmpty()) {
        QStringList staleList = stale.values();
        // A QSet has no defined order; sorting keeps the log line and the order of the stops
        // predictable.
        std::sort(staleList.begin(), staleList.end());
        logInfo(QStringLiteral("Plugins to delete: ") + quotedList(staleList));
        if (!WPlugin::remove({.where = WPlugin::col(u"identifier").in(staleList)}))
            logError(QStringLiteral("Failed to delete old plugins."));
        // A plugin whose folder is gone must not run on: it is stopped as a disabled one is.
        for (const QString& identifier : staleList) stopPlugin(identifier);
    }

    // Read again because the deletion changed the table. Subscribers and the reload notification
    // get what is stored now, while the surface clearing below still needs the earlier rows,
    // deleted ones included.
    const QList<WPlugin> current = WPlugin::all();
    plugins.accept(current);
    logDebug(QStringLiteral("All enabled plugins count: ") + QString::number(current.size()));
    QStringList identifiers;
    identifiers.reserve(current.size());
    for (const WPlugin& row : current) identifiers.append(row.identifier);
    VxAppNotification::PluginReload{identifiers}.post(dependencies_.notifications);
    // Cleared once the old engines are no longer their plugins': what they send now is dropped.
    clearSurfaceData(rows);
    // Comes last, so that the clearing above cannot wipe what the new runs deliver.
    runEnabledPlugins();
}

// Reloads one plugin without a full scan, or takes in a folder of that name which has no row yet.
// Failures before the row is read back leave the running plugin, the published list and the
// surfaces as they were.
rx::Observable<rx::Unit> PluginService::reloadAndRunPlugin(const QString& identifier) {
    return rx::Observable<rx::Unit>::create([this, identifier](rx::EmitterPtr<rx::Unit> emitter) {
        QString folder;
        // An installed plugin is reloaded from its stored folder, whose name need not equal the
        // identifier.
        if (const auto installed = plugin(identifier)) {
            logInfo(QStringLiteral("Plugin exisits, will upgrade."));
            folder = installed->folder;
        } else {
            // The identifier names a folder here, so it must be a plain name.
            if (!isSafePluginIdentifier(identifier)) {
                emitter->onError(VxError::app(QStringLiteral("Invalid plugin identifier: ") + identifier));
                return rx::Disposable();
            }
            const auto pluginsPath = pluginsFolder();
            if (const auto* error = std::get_if<VxError>(&pluginsPath)) {
                emitter->onError(*error);
                return rx::Disposable();
            }
            folder = std::get<QString>(pluginsPath) + QLatin1Char('/') + identifier;
        }
        logInfo(QStringLiteral("Reload plugin at path: ") + folder);
        // Read back as stored: a freshly inserted row only has its database id
        // there, and the surfaces take no row without one.
        const auto written = WPlugin::createOrUpdate(folder, firstInstallPolicy());
        const auto row = written ? plugin(written->identifier) : std::nullopt;
        if (!row) {
            emitter->onError(VxError::db(QStringLiteral("Can't createOrUpdate plugin for: ") + identifier));
            return rx::Disposable();
        }
        dependencies_.children.end(identifier);
        {
            std::lock_guard guard(lock_);
            // The folder has just been read successfully, so the mark from an earlier scan must go
            // before run() below, which would otherwise refuse the plugin.
            unreadablePlugins_.remove(row->identifier);
        }
        VxAppNotification::PluginReload{{identifier}}.post(dependencies_.notifications);
        // Cleared once the old engine is no longer its plugin's: what it sends now is dropped.
        clearSurfaceData({*row});

        QList<WPlugin> list = plugins.value();
        const auto same = std::find_if(list.begin(), list.end(),
                                       [&](const WPlugin& element) { return element.identifier == identifier; });
        // Replacing in place keeps the plugin's position in the published list; a plugin not yet
        // listed goes to the end.
        if (same != list.end()) {
            *same = *row;
        } else {
            list.append(*row);
        }
        plugins.accept(list);
        run(*row);
        emitter->onNext({});
        emitter->onCompleted();
        return rx::Disposable();
    });
}
