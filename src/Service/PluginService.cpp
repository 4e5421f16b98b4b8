/*
 * Brings the plugin service up and keeps its update check going. Set-up first connects logging,
 * store events, the queues and the wake monitor, then returns a chain that makes the tables,
 * starts the update timer, looks up the interpreters and loads the plugins, each step waiting for
 * the one before. A wake from sleep and a finished update both come back to the same timer reset,
 * which also checks at once.
 */
#include "Service/PluginService.h"

#include <QThread>
#include <QTimer>

#include <algorithm>

#include "DataModel/MainDB.h"
#include "DataModel/StoreEvents.h"
#include "Platform/SleepWakeMonitor.h"
#include "Plugin/JSEngine/JSPluginCenter.h"
#include "Service/AppConsoleDestination.h"
#include "Util/Log.h"
#include "Util/Logger.h"
#include "Util/MainThread.h"
#include "Util/ReportingClient.h"

namespace {

// 86,400 seconds make 86,400,000 milliseconds, which fits the int that QTimer takes.
constexpr int kDailyMilliseconds = 86400 * 1000;

void forwardStoreEvent(StoreEvent event) {
    switch (event) {
        case StoreEvent::failedToOpenDB: trackEvent(VxEvent::failedToOpenDB); return;
        case StoreEvent::pluginCantLoadConfig: trackEvent(VxEvent::pluginCantLoadConfig); return;
    }
}

}  // namespace

// The script runner is installed here, before setup() can queue a plugin that needs it.
PluginService::PluginService(Dependencies dependencies) : dependencies_(std::move(dependencies)) {
    runQueue_.setObjectName(QStringLiteral("app.tavo.pluginService.run"));
    updateQueue_.setObjectName(QStringLiteral("app.tavo.pluginService.update"));
    installJavaScriptRunner();
}

rx::Observable<bool> PluginService::setup() {
    logInfo(QStringLiteral("Setup"));
    addLogDestination(std::make_shared<AppConsoleDestination>(dependencies_.consoleStore()), LogLevel::verbose);
    // Set before the tables are made below, so a database that cannot be opened is already
    // reported.
    setStoreEventSink(&forwardStoreEvent);
    // Engines are set up here while the script pool's threads, one per processor, run the
    // entry scripts of the plugins set up before: as many threads here again held up the start.
    runQueue_.setMaxThreadCount(std::max(2, QThread::idealThreadCount() / 2));
    updateQueue_.setMaxThreadCount(3);

    wakeMonitor_ = std::make_unique<SleepWakeMonitor>();
    // The monitor is also the connection's context object, so the handler goes when the monitor
    // does.
    QObject::connect(wakeMonitor_.get(), &SleepWakeMonitor::didWake, wakeMonitor_.get(), [this] {
        resetUpdateTimer();
        dependencies_.engines.fireTimersAfterWake();
    });

    // An error in one step skips the later ones and reaches the subscriber, so no plugin runs
    // without its tables.
    return dependencies_.db.setupTables()
        .flatMap([this](const rx::Unit&) {
            logInfo(QStringLiteral("Main DB setup."));
            // Its first check reads the plugin rows, so not before their table exists.
            resetUpdateTimer();
            // Comes before the reload, because the reload queues the plugin runs.
            return loadBins();
        })
        .flatMap([this](const rx::Unit&) {
            logInfo(QStringLiteral("setup plugin service"));
            return reloadAllPluginsAndRun();
        });
}

void PluginService::resetUpdateTimer() {
    // A QTimer belongs to the thread that makes it and needs that thread's event loop, so the
    // whole call moves to the main thread.
    if (!isMainThread()) {
        postToMain([this] { resetUpdateTimer(); });
        return;
    }
    // Replacing the old timer deletes it along with its connection, so two timers never run side
    // by side and the day counts from the latest reset.
    pluginUpdateCheckTimer_ = std::make_unique<QTimer>();
    pluginUpdateCheckTimer_->setInterval(kDailyMilliseconds);
    QObject::connect(pluginUpdateCheckTimer_.get(), &QTimer::timeout, pluginUpdateCheckTimer_.get(),
                     [this] { checkPluginUpdates(); });
    pluginUpdateCheckTimer_->start();
    // The timer first fires after a full day, so the first check is made here.
    checkPluginUpdates();
}

void PluginService::clearSurfaceData(const QList<WPlugin>& plugins) {
    QStringList identifiers;
    identifiers.reserve(plugins.size());
    for (const WPlugin& plugin : plugins) identifiers.append(plugin.identifier);
    dependencies_.clearSurfaceData(identifiers);
}

std::optional<WPlugin> PluginService::plugin(const QString& identifier) const {
    return WPlugin::findOne({.where = WPlugin::col(u"identifier") == identifier});
}
