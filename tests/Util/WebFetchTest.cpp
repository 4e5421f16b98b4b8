/*
 * Runs fetches against servers on the local machine and checks the failure text and the bytes that
 * come back. Both tests start from `plainRules` and change just the rules they are about. One
 * drives `webFetch`, which hands data to a callback as it arrives; the other drives
 * `fetchDocument`, which returns a body or an error.
 */
#include "Util/WebFetch.h"

#include <gtest/gtest.h>

#include "support/DrippingServer.h"
#include "support/LocalHttpServer.h"

namespace {

constexpr qint64 kCap = 1024 * 1024;

// The message is built from the same cap as `maxBytes`, so both must change together.
WebFetchRules plainRules() {
    return {.maxBytes = kCap,
            .tooLarge = tooLargeFailure(QStringLiteral("document"), kCap),
            .silenceTimeoutMs = 5000,
            .deadlineMs = 10'000,
            .httpsOnly = false};
}

TEST(WebFetch, AServerThatKeepsSendingIsGivenUpAtTheDeadline) {
    DrippingServer server;
    WebFetchRules rules = plainRules();
    // The server writes a byte every 50 ms, so the 5000 ms silence limit is not reached, and its
    // 1000 bytes would take about 50 s; that leaves the deadline to end this fetch.
    rules.deadlineMs = 400;
    qint64 received = 0;
    const std::optional<QString> failure = webFetch(server.url(), rules, [&](const QByteArray& data) {
        received += data.size();
        return std::optional<QString>();
    });
    EXPECT_EQ(failure.value_or("none"), "The server did not answer in time.");
    EXPECT_GT(received, 0) << "the server was not silent";
}

TEST(WebFetch, AddressesAndAnswersOutsideTheRulesFail) {
    LocalHttpServer server;
    server.route("/doc", {200, {}, "body"});
    server.route("/empty", {200, {}, ""});
    server.route("/big", {200, {}, QByteArray(kCap + 1, ' ')});
    server.route("/unannounced", {200, {}, QByteArray(kCap + 1, ' '), false});
    const auto rules = [](bool httpsOnly, bool emptyBodyFails) {
        WebFetchRules made = plainRules();
        made.httpsOnly = httpsOnly;
        made.emptyBodyFails = emptyBodyFails;
        return made;
    };
    const struct {
        QString url;
        WebFetchRules rules;
        QByteArray body;
        QString failure;
    } cases[] = {
        {server.url("/doc"), rules(false, false), "body", {}},
        {server.url("/doc"), rules(true, false), {}, "Only https addresses can be read."},
        {"file:///etc/passwd", rules(false, false), {}, "Only http and https addresses can be read."},
        {"ftp://127.0.0.1/doc", rules(false, false), {}, "Only http and https addresses can be read."},
        {server.url("/empty"), rules(false, false), "", {}},
        {server.url("/empty"), rules(false, true), {}, "No data downloaded"},
        {server.url("/missing"), rules(false, false), {}, "The server answered with status 404."},
        {server.url("/big"), rules(false, false), {}, "The document is larger than 1 MB."},
        {server.url("/unannounced"), rules(false, false), {}, "The document is larger than 1 MB."},
    };
    for (const auto& c : cases) {
        const FetchResult fetched = fetchDocument(QUrl(c.url), c.rules);
        EXPECT_EQ(fetched.error.value_or(QString()), c.failure) << c.url.toStdString();
        // A body that went over the cap is not handed back in part.
        EXPECT_EQ(fetched.body, c.body) << c.url.toStdString();
    }
    // Only the http addresses allowed were asked for.
    EXPECT_EQ(server.requests.size(), 6);
}

}  // namespace
