#pragma once
// Reads the application's update feed and tells the user about a newer
// release: a desktop notification after a background check, an alert after a
// check the user started. It never installs anything: the package manager
// owns the installed files. Main thread; the feed is read on a worker thread
// of its own queue ("app.tavo.updater"), which the application's fetch keeps
// waiting while a child process downloads (Platform/ChildFetch.h). A check
// asked for while another runs joins it (a user-started one then sees the
// outcome); checks asked for before start() wait for it.
#include <QString>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

#include "Feed/Appcast.h"
#include "Feed/FeedFetcher.h"
#include "Service/AlertRequest.h"

// Learns what a check found, for log lines and usage events.
class AppUpdaterDelegate {
  public:
    virtual ~AppUpdaterDelegate() = default;
    virtual void updaterDidFinishLoading(const Appcast& appcast) = 0;
    virtual void updaterDidFindValidUpdate(const AppcastItem& item) = 0;
    virtual void updaterDidNotFindUpdate() = 0;
};

class AppUpdater {
  public:
    using Fetch = std::function<FetchResult(const QUrl&)>;
    struct Dependencies {
        Fetch fetch;               // blocks a worker thread
        QString installedVersion;  // compared with the feed items' `version`
        std::function<void(const QString& title, const QString& content)> notify;
        std::function<void(AlertRequest)> alert;
        std::function<void(const QUrl&)> openPage;
    };
    static constexpr int kCheckIntervalMs = 24 * 60 * 60 * 1000;

    // https only, up to kMaxAppcastBytes, with a User-Agent of name and version and nothing about the system.
    static FetchResult fetchFeed(const QUrl& url);

    explicit AppUpdater(Dependencies dependencies);
    ~AppUpdater();
    AppUpdater(const AppUpdater&) = delete;
    AppUpdater& operator=(const AppUpdater&) = delete;

    void setFeedURL(const QUrl& url) { feedURL_ = url; }
    std::optional<QUrl> feedURL() const { return feedURL_; }
    void setAutomaticallyChecksForUpdates(bool automatic) { automatic_ = automatic; }
    void setDelegate(AppUpdaterDelegate* delegate) { delegate_ = delegate; }
    // Ends the set-up: checks asked for before run now, and with automatic checks
    // a background check follows every kCheckIntervalMs.
    void start();

    // No window unless a newer release is found.
    void checkForUpdatesInBackground();
    // Shows the result, also when there is no newer release or the check failed.
    void checkForUpdates();
    bool isChecking() const { return checking_; }

  private:
    struct Outcome;
    void check(bool userStarted);
    void finish(const Outcome& outcome);
    void showFailure(const QString& reason);
    void announce(const AppcastItem& item);

    Dependencies dependencies_;
    std::optional<QUrl> feedURL_;
    bool automatic_ = false;
    AppUpdaterDelegate* delegate_ = nullptr;
    bool started_ = false;
    bool checking_ = false;
    bool userWaiting_ = false;     // a user-started check wants the outcome shown
    std::optional<bool> pending_;  // a check asked for before start(), and whether the user started it
    QTimer schedule_;
    // Results arriving after destruction find it expired.
    std::shared_ptr<AppUpdater*> self_ = std::make_shared<AppUpdater*>(this);
};
