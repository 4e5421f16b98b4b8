// Running plugins on the run queue, and how JavaScript plugins start.
#include "Plugin/JSEngine/JSEngine.h"
#include "Plugin/JSEngine/JSPluginCenter.h"
#include "Plugin/JSEngine/ScriptResult.h"
#include "Service/PluginService.h"
#include "Service/ScriptProcess.h"
#include "Service/ScriptRunner.h"
#include "Util/Log.h"

namespace {

// How a failed run reads in the log. A script's standard error is its output,
// which stays out of the log; only its size is told. The runner's own texts stand.
QString describeRunError(const VxError& error) {
    if (const std::optional<qsizetype> size = ScriptRunner::childStandardErrorSize(error)) {
        return QStringLiteral("script(") + QString::number(*size) + QStringLiteral(" bytes on standard error)");
    }
    return describeError(error);
}

// A script that printed nothing usable.
bool hasNoField(const Output& output) {
    return !output.error && !output.dockData && !output.menuBarData && !output.miniWinData && !output.context &&
           !output.rawStdOut;
}

// The ticket of the run a run-queue thread is starting; the engine that run makes carries it,
// so a stop that came after the run was asked for keeps that engine from registering.
thread_local std::optional<JSPluginCenter::RunTicket> startingRunTicket;

ScriptRunner::Run runJavaScript(const ModuleTable& modules, const QStringList& args, const QString& cwd,
                                const QString& identifier, bool keepAlive) {
    using Run = ScriptRunner::Run;
    if (identifier.isEmpty()) return Run::error(VxError::app(QStringLiteral("No identifier speicified.")));
    const std::shared_ptr<JSEngine> engine = JSEngine::create({.identifier = identifier,
                                                               .folder = cwd,
                                                               .script = args.value(0),
                                                               .keepAlive = keepAlive,
                                                               .runTicket = startingRunTicket});
    if (!engine->setup(modules)) return Run::error(VxError::app(QStringLiteral("Failed to initialize JSEngine.")));
    logDebug(QStringLiteral("Run js: ") + args.value(0));
    return engine->run();
}

}  // namespace

void PluginService::installJavaScriptRunner() {
    // The table is read at every start: the application installs it after the service is made.
    ScriptRunner::setJavaScriptRunner([&engines = dependencies_.engines](const QStringList& args, const QString& cwd,
                                                                         const QString& identifier, bool keepAlive) {
        return runJavaScript(engines.modules(), args, cwd, identifier, keepAlive);
    });
}

void PluginService::runEnabledPlugins() {
    for (const WPlugin& plugin : WPlugin::find({.where = WPlugin::col(u"enabled") == true})) run(plugin);
}

void PluginService::run(const WPlugin& plugin) {
    {
        std::lock_guard guard(lock_);
        if (unreadablePlugins_.contains(plugin.identifier)) {
            pluginError(QStringLiteral("Not running: its config.json cannot be read."), plugin.identifier);
            return;
        }
    }
    const JSPluginCenter::RunTicket ticket = dependencies_.engines.requestRun();
    runQueue_.start([this, plugin, ticket] {
        pluginInfo(QStringLiteral("run: ") + plugin.identifier, plugin.identifier);
        startingRunTicket = ticket;
        rx::Disposable subscription = plugin.run({}).subscribe(
            // What a script prints reaches no surface from here.
            [](const Output& output) {
                if (hasNoField(output)) logError(QStringLiteral("Error: true"));
            },
            [](const VxError& error) { logError(QStringLiteral("Error: ") + describeRunError(error)); });
        startingRunTicket.reset();
        // An earlier run's subscription is dropped, not disposed, and outside the lock.
        rx::Disposable earlier;
        std::lock_guard guard(lock_);
        QHash<QString, rx::Disposable>& runs = plugin.keepAlive ? keepAliveSubscriptions_ : lastRuns_;
        earlier = runs.value(plugin.identifier);
        runs.insert(plugin.identifier, subscription);
    });
}
