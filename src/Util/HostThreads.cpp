#include "Util/HostThreads.h"

#include <condition_variable>
#include <mutex>

namespace {

// Never destroyed: a counted thread may end after the statics went.
struct Running {
    std::mutex lock;
    std::condition_variable ended;
    int count = 0;
};

Running& running() {
    static auto* threads = new Running;
    return *threads;
}

}  // namespace

std::thread::native_handle_type HostThreads::start(std::function<void()> work) {
    {
        std::lock_guard guard(running().lock);
        ++running().count;
    }
    std::thread thread([work = std::move(work)]() mutable {
        work();
        work = nullptr;  // what it holds goes before the count says the thread ended
        Running& threads = running();
        std::lock_guard guard(threads.lock);
        --threads.count;
        threads.ended.notify_all();
    });
    const std::thread::native_handle_type handle = thread.native_handle();
    thread.detach();
    return handle;
}

bool HostThreads::waitForAll(std::chrono::steady_clock::time_point deadline) {
    Running& threads = running();
    std::unique_lock guard(threads.lock);
    return threads.ended.wait_until(guard, deadline, [&] { return threads.count == 0; });
}
