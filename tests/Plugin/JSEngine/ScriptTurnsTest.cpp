// While plugins start, calls take turns: one waits while a turn younger than the patience
// runs, and passes by one that runs longer, so that a stuck call holds up no other for good.
// Once no plugin started for a while, calls take no turn.
#include "Plugin/JSEngine/ScriptTurns.h"

#include <gtest/gtest.h>

#include <QTest>
#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Takes a turn on a thread of its own and holds it until told to give it back.
class Holder {
  public:
    explicit Holder(ScriptTurns& turns)
        : thread_([this, &turns] {
              const std::optional<ScriptTurns::Turn> turn = turns.takeWhilePluginsStart();
              holding = true;
              while (!giveBack) std::this_thread::sleep_for(1ms);
          }) {}
    ~Holder() {
        giveBack = true;
        thread_.join();
    }
    std::atomic<bool> holding = false;
    std::atomic<bool> giveBack = false;

  private:
    std::thread thread_;
};

TEST(ScriptTurnsTest, WhilePluginsStartACallWaitsForAYoungTurnUntilItIsGivenBack) {
    ScriptTurns turns(std::chrono::hours(1), std::chrono::hours(1));
    turns.pluginStarts();
    std::optional<ScriptTurns::Turn> first = turns.takeWhilePluginsStart();
    ASSERT_TRUE(first.has_value());
    Holder second(turns);
    // However long this waits, the second call cannot go in beside a turn this young.
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(second.holding);
    first.reset();
    EXPECT_TRUE(QTest::qWaitFor([&] { return second.holding.load(); }, 30000));
}

TEST(ScriptTurnsTest, TurnsHeldPastThePatienceArePassedBy) {
    ScriptTurns turns(10ms, std::chrono::hours(1));
    turns.pluginStarts();
    Holder stuck(turns);
    ASSERT_TRUE(QTest::qWaitFor([&] { return stuck.holding.load(); }, 30000));
    Holder alsoStuck(turns);
    ASSERT_TRUE(QTest::qWaitFor([&] { return alsoStuck.holding.load(); }, 30000)) << "the first is passed by";
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(turns.takeWhilePluginsStart().has_value()) << "neither holds up a call";
}

TEST(ScriptTurnsTest, OnceNoPluginStartedCallsTakeNoTurn) {
    ScriptTurns never(std::chrono::hours(1), std::chrono::hours(1));
    EXPECT_FALSE(never.takeWhilePluginsStart().has_value()) << "no plugin started yet";
    ScriptTurns past(std::chrono::hours(1), 0ms);
    past.pluginStarts();
    const std::optional<ScriptTurns::Turn> held = past.takeWhilePluginsStart();
    EXPECT_FALSE(held.has_value());
    EXPECT_FALSE(past.takeWhilePluginsStart().has_value()) << "nothing to wait for";
}

}  // namespace
