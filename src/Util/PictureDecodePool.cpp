#include "Util/PictureDecodePool.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

// Shared by the pool and its threads, so that a thread still decoding when the
// pool goes keeps what it needs until it ends.
struct PictureDecodePool::State {
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;  // told when a work ends
    std::deque<std::function<void()>> queued;
    int running = 0;
    bool closed = false;
};

void PictureDecodePool::serve(const std::shared_ptr<State>& state) {
    for (;;) {
        std::function<void()> work;
        {
            std::unique_lock lock(state->mutex);
            state->wake.wait(lock, [&] { return state->closed || !state->queued.empty(); });
            if (state->closed) return;
            work = std::move(state->queued.front());
            state->queued.pop_front();
            ++state->running;
        }
        work();
        work = nullptr;  // what it holds goes before the work counts as ended
        {
            std::lock_guard lock(state->mutex);
            --state->running;
        }
        state->idle.notify_all();
    }
}

PictureDecodePool& PictureDecodePool::shared() {
    static PictureDecodePool pool;
    return pool;
}

PictureDecodePool::PictureDecodePool() : state_(std::make_shared<State>()) {
    // Detached: the pool's going never waits for a decode to end, and close() only for a while.
    for (int thread = 0; thread < kThreads; ++thread) std::thread(serve, state_).detach();
}

PictureDecodePool::~PictureDecodePool() {
    {
        std::lock_guard lock(state_->mutex);
        state_->closed = true;
        state_->queued.clear();
    }
    state_->wake.notify_all();
}

bool PictureDecodePool::close(std::chrono::milliseconds bound) {
    std::unique_lock lock(state_->mutex);
    state_->closed = true;
    state_->queued.clear();
    state_->wake.notify_all();
    return state_->idle.wait_for(lock, bound, [&] { return state_->running == 0; });
}

void PictureDecodePool::start(std::function<void()> work) {
    {
        std::lock_guard lock(state_->mutex);
        if (state_->closed) return;
        state_->queued.push_back(std::move(work));
    }
    state_->wake.notify_one();
}
