// tavo:// links and package files: installing plugins from them, and the link commands.
#include <QMimeData>
#include <atomic>

#include "Platform/Clipboard.h"
#include "Plugin/JSEngine/ScriptResult.h"
#include "Plugin/PackageDownloader.h"
#include "Service/InstallConfirmation.h"
#include "Service/PluginService.h"
#include "Service/VxApp.h"
#include "Util/BundleInfo.h"
#include "Util/Log.h"
#include "Util/LoggableURL.h"
#include "Util/MainThread.h"
#include "Util/ReportingClient.h"

namespace {

// Backslashes are escaped first; in the other order the ones put before the quotes would be
// doubled as well.
QString quoted(QString text) {
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// ["key": "value", ...], as the debug information is pasted into reports.
QString debugInfoText(const QMap<QString, QString>& info) {
    // QMap iterates in key order, so the same information gives the same text each time; an empty
    // map gives "[]".
    QStringList entries;
    for (auto entry = info.cbegin(); entry != info.cend(); ++entry)
        entries.append(quoted(entry.key()) + QStringLiteral(": ") + quoted(entry.value()));
    return QLatin1Char('[') + entries.join(QStringLiteral(", ")) + QLatin1Char(']');
}

QMap<QString, QString> reason(const QString& text) { return {{QStringLiteral("reason"), text}}; }
QMap<QString, QString> from(const QString& text) { return {{QStringLiteral("from"), text}}; }

}  // namespace

void VxApp::application(const QStringList& urls) {
    logInfo(QStringLiteral("open urls: ") + loggableURLList(urls));
    if (urls.isEmpty()) return;
    // Installing needs the plugin service: links given at start wait for the services.
    if (!servicesReady_) {
        // Appended rather than assigned, so links from several early calls are all kept, in order
        // of arrival.
        pendingURLs_ += urls;
        return;
    }
    logInfo(QStringLiteral("Handle urls count: ") + QString::number(urls.size()));
    for (const QString& url : urls) handleURL(url);
}

// Called when the service start has ended, well or badly. From then on application() handles links
// at once instead of storing them.
void VxApp::handlePendingURLs() {
    servicesReady_ = true;
    // The list is emptied before the first link is handled, so no link can be taken from it twice.
    const QStringList urls = std::exchange(pendingURLs_, {});
    if (urls.isEmpty()) return;
    logInfo(QStringLiteral("Handle urls count: ") + QString::number(urls.size()));
    for (const QString& url : urls) handleURL(url);
}

// Sorts a link into one of three ways: an unknown one is logged and reported, a command runs at
// once, and the rest go to install(), which looks at the type again to choose between download and
// local archive.
void VxApp::handleURL(const QString& text) {
    logInfo(QStringLiteral("Handle url: ") + loggableURL(text));
    const URLType type = PluginService::type(text);
    if (std::holds_alternative<URLKind::Unknown>(type)) {
        logError(QStringLiteral("Unknown url."));
        trackEvent(VxEvent::handleURLFailed, reason(QStringLiteral("Unknown url")));
        return;
    }
    if (const auto* command = std::get_if<URLKind::Command>(&type)) {
        logInfo(QStringLiteral("is Command url"));
        runURLCommand(command->command);
        return;
    }
    logInfo(QStringLiteral("isInstallationURL"));
    // Downloading and reading start with this subscription, which disposeBag_ holds. A cancelled
    // install completes without a value or an error, so neither callback runs and the mini window
    // stays open.
    disposeBag_.add(install(text).subscribe(
        [this](const QString& identifier) {
            // The mini window was opened for the question; it would cover the plugin's settings.
            hideMiniWindow();
            showPluginSettings(identifier);
        },
        [this](const VxError& error) { installFailed(error); }));
}

void VxApp::runURLCommand(URLCommand command) {
    switch (command) {
        case URLCommand::copyDebugInfo: {
            auto* content = new QMimeData();
            content->setText(debugInfoText(appInfoDictionary()));
            dependencies_.clipboard().setContent(content);
            showToast(QStringLiteral("Debug Info Copied"));
            return;
        }
        case URLCommand::revealLogsFolder:
            // The Debug menu records the same event; the "from" value tells the two apart.
            trackEvent(VxEvent::revealLogsDir, from(QStringLiteral("URLCmd")));
            revealLogsFolder();
            return;
    }
}

void VxApp::installFailed(const VxError& error) {
    logError(QStringLiteral("Failed to install plugin. Error: ") + describeError(error));
    trackEvent(VxEvent::failedToInstallPlugin);
    // The install has told the user already.
    showMiniWindow();
}

// The second text is for the case that an earlier alert is still up: the new failure then gets a
// line instead of another alert.
void VxApp::showInstallFailure(const VxError& error) {
    installFailureAlerts_.show(
        {.title = QStringLiteral("Failed to Install Plugin"),
         .content = error.message(),
         .confirmTitle = qtTrId("Alert-OK")},
        QStringLiteral("An alert about a failed install is up; no other for: ") + error.message());
}

// Failures to recognise the text are delivered through the returned observable like later ones, so
// a caller has one place to handle errors. A command link is refused here, as it names nothing to
// install.
rx::Observable<QString> VxApp::install(const QString& text) {
    logInfo(QStringLiteral("install from url: ") + loggableURL(text));
    const URLType type = PluginService::type(text);
    if (std::holds_alternative<URLKind::Archive>(type))
        return installPluginFromArchive(QUrl(text, QUrl::StrictMode), std::nullopt, false);
    if (const auto* online = std::get_if<URLKind::Online>(&type))
        return installPluginFromOnline(online->title, online->url, online->identifier);
    if (std::holds_alternative<URLKind::Command>(type))
        return rx::Observable<QString>::error(VxError::app(QStringLiteral("Unknown url type.")));
    logError(QStringLiteral("Unknown url."));
    return rx::Observable<QString>::error(VxError::app(QStringLiteral("Unknown url.")));
}

// Downloads the package, then passes the local file to the archive install. The event and the mini
// window come with the call itself, while the download waits for a subscriber.
rx::Observable<QString> VxApp::installPluginFromOnline(const QString& title, const QString& urlString,
                                                       const std::optional<QString>& expectedIdentifier) {
    logInfo(QStringLiteral("installPluginFromOnline url:") + loggableURL(urlString) + QStringLiteral(" title: ") +
            escapedControlCharacters(title));
    trackEvent(VxEvent::urlInstallPlugin, from(QStringLiteral("online")));
    showMiniWindow();
    return rx::Observable<QString>::create([this, urlString, expectedIdentifier](rx::EmitterPtr<QString> emitter) {
        logInfo(QStringLiteral("Start download from url: ") + loggableURL(urlString));
        // Passed on as the source, so the question to the user is built with the host and not with
        // the path of the downloaded file.
        const QString host = QUrl(urlString).host();
        // A failure after the download is the package's install's, which tells it itself.
        auto downloaded = std::make_shared<std::atomic<bool>>(false);
        // The downloaded file goes with the last holder of `package`: when the install ends.
        return PackageDownloader::downloadPlugin(urlString, diskQueue_)
            .flatMap([this, expectedIdentifier, host, downloaded](const DownloadedPackage& package) {
                *downloaded = true;
                logInfo(QStringLiteral("Plugin downloaded to path: (") + package.path + QStringLiteral(")"));
                // The map leaves the identifier as it is; its capture is what makes the running
                // install a holder of `package`.
                return installPluginFromArchive(QUrl::fromLocalFile(package.path), expectedIdentifier, false, host)
                    .map([package](const QString& identifier) { return identifier; });
            })
            .subscribe([emitter](const QString& identifier) { emitter->onNext(identifier); },
                       [this, emitter, downloaded](const VxError& error) {
                           if (!*downloaded) showInstallFailure(error);
                           emitter->onError(error);
                       },
                       [emitter] { emitter->onCompleted(); });
    });
}

// Without a download the local path serves as the source; a URL that isn't a local file gives an
// empty one.
rx::Observable<QString> VxApp::installPluginFromArchive(const QUrl& url, const std::optional<QString>& originIdentifier,
                                                        bool replace) {
    return installPluginFromArchive(url, originIdentifier, replace, url.toLocalFile());
}

// Reads the manifest on the disk queue and hands it to installVerified(), which ends the stream
// through `emitter` or `fail`. An online install passes through here too, so it records two
// events, "online" and then "archive".
rx::Observable<QString> VxApp::installPluginFromArchive(const QUrl& url, const std::optional<QString>& originIdentifier,
                                                        bool replace, const QString& source) {
    logInfo(QStringLiteral("installPluginFromArchive"));
    trackEvent(VxEvent::urlInstallPlugin, from(QStringLiteral("archive")));
    return rx::Observable<QString>::create([=, this](rx::EmitterPtr<QString> emitter) {
        // The user hears of a failed install once, in plain words; an update tells its own.
        const auto fail = [=, this](const VxError& error) {
            if (!replace) showInstallFailure(error);
            emitter->onError(error);
        };
        // Reading, unpacking and copying read and write whole folders: never on the main thread.
        diskQueue_.async([=, this] {
            // Only the manifest is read before the user is asked: nothing is unpacked for a question.
            dependencies_.plugins().readPluginArchive(url).subscribe(
                [=, this](const VerifyInfo& info) {
                    installVerified(info, url, originIdentifier, replace, source, emitter, fail);
                },
                fail);
        });
        // An empty disposable: disposing it doesn't take back work already queued.
        return rx::Disposable();
    });
}

// Second half of an archive install, entered once the manifest is known. It checks the identifier,
// then either installs at once or asks the user first.
void VxApp::installVerified(const VerifyInfo& info, const QUrl& url, const std::optional<QString>& originIdentifier,
                            bool replace, const QString& source, const rx::EmitterPtr<QString>& emitter,
                            const std::function<void(const VxError&)>& fail) {
    // An install meant for one plugin must not put another in its place: with "a.b" expected and
    // "a.c" in the manifest it fails before anything is asked or unpacked. Without an expected
    // identifier this check passes.
    if (originIdentifier && *originIdentifier != info.identifier) {
        fail(VxError::app(QStringLiteral("Plugin identifier mismatched. Plugin identifier: ") + *originIdentifier +
                          QStringLiteral(". Downloaded identifier: ") + info.identifier + QStringLiteral(".")));
        return;
    }
    // Shared by both ways on from here. It opens the archive again, because the first pass read
    // only the manifest, and keeps the identifier from that pass to compare with what is unpacked.
    const auto unpackIntoPlace = [this, url, identifier = info.identifier, emitter, fail] {
        dependencies_.plugins().verifyPluginArchive(url).subscribe(
            [this, identifier, emitter, fail](const VerifyInfo& unpacked) {
                // The file may have been changed while the question was open.
                if (unpacked.identifier != identifier) {
                    fail(VxError::app(QStringLiteral("The package changed while it was installed.")));
                    return;
                }
                dependencies_.plugins()
                    .copyAndInstallPlugin(unpacked.pluginFolder, unpacked.identifier)
                    // `unpacked` holds the unpacked folder until the copy has ended.
                    .subscribe([emitter, unpacked](const QString& installed) { emitter->onNext(installed); }, fail,
                               [emitter] { emitter->onCompleted(); });
            },
            fail);
    };
    // An update asks nothing and goes straight on, on the thread that delivered the manifest.
    if (replace) {
        unpackIntoPlace();
        return;
    }
    postToMain([this] { showMiniWindow(); });
    AlertRequest request = installConfirmation(info, source);
    // The answer only queues the work, so unpacking and copying happen on the disk queue and not
    // inside the alert's callback. Until one of the two callbacks runs, the subscriber hears
    // nothing and the stream stays open.
    request.onConfirmed = [this, unpackIntoPlace] { diskQueue_.async(unpackIntoPlace); };
    // A cancelled install ends quietly; nothing was unpacked.
    request.onCancelled = [emitter] { emitter->onCompleted(); };
    showAlertWindow(std::move(request));
}

void VxApp::openAccessibilityPanel() {
    logInfo(QStringLiteral("openAccessibilityPanel"));
    // X11 has no permission pane: what is missing is told in the permission window itself.
}
