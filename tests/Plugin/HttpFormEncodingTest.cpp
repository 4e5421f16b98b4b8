/*
 * Checks how HttpFormEncoding writes JSON parameters as form text, which methods carry them in the
 * query, and which method names and header values it accepts.
 */
#include <gtest/gtest.h>

#include "Plugin/HttpFormEncoding.h"

using nlohmann::json;

TEST(HttpFormEncoding, ParametersAsForm) {
    // Keys come out sorted, as nlohmann's objects keep them. Nesting goes into brackets, escaped
    // as %5B and %5D: a list under c inside a gives a[c][] once per element, with true as 1 and
    // false as 0. A null gives an empty value, and a top-level array gives nothing.
    const struct {
        json parameters;
        const char* encoded;
    } cases[] = {
        {json::object(), ""},
        {{{"b", "2"}, {"a", 1}}, "a=1&b=2"},
        {{{"q", "a b&c=d/e?"}}, "q=a%20b%26c%3Dd/e?"},
        {{{"a", {1, 2}}}, "a%5B%5D=1&a%5B%5D=2"},
        {{{"a", {{"b", "x"}, {"c", {true, false}}}}}, "a%5Bb%5D=x&a%5Bc%5D%5B%5D=1&a%5Bc%5D%5B%5D=0"},
        {{{"n", nullptr}, {"f", 1.5}}, "f=1.5&n="},
        {{{"\xc3\xa9", "\xc3\xa9"}}, "%C3%A9=%C3%A9"},
        {json::array({1}), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(HttpFormEncoding::encode(c.parameters), c.encoded) << c.parameters.dump();
}

TEST(HttpFormEncoding, WhereParametersGo) {
    for (const char* method : {"GET", "HEAD", "DELETE"}) EXPECT_TRUE(HttpFormEncoding::parametersGoInQuery(method));
    // The method is compared with its case, so a lower-case get does not count as GET.
    for (const char* method : {"POST", "PUT", "PATCH", "get"})
        EXPECT_FALSE(HttpFormEncoding::parametersGoInQuery(method));
}

TEST(HttpFormEncoding, TokensAndHeaderValues) {
    for (const char* token : {"GET", "post", "X-Custom_1", "M-SEARCH"}) EXPECT_TRUE(HttpFormEncoding::isToken(token));
    for (const char* text : {"", "GET /x", "GET\r\n", "A:B", "(x)", "\xc3\xa9"}) {
        EXPECT_FALSE(HttpFormEncoding::isToken(QString::fromUtf8(text))) << text;
    }
    EXPECT_TRUE(HttpFormEncoding::isSafeHeaderValue("text/plain; q=0.5"));
    // A carriage return or a line feed is refused on its own too, not only as a pair.
    for (const QString& value : {QString("a\r\nX-Evil: 1"), QString("a\nb"), QString("a\rb"), QString(QChar(0))}) {
        EXPECT_FALSE(HttpFormEncoding::isSafeHeaderValue(value));
    }
}
