#pragma once
// The central application object: application-wide state that every layer
// reads, the launch sequence and the application-level commands. Window
// commands go to the shell that the application layer installs.
#include <QList>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "Plugin/URLType.h"
#include "Plugin/VerifyInfo.h"
#include "Service/AppAppearance.h"
#include "Service/AppInfo.h"
#include "Service/NetworkType.h"
#include "Service/OneAlertAtATime.h"
#include "Service/ServicesChain.h"
#include "Service/VxAppShell.h"
#include "Util/MonitorHandler.h"
#include "Util/Path.h"
#include "Util/Rx/Disposable.h"
#include "Util/Rx/Observable.h"
#include "Util/Rx/Relay.h"
#include "Util/SerialQueue.h"

class ChildProcesses;
class Clipboard;
class HotKeyService;
class JSPluginCenter;
class NetworkMonitor;
class NotificationCenter;
class NotificationService;
class PluginService;
class ReportingClient;
class UserDefaults;

class VxApp {
  public:
    // What the application object uses. The services are reached on first use,
    // so that the logger is set up before any of them is made.
    struct Dependencies {
        AppAppearance& appearance;  // followed from the start
        AppInfoStore& appInfoStore;
        std::function<PluginService&()> plugins;
        std::function<HotKeyService&()> hotKeys;
        std::function<NotificationService&()> notifications;      // the refused hot keys
        std::function<JSPluginCenter&()> engines;                 // scripts bind keys through it
        std::function<ReportingClient&()> reporting;              // the launch's install and crash facts
        std::function<ChildProcesses&()> children;                // all ended at termination
        std::function<Clipboard&()> clipboard;                    // the debug information's copy
        std::function<UserDefaults&()> defaults;                  // registered at launch, restored on request
        std::function<NotificationCenter&()> notificationCenter;  // told of network changes
        // The services in their start order.
        std::vector<ServiceSetup> serviceSetups;
    };

    // Made by the wiring on first use, which sets up the logger and has the
    // appearance follow the desktop; never released.
    static VxApp& shared();

    // The appearance relay of `AppAppearance`, under the application object's name.
    rx::Relay<bool>& isDarkMode;
    rx::Relay<NetworkType> networkType{NetworkType::unknown};

    // --- App-info record (appInfo.dat), kept by `AppInfoStore` ---
    AppInfo appInfo() { return dependencies_.appInfoStore.appInfo(); }
    void setAppInfo(const AppInfo& info) { dependencies_.appInfoStore.setAppInfo(info); }
    std::optional<AppInfo> loadAppInfo() const { return dependencies_.appInfoStore.loadAppInfo(); }
    // Writes the current record; false (and logged) when it could not be written.
    [[nodiscard]] bool saveAppInfo() { return dependencies_.appInfoStore.saveAppInfo(); }

    // The preloaded plugins installed by this launch's upgrade step. Any thread.
    QStringList upgradedAtLaunchPluginList() const;
    void setUpgradedAtLaunchPluginList(const QStringList& identifiers);

    // The application's settings, as the wiring handed them in.
    UserDefaults& userDefaults() { return dependencies_.defaults(); }

    // The serial queue on which downloaded packages are handled and written.
    SerialQueue& diskQueue() { return diskQueue_; }

    // --- Window commands, main thread ---
    // The application layer's windows; the shell must outlive the application object's use.
    void installShell(VxAppShell* shell) { shell_ = shell; }
    void showMiniWindow();
    void hideMiniWindow();
    void toggleMiniWindow();
    void toggleMiniWithPasteHistory();
    // The application menu's commands.
    void showPreference();
    void about();
    void showPreferences(PreferTab tab);
    // Opens the product's help page in the browser.
    void showHelp();
    // Opens the logs folder in the file browser, making it when missing; a toast
    // tells when there is none. The caller sends the usage event.
    void revealLogsFolder();
    // Sends the quit event and leaves the event loop.
    void quit();
    void hideDockIcon();
    void showDockIcon();
    void showDockTile(const std::optional<WDock>& data);
    void showPluginSettings(const QString& identifier);
    void checkForUpdates();
    // The Help menu's mails to the makers.
    void sendSuggestions();
    void bugReport();
    void clearWebKitCache();
    // Any thread: the alert is shown later on the main thread and runs the chosen action.
    void showAlertWindow(AlertRequest request);
    // Main thread: a save panel for one file type; `chosen` runs on the main thread.
    void chooseSaveLocation(const std::optional<QString>& suggestedName, const QString& fileType,
                            std::function<void(const SaveChoice&)> chosen);
    // The plugin menu's enable/disable item: its represented object is the plugin
    // identifier, and the identifier of the menu it sits in (empty when none) names
    // where it was chosen.
    void toggleEnabled(const QVariant& representedObject, const QString& menuIdentifier);
    // The plugin menu's export: packs the plugin, asks where to save it, moves the
    // package there and shows it in the file manager; failures are shown in an alert.
    // `from` names the menu it was chosen in, for the usage event.
    void exportPlugin(const QString& identifier, const QString& from);
    // Any thread: the toast is shown on the main thread.
    void showToast(const QString& text);
    // The menu's reload of all plugins: a toast and an update check when done.
    void reloadAllPlugin();
    // The menu's plugin-update item: checks every plugin, tells what it found and offers the updates.
    void checkPluginUpdates();

