/*
 * Compares one plugin's installed version with the one its published manifest names and installs
 * the published package when that is newer. checkForUpdates first refuses what needs no network;
 * on subscription check fetches the manifest, then answers, hands over to update, or asks the
 * user. The same emitter travels through these steps and is ended by deliver with a result or by
 * fail with an error. Handlers that outlive check hold a shared pointer to the updater, so a
 * std::shared_ptr must own it.
 */
#include "Service/PluginUpdater.h"

#include <QCoreApplication>

#include "Plugin/PackageDownloader.h"
#include "Plugin/PluginVersion.h"
#include "Service/PluginIconCache.h"
#include "Service/PluginService.h"
#include "Service/VxApp.h"
#include "Util/Log.h"
#include "Util/LoggableURL.h"
#include "Util/WebFetch.h"

namespace {

using Result = PluginUpdater::Result;

// Completion must follow the value, since an emitter passes nothing on after it has ended.
void deliver(const rx::EmitterPtr<Result>& emitter, Result result) {
    emitter->onNext(result);
    emitter->onCompleted();
}

}  // namespace

// The plugin's row is copied, but the two services are held by reference and must outlive the
// updater and the handlers that keep it alive.
PluginUpdater::PluginUpdater(const WPlugin& plugin, PluginService& plugins, VxApp& app)
    : plugin_(plugin), plugins_(plugins), app_(app) {}

rx::Observable<Result> PluginUpdater::checkForUpdates(bool checkOnly, bool noAlert) {
    logInfo(QStringLiteral("Check for updates for plugin: ") + plugin_.identifier);
    const Flags flags{checkOnly, noAlert};
    // A plugin that is not installed is refused with a log line but no alert, unlike the address
    // errors below.
    if (!plugins_.plugin(plugin_.identifier)) {
        const VxError unknown = VxError::app(QStringLiteral("No plugin for ") + plugin_.identifier);
        logFailure(flags, unknown);
        return rx::Observable<Result>::error(unknown);
    }
    // StrictMode rejects malformed text that QUrl would otherwise try to repair.
    // fetchUpdateManifest parses the same way, so the address checked here is the one fetched.
    const QUrl configURL(plugin_.configURL, QUrl::StrictMode);
    std::optional<VxError> early;
    if (plugin_.configURL.isEmpty() || !configURL.isValid()) {
        early = VxError::app(QStringLiteral("No configURL specified."));
    } else if (!isHttpsAddress(configURL)) {
        early =
            VxError::app(QStringLiteral("The configURL is not an https address: ") + loggableURL(plugin_.configURL));
    }
    // No emitter exists before subscription, so this logs and alerts as fail does but hands the
    // error back as a sequence. Both happen at the call, whether or not anyone subscribes.
    if (early) {
        logFailure(flags, *early);
        errorAlert(flags, *early);
        return rx::Observable<Result>::error(*early);
    }
    // The weak pointer keeps an unsubscribed sequence from holding the updater, so the owner must
    // keep it until then. The locked pointer holds it while check runs.
    return rx::Observable<Result>::create([weak = weak_from_this(), flags](rx::EmitterPtr<Result> emitter) {
        if (const std::shared_ptr<PluginUpdater> updater = weak.lock()) updater->check(flags, emitter);
        return rx::Disposable();
    });
}

void PluginUpdater::check(Flags flags, const rx::EmitterPtr<Result>& emitter) {
    logInfo(QStringLiteral("Fetching config.json at ") + loggableURL(plugin_.configURL));
    std::variant<PluginConfig, VxError> fetched = fetchUpdateManifest();
    if (const auto* error = std::get_if<VxError>(&fetched)) {
        fail(flags, *error, emitter);
        return;
    }
    const PluginConfig& remote = std::get<PluginConfig>(fetched);
    // Tested before the versions are compared, so a manifest without a package address fails even
    // for a mere check or an unchanged version.
    if (remote.downloadURL.isEmpty()) {
        fail(flags, VxError::app(QStringLiteral("Invalid download url from config.json: ") + remote.downloadURL),
             emitter);
        return;
    }
    // The published version goes first and the installed one second; swapped, an older manifest
    // would count as an update.
    if (isNewerPluginVersion(remote.version, plugin_.version)) {
        if (flags.checkOnly) {
            logInfo(plugin_.identifier + QStringLiteral(" needs Update to ") +
                    escapedControlCharacters(remote.version));
            deliver(emitter, Result::needsUpdate);
            return;
        }
        update(flags, remote, emitter);
        return;
    }
    logInfo(QStringLiteral("Already the latest version."));
    // With both flags off the emitter stays open until the user answers the alert. With checkOnly
    // false and noAlert true, for example, noNewVersion is delivered at once.
    if (flags.alerts()) {
        askToInstallAnyway(remote, emitter);
    } else {
        deliver(emitter, Result::noNewVersion);
    }
}

