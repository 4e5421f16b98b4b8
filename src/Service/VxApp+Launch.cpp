// The launch sequence, reopening, opened links and termination.
#include <QDir>

#include "Plugin/ChildProcesses.h"
#include "Service/VxApp.h"
#include "Util/Log.h"
#include "Util/MonitorHandler.h"
#include "Util/PreferKey.h"
#include "Util/ReportingClient.h"

void VxApp::applicationDidFinishLaunching(bool launchedAtLogin) {
    logInfo(QStringLiteral("App Launched."));
    clearWebKitCache();
    setupUserDefaults();
    logInfo(QStringLiteral("setupUserDefaults done."));
    MonitorHandler::setupReporting(&monitorHandler_, appInfo().userID);
    ReportingClient& reporting = ReportingClient::shared();
    logInfo(QStringLiteral("installID: ") + reporting.installID());
    logInfo(QStringLiteral("home: ") + QDir::homePath());
    const bool crashed = reporting.hasCrashedInLastSession();
    logInfo(QStringLiteral("hasCrashedInLastSession: ") + trueOrFalse(crashed));
    trackEvent(VxEvent::appLaunched,
               {{QStringLiteral("theme"), AppAppearance::themeName(AppAppearance::shared().desktopIsDark())},
                {QStringLiteral("hasCrashedInLastSession"), trueOrFalse(crashed)}});
    shell().setupAccessibility();
    enterMainApp(launchedAtLogin);
}

void VxApp::enterMainApp(bool launchedAtLogin) {
    logInfo(QStringLiteral("Enter main app."));
    if (preferString(PreferKey::dockPluginID) != QLatin1String(kNoDockPluginID)) {
        logInfo(QStringLiteral("Should show dock icon."));
        shell().setDockIconShown(true);
    }
    forwardNetworkChanges();
    connectHotKeys();
    upgradeIfNeeded([this, launchedAtLogin] { setupServices(launchedAtLogin); });
    shell().checkForUpdates(true);
}

void VxApp::setupServices(bool launchedAtLogin, const std::vector<ServiceSetup>& setups) {
    disposeBag_.add(chainServiceSetups(setups).observeOnMain().subscribe(
        [](const bool&) {},
        [](const VxError& error) {
            logError(QStringLiteral("Failed to setup services. Error: ") + error.message());
            trackEvent(VxEvent::failedToSetupServices);
        },
        [this, launchedAtLogin] {
            logInfo(QStringLiteral("All services intialized."));
            listenOnNetworkEvents();
            if (!launchedAtLogin) showMiniWindow();
        }));
}

void VxApp::applicationShouldHandleReopen(bool hasVisibleWindows) {
    trackEvent(VxEvent::appShouldHandleReopen, {{QStringLiteral("hasVisibleWindows"), trueOrFalse(hasVisibleWindows)}});
    showMiniWindow();
}

void VxApp::application(const QList<QUrl>& urls) {
    // Links may carry addresses in their queries: only their number is logged.
    logInfo(QStringLiteral("Opened URLs: ") + QString::number(urls.size()));
}

void VxApp::applicationWillTerminate() {
    trackEvent(VxEvent::appWillTerminate);
    // Children run in process groups of their own, so nothing else would end them.
    ChildProcesses::shared().endAll();
}
