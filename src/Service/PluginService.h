#pragma once
// The owner of the installed plugins: keeps plugin folders and their rows in
// step, publishes the list, runs enabled plugins on a bounded queue and owns
// the daily plugin-update timer.
//
// Rows follow folders: a folder whose manifest cannot be read (an edit in
// progress) keeps its row, choices and settings, and only a folder that is gone
// loses its row. Removing a plugin trashes only a direct entry of the plugins
// folder (a link goes as the link) and keeps the rows when the trash refuses.
// A JavaScript plugin's entry script runs on its run-queue worker; a
// child-process run leaves the worker at once (its child is watched on a thread
// of its own). An update check holds its update-queue worker while it
// fetches. Packages are unpacked and checked by Plugin/PackageArchive and put
// in place by Plugin/PluginFolderSwap. Alerts and the save panel go through
// `VxApp` to the application's shell, which tests replace with recording ones.
#include <QHash>
#include <QList>
#include <QSet>
#include <QThreadPool>
#include <QUrl>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <variant>

#include "DataModel/Category.h"
#include "DataModel/DBEvent.h"
#include "DataModel/FirstInstallPolicy.h"
#include "DataModel/WPlugin.h"
#include "Plugin/OOBEConfig.h"
#include "Plugin/PrefItem.h"
#include "Plugin/URLType.h"
#include "Plugin/VerifyInfo.h"
#include "Service/PluginUpdater.h"
#include "Util/Path.h"
#include "Util/Rx/Disposable.h"
#include "Util/Rx/Observable.h"
#include "Util/Rx/Relay.h"
#include "Util/Rx/Subject.h"

