#include "Util/HostThreads.h"

#include <QCoreApplication>
#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace {

// Never destroyed: a counted thread may end after the statics went.
struct Running {
    std::mutex lock;
    std::condition_variable ended;
    int count = 0;
    std::vector<std::function<void()>> ends;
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

void HostThreads::onEnd(std::function<void()> end) {
    std::lock_guard guard(running().lock);
    running().ends.push_back(std::move(end));
}

bool HostThreads::endAll(std::chrono::steady_clock::time_point deadline) {
    std::vector<std::function<void()>> ends;
    {
        std::lock_guard guard(running().lock);
        ends = running().ends;
    }
    for (const std::function<void()>& end : ends) end();
    // A call posted to the main thread may hold what a thread runs for (a plugin's engine).
    constexpr auto kPostedCallsEvery = std::chrono::milliseconds(10);
    for (;;) {
        QCoreApplication::sendPostedEvents();
        const auto now = std::chrono::steady_clock::now();
        if (waitForAll(std::min(deadline, now + kPostedCallsEvery))) return true;
        if (now >= deadline) return false;
    }
}
