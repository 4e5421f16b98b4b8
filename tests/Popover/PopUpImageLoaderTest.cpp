#include "Popover/PopUpImageLoader.h"

#include <gtest/gtest.h>

#include <QTest>

#include "support/DrippingServer.h"
#include "support/LocalHttpServer.h"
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
    QTest::qWaitFor([&] { return loaded.has_value(); }, 10'000);
    return loaded;
}

// Pictures come through the one fetch: its deadline ends a server that never
// stops sending, and its failures name no part of the address a log must not hold.
TEST(PopUpImageLoader, WebPicturesKeepTheFetchsDeadlineAndLogSafeFailures) {
    LocalHttpServer server;
    server.route("/row.png", {200, {}, pngBytes(4, 3)});
    server.route("/big.png", {200, {}, QByteArray(PopUpImageLoader::kMaxImageBytes + 1, ' ')});
    DrippingServer dripping;
    WebFetchRules rules = PopUpImageLoader::webRules();
    rules.deadlineMs = 400;
    PopUpImageLoader loader(PictureDecodePool::shared(), rules);

    const auto withSecret = [](QUrl url) {
        url.setUserInfo(QStringLiteral("user:SECRET"));
        url.setQuery(QStringLiteral("token=SECRET"));
        return url;
    };
    const struct {
        QUrl url;
        QString error;
    } cases[] = {
        {QUrl(server.url("/row.png")), {}},
        {withSecret(dripping.url()), "The server did not answer in time."},
        {withSecret(QUrl(server.url("/missing.png"))), "The server answered with status 404."},
        {QUrl(server.url("/big.png")), "The picture is larger than 16 MB."},
        {withSecret(QUrl(QStringLiteral("http://127.0.0.1:1/row.png"))), "Connection refused"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url.toString().toStdString());
        const std::optional<Loaded> loaded = load(loader, c.url);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->error, c.error);
        EXPECT_FALSE(loaded->error.contains("SECRET"));
        EXPECT_EQ(loaded->image.isNull(), !c.error.isEmpty());
    }
    EXPECT_EQ(loader.cachedImage(QUrl(server.url("/row.png")))->size(), QSize(4, 3));
}

}  // namespace
