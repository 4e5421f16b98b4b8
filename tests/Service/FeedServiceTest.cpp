#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTest>
#include <QThread>
#include <atomic>
#include <mutex>

#include "Service/FeedService.h"
#include "support/FixtureFeeds.h"
#include "support/LocalHttpServer.h"

namespace {

struct Outcome {
    std::optional<RssChannel> channel;
    std::optional<QString> error;
    bool completed = false;
    bool onMainThread = false;
};

// Subscribes and waits until the feed ends with a completion or an error.
Outcome read(FeedService& service, const QString& url) {
    std::mutex mutex;
    Outcome outcome;
    bool ended = false;
    const auto onMain = [] { return QThread::currentThread() == qApp->thread(); };
    service.parseRssFeed(QUrl(url)).subscribe(
        [&](const RssChannel& channel) {
            std::lock_guard lock(mutex);
            outcome.channel = channel;
            outcome.onMainThread = onMain();
        },
        [&](const VxError& error) {
            std::lock_guard lock(mutex);
            outcome.error = error.message();
            ended = true;
        },
        [&] {
            std::lock_guard lock(mutex);
            outcome.completed = ended = true;
        });
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            std::lock_guard lock(mutex);
            return ended;
        },
        5000))
        << url.toStdString();
    std::lock_guard lock(mutex);
    return outcome;
}

}  // namespace

TEST(FeedService, RssDocumentBecomesOneChannelOffTheMainThread) {
    const auto service = std::make_shared<FeedService>(fixtureFeeds());
    const Outcome outcome = read(*service, "https://feeds.test/news.rss");
    ASSERT_TRUE(outcome.channel);
    EXPECT_TRUE(outcome.completed);
    EXPECT_FALSE(outcome.onMainThread);

    RssChannel expected;
    expected.title = "Harbour News";
    expected.link = "https://news.example.org/";  // not replaced by atom:link
    expected.description = "Boats & tides";
    expected.language = "en";
    expected.lastBuildDate = "Mon, 03 Jun 2024 08:00:00 GMT";
    expected.image = RssImage{"https://news.example.org/logo.png", "Logo", std::nullopt, "88"};
    RssItem tides{"Tide tables",
                  "https://news.example.org/tides",
                  "<p>High water at <b>06:12</b></p>",
                  "harbourmaster@news.example.org",
                  "Mon, 03 Jun 2024 07:00:00 GMT",
                  "tides-2024-06-03"};
    tides.categories = {{"Tides", std::nullopt}, {"Harbour", "https://news.example.org/topics"}};
    tides.enclosure = RssEnclosure{"https://news.example.org/tides.mp3", "123456", "audio/mpeg"};
    tides.content = "<p>High water at <b>06:12</b>, low water at 12:30.</p>";
    expected.items = {
        tides,  // the Dublin Core creator stands in only for a missing author...
        // ...as its date does for a missing publication date.
        {"Ferry timetable", std::nullopt, std::nullopt, "desk@news.example.org", "2024-06-02T09:00:00Z", std::nullopt},
    };
    EXPECT_EQ(*outcome.channel, expected);
}

TEST(FeedService, DocumentsThatAreNoRssFailWithTheirReason) {
    const struct {
        QString url;
        QString error;
    } cases[] = {
        {"https://feeds.test/atom.xml", "Not a RSS Feed."},
        {"https://feeds.test/jsonfeed.json", "Not a RSS Feed."},
        {"https://feeds.test/page.html", "Parse RSS Feed failed: The document is not a feed."},
        {"https://feeds.test/broken.rss",
         "Parse RSS Feed failed: Opening and ending tag mismatch. (line 2, column 53)"},
        {"https://feeds.test/missing.rss", "Parse RSS Feed failed: Host feeds.test not found"},
    };
    const auto service = std::make_shared<FeedService>(fixtureFeeds());
    for (const auto& c : cases) {
        const Outcome outcome = read(*service, c.url);
        EXPECT_FALSE(outcome.channel) << c.url.toStdString();
        EXPECT_EQ(outcome.error.value_or("none").toStdString(), c.error.toStdString()) << c.url.toStdString();
    }
}

TEST(FeedService, ExternalEntitiesAreNeverRead) {
    const auto service = std::make_shared<FeedService>(fixtureFeeds());
    const Outcome outcome = read(*service, "https://feeds.test/external-entity.rss");
    const QString title = outcome.channel ? outcome.channel->title.value_or(QString()) : QString();
    EXPECT_FALSE(title.contains("root:")) << title.toStdString();
}

TEST(FeedService, OnlyWebAddressesAreFetched) {
    std::atomic<int> fetches = 0;
    const auto service = std::make_shared<FeedService>(fixtureFeeds(&fetches));
    for (const QString url : {"file:///etc/passwd", "ftp://feeds.test/news.rss", "news.rss", "https:///news.rss"}) {
        EXPECT_EQ(read(*service, url).error.value_or("none").toStdString(),
                  "Parse RSS Feed failed: Only http and https feeds can be read.")
            << url.toStdString();
    }
    EXPECT_EQ(fetches, 0);
    EXPECT_TRUE(read(*service, "HTTP://feeds.test/news.rss").channel);
}

// Servers that never answer hold up only their own feeds: a good feed read
// after more of them than the service has workers still arrives at once.
TEST(FeedService, SilentServersHoldUpOnlyTheirOwnFeeds) {
    QFile fixture(QStringLiteral(TAVO_TEST_FIXTURES "/feeds/news.rss"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    LocalHttpServer server;
    server.route("/news.rss", {200, {}, fixture.readAll()});
    QTcpServer silent;  // takes connections and never answers
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));

    const auto service = std::make_shared<FeedService>();
    std::atomic<int> stalledEnded = 0;
    const int stalled = 2 * QThread::idealThreadCount() + 2;
    for (int i = 0; i < stalled; ++i) {
        const QUrl url(QStringLiteral("http://127.0.0.1:%1/stalled%2.rss").arg(silent.serverPort()).arg(i));
        service->parseRssFeed(url).subscribe([](const RssChannel&) {}, [&](const VxError&) { ++stalledEnded; },
                                             [&] { ++stalledEnded; });
    }
    const Outcome good = read(*service, server.url("/news.rss"));
    ASSERT_TRUE(good.channel) << good.error.value_or("no error").toStdString();
    EXPECT_EQ(good.channel->title, "Harbour News");
    EXPECT_EQ(stalledEnded, 0);
}
