#include <gtest/gtest.h>

#include "Util/CharacterCount.h"

TEST(CharacterCount, CharactersAreCountedAsReadNotAsUnits) {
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