std::variant<PluginConfig, VxError> PluginUpdater::fetchUpdateManifest() const {
    QByteArray body;
    const WebFetchRules rules =
        downloadRules(QStringLiteral("update manifest"), kMaxManifestBytes, kManifestTimeoutMs, kManifestDeadlineMs);
    // Capturing body by reference works because webFetch returns only when the fetch is over:
    // without a value on success, otherwise with the reason.
    const auto collect = [&body](const QByteArray& data) -> std::optional<QString> {
        body += data;
        return std::nullopt;
    };
    if (const std::optional<QString> reason = webFetch(QUrl(plugin_.configURL, QUrl::StrictMode), rules, collect)) {
        return VxError::app(QStringLiteral("Failed to fetch config.json from (") + loggableURL(plugin_.configURL) +
                            QStringLiteral("). Error: ") + *reason);
    }
    logInfo(QStringLiteral("config.json fetched."));
    std::optional<PluginConfig> remote = PluginConfig::fromJSONText(body);
    if (!remote) return VxError::app(QStringLiteral("Failed to parse config.json (Invalid response json)"));
    return std::move(*remote);
}

// Compares no versions itself: check calls it for a newer one, askToInstallAnyway for whatever is
// published. The download blocks this thread, while the install reports through the handlers
// below.
void PluginUpdater::update(Flags flags, const PluginConfig& remote, const rx::EmitterPtr<Result>& emitter) {
    logInfo(QStringLiteral("Start download from url: ") + loggableURL(remote.downloadURL));
    std::variant<DownloadedPackage, VxError> downloaded = PackageDownloader::download(remote.downloadURL);
    if (const auto* error = std::get_if<VxError>(&downloaded)) {
        fail(flags, *error, emitter);
        return;
    }
    // The package's folder goes when the install has ended and these handlers are dropped.
    const DownloadedPackage package = std::get<DownloadedPackage>(downloaded);
    logInfo(QStringLiteral("New plugin bundle downloaded to path: (") + package.path + QStringLiteral(")"));
    // The install may end after check has returned and let go of its own pointer, so the handlers
    // need this one.
    const auto self = shared_from_this();
    // Decoded here, on the updater's thread: the install may answer on the main thread.
    const QImage shownIcon = flags.noAlert ? QImage() : icon();
    app_.installPluginFromArchive(QUrl::fromLocalFile(package.path), plugin_.identifier, true)
        .subscribe(
            [self, flags, remote, emitter, package, shownIcon](const QString&) {
                logInfo(QStringLiteral("Plugin updated."));
                // Both ways into update come with checkOnly false, so testing noAlert alone equals
                // flags.alerts() here.
                if (!flags.noAlert) {
                    // plugin_ still has the version from before the install, so the text can name
                    // both, such as 1.2 and then 1.3.
                    self->app_.showAlertWindow(
                        {.title = qtTrId("Plugin-Update-Sucess-Title").arg(self->plugin_.name),
                         .content = qtTrId("Plugin-Update-Sucess-Content").arg(self->plugin_.version, remote.version),
                         .confirmTitle = qtTrId("Alert-OK"),
                         .icon = shownIcon});
                }
                deliver(emitter, Result::updated);
            },
            [self, flags, emitter](const VxError& error) { self->fail(flags, error, emitter); },
            // Ending without a value, the installer installed nothing: a failed update.
            [self, flags, emitter] {
                // Completion also follows a successful install. The value handler has ended the
                // emitter by then, and this test keeps that success from being reported as a
                // failure.
                if (emitter->isDisposed()) return;
                self->fail(flags, VxError::app(QStringLiteral("The update was not installed.")), emitter);
            });
}

// Returns while the alert is still open; the emitter lives on in the two handlers. Confirming
// leads to update, cancelling ends the check with noNewVersion.
void PluginUpdater::askToInstallAnyway(const PluginConfig& remote, const rx::EmitterPtr<Result>& emitter) {
    const auto self = shared_from_this();
    app_.showAlertWindow({
        .title = qtTrId("Plugin-Update-Replace-Title"),
        .content = qtTrId("Plugin-Update-Replace-Content").arg(plugin_.version),
        .confirmTitle = qtTrId("Plugin-Update-Replace-Confirm"),
        .cancelTitle = qtTrId("Alert-Cancel"),
        .icon = icon(),
        // The download waits on its thread: never on the main thread, where the answer comes.
        .onConfirmed =
            [self, remote, emitter] {
                // The copies made by [=] keep the updater, manifest and emitter until the queue
                // runs the job. Both flags are false because this alert is reached only that way,
                // so the outcome is shown too.
                self->plugins_.updateQueue().start([=] { self->update({false, false}, remote, emitter); });
            },
        .onCancelled = [emitter] { deliver(emitter, Result::noNewVersion); },
    });
}

// The log line and the alert come before onError, so they are made whatever the subscriber does
// with the error.
void PluginUpdater::fail(Flags flags, const VxError& error, const rx::EmitterPtr<Result>& emitter) const {
    logFailure(flags, error);
    errorAlert(flags, error);
    emitter->onError(error);
}

void PluginUpdater::logFailure(Flags flags, const VxError& error) const {
    const QString line = flags.checkOnly ? QStringLiteral("Could not check %1 for updates: %2")
                                         : QStringLiteral("Could not update %1: %2");
    // Both texts go into one arg call, which fills the places in a single pass. Chained calls
    // would also replace a "%2" that happened to stand in the identifier.
    logError(line.arg(plugin_.identifier, error.message()));
}

void PluginUpdater::errorAlert(Flags flags, const VxError& error) const {
    if (!flags.alerts()) return;
    app_.showAlertWindow({.title = qtTrId("Plugin-General-Error"),
                          .content = error.message(),
                          .confirmTitle = qtTrId("Alert-OK"),
                          .icon = icon()});
}

QImage PluginUpdater::icon() const { return PluginIconCache::read(plugin_); }
