// The self-updater's set-up: the feed of the release stage, the updater's
// options, and log lines and usage events for what its checks find.
#include <QCoreApplication>
#include <array>

#include "App/AppDelegate.h"
#include "Feed/Appcast.h"
#include "Platform/ChildFetch.h"
#include "Service/NotificationService.h"
#include "Service/VxApp.h"
#include "Util/BundleInfo.h"
#include "Util/Log.h"
#include "Util/LoggableURL.h"
#include "Util/PreferKey.h"
#include "Util/ProductSite.h"
#include "Util/ReportingClient.h"

namespace {

struct ReleaseStage {
    const char* displayName;
    const char* feedFile;
};

// Indexed by the value stored under checkUpdateForStage.
constexpr std::array<ReleaseStage, 5> kReleaseStages{{
    {"Unknown", "appcast-beta.xml"},
    {"Stable", "appcast.xml"},
    {"Beta 16", "appcast-beta.xml"},
    {"Nightly Build", "appcast-nightly.xml"},
    {"Debug", "appcast-debug.xml"},
}};
constexpr std::size_t kThisBuildStage = 2;
// The whole check, however slowly a server sends.
constexpr int kAppcastFetchDeadlineMs = 120'000;

std::size_t storedStage(const UserDefaults& settings) {
    bool isNumber = false;
    const int stage = settings.object(rawValue(PreferKey::checkUpdateForStage)).toInt(&isNumber);
    return isNumber && stage >= 0 && stage < int(kReleaseStages.size()) ? std::size_t(stage) : 0;
}

}  // namespace

AppUpdater::Dependencies AppDelegate::updaterDependencies() {
    return {
        // In a child process: a check brings the TLS stack, which would otherwise stay loaded for good.
        .fetch =
            [program = QCoreApplication::applicationFilePath()](const QUrl& url) {
                return fetchInChildProcess(program, url, kMaxAppcastBytes, kAppcastFetchDeadlineMs);
            },
        .installedVersion = appBuildNumber(),
        .notify = [](const QString& title,
                     const QString& content) { NotificationService::shared().postSystemNotification(title, content); },
        .alert = [](AlertRequest request) { VxApp::shared().showAlertWindow(std::move(request)); },
        .openPage = [](const QUrl& page) { VxApp::shared().openURL(page); }};
}

std::optional<QString> AppDelegate::xmlURL(const UserDefaults& settings) {
    const ReleaseStage& stage = kReleaseStages[storedStage(settings)];
    logInfo(QStringLiteral("default stage: ") + QString::fromLatin1(stage.displayName));
    logInfo(QStringLiteral("current release stage: ") +
            QString::fromLatin1(kReleaseStages[kThisBuildStage].displayName));
    const std::optional<QUrl> feed =
        ProductSite::page(QLatin1Char('/') + QString::fromLatin1(stage.feedFile), settings);
    return feed ? std::optional<QString>(feed->toString()) : std::nullopt;
}

void AppDelegate::setupUpdater() {
    logInfo(QStringLiteral("setupUpdater"));
    const std::optional<QString> feed = xmlURL(VxApp::shared().userDefaults());
    if (!feed) {
        logError(QStringLiteral("No xml url found."));
    } else {
        logInfo(QStringLiteral("Update info url: ") + loggableURL(*feed));
        updater_.setFeedURL(QUrl(*feed));
        updater_.setAutomaticallyChecksForUpdates(true);
        updater_.setDelegate(this);
    }
    // Also without a feed: the launch check waits for this, and then reports the missing feed.
    updater_.start();
}

void AppDelegate::updaterDidFinishLoading(const Appcast& appcast) {
    logInfo(QStringLiteral("didFinishLoading appcast: ") + appcast.description());
}

void AppDelegate::updaterDidFindValidUpdate(const AppcastItem& item) {
    logInfo(QStringLiteral("didFindValidUpdate item: ") + item.description() + QStringLiteral(" fileURL: ") +
            (item.fileURL ? loggableURL(item.fileURL->toString()) : QStringLiteral("nil")));
    trackEvent(VxEvent::CFUDidFindValidUpdate);
}

void AppDelegate::updaterDidNotFindUpdate() { logInfo(QStringLiteral("updaterDidNotFindUpdate")); }
