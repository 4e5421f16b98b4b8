/*
 * Runs one feed check at a time: check() sends the fetch and the parsing to a worker queue, and
 * the outcome is posted back to finish() on the main thread. Requests made meanwhile only add to
 * the flags, which decide at the end whether the user gets an alert or just a notification. The
 * worker holds copies and a weak reference, not the updater itself, so the updater can be
 * destroyed during a check.
 */
#include "Service/AppUpdater.h"

#include <variant>

#include "Util/BundleInfo.h"
#include "Util/Log.h"
#include "Util/LoggableURL.h"
#include "Util/MainThread.h"
#include "Util/SerialQueue.h"

// Either the parsed feed or the reason it could not be had.
struct AppUpdater::Outcome {
    std::variant<Appcast, AppcastFailure> reading;
};

namespace {
// Never released: a check in progress at exit must not hold up the process.
SerialQueue& checkQueue() {
    static auto* queue = new SerialQueue(QStringLiteral("app.tavo.updater"));
    return *queue;
}
}  // namespace

FetchResult AppUpdater::fetchFeed(const QUrl& url) {
    WebFetchRules rules = feedRules(kMaxAppcastBytes);
    rules.httpsOnly = true;
    rules.userAgent = (appName() + QLatin1Char('/') + appShortVersion()).toUtf8();
    return fetchDocument(url, rules);
}

AppUpdater::AppUpdater(Dependencies dependencies) : dependencies_(std::move(dependencies)) {
    schedule_.setInterval(kCheckIntervalMs);
    // No context object is given; the timer is a member, so it and the connection end with the
    // updater.
    QObject::connect(&schedule_, &QTimer::timeout, [this] { checkForUpdatesInBackground(); });
}

AppUpdater::~AppUpdater() { *self_ = nullptr; }

void AppUpdater::start() {
    started_ = true;
    // The feed URL and the automatic setting have to be in place by now: setting them later does
    // not start the timer.
    if (automatic_ && feedURL_) schedule_.start();
    // Emptied before the check, which runs now that started_ is set; before that it would only be
    // noted again.
    if (const std::optional<bool> pending = std::exchange(pending_, std::nullopt)) check(*pending);
}

void AppUpdater::checkForUpdatesInBackground() { check(false); }

void AppUpdater::checkForUpdates() { check(true); }

void AppUpdater::check(bool userStarted) {
    assertMainThread();
    if (!started_) {
        // Early requests merge into one, and a user's request wins: background, then user, then
        // background leaves true.
        pending_ = pending_.value_or(false) || userStarted;
        return;
    }
    if (!feedURL_) {
        logError(QStringLiteral("No xml url found."));
        if (userStarted) showFailure(qtTrId("Updater-NoFeed-Content"));
        return;
    }
    // Set before the return below, so a user joining a running background check still gets the
    // answer.
    userWaiting_ = userWaiting_ || userStarted;
    if (checking_) return;
    checking_ = true;
    logInfo(QStringLiteral("Checking for updates at ") + loggableURL(feedURL_->toString()));
    checkQueue().async([fetch = dependencies_.fetch, url = *feedURL_, self = std::weak_ptr<AppUpdater*>(self_)] {
        const FetchResult fetched = fetch(url);
        Outcome outcome{fetched.error ? std::variant<Appcast, AppcastFailure>(AppcastFailure{*fetched.error})
                                      : parseAppcast(fetched.body)};
        postToMain([self, outcome = std::move(outcome)] {
            if (const std::shared_ptr<AppUpdater*> updater = self.lock(); updater && *updater)
                (*updater)->finish(outcome);
        });
    });
}

void AppUpdater::finish(const Outcome& outcome) {
    // Both flags are reset before any callback runs, so a callback may ask for another check.
    checking_ = false;
    const bool userStarted = std::exchange(userWaiting_, false);
    if (const auto* failure = std::get_if<AppcastFailure>(&outcome.reading)) {
        logError(QStringLiteral("Update check failed: ") + failure->reason);
        if (userStarted) showFailure(failure->reason);
        return;
    }
    const Appcast& appcast = std::get<Appcast>(outcome.reading);
    if (delegate_) delegate_->updaterDidFinishLoading(appcast);
    const std::optional<AppcastItem> newest = appcast.newestAfter(dependencies_.installedVersion);
    // A background check that finds nothing ends silently but for the delegate.
    if (!newest) {
        if (delegate_) delegate_->updaterDidNotFindUpdate();
        if (userStarted) {
            dependencies_.alert({.title = qtTrId("Updater-UpToDate-Title"),
                                 .content = qtTrId("Updater-UpToDate-Content").arg(appName(), appShortVersion()),
                                 .confirmTitle = qtTrId("Alert-OK")});
        }
        return;
    }
    if (delegate_) delegate_->updaterDidFindValidUpdate(*newest);
    if (userStarted) {
        announce(*newest);
    } else {
        dependencies_.notify(qtTrId("Updater-Available-Title").arg(appName()),
                             qtTrId("Updater-Available-Content").arg(newest->displayVersion(), appShortVersion()));
    }
}

void AppUpdater::announce(const AppcastItem& item) {
    AlertRequest request{.title = qtTrId("Updater-Available-Title").arg(appName()),
                         .content = qtTrId("Updater-Available-Content").arg(item.displayVersion(), appShortVersion())};
    // Only a web page: the feed must not have the desktop open files or programs.
    if (item.link && isWebUrl(*item.link)) {
        request.confirmTitle = qtTrId("Updater-Available-Open");
        request.cancelTitle = qtTrId("Updater-Available-Later");
        // Copies, since the user may confirm after the updater is gone.
        request.onConfirmed = [openPage = dependencies_.openPage, page = *item.link] { openPage(page); };
    } else {
        request.confirmTitle = qtTrId("Alert-OK");
    }
    dependencies_.alert(std::move(request));
}

void AppUpdater::showFailure(const QString& reason) {
    dependencies_.alert(
        {.title = qtTrId("Updater-Failed-Title"), .content = reason, .confirmTitle = qtTrId("Alert-OK")});
}
