// The Debug submenu's commands: the plugin console and the logs and plugins folders.
#include "Platform/FileManagerReveal.h"
#include "Platform/XdgOpen.h"
#include "Service/VxApp.h"
#include "Util/Log.h"
#include "Util/ReportingClient.h"

namespace {
QMap<QString, QString> fromGlobalMenu() { return {{QStringLiteral("from"), QStringLiteral("globalMenu")}}; }
}  // namespace

bool VxApp::openWithDesktop(const QUrl& url) { return ::openWithDesktop(url); }

void VxApp::revealWithFileManager(const QString& path) { revealInFileManager(path); }

void VxApp::showDebugConsole(const QString& pluginID) { shell().showDebugConsole(pluginID); }

QList<QAction*> VxApp::debugConsoleMenuItems(QObject* parent) { return shell().debugConsoleMenuItems(parent); }

void VxApp::openLogsFolder() {
    trackEvent(VxEvent::revealLogsDir, fromGlobalMenu());
    revealLogsFolder();
}

void VxApp::openPluginsFolder() {
    trackEvent(VxEvent::revealPluginsDir, fromGlobalMenu());
    openFolder(&Path::plugins);
}

void VxApp::openFolder(Path (*folder)()) {
    try {
        // Made again when it was deleted while the application runs.
        openURL(QUrl::fromLocalFile(folder().string()));
    } catch (const VxError& error) {
        logError(QStringLiteral("Can't open the folder. Error: ") + error.message());
    }
}
