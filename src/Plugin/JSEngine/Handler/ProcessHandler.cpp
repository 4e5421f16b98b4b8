/*
 * Answers a plugin's questions about the application directly, and passes commands that open a
 * folder or check for updates to the main thread. Those commands return to the script before the
 * work is done, so a folder that fails to open shows only in the log. The preloaded-plugins
 * setting is the exception among the commands: it is read and written within the script's call.
 */
#include "Plugin/JSEngine/Handler/ProcessHandler.h"

#include <QJsonDocument>
#include <QJsonObject>

#include "Platform/XdgOpen.h"
#include "Plugin/JSEngine/JSEngine.h"
#include "Service/VxApp.h"
#include "Util/BundleInfo.h"
#include "Util/Log.h"
#include "Util/MainThread.h"
#include "Util/Path.h"
#include "Util/PreferKey.h"
#include "Util/ReportingClient.h"
#include "Util/VxError.h"

namespace {

const QMap<QString, QString> kFromPlugin{{QStringLiteral("from"), QStringLiteral("JSPlugin")}};

// The file browser opens the folder; xdg-open is started with an argument list, never a shell.
void revealFolder(Path (*folder)()) {
    // The folder is passed as a function and resolved inside the task, so a VxError from finding
    // the path is caught just like one from opening it, and neither escapes into the main thread's
    // loop.
    postToMain([folder] {
        try {
            openWithDesktop(folder().url());
        } catch (const VxError& error) {
            logError(error.message());
        }
    });
}

}  // namespace

QString ProcessHandler::versions() const {
    QJsonObject record;
    const QMap<QString, QString> facts = appInfoDictionary();
    for (auto fact = facts.begin(); fact != facts.end(); ++fact) record.insert(fact.key(), fact.value());
    // Other plugins get a record without this entry, not one with an empty value. It is inserted
    // after the facts, so it would replace a fact of the same name.
    if (identifier() == QLatin1String(kDebugPluginIdentifier)) {
        record.insert(QStringLiteral("uuid"), services().app().appInfo().userID);
    }
    return QString::fromUtf8(QJsonDocument(record).toJson(QJsonDocument::Indented));
}

QString ProcessHandler::cwd() const {
    // The module was given only a weak pointer to its engine, so the engine has to be checked on
    // each call.
    if (const auto engine = this->engine()) return engine->cwd();
    logError(QStringLiteral("engine is nil!"));
    return {};
}

void ProcessHandler::openLogsFolder() {
    // The event is tracked when the script asks, whether or not the folder then opens.
    trackEvent(VxEvent::revealLogsDir, kFromPlugin);
    revealFolder(&Path::logs);
}

void ProcessHandler::openPluginsFolder() {
    trackEvent(VxEvent::revealPluginsDir, kFromPlugin);
    revealFolder(&Path::plugins);
}

void ProcessHandler::toggleInstallPreloadPluginsAtLaunch() const {
    // Writes the opposite of the value just read: a stored false becomes true. The script gets
    // undefined even when storing fails, so it has to call installPreloadPluginsAtLaunch to learn
    // the result.
    if (!setPrefer(services().settings(), PreferKey::autoInstallPreloadedPluginsAtLaunch,
                   !installPreloadPluginsAtLaunch())) {
        logWarning(QStringLiteral("The preloaded-plugins choice keeps its previous value."));
    }
}

bool ProcessHandler::installPreloadPluginsAtLaunch() const {
    return preferBool(services().settings(), PreferKey::autoInstallPreloadedPluginsAtLaunch);
}

void ProcessHandler::checkForUpdates() const {
    trackEvent(VxEvent::checkForUpdates, {{QStringLiteral("from"), QStringLiteral("Debug Info")}});
    // The task holds the shared services and not the module, which may be destroyed before the
    // main thread gets to it.
    postToMain([services = sharedServices()] { services->app().checkForUpdates(); });
}

std::span<const HostMethod<ProcessHandler>> ProcessHandler::methods() {
    // Static storage is required, since the returned span only points at the table.
    static const HostMethod<ProcessHandler> table[] = {
        {"_version", [](ProcessHandler&, ScriptCall& call) { return call.value(appVersionString()); }},
        {"_versions", [](ProcessHandler& self, ScriptCall& call) { return call.value(self.versions()); }},
        {"cwd", [](ProcessHandler& self, ScriptCall& call) { return call.value(self.cwd()); }},
        {"openLogsFolder",
         [](ProcessHandler&, ScriptCall& call) {
             openLogsFolder();
             return call.undefined();
         }},
        {"openPluginsFolder",
         [](ProcessHandler&, ScriptCall& call) {
             openPluginsFolder();
             return call.undefined();
         }},
        {"toggleInstallPreloadPluginsAtLaunch",
         [](ProcessHandler& self, ScriptCall& call) {
             self.toggleInstallPreloadPluginsAtLaunch();
             return call.undefined();
         }},
        {"installPreloadPluginsAtLaunch",
         [](ProcessHandler& self, ScriptCall& call) { return call.value(self.installPreloadPluginsAtLaunch()); }},
        {"checkForUpdates",
         [](ProcessHandler& self, ScriptCall& call) {
             self.checkForUpdates();
             return call.undefined();
         }},
    };
    return table;
}
