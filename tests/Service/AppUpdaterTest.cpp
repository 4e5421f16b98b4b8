/*
 * Runs update checks against local web servers, using the real feed download, while notifications,
 * alerts and opened pages are recorded instead of shown. makeUpdater() wires these together; a
 * test then calls start() and one of the two checks, waits with waitForCheck(), and compares the
 * records. A background check stays quiet unless there is a newer release, while a check started
 * by the user ends in an alert. The recorders belong to the fixture, so updaters made in the same
 * test share them.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "Service/AppUpdater.h"
#include "Util/BundleInfo.h"
#include "support/DrainMain.h"
#include "support/LocalHttpServer.h"
#include "support/LogCapture.h"

namespace {

// Builds a feed with a single item. The version "1.6" becomes the short version "1.6.0", which is
// the form the messages show.
QByteArray appcast(const QByteArray& version, const QByteArray& link = "https://example.org/releases/2") {
    return "<rss xmlns:up=\"https://example.org/appcast\"><channel><item><link>" + link +
           "</link><enclosure url=\"https://example.org/tavo.tar.gz\" up:version=\"" + version +
           "\" up:shortVersionString=\"" + version + ".0\"/></item></channel></rss>";
}

// Notes the callbacks in the order they come, so a test can see that loading is reported before
// the verdict.
class RecordingDelegate : public AppUpdaterDelegate {
  public:
    QStringList calls;
    void updaterDidFinishLoading(const Appcast& appcast) override { calls << "loaded " + appcast.description(); }
    void updaterDidFindValidUpdate(const AppcastItem& item) override { calls << "found " + item.version; }
    void updaterDidNotFindUpdate() override { calls << "none"; }
};

class AppUpdaterTest : public ::testing::Test {
  protected:
    // Done once, before the first request; the tests' https server would otherwise be refused for
    // its certificate.
    static void SetUpTestSuite() { LocalHttpServer::trustCertificate(); }

    // Without a feed the address is left unset. The callbacks and the delegate point into the
    // fixture, so an updater must not outlive it; the tests hold theirs in locals.
    std::unique_ptr<AppUpdater> makeUpdater(const std::optional<QString>& feed) {
        auto updater = std::make_unique<AppUpdater>(AppUpdater::Dependencies{
            .fetch = AppUpdater::fetchFeed,
            .installedVersion = "1.5",
            .notify = [this](const QString& title,
                             const QString& content) { notifications << title + " | " + content; },
            .alert = [this](AlertRequest request) { alerts.append(request); },
            .openPage = [this](const QUrl& page) { opened.append(page); }});
        if (feed) updater->setFeedURL(QUrl(*feed));
        updater->setDelegate(&delegate);
        return updater;
    }

    // The check may end with work still queued for the main thread, so that is drained before the
    // records are read. The limit is 15 seconds.
    void waitForCheck(const AppUpdater& updater) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !updater.isChecking(); }, 15'000));
        drainMain();
    }

    LocalHttpServer server{LocalHttpServer::Transport::tls};
    RecordingDelegate delegate;
    QStringList notifications;
    QList<AlertRequest> alerts;
    QList<QUrl> opened;
};

}  // namespace

TEST_F(AppUpdaterTest, BackgroundCheckNotifiesOnlyOfANewerRelease) {
    // Versions are compared with the 1.5 set in makeUpdater(): 1.6 is newer, 1.5 is not. The
    // message text uses appShortVersion() instead, so the two need not agree. The third case has
    // no route and fails without a notification or a delegate call.
    server.route("/newer.xml", {200, {}, appcast("1.6")});
    server.route("/same.xml", {200, {}, appcast("1.5")});
    const struct {
        const char* path;
        QStringList notifications;
        QStringList calls;
    } cases[] = {
        {"/newer.xml",
         {"A new version of Tavo is available | Version 1.6.0 is out; you have version " + appShortVersion() +
          ". Your package manager installs it."},
         {"loaded Appcast(title: nil, items: 1)", "found 1.6"}},
        {"/same.xml", {}, {"loaded Appcast(title: nil, items: 1)", "none"}},
        {"/missing.xml", {}, {}},
    };
    for (const auto& test : cases) {
        // The recorders are cleared for each case, but the server's requests are not, which is why
        // three are counted after the loop.
        notifications.clear();
        delegate.calls.clear();
        const auto updater = makeUpdater(server.url(test.path));
        updater->start();
        updater->checkForUpdatesInBackground();
        waitForCheck(*updater);
        EXPECT_EQ(notifications, test.notifications) << test.path;
        EXPECT_EQ(delegate.calls, test.calls) << test.path;
        EXPECT_TRUE(alerts.isEmpty()) << test.path;
    }
    ASSERT_EQ(server.requests.size(), 3);
    // Name and version only: nothing about the system goes with a check.
    EXPECT_EQ(server.requests[0].header("User-Agent"), (appName() + "/" + appShortVersion()).toUtf8());
    EXPECT_EQ(server.requests[0].header("Accept-Language"), "*");
}

TEST_F(AppUpdaterTest, UserStartedCheckShowsEveryOutcome) {
    LocalHttpServer plain;
    plain.route("/appcast.xml", {200, {}, appcast("1.6")});
    server.route("/newer.xml", {200, {}, appcast("1.6")});
    // The update is still announced, but a link to a local file offers no release page: the button
    // reads "OK" and confirming opens nothing.
    server.route("/local-link.xml", {200, {}, appcast("1.6", "file:///etc/passwd")});
    server.route("/same.xml", {200, {}, appcast("1.5")});
    // The redirect starts on https and leads to the plain server, so it has to be refused before
    // that server is contacted, which the last check of this test confirms.
    server.route("/insecure.xml", {302, {{"Location", plain.url("/appcast.xml").toUtf8()}}, {}});
    server.route("/doctype.xml", {200, {}, "<!DOCTYPE rss>" + appcast("1.6")});
    // The padding is blanks after a complete feed, so its size is the only thing wrong with it:
    // the limit plus the length of the feed itself.
    server.route("/huge.xml", {200, {}, appcast("1.6") + QByteArray(kMaxAppcastBytes, ' ')});
    const struct {
        QString feed;
        QString title;
        QString content;
        QString confirmTitle;
        QList<QUrl> opened;
    } cases[] = {
        {server.url("/newer.xml"),
         "A new version of Tavo is available",
         "Version 1.6.0 is out; you have version " + appShortVersion() + ". Your package manager installs it.",
         "Open Release Page",
         {QUrl("https://example.org/releases/2")}},
        {server.url("/local-link.xml"),
         "A new version of Tavo is available",
         "Version 1.6.0 is out; you have version " + appShortVersion() + ". Your package manager installs it.",
         "OK",
         {}},
        {server.url("/same.xml"),
         "You’re up to date",
         "Tavo " + appShortVersion() + " is the newest version available.",
         "OK",
         {}},
        {server.url("/missing.xml"), "Update Check Failed", "The server answered with status 404.", "OK", {}},
        {plain.url("/appcast.xml"), "Update Check Failed", "Only https addresses can be read.", "OK", {}},
        {server.url("/insecure.xml"), "Update Check Failed", "A redirect left https.", "OK", {}},
        {server.url("/doctype.xml"), "Update Check Failed", "The feed declares a document type.", "OK", {}},
        {server.url("/huge.xml"), "Update Check Failed", "The feed is larger than 1 MB.", "OK", {}},
    };
    for (const auto& test : cases) {
        alerts.clear();
        opened.clear();
        const auto updater = makeUpdater(test.feed);
        updater->start();
        updater->checkForUpdates();
        waitForCheck(*updater);
        // Stops the test unless there is exactly one alert, since front() needs one.
        ASSERT_EQ(alerts.size(), 1) << test.feed.toStdString();
        const AlertRequest& alert = alerts.front();
        EXPECT_EQ(alert.title, test.title) << test.feed.toStdString();
        EXPECT_EQ(alert.content, test.content) << test.feed.toStdString();
        EXPECT_EQ(alert.confirmTitle, test.confirmTitle) << test.feed.toStdString();
        // Plays the user pressing the button. The callback may be empty, and calling an empty
        // std::function would throw.
        if (alert.onConfirmed) alert.onConfirmed();
        EXPECT_EQ(opened, test.opened) << test.feed.toStdString();
        EXPECT_TRUE(notifications.isEmpty());
    }
    // The http feed and the redirect's http target were never asked.
    EXPECT_TRUE(plain.requests.isEmpty());
}

TEST_F(AppUpdaterTest, ChecksWaitForTheSetUpAndNeedAFeed) {
    server.route("/newer.xml", {200, {}, appcast("1.6")});
    const auto updater = makeUpdater(server.url("/newer.xml"));
    // Asked for before start(), the check is put off rather than dropped: no request goes out now,
    // and start() then begins it without a second call.
    updater->checkForUpdatesInBackground();
    drainMain();
    EXPECT_FALSE(updater->isChecking());
    EXPECT_TRUE(server.requests.isEmpty());
    updater->start();
    EXPECT_TRUE(updater->isChecking());
    waitForCheck(*updater);
    EXPECT_EQ(notifications.size(), 1);
    EXPECT_EQ(server.requests.size(), 1);

    LogCapture log;
    const auto unconfigured = makeUpdater(std::nullopt);
    unconfigured->start();
    unconfigured->checkForUpdatesInBackground();
    EXPECT_TRUE(alerts.isEmpty());
    unconfigured->checkForUpdates();
    // Both checks log the missing address, but only the one started by the user raises an alert.
    // The request count below stays at 1, so neither reached the network.
    EXPECT_EQ(log.errors(), QStringList({"No xml url found.", "No xml url found."}));
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.front().content, "No update feed address: the “productSite” setting holds no https address.");
    EXPECT_EQ(server.requests.size(), 1);
}

TEST_F(AppUpdaterTest, AUserCheckDuringABackgroundCheckSharesItAndAGoneUpdaterIgnoresTheResult) {
    server.route("/newer.xml", {200, {}, appcast("1.6")});
    const auto updater = makeUpdater(server.url("/newer.xml"));
    updater->start();
    updater->checkForUpdatesInBackground();
    // Joins the check under way instead of sending a second request, and the outcome is then shown
    // as the user's: one alert and no notification.
    updater->checkForUpdates();
    waitForCheck(*updater);
    EXPECT_EQ(server.requests.size(), 1);
    EXPECT_EQ(alerts.size(), 1);
    EXPECT_TRUE(notifications.isEmpty());

    auto gone = makeUpdater(server.url("/newer.xml"));
    gone->start();
    gone->checkForUpdates();
    // Destroys the updater while its check is still running; the result must then go nowhere.
    gone.reset();
    // Waits until the request has reached the server, then a little longer for the answer to come
    // back. Without that time the alert count could pass merely because nothing had arrived yet.
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.requests.size() == 2; }, 15'000));
    QTest::qWait(100);
    drainMain();
    EXPECT_EQ(alerts.size(), 1);
}
