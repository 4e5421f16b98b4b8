// The threads all plugins' calls share: plugins called in turn share a few threads, calls that
// never return hold up no other plugin however many there are, a stuck call lowered to idle
// scheduling leaves its thread as it was once it returns, and no thread is left once every
// plugin went.
#include <gtest/gtest.h>
#include <sched.h>

#include <QTest>
#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "Plugin/JSEngine/ScriptPool.h"
#include "Plugin/JSEngine/ScriptQueue.h"

namespace {

bool waitFor(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 30000); }

// Queues as plugins have them, closed when the test ends.
struct Queues {
    std::vector<std::unique_ptr<ScriptQueue>> all;
    ScriptQueue& add() { return *all.emplace_back(std::make_unique<ScriptQueue>(QStringLiteral("pool.test"))); }
    ~Queues() {
        for (const auto& queue : all) queue->close(nullptr);
    }
};

TEST(ScriptPoolTest, PluginsCalledInTurnShareTheThreads) {
    ASSERT_TRUE(waitFor([] { return ScriptPool::shared().threads() == 0; }));
    std::set<std::thread::id> threads;
    {
        Queues queues;
        for (int plugin = 0; plugin < 40; ++plugin) {
            std::atomic<bool> ran = false;
            queues.add().push([&] {
                threads.insert(std::this_thread::get_id());
                ran = true;
            });
            ASSERT_TRUE(waitFor([&] { return bool(ran); }));
        }
    }
    // A call may come while the thread of the one before has not yet gone back to wait: then
    // another starts, but never more than one per processor.
    EXPECT_LE(threads.size(), std::size_t(std::thread::hardware_concurrency()));
    EXPECT_TRUE(waitFor([] { return ScriptPool::shared().threads() == 0; })) << "no thread once every plugin went";
}

TEST(ScriptPoolTest, CallsThatNeverReturnHoldUpNoOtherPlugin) {
    const int stuck = int(std::thread::hardware_concurrency()) + 2;
    std::atomic<int> started = 0;
    std::atomic<bool> release = false;
    Queues queues;
    for (int plugin = 0; plugin < stuck; ++plugin) {
        queues.add().push([&] {
            ++started;
            while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
    }
    EXPECT_TRUE(waitFor([&] { return started == stuck; })) << "more stuck calls than processors all run";
    std::atomic<bool> ran = false;
    queues.add().push([&] { ran = true; });
    EXPECT_TRUE(waitFor([&] { return bool(ran); })) << "another plugin's call runs beside them";
    release = true;
}

TEST(ScriptPoolTest, ALoweredCallLeavesItsThreadAsItWasOnceItReturns) {
    Queues queues;
    ScriptQueue& queue = queues.add();
    std::atomic<bool> started = false;
    std::atomic<bool> lowered = false;
    std::atomic<int> policyInside = -1;
    std::atomic<int> policyAfter = -1;
    queue.push([&] {
        started = true;
        while (!lowered) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        policyInside = sched_getscheduler(0);
    });
    ASSERT_TRUE(waitFor([&] { return bool(started); }));
    queue.runOnlyWhenIdle();
    lowered = true;
    // Every thread of the pool runs this plugin's next call as it runs any other.
    queue.push([&] { policyAfter = sched_getscheduler(0); });
    ASSERT_TRUE(waitFor([&] { return policyAfter != -1; }));
    EXPECT_EQ(policyInside, SCHED_IDLE);
    EXPECT_EQ(policyAfter, SCHED_OTHER);
}

}  // namespace