class AppInfoStore;
class ChildProcesses;
class JSPluginCenter;
class MainDB;
class NotificationCenter;
class PluginConsoleData;
class QTimer;
class SleepWakeMonitor;
class VxApp;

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
        ChildProcesses& children;  // a plugin's child processes end with it
        // Closes the plugin's popover when one is shown.
        std::function<void(const QString&)> closePopover;
        // Moves the plugin's mini-window item to that place; false when it has none.
        std::function<bool(const QString&, int)> moveMiniWin;
        // Alerts and the save panel; made on first use, as making it sets the logger up.
        std::function<VxApp&()> app;
        // The plugin console's store, fed the plugins' log lines from set-up on.
        std::function<PluginConsoleData&()> consoleStore;
        NotificationCenter& notifications;  // told of every reload ("pluginReload")
    };

    // Made by the wiring with what it uses, once per process (the script runner is process-wide).
    static PluginService& shared();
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

    // --- State changes, main thread. Each looks the plugin up in the database. ---
    // Stores the choice; enabling reloads and runs the plugin, disabling ends
    // everything it runs (engine, events, hot keys, keep-alive run, child
    // processes) and closes its popover. Then publishes `plugins` and the change.
    void setEnabled(bool enabled, const QString& identifier);
    void toggleEnabled(const QString& identifier);
    // Stores the category in the record and the row, publishes it and puts the
    // plugin's mini-window item first.
    void setCategory(Category category, WPlugin& plugin);
    // Stores the record's `selectedOn` and publishes it; true when stored.
    bool setSelectedOn(const WPlugin& plugin);
    // Stores the settings with the user's values, then reloads and runs the plugin.
    void saveSettings(const QList<PrefItem>& settings, const QString& identifier);
    // Auto-run timers are not scheduled; this only reports that there is none.
    void stopAutoRun(const QString& identifier);
    // Disables the plugin at once; on subscription moves its folder to the trash,
    // deletes its rows and publishes `plugins`. Delivers once.
    rx::Observable<rx::Unit> removePlugin(const QString& identifier);
    // Asks the user, then removes the plugin.
    void removePluginWithConfirm(const QString& identifier);

    // --- Plugin updates. Called on the main thread; results arrive there. ---
    // Checks every installed plugin: delivers those needing an update and those
    // that could not be checked once all have answered (at once when none is
    // installed), then completes.
    rx::Observable<UpdateRunResult> checkAllPluginsUpdates();
    // Updates the installed plugins among `identifiers` (others are left out):
    // delivers those updated and those that failed once all have answered, then completes.
    rx::Observable<UpdateRunResult> updatePlugins(const QStringList& identifiers);
    // Tells what a check found and offers to update the plugins that need it.
    void showCheckAllResult(const UpdateRunResult& found);
    // Installs a newer version of the plugin when there is one, and tells the outcome.
    void updatePlugin(const QString& identifier);
    // How many plugins' checks or updates have not reported yet. Any thread.
    qsizetype updatesUnderWay() const;

    // --- Packages ---
    // What an opened link or file asks for, read from its text as given (parsing
    // would lower-case the host, and hosts compare case-sensitively).
    static URLType type(const QString& text);
    // Checks a package file's entries and reads its manifest without unpacking
    // anything: what the user is asked about. Runs on the subscribing thread.
    rx::Observable<VerifyInfo> readPluginArchive(const QUrl& url);
    // Unpacks a package file into a private folder and reads its manifest; the
    // folder lives as long as the delivered VerifyInfo. Runs on the subscribing thread.
    rx::Observable<VerifyInfo> verifyPluginArchive(const QUrl& url);
    // Puts a verified plugin folder in place (replacing an installed one without
    // the plugin's folder ever missing), then reloads and runs it on the main
    // thread. Delivers the identifier once the plugin is queued to run. The
    // copying runs on the subscribing thread; installs run one at a time.
    rx::Observable<QString> copyAndInstallPlugin(const QString& from, const QString& identifier);
    // The copying part of an install: nothing on success.
    std::optional<VxError> copyPluginFiles(const QString& from, const QString& identifier);
    // Packs the installed plugin into "<folder name>.tavoplugin" in a fresh
    // temporary folder, on a worker thread, where it delivers the package's path.
    rx::Observable<Path> exportPlugin(const QString& identifier);
    // Main thread: a save panel for a package; delivers the chosen path, or
    // completes without one when the user cancels.
    rx::Observable<Path> chooseExportDestination(const std::optional<QString>& suggestedName);

    // --- Onboarding ---
    // The shipped onboarding lists, read once on first use; empty when they
    // could not be read. Any thread.
    const OOBEConfig& oobeConfig();
    // The configuration at `path` (a resource path works); nothing, logged, when
    // it is missing, unreadable or not a valid configuration.
    static std::optional<OOBEConfig> setupOOBEConfig(const QString& path = QStringLiteral(":/oobeConfig.json"));
    // The onboarding lists of the user's language (else the default ones).
    QList<OOBEList> onboardingLists();
    // What new rows start as: the upgrade step's list and the onboarding lists in force.
    static FirstInstallPolicy firstInstallPolicy(const QStringList& upgradedAtLaunchPluginList,
                                                 const OOBEConfig& config, OOBELang lang);

    // At most 8 plugin runs at a time; at most 3 update checks.
    QThreadPool& runQueue() { return runQueue_; }
    QThreadPool& updateQueue() { return updateQueue_; }

  private:
    // What a package's manifest says, beside the installed plugin it would replace.
    VerifyInfo verifyInfo(const PluginConfig& config) const;
    // Lets JavaScript plugins start in script engines of their own.
    void installJavaScriptRunner();

    // The plugins folder, made when missing.
    static std::variant<QString, VxError> pluginsFolder();
    FirstInstallPolicy firstInstallPolicy();
    // After a scan, on the main thread: stale rows go, the list is published and the plugins run.
    void reconcile(const QStringList& scannedIdentifiers);
    // What the daily timer does each time it fires: checks every plugin and
    // publishes those needing an update when they differ from the last check.
    void checkPluginUpdates();
    // One updater per row on the update queue; each plugin's result is counted on the main thread.
    rx::Observable<UpdateRunResult> runUpdaters(const QList<WPlugin>& rows, bool checkOnly);
    // The update offer confirmed: updates what needs it and names what could not be checked.
    void checkAndInstall(const UpdateRunResult& found);
    // Updates the plugins and tells how it went; nothing for none.
    void install(const QStringList& identifiers);
    // Ends everything a plugin runs and shows: engine, keep-alive run, children, popover.
    void stopPlugin(const QString& identifier);
    // Writes `change` into every element of `plugins` with the identifier and publishes the list.
    void publishChanged(const QString& identifier, const std::function<void(WPlugin&)>& change);
    // Removes a plugin's rows in one transaction; throws what the transaction throws.
    void deleteRows(const WPlugin& plugin);

    Dependencies dependencies_;
    QThreadPool runQueue_;
    QThreadPool updateQueue_;
    std::unique_ptr<QTimer> pluginUpdateCheckTimer_;
    std::unique_ptr<SleepWakeMonitor> wakeMonitor_;
    rx::DisposeBag disposeBag_;
    std::mutex lock_;  // guards the run subscriptions and unreadablePlugins_
    // The run subscription of each keep-alive plugin, by identifier.
    QHash<QString, rx::Disposable> keepAliveSubscriptions_;
    // The latest run of every other plugin. A script engine's run never ends, so
    // a bag would gain one per run and reload; an earlier run is dropped, not disposed.
    QHash<QString, rx::Disposable> lastRuns_;
    // Plugins whose row was kept while their manifest no longer reads: they do
    // not run from the stale row until a scan reads it again.
    QSet<QString> unreadablePlugins_;
    std::mutex installLock_;               // one install at a time
    mutable std::mutex updateQueueMutex_;  // guards updateTasks_
    // The updater of each plugin whose check or update has not reported yet.
    QHash<QString, std::shared_ptr<PluginUpdater>> updateTasks_;
    std::once_flag oobeConfigLoaded_;
    OOBEConfig oobeConfig_;
};
