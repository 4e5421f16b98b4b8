#include <gtest/gtest.h>

#include "Mini/MiniText.h"

TEST(MiniText, ShortestDecimalAlwaysHasAFraction) {
    const std::pair<double, QString> cases[] = {
        {640, "640.0"}, {512.5, "512.5"}, {0, "0.0"}, {0.1, "0.1"}, {1700000000.123, "1700000000.123"}, {-3, "-3.0"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(shortestDecimalText(value), text) << value;
}

TEST(MiniText, SpacesAndTabsAreTrimmedOrRemovedButLineBreaksStay) {
    EXPECT_EQ(trimmedSpacesAndTabs(u" \t a b\u00A0\t"), "a b");
    EXPECT_EQ(trimmedSpacesAndTabs(u"\nx\n"), "\nx\n");
    EXPECT_EQ(withoutSpacesAndTabs(u" a\tb c\n"), "abc\n");
}

TEST(MiniText, CharactersAreCountedAsReadNotAsUnits) {
    const struct {
        QString text;
        qsizetype count;
        QString firstTwo;
    } cases[] = {
        {"abc", 3, "ab"},
        {"a\r\nb", 3, "a\r\n"},
        {QStringLiteral("e\u0301x"), 2, QStringLiteral("e\u0301x")},
        {QStringLiteral("\U0001F600\U0001F600\U0001F600"), 3, QStringLiteral("\U0001F600\U0001F600")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(characterCount(c.text), c.count) << c.text.toStdString();
        EXPECT_EQ(leadingCharacters(c.text, 2), c.firstTwo) << c.text.toStdString();
    }
}
