/*
 * Fills a log store with five lines and checks the text that a MiniConsoleViewModel makes of them
 * under its plugin, text and level filters. It also checks the plugin list the model offers, and
 * how new lines and a clear arrive as updates. The model reads the fixture's sources, so the tests
 * change the store or the plugin list and then look at the model's output.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "Console/ConsoleTestSupport.h"
#include "support/TimerWaits.h"

using namespace consoletest;

namespace {

class MiniConsoleViewModelTest : public testing::Test {
  protected:
    void SetUp() override {
        data.plugins.accept({plugin("clock"), plugin("weather")});
        // The order matters: linesOf and the expected texts name these lines by position, 0 to 4.
        for (const PluginLog& line : {
                 entry("clock", LogLevel::verbose, "tick"),
                 entry("clock", LogLevel::debug, "started"),
                 entry("weather", LogLevel::info, "fetching"),
                 entry("weather", LogLevel::error, "no network"),
                 entry("clock", LogLevel::warning, "An Error Happened"),
             }) {
            data.store.add(line);
        }
    }

    // Builds an expected text from the stored messages themselves, so the cases do not repeat the
    // format of a line. An index must lie within the stored entries.
    QString linesOf(std::initializer_list<int> indexes) {
        const std::vector<PluginLog> all = data.store.snapshot().entries;
        QString text;
        for (int index : indexes) text += all[index].msg;
        return text;
    }

    // Declared before the model, which is built from its sources and has to be destroyed first.
    ConsoleSources data;
    MiniConsoleViewModel model{data.sources()};
};

TEST_F(MiniConsoleViewModelTest, FiltersByPluginTextAndLevel) {
    ShownText shown(model);
    struct Case {
        const char* what;
        QString text;
        QString pluginID;
        LogLevel minimum;
        QString expected;
    };
    const Case cases[] = {
        {"no filter at verbose: every line in order", "", "", LogLevel::verbose, linesOf({0, 1, 2, 3, 4})},
        {"the initial level debug hides verbose lines", "", "", LogLevel::debug, linesOf({1, 2, 3, 4})},
        {"ERROR matches the level name and the message in any case", "ERROR", "", LogLevel::verbose, linesOf({3, 4})},
        {"the whole line is searched, identifiers too", "weATHer", "", LogLevel::verbose, linesOf({2, 3})},
        {"one plugin", "", "clock", LogLevel::verbose, linesOf({0, 1, 4})},
        {"the plugin filter is exact", "", "Clock", LogLevel::verbose, ""},
        {"a plugin without lines gives an empty text", "", "calendar", LogLevel::verbose, ""},
        {"the level is a floor", "", "", LogLevel::warning, linesOf({3, 4})},
        {"all three together", "error", "clock", LogLevel::info, linesOf({4})},
    };
    // The filters stay set from one case to the next, so each case sets all three.
    for (const Case& c : cases) {
        model.filterText.accept(c.text);
        model.filterLogID.accept(c.pluginID);
        model.logLevel.accept(c.minimum);
        EXPECT_EQ(shown.text(), c.expected) << c.what;
    }
}

TEST_F(MiniConsoleViewModelTest, OffersEnabledPluginsInCodeUnitOrderAndKeepsTheLinesOfDisabledOnes) {
    data.plugins.accept({plugin("weather"), plugin("Zebra"), plugin("clock"), plugin("alarm", false)});
    // "Z" is 0x5A and "c" is 0x63, so a capital sorts first; alarm is disabled and left out.
    EXPECT_EQ(model.idList.value(), (QStringList{"Zebra", "clock", "weather"}));
    EXPECT_EQ(model.logLevelItems, (QStringList{"verbose", "debug", "info", "warning", "error"}));

    ShownText shown(model);
    data.plugins.accept({plugin("weather", false), plugin("clock")});
    EXPECT_EQ(model.idList.value(), QStringList{"clock"});
    EXPECT_TRUE(shown.text().contains("no network")) << "a disabled plugin's lines still show without a plugin filter";
}

TEST_F(MiniConsoleViewModelTest, NewLinesAreAppendedAtTheTickAndClearRebuilds) {
    std::vector<ConsoleTextUpdate> updates;
    rx::Disposable subscription =
        model.consoleText().subscribe([&updates](const ConsoleTextUpdate& update) { updates.push_back(update); });
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_TRUE(updates[0].replacesText) << "a new subscriber starts with the whole text";

    // The first update has just gone out, so these lines wait for the tick and arrive as one
    // update. The verbose line is below the initial level, debug, and is left out of it.
    data.store.add(entry("clock", LogLevel::info, "one"));
    data.store.add(entry("clock", LogLevel::debug, "two"));
    data.store.add(entry("clock", LogLevel::verbose, "hidden"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return updates.size() == 2; }, 2000));
    EXPECT_FALSE(updates[1].replacesText);
    EXPECT_EQ(updates[1].text(),
              entry("clock", LogLevel::info, "one").msg + entry("clock", LogLevel::debug, "two").msg);

    // A line still held by the throttle when Clear comes is gone with the rest.
    data.store.add(entry("clock", LogLevel::info, "three"));
    data.store.clear();
    ASSERT_TRUE(QTest::qWaitFor([&] { return updates.size() == 3; }, 2000));
    EXPECT_TRUE(updates[2].replacesText);
    EXPECT_EQ(updates[2].text(), "");
    // Waits one more throttle period to show that the held line does not turn up after the clear.
    ASSERT_TRUE(passTimersDueWithin(MiniConsoleViewModel::kTextThrottleMs));
    EXPECT_EQ(updates.size(), 3u);
    subscription.dispose();
}

}  // namespace
