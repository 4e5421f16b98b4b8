#include "Util/PictureDecodePool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

using namespace std::chrono_literals;

// Going away never waits for a decode under way, and drops the work not started.
TEST(PictureDecodePool, GoesWithoutWaitingForWorkUnderWayAndDropsTheRest) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> started = 0;
    std::atomic<int> ran = 0;
    {
        PictureDecodePool pool;
        for (int job = 0; job < PictureDecodePool::kThreads + 3; ++job) {
            pool.start([&, released] {
                ++started;
                released.wait();
                ++ran;
            });
        }
        while (started < PictureDecodePool::kThreads) std::this_thread::sleep_for(1ms);
        std::this_thread::sleep_for(20ms);
        EXPECT_EQ(started, PictureDecodePool::kThreads);  // no more at once than its threads
        pool.start([&] { ++ran; });
    }  // were this waiting for the busy threads, the test would never get past it
    release.set_value();
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(ran, PictureDecodePool::kThreads);
}

// At the process's end the work under way gets a bounded wait, the rest is dropped, and
// nothing starts after.
TEST(PictureDecodePool, ClosingWaitsABoundedTimeForTheWorkUnderWayOnly) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> started = 0;
    std::atomic<int> ran = 0;
    PictureDecodePool pool;
    for (int job = 0; job < PictureDecodePool::kThreads + 3; ++job) {
        pool.start([&, released] {
            ++started;
            released.wait();
            ++ran;
        });
    }
    while (started < PictureDecodePool::kThreads) std::this_thread::sleep_for(1ms);
    const auto before = std::chrono::steady_clock::now();
    EXPECT_FALSE(pool.close(50ms)) << "work is still under way";
    EXPECT_LT(std::chrono::steady_clock::now() - before, 2s);

    std::thread later([&] {
        std::this_thread::sleep_for(20ms);
        release.set_value();
    });
    EXPECT_TRUE(pool.close(5s)) << "the work under way has ended";
    later.join();
    pool.start([&] { ++ran; });
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(ran, PictureDecodePool::kThreads) << "the queued work and the work given after are dropped";
}
