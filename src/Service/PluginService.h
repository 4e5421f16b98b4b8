#pragma once
// The owner of the installed plugins: keeps plugin folders and their rows in
// step, publishes the list, runs enabled plugins on a bounded queue and owns
// the daily plugin-update timer.
#include <QHash>
#include <QList>
#include <QThreadPool>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <variant>

#include "DataModel/DBEvent.h"
#include "DataModel/FirstInstallPolicy.h"
#include "DataModel/WPlugin.h"
#include "Util/Rx/Disposable.h"
#include "Util/Rx/Observable.h"
#include "Util/Rx/Relay.h"
#include "Util/Rx/Subject.h"

class AppInfoStore;
class JSPluginCenter;
class MainDB;
class QTimer;
class SleepWakeMonitor;

class PluginService {
public:
    struct Dependencies {
        MainDB& db;
        JSPluginCenter& engines;  // script timers fire again after a wake
        AppInfoStore& appInfo;    // saved after every scan of the plugins folder
        // The preloaded plugins installed by this launch's upgrade step.
        std::function<QStringList()> upgradedAtLaunchPluginList;
        // Drops the in-memory data the surface services hold for these plugins.
        std::function<void(const QStringList&)> clearSurfaceData;
    };

    static PluginService& shared();
    // The application uses `shared()`; made once per process (the script runner is process-wide).
    explicit PluginService(Dependencies dependencies);
    PluginService(const PluginService&) = delete;
    PluginService& operator=(const PluginService&) = delete;

    // Every installed plugin's row, ascending dbID.
    rx::Relay<QList<WPlugin>> plugins;
    // Batches of row changes made by state changes (category, enabled).
    rx::Subject<DBEventBatch<WPlugin>> pluginChanges;
    // The plugins for which an update check found a newer version.
    rx::Relay<QStringList> pluginUpdateList;

    // The start-up step, main thread: plugin console logging, queues, the wake
    // observer and the update timer at once; on subscription the tables, the
    // interpreter lookup and the full reload. Delivers true once the plugins
    // are loaded and queued to run.
    rx::Observable<bool> setup();

    // Main thread (other threads are moved there): a fresh daily update timer, and a check now.
    void resetUpdateTimer();

    // Brings every plugin folder into its row, drops the rows of folders that
    // are gone, publishes `plugins`, posts "pluginReload" with every identifier
    // and queues a run of each enabled plugin. Delivers true; the runs go on after.
    rx::Observable<bool> reloadAllPluginsAndRun();
    // Reads every plugin folder into its row, in one transaction; delivers the identifiers.
    rx::Observable<QStringList> loadPlugins();
    // The plugin folders in `folder`: visible entries that are (or link to) directories.
    static std::variant<QStringList, VxError> pluginFolders(const QString& folder);

    // Re-reads one plugin's folder (the plugins folder's entry named after the
    // identifier when none is installed), publishes it and runs it.
    rx::Observable<rx::Unit> reloadAndRunPlugin(const QString& identifier);

    // Drops the in-memory surface data of these plugins.
    void clearSurfaceData(const QList<WPlugin>& plugins);
    // Queues a run of every enabled plugin, ascending dbID.
    void runEnabledPlugins();
    // Queues one run of the plugin on the run queue.
    void run(const WPlugin& plugin);

    // The installed row of that identifier, read from the database each time.
    std::optional<WPlugin> plugin(const QString& identifier) const;

    // A plugin-supplied path (relative to the plugin's folder, or inside it)
    // resolved inside the plugin's folder; nothing when it leaves the folder or
    // the plugin is unknown. Any thread.
    std::optional<QString> sandboxed(const QString& path, const QString& identifier) const;

    // At most 8 plugin runs at a time; at most 3 update checks.
    QThreadPool& runQueue() { return runQueue_; }
    QThreadPool& updateQueue() { return updateQueue_; }

private:
    // Lets JavaScript plugins start in script engines of their own.
    static void installJavaScriptRunner();

    // The plugins folder, made when missing.
    static std::variant<QString, VxError> pluginsFolder();
    FirstInstallPolicy firstInstallPolicy() const;
    // After a scan, on the main thread: stale rows go, the list is published and the plugins run.
    void reconcile(const QStringList& scannedIdentifiers);
    // What the daily timer does each time it fires.
    void checkPluginUpdates();

    Dependencies dependencies_;
    QThreadPool runQueue_;
    QThreadPool updateQueue_;
    std::unique_ptr<QTimer> pluginUpdateCheckTimer_;
    std::unique_ptr<SleepWakeMonitor> wakeMonitor_;
    rx::DisposeBag disposeBag_;
    std::recursive_mutex lock_;  // guards keepAliveSubscriptions_
    // The run subscription of each keep-alive plugin, by identifier.
    QHash<QString, rx::Disposable> keepAliveSubscriptions_;
};
