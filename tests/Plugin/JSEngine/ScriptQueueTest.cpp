// One plugin's calls: each runs exactly once, one at a time, in the order each thread pushed
// it; close() lets the calls before it run and drops later ones; clear() drops what waits and
// lets it go on a pool thread; the backlog is cut at its bound and the plugin told once.
#include <gtest/gtest.h>

#include <QTest>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "Plugin/JSEngine/ScriptQueue.h"
#include "support/LogCapture.h"

namespace {

// Polls while handling the calling thread's events, returns true as soon as the condition holds
// and false after 30 seconds, so a lost call fails its test rather than hanging it.
bool waitFor(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 30000); }

// Holds the queue's strand in a call until released; outlives the test's body.
struct Gate {
    std::atomic<bool> entered = false;
    std::atomic<bool> open = false;
    // The returned call holds a bare pointer to the gate, so each push captures the shared gate
    // beside it; without that the loop could read a destroyed gate.
    ScriptQueue::Call call() {
        return [self = this] {
            self->entered = true;
            while (!self->open) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        };
    }
};

// What calls did, read after they ran.
struct Record {
    std::mutex lock;
    std::vector<int> ran;
    void add(int call) {
        std::lock_guard guard(lock);
        ran.push_back(call);
    }
    // Takes the lock because the test polls this while calls still add. The tests read ran without
    // the lock, once every call they expect has been counted.
    std::size_t count() {
        std::lock_guard guard(lock);
        return ran.size();
    }
};

TEST(ScriptQueueTest, CallsFromSeveralThreadsRunOnceEachOneAtATimeInTheirOrder) {
    constexpr int kPushers = 4;
    constexpr int kCallsEach = 2000;
    ScriptQueue queue(QStringLiteral("queue.test"));
    const auto record = std::make_shared<Record>();
    const auto inside = std::make_shared<std::atomic<int>>(0);
    const auto overlapped = std::make_shared<std::atomic<bool>>(false);
    std::vector<std::thread> pushers;
    for (int pusher = 0; pusher < kPushers; ++pusher) {
        pushers.emplace_back([&, pusher] {
            for (int call = 0; call < kCallsEach; ++call) {
                // Captures the shared pointers by value, so a call still holds what it touches if
                // a failed assertion ends the body early.
                queue.push([=] {
                    // A call alone inside raises the counter from 0 to 1; a second one entering
                    // before the decrement would see 2.
                    if (++*inside != 1) *overlapped = true;
                    // Packs pusher and position into one number: pusher 2's call 5 is stored as
                    // 4005, and 4005 / 2000 and 4005 % 2000 give 2 and 5 back.
                    record->add(pusher * kCallsEach + call);
                    --*inside;
                });
            }
        });
    }
    for (std::thread& pusher : pushers) pusher.join();
    ASSERT_TRUE(waitFor([&] { return record->count() == std::size_t(kPushers * kCallsEach); }));
    EXPECT_FALSE(*overlapped);
    // The next position due from each pusher. Pushers may interleave freely, but a repeated,
    // missing or swapped call breaks its own pusher's sequence.
    std::vector<int> next(kPushers, 0);
    for (const int call : record->ran) {
        const int pusher = call / kCallsEach;
        EXPECT_EQ(call % kCallsEach, next[pusher]++) << "pusher " << pusher;
    }
    queue.close(nullptr);
}

TEST(ScriptQueueTest, CloseRunsTheCallsBeforeItThenItsOwnAndDropsLaterOnes) {
    const auto gate = std::make_shared<Gate>();
    const auto record = std::make_shared<Record>();
    ScriptQueue queue(QStringLiteral("queue.test"));
    queue.push([gate, call = gate->call()] { call(); });
    // The first call must be running before the rest are pushed, so that call 1 is still waiting
    // when close() comes.
    ASSERT_TRUE(waitFor([&] { return bool(gate->entered); }));
    EXPECT_TRUE(queue.push([record] { record->add(1); }));
    queue.close([record] { record->add(2); });
    // On a queue already closed, the second closing call is dropped as well, so 3 never shows in
    // the record.
    queue.close([record] { record->add(3); });
    EXPECT_FALSE(queue.push([record] { record->add(4); }));
    gate->open = true;
    ASSERT_TRUE(waitFor([&] { return record->count() == 2; }));
    EXPECT_EQ(record->ran, (std::vector<int>{1, 2}));
}

TEST(ScriptQueueTest, ClearedCallsNeverRunAndGoOnAThreadOfThePool) {
    struct Released {
        std::atomic<int> count = 0;
        std::atomic<bool> onCaller = false;
        // Taken where the struct is made, which is the test's own thread, the one that calls
        // clear().
        std::thread::id caller = std::this_thread::get_id();
    };
    // Tells when the call holding it goes, and on which thread.
    struct Token {
        std::shared_ptr<Released> released;
        ~Token() {
            // A token never given its record counts nothing.
            if (!released) return;
            ++released->count;
            if (std::this_thread::get_id() == released->caller) released->onCaller = true;
        }
    };
    const auto gate = std::make_shared<Gate>();
    const auto record = std::make_shared<Record>();
    const auto released = std::make_shared<Released>();
    ScriptQueue queue(QStringLiteral("queue.test"));
    queue.push([gate, call = gate->call()] { call(); });
    ASSERT_TRUE(waitFor([&] { return bool(gate->entered); }));
    for (int call = 0; call < 3; ++call) {
        // Made in place and filled afterwards, so no temporary token is destroyed and counted.
        auto token = std::make_shared<Token>();
        token->released = released;
        // Moved in, so the test's frame keeps no reference and the token goes with its call.
        queue.push([record, token = std::move(token), call] { record->add(call); });
    }
    queue.clear();
    // Clearing does not close the queue: a call pushed afterwards is accepted and runs.
    EXPECT_TRUE(queue.push([record] { record->add(10); }));
    gate->open = true;
    // Waits for both, as the new call and the release of the three dropped ones need not finish in
    // a fixed order.
    ASSERT_TRUE(waitFor([&] { return record->count() == 1 && released->count == 3; }));
    EXPECT_EQ(record->ran, (std::vector<int>{10}));
    EXPECT_FALSE(released->onCaller);
    queue.close(nullptr);
}

TEST(ScriptQueueTest, AFullBacklogDropsCallsAndTellsThePluginOnce) {
    LogCapture log;
    const auto gate = std::make_shared<Gate>();
    const auto ran = std::make_shared<std::atomic<std::size_t>>(0);
    ScriptQueue queue(QStringLiteral("queue.test"));
    queue.push([gate, call = gate->call()] { call(); });
    // Once entered, the gate's call is running and no longer waiting, so it takes no place in the
    // backlog counted below.
    ASSERT_TRUE(waitFor([&] { return bool(gate->entered); }));
    std::size_t accepted = 0;
    // Each accepted push adds 1, and the last three, past the bound, add 0.
    for (std::size_t call = 0; call < ScriptQueue::kMaxWaiting + 3; ++call) accepted += queue.push([ran] { ++*ran; });
    EXPECT_EQ(accepted, ScriptQueue::kMaxWaiting);
    EXPECT_EQ(log.messages().filter(QStringLiteral("later calls are dropped")).size(), 1);
    gate->open = true;
    ASSERT_TRUE(waitFor([&] { return *ran == ScriptQueue::kMaxWaiting; }));
    EXPECT_TRUE(queue.push([ran] { ++*ran; })) << "a drained backlog takes calls again";
    ASSERT_TRUE(waitFor([&] { return *ran == ScriptQueue::kMaxWaiting + 1; }));
    queue.close(nullptr);
}

}  // namespace
