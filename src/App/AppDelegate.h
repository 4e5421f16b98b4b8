#pragma once
// Receives the application's life-cycle events and hands them to VxApp.
#include <QObject>
#include <QStringList>
#include <memory>
#include <optional>

#include "App/AppKeyCommands.h"
#include "App/AppShell.h"
#include "App/LaunchArguments.h"
#include "Service/AppUpdater.h"
#include "Service/DesktopRefusalAlerts.h"
#include "UI/AppearancePalette.h"

class MenuBarController;

class UserDefaults;

class AppDelegate : public QObject, private AppUpdaterDelegate {
    Q_OBJECT
  public:
    explicit AppDelegate(LaunchArguments arguments);
    ~AppDelegate() override;

    // Once, when the event loop is about to run.
    void applicationDidFinishLaunching();
    // A later start of the application: with URLs they are opened, without it is a reopen.
    void applicationLaunchedAgain(const QStringList& urls);
    void applicationWillTerminate();

    // The Help menu's commands: the feedback mail, and the problem report.
    void sendSuggestions();
    void bugReport();

    // The application's self-updater; set up by `setupUpdater()` at launch.
    AppUpdater& updater() { return updater_; }
    // The update feed of the release stage chosen in the settings, below the product site.
    static std::optional<QString> xmlURL(const UserDefaults& settings);

  private:
    static AppUpdater::Dependencies updaterDependencies();
    // Once, after VxApp's launch steps; checks asked for earlier wait for it.
    void setupUpdater();
    void updaterDidFinishLoading(const Appcast& appcast) override;
    void updaterDidFindValidUpdate(const AppcastItem& item) override;
    void updaterDidNotFindUpdate() override;

    LaunchArguments arguments_;
    AppUpdater updater_;
    AppShell shell_{this};
    AppearancePalette palette_;
    AppKeyCommands keyCommands_{[this](const QKeySequence& keys) { return shell_.runDebugConsoleKeys(keys); }};
    std::unique_ptr<MenuBarController> menuBar_;
    DesktopRefusalAlerts desktopRefusals_;
};
