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

#include "Util/SerialQueue.h"
#include "Service/AppInfo.h"
#include "Service/NetworkType.h"
#include "Service/ServicesChain.h"
#include "Service/VxAppShell.h"
#include "Util/MonitorHandler.h"
#include "Util/Rx/Disposable.h"
#include "Util/Rx/Relay.h"

class AppearanceMonitor;
class NetworkMonitor;

class VxApp {
public:
    // Made on first use, which sets up the logger and reads the appearance; never released.
    static VxApp& shared();

    rx::Relay<bool> isDarkMode{false};
    rx::Relay<NetworkType> networkType{NetworkType::unknown};

    // --- App-info record (appInfo.dat) ---
    // Read from disk, else made new, on first use; kept for the run. Any thread.
    AppInfo appInfo();
    void setAppInfo(const AppInfo& info);
    std::optional<AppInfo> loadAppInfo() const;
    // Writes the current record; false when it could not be written.
    bool saveAppInfo();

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
    void showPluginSettings(const QString& identifier);
    void checkForUpdates();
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
    // The desktop reported an appearance change; re-read 0.1 s later.
    void appleInterfaceThemeChanged(const QString& description);

    // --- Settings ---
    // Registers the setting defaults and switches launching at login on at the first run.
    void setupUserDefaults();
    // Writes or removes the login autostart entry; true when that succeeded.
    bool launchAtLogin(bool enabled);
    // Passed by the autostart entry, so the start knows it came from logging in.
    static constexpr const char* kLoginLaunchArgument = "--login-launch";

private:
    VxApp();
    VxAppShell& shell();
    void forwardNetworkChanges();
    bool readIsDarkMode() const;
    // Texts of event properties and log lines.
    static QString trueOrFalse(bool value);
    static QString themeName(bool dark);

    mutable std::mutex mutex_;
    std::optional<AppInfo> appInfo_;
    QStringList upgradedAtLaunchPluginList_;
    SerialQueue diskQueue_{QStringLiteral("app.tavo.vxapp.disk")};
    MonitorHandler monitorHandler_;
    rx::DisposeBag disposeBag_;
    VxAppShell* shell_ = nullptr;
    std::unique_ptr<AppearanceMonitor> appearance_;
    std::unique_ptr<NetworkMonitor> networkMonitor_;
};
