// Commands of the application menu that open the application's own windows,
// its web pages and folders, or end it, and the plugin menu's export.
#include <QDir>
#include <QFileInfo>

#include "Plugin/JSEngine/ScriptResult.h"
#include "Service/PluginService.h"
#include "Service/VxApp.h"
#include "Util/ApplicationQuit.h"
#include "Util/Log.h"
#include "Util/Path.h"
#include "Util/ProductSite.h"
#include "Util/ReportingClient.h"
#include "Util/VxError.h"

// Carries out menu commands by handing them to the shell or by opening a page or folder through
// the replaceable openURL and revealFile. The two preference commands differ just in the tab they
// pass on. Export is a chain instead: packing, the choice of a destination and the move follow one
// another, sharing the package's path, and its last subscriber either reveals the file or shows
// the failure.
void VxApp::showPreference() { showPreferences(PreferTab::general); }

void VxApp::about() { showPreferences(PreferTab::about); }

void VxApp::showPreferences(PreferTab tab) { shell().showPreferences(tab); }

void VxApp::showHelp() {
    trackEvent(VxEvent::menuShowHelpURL);
    // Without a page nothing opens, though the usage event has already been sent.
    if (const std::optional<QUrl> help = ProductSite::page(QStringLiteral("/link/bbs"), dependencies_.defaults()))
        openURL(*help);
}

void VxApp::revealLogsFolder() {
    std::optional<Path> logs;
    try {
        logs = Path::logs();
    } catch (const VxError& error) {
        // The error ends here and logs stays empty, so the check below shows the same toast as for
        // a path that is not a folder.
        logError(QStringLiteral("No logs folder: ") + error.message());
    }
    // Something else in the folder's place is never handed to the file browser.
    if (!logs || !QFileInfo(logs->string()).isDir()) {
        shell().showToast(qtTrId("Debug-NoLogsFolder"));
        return;
    }
    openURL(logs->url());
}

void VxApp::quit() {
    trackEvent(VxEvent::quitApp, {{QStringLiteral("from"), QStringLiteral("mainMenu")}});
    quitApplication();
}

void VxApp::exportPlugin(const QString& identifier, const QString& from) {
    // The package's path, from packing until it is moved.
    auto package = std::make_shared<std::optional<Path>>();
    // The first stage captures the service by reference, so the service has to stay alive until
    // the export has ended.
    PluginService& plugins = dependencies_.plugins();
    disposeBag_.add(plugins.exportPlugin(identifier)
                        .observeOnMain()
                        .flatMap([&plugins, package](const Path& packed) {
                            *package = packed;
                            logInfo(QStringLiteral("Plugin compressed."));
                            // Passes on the bare file name: for a package at /work/a1/demo.zip
                            // that is demo.zip.
                            return plugins.chooseExportDestination(QFileInfo(packed.string()).fileName());
                        })
                        .flatMap([package](const Path& destination) {
                            // The stage before stores the path ahead of asking for a destination;
                            // this check keeps the dereference below valid.
                            if (!*package) {
                                logError(QStringLiteral("Zip path is nill."));
                                trackEvent(VxEvent::failedToExportPlugin,
                                           {{QStringLiteral("reason"), QStringLiteral("Zip path nil")}});
                                // An error returned from a stage skips the revealing subscriber
                                // and goes to the error handler, which logs it and shows the
                                // alert.
                                return rx::Observable<Path>::error(VxError::app(QStringLiteral("Zip path is nill.")));
                            }
                            // The work folder is removed just after a successful move, because
                            // rmdir refuses a folder that still holds the package.
                            if (!Path::replace(**package, destination)) {
                                logError(QStringLiteral("Failed to export."));
                                trackEvent(VxEvent::failedToExportPlugin,
                                           {{QStringLiteral("reason"), QStringLiteral("Failed to move zip file")}});
                                return rx::Observable<Path>::error(VxError::app(QStringLiteral("Failed to export.")));
                            }
                            // The work folder is empty now.
                            QDir().rmdir(QFileInfo(package->value().string()).path());
                            trackEvent(VxEvent::pluginExported);
                            logInfo(QStringLiteral("Plugin exported."));
                            return rx::Observable<Path>::just(destination);
                        })
                        .subscribe([this](const Path& destination) { revealFile(destination.string()); },
                                   [this](const VxError& error) {
                                       // Errors of packing and of the destination choice arrive
                                       // here too, not just the two raised above.
                                       logError(QStringLiteral("Error: ") + describeError(error));
                                       showAlertWindow({.title = QStringLiteral("Failed to Export"),
                                                        .content = QStringLiteral("Error: ") + describeError(error),
                                                        .confirmTitle = qtTrId("Alert-OK"),
                                                        .cancelTitle = qtTrId("Alert-Cancel"),
                                                        .onConfirmed = [] {}});
                                   }));
    // Records that the command was chosen, whatever becomes of the export; pluginExported is sent
    // after a successful move.
    trackEvent(VxEvent::menuExport, {{QStringLiteral("from"), from}});
}
