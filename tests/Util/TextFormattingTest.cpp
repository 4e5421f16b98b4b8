/*
 * Tables of inputs and expected texts for the helpers that rewrite names, hash text and put sizes,
 * ages and numbers into words. Every expectation is an exact string, so a change in rounding or
 * spacing shows up here.
 */
#include <gtest/gtest.h>

#include <limits>

#include "Util/TextFormatting.h"

// Empty parts between separators are skipped, and the first part left starts in lower case. A
// space is no separator and stays, but the letter after it is still capitalised.
TEST(TextFormatting, CamelCased) {
    const struct {
        QString text, expected;
    } cases[] = {
        {"menu-bar", "menuBar"},
        {"Mini-WINDOW", "miniWindow"},
        {"-pm-", "pm"},
        {"a--b", "aB"},
        {"Clipboard", "clipboard"},
        {"", ""},
        {"---", ""},
        {"menu-bar item", "menuBar Item"},
    };
    for (const auto& c : cases) EXPECT_EQ(camelCased(c.text, u'-'), c.expected) << c.text.toStdString();
}

// Each capital and each digit gets a space before it, except at the start or after an existing
// space, so "Win10" becomes "Win 1 0".
TEST(TextFormatting, SpacedCamelCase) {
    const struct {
        QString text, expected;
    } cases[] = {
        {"HelloWorld", "Hello World"},
        {"iPhone", "i Phone"},
        {"Hello World", "Hello World"},
        {"ABC", "A B C"},
        {"Win10", "Win 1 0"},
        {"Photos", "Photos"},
        {"", ""},
        {" Lead", " Lead"},
        {"caf\u00e9Cr\u00e8me", "caf\u00e9 Cr\u00e8me"},
    };
    for (const auto& c : cases) EXPECT_EQ(spacedCamelCase(c.text), c.expected) << c.text.toStdString();
}

TEST(TextFormatting, Md5IsTheHexDigestOfTheUtf8Bytes) {
    EXPECT_EQ(md5(u""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(md5(u"The quick brown fox jumps over the lazy dog"), "9e107d9d372bb6826bd81d3542a419d6");
    EXPECT_EQ(md5(u"\u00e9"), "66ddcd97cfdeabb2f6fb8a999b4bc76f") << "hashes UTF-8, not Latin-1";
}

// The unit is chosen before rounding: 1048575 bytes are still below 1 MB and round to 1024 KB.
// Kilobytes are shown whole, so 1536 gives 2 KB, while 1572864 keeps its fraction as 1.5 MB.
TEST(TextFormatting, FormatBytes) {
    const struct {
        qint64 bytes;
        QString expected;
    } cases[] = {
        {0, "0 B"},
        {1023, "1023 B"},
        {-5, "-5 B"},
        {1024, "1 KB"},
        {1536, "2 KB"},
        {1048575, "1024 KB"},
        {1048576, "1 MB"},
        {1572864, "1.5 MB"},
        {10 * 1048576, "10 MB"},
        {104857600, "100 MB"},
        {1073741824LL * 3 / 2, "1.5 GB"},
        {std::numeric_limits<qint64>::max(), "8 EB"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatBytes(c.bytes), c.expected) << c.bytes;
}

// Ages are cut down to whole units, never rounded up: 2 hours 59 minutes is "2hr ago". A date in
// the future counts as "Just now".
TEST(TextFormatting, TimeAgoText) {
    const QDateTime now(QDate(2024, 3, 15), QTime(12, 0, 0));
    const struct {
        QDateTime date;
        QString expected;
    } cases[] = {
        {now, "Just now"},
        {now.addSecs(-59), "Just now"},
        {now.addSecs(3600), "Just now"},
        {now.addSecs(-61), "1min ago"},
        {now.addSecs(-59 * 60), "59min ago"},
        {now.addSecs(-2 * 3600 - 59 * 60), "2hr ago"},
        {now.addDays(-3).addSecs(-5 * 3600), "3days ago"},
        {now.addDays(-1), "1day ago"},
        {now.addMonths(-2).addDays(-10), "2mths ago"},
        {now.addYears(-1).addMonths(-11), "1yr ago"},
        {now.addYears(-3), "3yrs ago"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(timeAgoText(c.date, now), c.expected) << c.date.toString().toStdString();
    }
}

// Whole numbers get ".0", and large values are written out without an exponent.
TEST(TextFormatting, ShortestDecimalAlwaysHasAFraction) {
    const std::pair<double, QString> cases[] = {
        {640, "640.0"}, {512.5, "512.5"}, {0, "0.0"}, {0.1, "0.1"}, {1700000000.123, "1700000000.123"}, {-3, "-3.0"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(shortestDecimalText(value), text) << value;
}
