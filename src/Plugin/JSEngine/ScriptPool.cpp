#include "Plugin/JSEngine/ScriptPool.h"

#include <pthread.h>

#include <algorithm>
#include <thread>

#include "Util/HostThreads.h"

namespace {

using Clock = std::chrono::steady_clock;

// Read once: the count is read from the system each time it is asked for.
const int kThreadsStartedAtOnce = std::max(1, int(std::thread::hardware_concurrency()));

}  // namespace

ScriptPool& ScriptPool::shared() {
    // Never destroyed: a thread stuck in a call may outlive the statics.
    static auto* pool = new ScriptPool;
    return *pool;
}

void ScriptPool::opened() {
    std::lock_guard guard(lock_);
    ++open_;
}

void ScriptPool::closed() {
    std::lock_guard guard(lock_);
    if (--open_ == 0) arrived_.notify_all();
}

void ScriptPool::ready(std::shared_ptr<Strand> strand) {
    std::lock_guard guard(lock_);
    ready_.push_back(std::move(strand));
    if (ready_.size() <= std::size_t(idle_)) {
        arrived_.notify_one();
    } else if (threads_ < kThreadsStartedAtOnce) {
        startWorker();
    } else if (!watching_) {
        watching_ = true;
        HostThreads::start([this] { watchHeld(); });
    }
}

int ScriptPool::threads() const {
    std::lock_guard guard(lock_);
    return threads_;
}

void ScriptPool::startWorker() {
    ++threads_;
    const pthread_t thread = HostThreads::start([this] { work(); });
    pthread_setname_np(thread, "script");
}

void ScriptPool::work() {
    std::unique_lock guard(lock_);
    for (;;) {
        ++idle_;
        arrived_.wait_for(guard, kIdleEnd, [this] { return !ready_.empty() || open_ == 0; });
        --idle_;
        // Idle for kIdleEnd, or no strand is left.
        if (ready_.empty()) break;
        std::shared_ptr<Strand> strand = std::move(ready_.front());
        ready_.pop_front();
        tookLast_ = Clock::now();
        guard.unlock();
        const bool more = strand->runOne();
        if (!more) strand.reset();  // what the strand holds goes outside the lock
        guard.lock();
        // Behind the strands that waited meanwhile.
        if (more) ready_.push_back(std::move(strand));
    }
    --threads_;
}

void ScriptPool::watchHeld() {
    std::unique_lock guard(lock_);
    while (!ready_.empty()) {
        guard.unlock();
        std::this_thread::sleep_for(kHeldAfter);
        guard.lock();
        if (!ready_.empty() && idle_ == 0 && Clock::now() - tookLast_ >= kHeldAfter) startWorker();
    }
    watching_ = false;
}
