#include "Popover/PopUpImageLoader.h"

#include <gtest/gtest.h>

#include <QTest>

#include "support/DrippingServer.h"
#include "support/LocalHttpServer.h"
#include "support/LogCapture.h"
#include "support/PngBytes.h"

namespace {

struct Loaded {
    QImage image;
    QString error;
};

// What the loader hands back for `url`, once it has.
std::optional<Loaded> load(PopUpImageLoader& loader, const QUrl& url) {
    QObject receiver;
    std::optional<Loaded> loaded;
    loader.load({url, "app.tavo.rows", {32, 32}}, &receiver, [&](const QImage& image, const QString& error) {
        loaded = Loaded{image, error};
    });
    (void)QTest::qWaitFor([&] { return loaded.has_value(); }, 90'000);
    return loaded;
}

// Pictures come through the one fetch: its deadline ends a server that never
// stops sending, and its failures name no part of the address a log must not hold.
TEST(PopUpImageLoader, WebPicturesKeepTheFetchsDeadlineAndLogSafeFailures) {
    LocalHttpServer server;
    server.route("/row.png", {200, {}, pngBytes(4, 3)});
    server.route("/big.png", {200, {}, QByteArray(PopUpImageLoader::kMaxImageBytes + 1, ' ')});
    DrippingServer dripping;
    // A short deadline for the server that never stops sending, a long one for the answers
    // that must come whatever the machine's load.
    WebFetchRules hastyRules = PopUpImageLoader::webRules();
    hastyRules.deadlineMs = 400;
    WebFetchRules patientRules = PopUpImageLoader::webRules();
    patientRules.deadlineMs = 60'000;
    PictureCache rowPictures(PictureDecodePool::shared());
    PopUpImageLoader hasty(rowPictures, hastyRules);
    PopUpImageLoader loader(rowPictures, patientRules);

    const auto withSecret = [](QUrl url) {
        url.setUserInfo(QStringLiteral("user:SECRET"));
        url.setQuery(QStringLiteral("token=SECRET"));
        return url;
    };
    const struct {
        QUrl url;
        QString error;
        PopUpImageLoader* loader;
    } cases[] = {
        {QUrl(server.url("/row.png")), {}, &loader},
        {withSecret(dripping.url()), "The server did not answer in time.", &hasty},
        {withSecret(QUrl(server.url("/missing.png"))), "The server answered with status 404.", &loader},
        {QUrl(server.url("/big.png")), "The picture is larger than 16 MB.", &loader},
        {withSecret(QUrl(QStringLiteral("http://127.0.0.1:1/row.png"))), "Connection refused", &loader},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url.toString().toStdString());
        const std::optional<Loaded> loaded = load(*c.loader, c.url);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->error, c.error);
        EXPECT_FALSE(loaded->error.contains("SECRET"));
        EXPECT_EQ(loaded->image.isNull(), !c.error.isEmpty());
    }
    EXPECT_EQ(loader.cachedImage(QUrl(server.url("/row.png")), {32, 32})->size(), QSize(4, 3));
}

// One picture is loaded once for every row waiting for it, and kept by its address and
// the size shown: a row of another size gets a picture of its own. A failure is told to
// every plugin that waited, once each, and a failed download is not fetched again at the
// next opening, only once kFailureKept has passed.
TEST(PopUpImageLoader, PicturesAreKeptBySizeAndFailuresToldToEveryPluginWaiting) {
    LocalHttpServer server;
    server.route("/wide.png", {200, {}, pngBytes(400, 100)});
    std::chrono::steady_clock::time_point now;
    PictureCache rowPictures(PictureDecodePool::shared(), PictureCache::kDefaultLimitKiB, [&] { return now; });
    PopUpImageLoader loader(rowPictures);
    QObject receiver;
    // In the rows' order, whichever fetch ends first.
    const auto loadAll = [&](const QUrl& url, const std::vector<std::pair<QString, QSize>>& rows) {
        std::vector<Loaded> loaded(rows.size());
        size_t handed = 0;
        for (size_t row = 0; row < rows.size(); ++row) {
            const auto& [plugin, shown] = rows[row];
            loader.load({url, plugin, shown}, &receiver, [&, row](const QImage& image, const QString& error) {
                loaded[row] = {image, error};
                ++handed;
            });
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return handed == rows.size(); }, 10'000));
        return loaded;
    };

    const QUrl wide(server.url("/wide.png"));
    const std::vector<Loaded> pictures = loadAll(wide, {{"app.a", {32, 32}}, {"app.b", {32, 32}}, {"app.c", {64, 64}}});
    ASSERT_EQ(pictures.size(), 3u);
    EXPECT_EQ(pictures[0].image.size(), QSize(128, 32)) << "decoded to cover the row";
    EXPECT_EQ(pictures[1].image.size(), QSize(128, 32));
    EXPECT_EQ(pictures[2].image.size(), QSize(256, 64)) << "a larger row gets a larger picture";
    EXPECT_EQ(loader.cachedImage(wide, {64, 64})->size(), QSize(256, 64));
    EXPECT_EQ(server.requests.size(), 2) << "one fetch for both rows of one size";

    const QUrl missing(server.url("/missing.png"));
    LogCapture log;
    const std::vector<Loaded> failed =
        loadAll(missing, {{"app.a", {32, 32}}, {"app.b", {32, 32}}, {"app.a", {32, 32}}});
    ASSERT_EQ(failed.size(), 3u);
    for (const Loaded& each : failed) EXPECT_EQ(each.error, "The server answered with status 404.");
    for (const char* plugin : {"app.a", "app.b"}) {
        EXPECT_EQ(log.pluginLines(plugin, "Refused the picture ").size(), 1u) << plugin;
    }
    const qsizetype fetched = server.requests.size();
    now += PopUpImageLoader::kFailureKept - std::chrono::milliseconds(1);
    EXPECT_EQ(loadAll(missing, {{"app.a", {32, 32}}}).front().error, "The server answered with status 404.");
    EXPECT_EQ(server.requests.size(), fetched) << "not fetched again at the next opening";
    EXPECT_EQ(log.pluginLines("app.a", "Refused the picture ").size(), 1u) << "nor told again";
    EXPECT_FALSE(loader.cachedImage(missing, {32, 32})) << "a refusal is no picture";

    now += std::chrono::milliseconds(1);
    server.route("/missing.png", {200, {}, pngBytes(4, 4)});
    EXPECT_EQ(loadAll(missing, {{"app.a", {32, 32}}}).front().image.size(), QSize(4, 4));
    EXPECT_EQ(server.requests.size(), fetched + 1) << "fetched again once its time passed";
}

}  // namespace
