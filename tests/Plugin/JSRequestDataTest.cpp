/*
 * Checks how a JSON value becomes a request record. Without a `url` key there is no record; a null
 * or a number under that key still gives one, with both URL checks false. Other fields keep their
 * defaults when their type is wrong.
 */
#include <gtest/gtest.h>

#include "Plugin/JSRequestData.h"
#include "support/LogCapture.h"

using nlohmann::json;

TEST(JSRequestData, WithoutUrlKeyThereIsNoRecord) {
    LogCapture log;
    EXPECT_FALSE(JSRequestData::fromJSON(json{{"method", "POST"}}));
    // An array has no keys at all and ends like an object without `url`, down to the same error
    // line, hence the count of two.
    EXPECT_FALSE(JSRequestData::fromJSON(json::array()));
    EXPECT_EQ(log.errors().count("No url found."), 2);
}

TEST(JSRequestData, UrlTests) {
    // An https address answers true to both, since `http` asks only how the scheme begins. The
    // scheme must be there: `example.com/path` passes neither, and a space in the host makes an
    // https address fail both.
    const struct {
        json url;
        bool http;
        bool https;
    } cases[] = {
        {nullptr, false, false},
        {"https://example.com/a?b=1", true, true},
        {"HTTPS://EXAMPLE.COM", true, true},
        {"http://example.com", true, false},
        {"example.com/path", false, false},
        {"ftp://example.com", false, false},
        {"httpx://example.com", true, false},  // begins with "http"; refused later as not https
        {"https://exa mple.com", false, false},
        {42, false, false},
    };
    for (const auto& c : cases) {
        const auto data = JSRequestData::fromJSON(json{{"url", c.url}});
        ASSERT_TRUE(data) << c.url.dump();
        EXPECT_EQ(data->isHTTPURL(), c.http) << c.url.dump();
        EXPECT_EQ(data->isHTTPSURL(), c.https) << c.url.dump();
    }
    // Null counts as a present key: the text stays empty and no URL is set, yet the record exists.
    const auto nullURL = JSRequestData::fromJSON(json{{"url", nullptr}});
    EXPECT_EQ(nullURL->urlString, "");
    EXPECT_FALSE(nullURL->url);
}

TEST(JSRequestData, FieldsOfTheWrongTypeKeepTheirDefaults) {
    // Values are not converted: the number 1 is no method, and the text "true" does not allow
    // plain HTTP.
    const auto data = JSRequestData::fromJSON(json{{"url", "https://e.com"},
                                                   {"method", 1},
                                                   {"parameters", "a=1"},
                                                   {"headers", {{"Accept", "text/plain"}, {"X-Count", 3}}},
                                                   {"allowHTTPRequest", "true"}});
    ASSERT_TRUE(data);
    EXPECT_EQ(data->method, "GET");
    EXPECT_EQ(data->parameters, json::object());
    EXPECT_TRUE(data->headers.isEmpty()) << "one value that is no text drops them all";
    EXPECT_FALSE(data->allowHTTPRequest);
}

TEST(JSRequestData, ReadsEveryField) {
    const auto data = JSRequestData::fromJSON(json{{"url", "http://e.com/x"},
                                                   {"method", "post"},
                                                   {"parameters", {{"a", {1, 2}}}},
                                                   {"headers", {{"Accept", "text/plain"}}},
                                                   {"allowHTTPRequest", true}});
    ASSERT_TRUE(data);
    EXPECT_EQ(data->method, "post") << "sent as given";
    EXPECT_EQ(data->parameters, (json{{"a", {1, 2}}}));
    EXPECT_EQ(data->headers, (QList<QPair<QString, QString>>{{"Accept", "text/plain"}}));
    EXPECT_TRUE(data->allowHTTPRequest);
}
