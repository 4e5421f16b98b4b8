/*
 * Checks that counting, taking the first characters and cutting all go by what a reader sees as
 * one character, however many UTF-16 units it takes.
 */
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
    // Both calls must agree on the borders: "\r\n" is one character, so "a\r\nb" counts 3 and its
    // first two are "a\r\n".
    for (const auto& c : cases) {
        EXPECT_EQ(characterCount(c.text), c.count) << c.text.toStdString();
        EXPECT_EQ(leadingCharacters(c.text, 2), c.firstTwo) << c.text.toStdString();
    }
}

TEST(CharacterCount, CutsKeepWholeCharacters) {
    const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467");  // one character
    // The mark is added only when something was cut and does not count against the limit: "abcd"
    // becomes "abc.".
    const struct {
        QString text;
        QString cut;
    } cases[] = {
        {"abc", "abc"},
        {"abcd", "abc."},
        {family.repeated(3), family.repeated(3)},
        {family.repeated(4), family.repeated(3) + "."},
        {QStringLiteral("ab\U0001F600\U0001F600"), QStringLiteral("ab\U0001F600.")},
    };
    for (const auto& c : cases) EXPECT_EQ(cutToCharacters(c.text, 3, u"."), c.cut) << c.text.toStdString();
}
