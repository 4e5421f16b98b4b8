#include "Util/PictureDecodePool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

using namespace std::chrono_literals;

namespace {

// Work that tells it started, holds its thread until released, then tells it ran.
struct HeldWork {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> started = 0;
    std::atomic<int> ran = 0;

    void startOn(PictureDecodePool& pool, int jobs) {
        for (int job = 0; job < jobs; ++job) {
            pool.start([this, released = released] {
                ++started;
                started.notify_all();
                released.wait();
                ++ran;
                ran.notify_all();
            });
        }
    }
    static void await(std::atomic<int>& count, int value) {
        for (int seen = count.load(); seen < value; seen = count.load()) count.wait(seen);
    }
};

}  // namespace

// Going away never waits for a decode under way, and drops the work not started.
TEST(PictureDecodePool, GoesWithoutWaitingForWorkUnderWayAndDropsTheRest) {
    HeldWork work;
    {
        PictureDecodePool pool;
        work.startOn(pool, PictureDecodePool::kThreads + 3);
        HeldWork::await(work.started, PictureDecodePool::kThreads);
        pool.start([&] { ++work.ran; });
    }  // were this waiting for the busy threads, the test would never get past it
    work.release.set_value();
    HeldWork::await(work.ran, PictureDecodePool::kThreads);
    // The queue went with the pool: nothing else can start now.
    EXPECT_EQ(work.started, PictureDecodePool::kThreads) << "no more at once than its threads";
    EXPECT_EQ(work.ran, PictureDecodePool::kThreads);
}

// At the process's end the work under way gets a bounded wait, the rest is dropped, and
// nothing starts after.
TEST(PictureDecodePool, ClosingWaitsABoundedTimeForTheWorkUnderWayOnly) {
    HeldWork work;
    PictureDecodePool pool;
    work.startOn(pool, PictureDecodePool::kThreads + 3);
    HeldWork::await(work.started, PictureDecodePool::kThreads);
    EXPECT_FALSE(pool.close(50ms)) << "work is still under way, held until released";

    std::thread later([&] { work.release.set_value(); });
    EXPECT_TRUE(pool.close(60s)) << "the work under way has ended";
    later.join();
    pool.start([&] { ++work.ran; });
    EXPECT_EQ(work.ran, PictureDecodePool::kThreads) << "the queued work and the work given after are dropped";
}
