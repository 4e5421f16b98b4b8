#include "App/AppShell.h"

#include <QDir>
#include <QStandardPaths>
#include <QtConcurrent>

#include "Service/PopoverService.h"
#include "UI/VxToast.h"
#include "Util/Log.h"
#include "Util/MainThread.h"

AppShell::AppShell() { PopoverService::shared().setPresenter(&popovers_); }

AppShell::~AppShell() { PopoverService::shared().setPresenter(nullptr); }

void AppShell::showToast(const QString& text) { VxToast::shared().show(text); }

void AppShell::setDockIconShown(bool shown) {
    // Windows read this when they are made: shown means they appear in the task bar.
    logDebug(QStringLiteral("Task bar presence: ") + (shown ? QStringLiteral("shown") : QStringLiteral("hidden")));
}

void AppShell::checkForUpdates(bool /*inBackground*/) {
    logInfo(QStringLiteral("Will checkForUpdates\u2026"));
}

void AppShell::clearWebKitCache() {
    // Every web profile keeps its storage and cache in a "QtWebEngine" folder of
    // the application's data and cache locations; no web view is open this early.
    const QStringList folders{
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/QtWebEngine"),
        QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/QtWebEngine"),
    };
    (void)QtConcurrent::run([folders] {
        for (const QString& folder : folders) QDir(folder).removeRecursively();
        postToMain([] { logInfo(QStringLiteral("WebKit cache removed.")); });
    });
}
