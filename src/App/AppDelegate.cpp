#include "App/AppDelegate.h"

#include <QApplication>
#include <QCoreApplication>
#include <QWidget>

#include "App/FeedbackMail.h"
#include "App/Wiring/LiveModuleServices.h"
#include "MenuBar/MenuBarController.h"
#include "Platform/XdgOpen.h"
#include "Plugin/JSEngine/Handler/HandlerTypes.h"
#include "Plugin/JSEngine/JSPluginCenter.h"
#include "Service/NotificationService.h"
#include "Service/VxApp.h"
#include "Util/Log.h"
#include "Util/MainThread.h"
#include "Util/UserDefaults.h"

namespace {
bool hasVisibleWindows() {
    const auto windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(), [](const QWidget* window) { return window->isVisible(); });
}
}  // namespace

AppDelegate::AppDelegate(LaunchArguments arguments)
    : arguments_(std::move(arguments)),
      updater_(updaterDependencies()),
      desktopRefusals_([](AlertRequest request) { VxApp::shared().showAlertWindow(std::move(request)); }) {}

AppDelegate::~AppDelegate() { desktopRefusalListener() = nullptr; }

void AppDelegate::applicationDidFinishLaunching() {
    // Before any plugin runs: the engines know the native modules only through this table.
    JSPluginCenter::shared().setModules(nativeModules(applicationModuleServices()));
    VxApp& app = VxApp::shared();
    app.installShell(&shell_);
    // The log is open now: a settings file found broken at start is told, once, and so is
    // each found later.
    app.userDefaults().tellBrokenFiles([](const UserDefaults::BrokenFile& broken) {
        logError(broken.description());
        postToMain([text = broken.description()] {
            NotificationService::shared().postSystemNotification(qtTrId("Settings-Broken-Title"), text);
        });
    });
    // Links and files the desktop does not open are told in an alert, not only logged.
    desktopRefusalListener() = [this](const QString& shown) { desktopRefusals_.refused(shown); };
    // The status items follow the menu-bar service from the moment it starts.
    menuBar_ = std::make_unique<MenuBarController>(MenuBarService::shared(), MenuServices::live());
    app.applicationDidFinishLaunching(arguments_.launchedAtLogin);
    setupUpdater();
    if (!arguments_.urls.isEmpty()) app.application(arguments_.urls);
}

void AppDelegate::applicationLaunchedAgain(const QStringList& urls) {
    if (urls.isEmpty()) {
        VxApp::shared().applicationShouldHandleReopen(hasVisibleWindows());
    } else {
        VxApp::shared().application(urls);
    }
}

void AppDelegate::sendSuggestions() { FeedbackMail::sendEmail(VxApp::shared().userDefaults()); }

void AppDelegate::bugReport() { FeedbackMail::bugReport(VxApp::shared().userDefaults()); }

void AppDelegate::applicationWillTerminate() { VxApp::shared().applicationWillTerminate(); }
