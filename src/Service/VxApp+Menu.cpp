// Commands of the application menu that open the application's own windows,
// its web pages and folders, or end it.
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>

#include "Service/VxApp.h"
#include "Util/Log.h"
#include "Util/Path.h"
#include "Util/ProductSite.h"
#include "Util/ReportingClient.h"
#include "Util/VxError.h"

void VxApp::showPreference() { showPreferences(PreferTab::general); }

void VxApp::about() { showPreferences(PreferTab::about); }

void VxApp::showPreferences(PreferTab tab) { shell().showPreferences(tab); }

void VxApp::showHelp() {
    trackEvent(VxEvent::menuShowHelpURL);
    if (const std::optional<QUrl> help = ProductSite::page(QStringLiteral("/link/bbs")))
        QDesktopServices::openUrl(*help);
}

void VxApp::showDebugConsole(const QString& pluginID) { shell().showDebugConsole(pluginID); }

void VxApp::revealLogsFolder() {
    std::optional<Path> logs;
    try {
        logs = Path::logs();
    } catch (const VxError& error) {
        logError(QStringLiteral("No logs folder: ") + error.message());
    }
    // Something else in the folder's place is never handed to the file browser.
    if (!logs || !QFileInfo(logs->string()).isDir()) {
        shell().showToast(qtTrId("Debug-NoLogsFolder"));
        return;
    }
    QDesktopServices::openUrl(logs->url());
}

void VxApp::quit() {
    trackEvent(VxEvent::quitApp, {{QStringLiteral("from"), QStringLiteral("mainMenu")}});
    QCoreApplication::quit();
}
