/*
 * Checks the lookup of charsets by name and the strict conversion between bytes and text. A name
 * yields a charset or nothing, and a conversion yields the whole text or nothing, never a part
 * with replacement characters.
 */
#include <gtest/gtest.h>

#include "Util/Charset.h"

TEST(Charset, KnownNamesInAnyCase) {
    // A name has to match as a whole. Suffixes such as //IGNORE, with which iconv skips what it
    // cannot convert, are refused, since they would undo the strict decoding.
    const struct {
        const char* name;
        bool known;
    } cases[] = {
        {"utf-8", true},
        {"UTF-8", true},
        {"ISO-8859-1", true},
        {"iso-8859-1", true},
        {"Shift_JIS", true},
        {"utf8x", false},
        {"", false},
        {"UTF-8//IGNORE", false},
        {"UTF-8//TRANSLIT", false},
        {"UTF-8,ISO-8859-1", false},
        {"ütf-8", false},
    };
    for (const auto& c : cases) EXPECT_EQ(Charset::named(QString::fromUtf8(c.name)).has_value(), c.known) << c.name;
}

TEST(Charset, DecodesStrictly) {
    const struct {
        const char* charset;
        QByteArray bytes;
        std::optional<QString> text;
    } cases[] = {
        {"utf-8", "caf\xc3\xa9", QString::fromUtf8("café")},
        {"UTF-8", "caf\xe9", std::nullopt},   // Latin-1 bytes are no UTF-8
        {"UTF-8", "\xe2\x82", std::nullopt},  // cut off in a sequence
        {"ISO-8859-1", "caf\xe9", QString::fromUtf8("café")},
        {"UTF-16LE", QByteArray("a\0b\0", 4), QString("ab")},
        {"utf-8", "", QString("")},
    };
    // An empty input is a success with an empty text, not a failure.
    for (const auto& c : cases) {
        const auto charset = Charset::named(c.charset);
        ASSERT_TRUE(charset) << c.charset;
        EXPECT_EQ(charset->decode(c.bytes), c.text) << c.charset << " " << c.bytes.toHex().toStdString();
    }
}

TEST(Charset, LargeInputThatGrowsWhenConverted) {
    // Each Latin-1 byte becomes a two-byte UTF-16 unit, so 100,000 bytes need 200,000 for the
    // result.
    const QByteArray latin(100000, '\xe9');
    const auto text = Charset::named("ISO-8859-1")->decode(latin);
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, QString(100000, QChar(0xe9)));
}

TEST(Charset, Utf8OfTextAndBack) {
    EXPECT_EQ(utf8Bytes(u"é"), QByteArray("\xc3\xa9"));
    // A low surrogate without its high one has no UTF-8 form.
    EXPECT_FALSE(utf8Bytes(QString(QChar(0xDC00))));
    EXPECT_EQ(textFromUtf8("\xc3\xa9"), QString::fromUtf8("é"));
    EXPECT_FALSE(textFromUtf8("\xff"));
    EXPECT_FALSE(textFromUtf8("\xed\xa0\x80")) << "an encoded surrogate";
}