    // --- Launch and life cycle, main thread ---
    // The launch steps; a launch from the autostart entry shows no window at the end.
    void applicationDidFinishLaunching(bool launchedAtLogin);
    void enterMainApp(bool launchedAtLogin);
    // Starts the services in order; on completion starts network monitoring and,
    // unless launched at login, shows the mini window.
    void setupServices(bool launchedAtLogin, const std::vector<ServiceSetup>& setups);
    // Installs the preloaded plugins on a brand-new install or after an upgrade
    // and records the running build; then calls `completed`, whatever happened.
    void upgradeIfNeeded(const std::function<void()>& completed);
    // Unless switched off in the settings, installs what is due of the plugins
    // shipped in the application and keeps their identifiers in `upgradedAtLaunchPluginList`.
    void installPreloadedPlugins();
    static constexpr const char* kPreloadedPluginsArchive = ":/preloadedPlugins.zip";
    // Points the application's hot keys at the window commands and usage events,
    // and lets scripts bind keys; before any plugin runs.
    void connectHotKeys();
    void listenOnNetworkEvents();
    void applicationShouldHandleReopen(bool hasVisibleWindows);
    // Links and package files opened with the application, as the texts given
    // (parsing would lower-case a link's host); handled once the services run.
    void application(const QStringList& urls);
    void applicationWillTerminate();

    // --- Links and package files ---
    // Main thread: one link or file; installs end in the plugin's settings or an alert.
    void handleURL(const QString& text);
    // Installs what the link or package file names: delivers the plugin's identifier
    // once it is installed, ends without a value when the user declines, or fails.
    rx::Observable<QString> install(const QString& text);
    // Downloads the package (https only) and installs it as a package file would be;
    // with `expectedIdentifier` a package of another identifier is refused. A failure
    // is shown to the user once.
    rx::Observable<QString> installPluginFromOnline(const QString& title, const QString& urlString,
                                                    const std::optional<QString>& expectedIdentifier = std::nullopt);
    // Verifies the package and, unless `replace`, asks the user and shows a failure
    // once (an update tells its own); with `originIdentifier` a package of another
    // identifier is refused.
    rx::Observable<QString> installPluginFromArchive(const QUrl& url, const std::optional<QString>& originIdentifier,
                                                     bool replace);
    // The desktop offers no accessibility permission pane on X11: only logged.
    void openAccessibilityPanel();

    // --- Debug menu, main thread ---
    // Shows the plugin console, filtered on the plugin when one is named.
    void showDebugConsole(const QString& pluginID = {});
    // The console's own Debug items while one exists, owned by `parent`.
    QList<QAction*> debugConsoleMenuItems(QObject* parent);
    void openLogsFolder();
    void openPluginsFolder();

    // Opens files, folders and web pages with the desktop's programs, and shows a
    // file in the file manager. Tests replace them.
    std::function<bool(const QUrl&)> openURL = openWithDesktop;
    std::function<void(const QString&)> revealFile = revealWithFileManager;

    // --- Settings ---
    // Registers the setting defaults and switches launching at login on at the first run.
    void setupUserDefaults();
    // Forgets every stored setting but the Dock plugin and the own status item, then
    // applies the defaults at once: the first-run login rule and the log level.
    void restoreDefaults();
    // Writes or removes the login autostart entry; true when that succeeded.
    [[nodiscard]] bool launchAtLogin(bool enabled);
    // Passed by the autostart entry, so the start knows it came from logging in.
    static constexpr const char* kLoginLaunchArgument = "--login-launch";

  private:
    explicit VxApp(Dependencies dependencies);
    VxAppShell& shell();
    void forwardNetworkChanges();
    static bool openWithDesktop(const QUrl& url);
    static void revealWithFileManager(const QString& path);
    // Opens the application folder made by `folder`, logging when it cannot be made.
    void openFolder(Path (*folder)());
    // Handles the links that arrived before the services ran, and later ones at once.
    void handlePendingURLs();
    void runURLCommand(URLCommand command);
    // The failure of an install started from a link or file: logged and reported.
    void installFailed(const VxError& error);
    // The alert of a failed install, in the words of the failure's message; while one is
    // up, later failures are only logged.
    void showInstallFailure(const VxError& error);
    // `source` names where the package came from in the confirmation.
    rx::Observable<QString> installPluginFromArchive(const QUrl& url, const std::optional<QString>& originIdentifier,
                                                     bool replace, const QString& source);
    // Asks about the package the manifest describes; only once the user agrees
    // (or when `replace` says not to ask) is it unpacked and put in place.
    void installVerified(const VerifyInfo& info, const QUrl& url, const std::optional<QString>& originIdentifier,
                         bool replace, const QString& source, const rx::EmitterPtr<QString>& emitter,
                         const std::function<void(const VxError&)>& fail);
    void switchLaunchAtLoginOnUntilChosen();
    // Texts of event properties and log lines.
    static QString trueOrFalse(bool value);

    Dependencies dependencies_;
    mutable std::mutex mutex_;
    QStringList upgradedAtLaunchPluginList_;
    SerialQueue diskQueue_{QStringLiteral("app.tavo.vxapp.disk")};
    MonitorHandler monitorHandler_;
    rx::DisposeBag disposeBag_;
    VxAppShell* shell_ = nullptr;
    std::unique_ptr<NetworkMonitor> networkMonitor_;
    OneAlertAtATime installFailureAlerts_{[this](AlertRequest request) { showAlertWindow(std::move(request)); }};
    // Main thread only.
    bool servicesReady_ = false;
    QStringList pendingURLs_;
};
