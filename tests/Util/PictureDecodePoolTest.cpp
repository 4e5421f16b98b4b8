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
