/*
 * Feeds a ScriptTimeShare scripted sequences of finished calls and checks after each one which
 * plugin, if any, it names to be stopped. Each case is a row of a table, replayed in order on a
 * share of its own. The expectations place the bound on the plugins' summed time between 4990 and
 * 5010 ms, and the plugin named is the one holding most of that sum, not the one whose call passed
 * it.
 */
#include "Plugin/JSEngine/ScriptTimeShare.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using std::chrono::milliseconds;

// A call of `plugin` that took `spent` of CPU time, ending `at` after the start, and
// the plugin the share then stops ("" for none).
struct Call {
    const char* plugin;
    int spentMs;
    int atMs;
    const char* stopped = "";
};

struct Case {
    const char* name;
    std::vector<Call> calls;
    // These must go before the last call, while their time still counts: 4000 ms of the gone
    // plugin plus 900 and 200 would make 5100, but only 1100 remain.
    std::vector<const char*> forgotten = {};  // dropped before the last call
};

TEST(ScriptTimeShareTest, TheLongestHolderStopsOnceScriptsTogetherPassTheBound) {
    // With three plugins the sum is 4900 before the last call and 5100 after it, when a holds
    // 2000, b 1800 and c 1300, so a is stopped. In the window case all six calls would sum to
    // 5800, so the early 4000 must have dropped out by the end.
    const Case cases[] = {
        {"one plugin under the bound alone",
         {{"busy", 900, 1000}, {"busy", 900, 2000}, {"busy", 900, 3000}, {"busy", 900, 4000}, {"busy", 900, 5000}}},
        {"one plugin past the bound alone",
         {{"busy", 900, 1000},
          {"busy", 900, 2000},
          {"busy", 900, 3000},
          {"busy", 900, 4000},
          {"busy", 900, 5000},
          {"busy", 900, 6000, "busy"}}},
        // Each is far under the bound alone; together they starve the rest.
        {"three plugins each under the bound",
         {{"a", 900, 900},
          {"b", 900, 1800},
          {"c", 900, 2700},
          {"a", 900, 3600},
          {"b", 900, 4500},
          {"c", 400, 4900},
          {"a", 200, 5400, "a"}}},
        {"a light plugin's call that passes the bound stops the heavy one",
         {{"heavy", 1000, 1000},
          {"heavy", 1000, 2000},
          {"heavy", 1000, 3000},
          {"heavy", 1000, 4000},
          {"heavy", 990, 5000},
          {"ticker", 20, 5100, "heavy"}}},
        {"the stopped plugin's time no longer counts",
         {{"heavy", 1000, 1000},
          {"heavy", 1000, 2000},
          {"heavy", 1000, 3000},
          {"heavy", 1000, 4000},
          {"heavy", 990, 5000},
          {"ticker", 20, 5100, "heavy"},
          {"ticker", 20, 5200}}},
        {"time older than the window drops out",
         {{"busy", 1000, 1000},
          {"busy", 1000, 2000},
          {"busy", 1000, 3000},
          {"busy", 1000, 4000},
          {"busy", 900, 12500},
          {"busy", 900, 13500}}},
        {"a plugin that went holds nothing",
         {{"gone", 1000, 1000},
          {"gone", 1000, 2000},
          {"gone", 1000, 3000},
          {"gone", 1000, 4000},
          {"stays", 900, 5000},
          {"stays", 200, 5500}},
         {"gone"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptTimeShare share;
        // Times are computed from a fixed start and never read from the clock, so a case spanning
        // 13.5 seconds needs no waiting.
        const auto start = ScriptTimeShare::Clock::time_point{} + std::chrono::hours(1);
        for (std::size_t i = 0; i < c.calls.size(); ++i) {
            const Call& call = c.calls[i];
            if (i + 1 == c.calls.size()) {
                for (const char* plugin : c.forgotten) share.forget(QString::fromLatin1(plugin));
            }
            const std::optional<QString> stopped = share.add(
                QString::fromLatin1(call.plugin), milliseconds(call.spentMs), start + milliseconds(call.atMs));
            EXPECT_EQ(stopped.value_or(QString()), QString::fromLatin1(call.stopped)) << "call " << i;
        }
    }
}

}  // namespace
