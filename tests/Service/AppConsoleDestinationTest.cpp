/*
 * Checks that log lines meant for plugins reach the plugin console's store, formatted, and that
 * ordinary ones do not. SetUp() installs the logger and adds one console destination with a fixed
 * clock; the tests log through the global functions and read the entries back from a snapshot.
 */
#include <gtest/gtest.h>

#include "Service/AppConsoleDestination.h"
#include "Util/Logger.h"
#include "Util/PreferKey.h"

namespace {

class AppConsoleDestinationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Reset before setupLogger(), because a stored level would otherwise carry over from an
        // earlier test.
        EXPECT_TRUE(setPrefer(UserDefaults::standard(), PreferKey::logLevel, QVariant()));  // stored level info
        setupLogger(UserDefaults::standard());
        addLogDestination(std::make_shared<AppConsoleDestination>(
                              store, [] { return QDateTime(QDate(2024, 3, 7), QTime(14, 3, 7, 250)); }),
                          LogLevel::verbose);
    }
    void TearDown() override { EXPECT_TRUE(setPrefer(UserDefaults::standard(), PreferKey::logLevel, QVariant())); }

    QStringList lines() const {
        QStringList result;
        for (const PluginLog& entry : store.snapshot().entries) result << entry.msg;
        return result;
    }

    PluginConsoleData store;
};

}  // namespace

TEST_F(AppConsoleDestinationTest, TaggedLinesReachTheStoreFormattedForTheConsole) {
    pluginInfo("started", "clock");
    // Without an identifier the brackets stay empty, and a message of two lines remains one entry.
    pluginError("two\nlines");
    logError("an untagged line stays out of the console");
    // Kept because the destination was added at verbose, whatever the stored level.
    pluginVerbose("below the stored level", "clock");

    EXPECT_EQ(lines(),
              (QStringList{"14:03:07.250 [info] [clock]: -- started\n", "14:03:07.250 [error] []: -- two\nlines\n",
                           "14:03:07.250 [verbose] [clock]: -- below the stored level\n"}));
    const std::vector<PluginLog> logs = store.snapshot().entries;
    EXPECT_EQ(logs[0].identifier, "clock");
    EXPECT_EQ(logs[1].identifier, "");
    EXPECT_EQ(logs[1].level, LogLevel::error);
}

TEST_F(AppConsoleDestinationTest, LevelChangeAlsoFiltersTheConsole) {
    pluginDebug("kept", "clock");
    // Also raises the threshold of destinations already added, including this verbose one.
    setLogLevel(UserDefaults::standard(), LogLevel::info);
    pluginDebug("dropped", "clock");
    pluginInfo("kept too", "clock");
    EXPECT_EQ(lines(),
              (QStringList{"14:03:07.250 [debug] [clock]: -- kept\n", "14:03:07.250 [info] [clock]: -- kept too\n"}));
}
