/*
 * Checks the ordering of plugin version texts and the update decision built on it, where only a
 * strictly later remote version counts.
 */
#include <gtest/gtest.h>

#include "Plugin/PluginVersion.h"

namespace {

TEST(PluginVersion, DigitRunsCompareAsNumbers) {
    struct Case {
        QString a;
        QString b;
        int order;  // sign of comparePluginVersions(a, b)
    };
    // Runs of digits compare by value, so 9 is below 10 and "1.02" equals "1.2". The long pair
    // exceeds any 64-bit integer and must still be told apart. An added part makes a version
    // later, even "-beta".
    const Case cases[] = {
        {"1.9", "1.10", -1},
        {"1.2", "1.2", 0},
        {"1.2.1", "1.2", 1},
        {"", "1.0", -1},
        {"", "", 0},
        {"2.0", "10.0", -1},
        {"1.02", "1.2", 0},
        {"1.0-beta", "1.0", 1},
        {"1.0b", "1.0a", 1},
        {"1.0", "1.0.0", -1},
        {"99999999999999999999999.1", "99999999999999999999998.9", 1},
        {"v2", "v10", -1},
        {"B", "a", -1},
    };
    for (const Case& c : cases) {
        const int order = comparePluginVersions(c.a, c.b);
        // Reduces the result to -1, 0 or 1, since only its sign matters: -5 becomes 0 - 1 = -1.
        EXPECT_EQ((order > 0) - (order < 0), c.order) << c.a.toStdString() << " vs " << c.b.toStdString();
        const int reverse = comparePluginVersions(c.b, c.a);
        EXPECT_EQ((reverse > 0) - (reverse < 0), -c.order) << "the order is symmetric";
    }
}

TEST(PluginVersion, OnlyAStrictlyLaterRemoteIsNewer) {
    EXPECT_TRUE(isNewerPluginVersion("1.10", "1.9"));
    EXPECT_TRUE(isNewerPluginVersion("1.2.1", "1.2"));
    EXPECT_FALSE(isNewerPluginVersion("1.2", "1.2"));
    EXPECT_FALSE(isNewerPluginVersion("1.1", "1.2"));
    EXPECT_FALSE(isNewerPluginVersion("", "1.0"));
    EXPECT_FALSE(isNewerPluginVersion("", ""));
}

}  // namespace
