#include <gtest/gtest.h>

#include "Util/LoggableURL.h"

TEST(LoggableURL, KeepsSchemeHostAndPathOnly) {
    const std::pair<QString, QString> cases[] = {
        {"tavo://copyDebugInfo", "tavo://copyDebugInfo"},
        {"tavo://installPlugin?title=A&url=https://x/p?token=1", "tavo://installPlugin"},
        {"https://user:pass@example.com:8443/a/b.tavoplugin?sig=1#part", "https://example.com:8443/a/b.tavoplugin"},
        {"https://example.com/a@b/c", "https://example.com/a@b/c"},
        {"file:///tmp/my%20plugin.tavoplugin", "file:///tmp/my%20plugin.tavoplugin"},
        {QString("https://example.com/a\nforged line"), "https://example.com/a\\x0aforged line"},
        {QString("https://example.com/\u2028b"), "https://example.com/\\u2028b"},
        {"no scheme at all", "<invalid URL>"},
        {"", "<invalid URL>"},
    };
    for (const auto& [text, loggable] : cases) EXPECT_EQ(loggableURL(text), loggable) << text.toStdString();
    EXPECT_EQ(loggableURLList({"tavo://a?x=1", "file:///b"}), "[tavo://a, file:///b]");
    EXPECT_EQ(escapedControlCharacters(QString("a\tb\x7f\u0085")), "a\\x09b\\x7f\\x85");
}
