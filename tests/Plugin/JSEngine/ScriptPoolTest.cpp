// The threads all plugins' calls share: plugins called in turn share a few threads, a call
// behind a busy thread waits briefly for it before another is woken, calls that
// never return hold up no other plugin however many there are, the threads started for them
// come at most one per processor at a time and run nothing, then end, once they returned,
// bursts of calls start no threads once the pool has its size, handing calls over never waits
// for a stopped thread, a stuck call lowered to idle scheduling takes its thread out of the
// pool once it returns, and no thread is left once every plugin went.
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <pthread.h>
#include <sched.h>
#include <semaphore.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>

#include <QElapsedTimer>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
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

TEST(ScriptPoolTest, ACallBehindABusyThreadWaitsBrieflyForItThenGetsAnother) {
    ASSERT_TRUE(waitFor([] { return ScriptPool::shared().threads() == 0; }));
    Queues queues;
    struct Busy {
        std::atomic<pthread_t> thread = 0;
        std::atomic<bool> release = false;
    };
    const auto busy = std::make_shared<Busy>();
    queues.add().push([busy] {
        busy->thread = pthread_self();
        while (!busy->release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    ASSERT_TRUE(waitFor([&] { return busy->thread != 0; }));
    const auto ranOn = std::make_shared<std::atomic<pthread_t>>(0);
    QElapsedTimer waited;
    waited.start();
    queues.add().push([ranOn] { *ranOn = pthread_self(); });
    EXPECT_TRUE(waitFor([&] { return *ranOn != 0; })) << "the busy call never returns on its own";
    const qint64 startedAfter = waited.elapsed();
    busy->release = true;
    EXPECT_NE(*ranOn, busy->thread);
    // A short call would have let the awake thread take it: waking a thread per plugin for a
    // burst of short calls costs more than the calls.
    EXPECT_GE(startedAfter, std::chrono::milliseconds(ScriptPool::kSpreadAfter).count());
}

TEST(ScriptPoolTest, CallsThatNeverReturnHoldUpNoOtherPlugin) {
    const int processors = int(std::thread::hardware_concurrency());
    for (const int stuck : {processors, processors + 2, 4 * processors}) {
        SCOPED_TRACE(stuck);
        // The stuck calls outlive the test's body: what they read must too.
        struct Stuck {
            std::atomic<int> started = 0;
            std::atomic<bool> release = false;
        };
        const auto state = std::make_shared<Stuck>();
        Queues queues;
        for (int plugin = 0; plugin < stuck; ++plugin) {
            queues.add().push([state] {
                ++state->started;
                while (!state->release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            });
        }
        EXPECT_TRUE(waitFor([&] { return state->started == stuck; })) << "as many stuck calls as threads all run";
        const auto ran = std::make_shared<std::atomic<bool>>(false);
        QElapsedTimer waited;
        waited.start();
        queues.add().push([ran] { *ran = true; });
        EXPECT_TRUE(waitFor([&] { return bool(*ran); })) << "another plugin's call runs beside them";
        std::printf("a healthy call beside %d stuck ones started after %lld ms\n", stuck, waited.elapsed());
        state->release = true;
    }
}

TEST(ScriptPoolTest, AHoldStartsAtMostAThreadPerProcessorAtOnce) {
    ASSERT_TRUE(waitFor([] { return ScriptPool::shared().threads() == 0; }));
    const int processors = int(std::thread::hardware_concurrency());
    const int stuck = 4 * processors;
    using Clock = std::chrono::steady_clock;
    struct Stuck {
        std::mutex lock;
        std::vector<Clock::time_point> starts;
        std::atomic<bool> release = false;
    };
    const auto state = std::make_shared<Stuck>();
    const auto startCount = [&] {
        std::lock_guard guard(state->lock);
        return int(state->starts.size());
    };
    {
        Queues queues;
        for (int plugin = 0; plugin < stuck; ++plugin) {
            queues.add().push([state] {
                {
                    std::lock_guard guard(state->lock);
                    state->starts.push_back(Clock::now());
                }
                while (!state->release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            });
        }
        EXPECT_TRUE(waitFor([&] { return startCount() == stuck; })) << "every stuck call gets a thread";
        state->release = true;
    }
    std::lock_guard guard(state->lock);
    std::sort(state->starts.begin(), state->starts.end());
    // The threads of one look start together; those of the next only once these were held.
    for (int call = 0; call + processors < int(state->starts.size()); ++call) {
        EXPECT_GE(state->starts[call + processors] - state->starts[call], ScriptPool::kHeldAfter)
            << "calls " << call << " and " << call + processors << " started too close together";
    }
}

TEST(ScriptPoolTest, RepeatedBurstsStartNoFurtherThreads) {
    for (const int burst : {20, 50}) {
        SCOPED_TRACE(burst);
        Queues queues;
        for (int plugin = 0; plugin < burst; ++plugin) queues.add();
        // The first burst's calls hold their threads until the pool runs as many at once as it
        // starts at once, so that it has its size before the bursts counted.
        const int atOnce = std::min(burst, int(std::thread::hardware_concurrency()));
        const auto together = std::make_shared<std::atomic<int>>(0);
        for (const auto& queue : queues.all) {
            queue->push([together, atOnce] {
                ++*together;
                for (int waited = 0; *together < atOnce && waited < 30000; ++waited)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            });
        }
        ASSERT_TRUE(waitFor([&] { return *together == burst; }));
        const int startedBefore = ScriptPool::shared().threadsStarted();
        for (int round = 0; round < 10; ++round) {
            const auto ran = std::make_shared<std::atomic<int>>(0);
            for (const auto& queue : queues.all) queue->push([ran] { ++*ran; });
            ASSERT_TRUE(waitFor([&] { return *ran == burst; }));
        }
        EXPECT_EQ(ScriptPool::shared().threadsStarted(), startedBefore)
            << "the threads of the first burst serve the others";
    }
}

TEST(ScriptPoolTest, ThreadsStartedForAHoldRunNoCallsOnceItIsOver) {
    ASSERT_TRUE(waitFor([] { return ScriptPool::shared().threads() == 0; }));
    const int processors = int(std::thread::hardware_concurrency());
    Queues queues;
    struct Held {
        std::atomic<int> started = 0;
        std::atomic<bool> release = false;
        std::atomic<int> ended = 0;
    };
    const auto state = std::make_shared<Held>();
    const int held = processors + 4;
    for (int plugin = 0; plugin < held; ++plugin) {
        queues.add().push([state] {
            ++state->started;
            while (!state->release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ++state->ended;
        });
    }
    ASSERT_TRUE(waitFor([&] { return state->started == held; }));
    ASSERT_GT(ScriptPool::shared().threads(), processors);
    state->release = true;
    ASSERT_TRUE(waitFor([&] { return state->ended == held; }));

    // Bursts of calls too short to hold anything, from many plugins at once.
    for (int plugin = 0; plugin < 50; ++plugin) queues.add();
    std::mutex lock;
    std::set<std::thread::id> threads;
    // The first round may meet a thread that is still on its way back from its held call.
    for (int round = 0; round < 11; ++round) {
        const auto ran = std::make_shared<std::atomic<int>>(0);
        for (const auto& queue : queues.all) {
            queue->push([&, ran, counted = round > 0] {
                if (counted) {
                    std::lock_guard guard(lock);
                    threads.insert(std::this_thread::get_id());
                }
                ++*ran;
            });
        }
        ASSERT_TRUE(waitFor([&] { return *ran == int(queues.all.size()); }));
    }
    EXPECT_LE(int(threads.size()), processors) << "the threads started for the hold stay idle, and so end";
    // Soon, though plugins remain: every engine they ran stops them at its collections.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ScriptPool::shared().threads() <= processors + 1; },
                                int(std::chrono::milliseconds(ScriptPool::kIdleEnd).count()) - 1000))
        << "threads left besides the first ones and the watch: " << ScriptPool::shared().threads() - processors - 1;
}

// Stops a thread wherever it is, as the engine stops threads for a heap collection: it may
// hold the pool's lock or a strand's then.
struct Suspension {
    static inline sem_t stopped;
    static inline sem_t resume;
    static void stop(int) {
        sem_post(&stopped);
        while (sem_wait(&resume) != 0) {
        }
    }
};

TEST(ScriptPoolTest, HandingOverCallsNeverWaitsForASuspendedThread) {
    const int signal = SIGRTMIN + 6;
    sem_init(&Suspension::stopped, 0, 0);
    sem_init(&Suspension::resume, 0, 0);
    struct sigaction action {};
    struct sigaction previous {};
    action.sa_handler = Suspension::stop;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, &previous);
    // Should a hand-off wait for the stopped thread, the watchdog lets every stop go and the
    // test fails rather than hangs.
    std::mutex lock;
    std::condition_variable finished;
    bool done = false;
    std::atomic<bool> timedOut = false;
    std::thread watchdog([&] {
        std::unique_lock guard(lock);
        if (finished.wait_for(guard, std::chrono::seconds(30), [&] { return done; })) return;
        timedOut = true;
        for (int stop = 0; stop < 1000; ++stop) sem_post(&Suspension::resume);
    });
    {
        Queues queues;
        for (int plugin = 0; plugin < 8; ++plugin) queues.add();
        // Short calls keep the pool's threads taking calls, in and out of its locks.
        const auto churned = std::make_shared<std::atomic<int>>(0);
        std::atomic<bool> churning = true;
        std::thread churn([&] {
            for (int pushed = 0; churning;) {
                if (pushed - *churned > 1000) {
                    std::this_thread::yield();
                    continue;
                }
                for (const auto& queue : queues.all) pushed += int(queue->push([churned] { ++*churned; }));
            }
        });
        for (int round = 0; round < 50 && !timedOut; ++round) {
            const auto ranOn = std::make_shared<std::atomic<pthread_t>>(0);
            queues.all[round % queues.all.size()]->push([ranOn] { *ranOn = pthread_self(); });
            ASSERT_TRUE(waitFor([&] { return *ranOn != 0; }));
            pthread_kill(*ranOn, signal);
            while (sem_wait(&Suspension::stopped) != 0) {
            }
            const auto ran = std::make_shared<std::atomic<int>>(0);
            for (const auto& queue : queues.all) EXPECT_TRUE(queue->push([ran] { ++*ran; }));
            sem_post(&Suspension::resume);
            EXPECT_TRUE(waitFor([&] { return *ran == int(queues.all.size()); }));
        }
        churning = false;
        churn.join();
    }
    {
        std::lock_guard guard(lock);
        done = true;
    }
    finished.notify_one();
    watchdog.join();
    sigaction(signal, &previous, nullptr);
    EXPECT_FALSE(timedOut) << "calls were handed over while a thread of the pool was stopped";
}

// What a user without the right to raise a thread's priority may do: a root test run drops
// that right, for the calling thread only.
void dropTheRightToRaisePriority() {
    __user_cap_header_struct header{.version = _LINUX_CAPABILITY_VERSION_3, .pid = 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
    ASSERT_EQ(syscall(SYS_capget, &header, data), 0);
    data[CAP_TO_INDEX(CAP_SYS_NICE)].effective &= ~CAP_TO_MASK(CAP_SYS_NICE);
    ASSERT_EQ(syscall(SYS_capset, &header, data), 0);
}

TEST(ScriptPoolTest, ALoweredCallsThreadLeavesThePoolOnceItReturns) {
    Queues queues;
    ScriptQueue& queue = queues.add();
    std::atomic<bool> started = false;
    std::atomic<bool> lowered = false;
    std::atomic<int> policyInside = -1;
    std::atomic<pid_t> loweredThread = 0;
    queue.push([&] {
        dropTheRightToRaisePriority();
        loweredThread = gettid();
        started = true;
        while (!lowered) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        policyInside = sched_getscheduler(0);
    });
    ASSERT_TRUE(waitFor([&] { return bool(started); }));
    queue.runOnlyWhenIdle();
    lowered = true;
    // This plugin's next calls, and any other's, run as every call runs.
    std::atomic<int> policyAfter = -1;
    std::atomic<pid_t> threadAfter = 0;
    for (int call = 0; call < 3; ++call) {
        policyAfter = -1;
        queue.push([&] {
            threadAfter = gettid();
            policyAfter = sched_getscheduler(0);
        });
        ASSERT_TRUE(waitFor([&] { return policyAfter != -1; }));
        EXPECT_EQ(policyAfter, SCHED_OTHER);
        EXPECT_NE(threadAfter, loweredThread);
    }
    EXPECT_EQ(policyInside, SCHED_IDLE);
}

}  // namespace
