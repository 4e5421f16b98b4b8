// The launch sequence, reopening and termination.
#include <QDir>

#include "Platform/ChildProcesses.h"
#include "Plugin/JSEngine/ScriptResult.h"
#include "Plugin/PackageWorkFolder.h"
#include "Service/VxApp.h"
#include "Util/Log.h"
#include "Util/MonitorHandler.h"
#include "Util/Path.h"
#include "Util/PreferKey.h"
#include "Util/ReportingClient.h"

void VxApp::applicationDidFinishLaunching(bool launchedAtLogin) {
    logInfo(QStringLiteral("App Launched."));
    clearWebKitCache();
    // Before any install: installs queue behind it.
    diskQueue_.async([] { PackageWorkFolder::clearLeftovers(); });
    setupUserDefaults();
    logInfo(QStringLiteral("setupUserDefaults done."));
    MonitorHandler::setupReporting(&monitorHandler_, appInfo().userID, dependencies_.defaults());
    ReportingClient& reporting = dependencies_.reporting();
    logInfo(QStringLiteral("installID: ") + reporting.installID());
    logInfo(QStringLiteral("home: ") + QDir::homePath());
    const bool crashed = reporting.hasCrashedInLastSession();
    logInfo(QStringLiteral("hasCrashedInLastSession: ") + trueOrFalse(crashed));
    trackEvent(VxEvent::appLaunched,
               {{QStringLiteral("theme"), AppAppearance::themeName(dependencies_.appearance.desktopIsDark())},
                {QStringLiteral("hasCrashedInLastSession"), trueOrFalse(crashed)}});
    shell().setupAccessibility();
    enterMainApp(launchedAtLogin);
}

void VxApp::enterMainApp(bool launchedAtLogin) {
    logInfo(QStringLiteral("Enter main app."));
    if (preferString(dependencies_.defaults(), PreferKey::dockPluginID) != QLatin1String(kNoDockPluginID)) {
        logInfo(QStringLiteral("Should show dock icon."));
        shell().setDockIconShown(true);
    }
    forwardNetworkChanges();
    connectHotKeys();
    upgradeIfNeeded([this, launchedAtLogin] { setupServices(launchedAtLogin, dependencies_.serviceSetups); });
    shell().checkForUpdates(true);
}

void VxApp::setupServices(bool launchedAtLogin, const std::vector<ServiceSetup>& setups) {
    disposeBag_.add(chainServiceSetups(setups).observeOnMain().subscribe(
        [](const bool&) {},
        [this](const VxError& error) {
            logError(QStringLiteral("Failed to setup services. Error: ") + error.message());
            trackEvent(VxEvent::failedToSetupServices);
            // Nothing works without the services, and a log line alone goes unseen.
            showAlertWindow({.title = QStringLiteral("Tavo Could Not Start"),
                             .content = describeError(error) + QStringLiteral("\n\nCheck that ") +
                                        Path::root().string() +
                                        QStringLiteral(" can be written, then start Tavo again."),
                             .confirmTitle = QStringLiteral("OK")});
            // Links still get their answer, if only an error.
            handlePendingURLs();
        },
        [this, launchedAtLogin] {
            logInfo(QStringLiteral("All services intialized."));
            listenOnNetworkEvents();
            if (!launchedAtLogin) showMiniWindow();
            handlePendingURLs();
        }));
}

void VxApp::applicationShouldHandleReopen(bool hasVisibleWindows) {
    trackEvent(VxEvent::appShouldHandleReopen, {{QStringLiteral("hasVisibleWindows"), trueOrFalse(hasVisibleWindows)}});
    showMiniWindow();
}

void VxApp::applicationWillTerminate() {
    trackEvent(VxEvent::appWillTerminate);
    // Children run in sessions of their own, so nothing else would end them.
    dependencies_.children().endAll();
    // Events are written off the main thread: what was recorded reaches the disk before the
    // process ends, unless the disk hangs, which must not keep the application from quitting.
    if (!dependencies_.reporting().waitUntilEventsWritten(ReportingClient::kEventsWriteWaitAtEnd))
        logError(QStringLiteral("The usage events were not all saved before quitting."));
}
