/*
 * Checks the test for nesting depth, which counts open brackets and braces outside strings and
 * accepts a depth equal to the limit.
 */
#include <gtest/gtest.h>

#include <QString>

#include "Util/JSONDepth.h"

namespace {

QByteArray nested(int depth, const char* open = "[", const char* close = "]") {
    // nested(2) gives "[[]]", so the depth is exactly the number passed.
    return QByteArray(open).repeated(depth) + QByteArray(close).repeated(depth);
}

TEST(JSONDepthTest, CountsOnlyBracketsOutsideStrings) {
    const struct {
        const char* name;
        // Depth is the highest number open at once, not their total: "[[],[],[]]" opens four
        // arrays but is only two deep.
        QByteArray text;
        int limit;
        bool within;
    } cases[] = {
        {"scalar", "42", 0, true},
        {"at the limit", nested(256), 256, true},
        {"one over", nested(257), 256, false},
        {"objects count too", "{\"a\":{\"b\":{}}}", 2, false},
        {"siblings do not add up", "[[],[],[]]", 2, true},
        {"brackets in strings", "[\"[[[[{{{{\"]", 1, true},
        {"escaped quote keeps the string open", "[\"\\\"[[[\"]", 1, true},
        {"escaped backslash ends before the quote", "[\"\\\\\",[[]]]", 2, false},
        {"100,000 deep", nested(100000), 256, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(JSONDepth::within(c.text, c.limit), c.within);
        // The text form has to give the same answer as the byte form for each row.
        EXPECT_EQ(JSONDepth::within(QString::fromUtf8(c.text), c.limit), c.within);
    }
}

}  // namespace
