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

#include "Service/AppAppearance.h"
#include "Service/AppInfo.h"
#include "Service/NetworkType.h"
#include "Service/ServicesChain.h"
#include "Service/VxAppShell.h"
#include "Util/MonitorHandler.h"
#include "Util/Rx/Disposable.h"
#include "Util/Rx/Relay.h"
#include "Util/SerialQueue.h"

class NetworkMonitor;

class VxApp {
public:
    // Made on first use, which sets up the logger and has the appearance follow the desktop; never released.
    static VxApp& shared();

    // The appearance relay of `AppAppearance`, under the application object's name.
    rx::Relay<bool>& isDarkMode = AppAppearance::shared().isDarkMode;
    rx::Relay<NetworkType> networkType{NetworkType::unknown};

    // --- App-info record (appInfo.dat), kept by `AppInfoStore` ---
    AppInfo appInfo() { return appInfoStore_.appInfo(); }
    void setAppInfo(const AppInfo& info) { appInfoStore_.setAppInfo(info); }
    std::optional<AppInfo> loadAppInfo() const { return appInfoStore_.loadAppInfo(); }
    // Writes the current record; false (and logged) when it could not be written.
    [[nodiscard]] bool saveAppInfo() { return appInfoStore_.saveAppInfo(); }

    // The preloaded plugins installed by this launch's upgrade step. Any thread.
    QStringList upgradedAtLaunchPluginList() const;
    void setUpgradedAtLaunchPluginList(const QStringList& identifiers);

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
    // Any thread: the toast is shown on the main thread.
    void showToast(const QString& text);
    // The menu's reload of all plugins: a toast and an update check when done.
    void reloadAllPlugin();

    // --- Launch and life cycle, main thread ---
    // The launch steps; a launch from the autostart entry shows no window at the end.
    void applicationDidFinishLaunching(bool launchedAtLogin);
    void enterMainApp(bool launchedAtLogin);
    // Starts the services in order; on completion starts network monitoring and,
    // unless launched at login, shows the mini window.
    void setupServices(bool launchedAtLogin, const std::vector<ServiceSetup>& setups = defaultServiceSetups());
    void upgradeIfNeeded(const std::function<void()>& completed);
    // Points the application's hot keys at the window commands and usage events,
    // and lets scripts bind keys; before any plugin runs.
    void connectHotKeys();
    void listenOnNetworkEvents();
    void applicationShouldHandleReopen(bool hasVisibleWindows);
    // Links and package files opened with the application.
    void application(const QList<QUrl>& urls);
    void applicationWillTerminate();

    // --- Settings ---
    // Registers the setting defaults and switches launching at login on at the first run.
    void setupUserDefaults();
    // Writes or removes the login autostart entry; true when that succeeded.
    [[nodiscard]] bool launchAtLogin(bool enabled);
    // Passed by the autostart entry, so the start knows it came from logging in.
    static constexpr const char* kLoginLaunchArgument = "--login-launch";

private:
    VxApp();
    VxAppShell& shell();
    void forwardNetworkChanges();
    // Texts of event properties and log lines.
    static QString trueOrFalse(bool value);

    AppInfoStore& appInfoStore_ = AppInfoStore::shared();
    mutable std::mutex mutex_;
    QStringList upgradedAtLaunchPluginList_;
    SerialQueue diskQueue_{QStringLiteral("app.tavo.vxapp.disk")};
    MonitorHandler monitorHandler_;
    rx::DisposeBag disposeBag_;
    VxAppShell* shell_ = nullptr;
    std::unique_ptr<NetworkMonitor> networkMonitor_;
};
