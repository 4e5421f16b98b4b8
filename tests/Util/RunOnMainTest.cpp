/*
 * Checks that work handed over by a worker thread runs on the main thread, or not at all once its
 * time is up.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <atomic>
#include <thread>

#include "Util/MainThread.h"
#include "Util/RunOnMain.h"
#include "support/DrainMain.h"

using namespace std::chrono_literals;

TEST(RunOnMain, WorkRunsOnTheMainThreadWhileItServesItsQueue) {
    EXPECT_TRUE(runOnMainWithin(0ms, [] {})) << "on the main thread: at once";

    std::atomic<bool> done = false;
    std::atomic<bool> ran = false;
    std::atomic<bool> onMain = false;
    std::thread worker([&] {
        ran = runOnMainWithin(2000ms, [&] { onMain = isMainThread(); });
        done = true;
    });
    // Waiting here serves the event queue; joining at once would block the main thread until the
    // worker's 2000 ms ran out.
    EXPECT_TRUE(QTest::qWaitFor([&] { return done.load(); }, 5000));
    worker.join();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(onMain);
}

TEST(RunOnMain, WorkTheMainThreadDoesNotTakeInTimeNeverRuns) {
    std::atomic<bool> ran = false;
    bool answer = true;
    // The main thread waits for the worker, as it may wait for a script's lock.
    std::thread worker([&] { answer = runOnMainWithin(100ms, [&] { ran = true; }); });
    worker.join();
    // Gives work left in the queue after the 100 ms its chance to run, which it must not take.
    drainMain();
    EXPECT_FALSE(answer);
    EXPECT_FALSE(ran);
}
