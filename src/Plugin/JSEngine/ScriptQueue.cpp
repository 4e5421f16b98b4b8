#include "Plugin/JSEngine/ScriptQueue.h"

#include <sched.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <deque>

#include "Plugin/JSEngine/ScriptPool.h"
#include "Util/Log.h"

namespace {

// Lowering a thread needs no privilege; raising it back does, so a lowered thread leaves the
// pool after its call.
void lowerToIdle(pid_t thread) {
    const sched_param parameters{};
    if (sched_setscheduler(thread, SCHED_IDLE, &parameters) != 0) {
        logWarning(QStringLiteral("Could not change the priority of a script thread: ") +
                   QString::fromLocal8Bit(strerror(errno)));
    }
}

}  // namespace

// Calls are handed over on a lock-free list, so that no thread, the main thread above all,
// waits for the thread running the strand: any plugin's heap collection may suspend that
// thread at any moment.
struct ScriptQueue::State : ScriptPool::Strand {
    struct Pushed {
        Call call;
        std::uint64_t clears = 0;  // clear()s before it was pushed
        bool last = false;         // close()'s call
        Pushed* next = nullptr;
    };
    static constexpr std::uintptr_t kClosed = 1;  // the low bit of `pushed`

    ~State() override;
    bool runOne() override;
    // False once closed. `pushing` then goes with the caller.
    bool add(std::unique_ptr<Pushed>& pushing, bool closing);
    // Whether calls wait; else the strand is no longer scheduled.
    bool moreOrDone();
    void runThenRetireIfLowered(const Call& call);

    QString identifier;
    std::atomic<std::uintptr_t> pushed = 0;     // newest first, and whether closed
    std::deque<std::unique_ptr<Pushed>> taken;  // oldest first; the running call's thread only
    std::atomic<std::size_t> waiting = 0;       // the backlog, close()'s call aside
    std::atomic<std::uint64_t> clears = 0;
    std::atomic<bool> scheduled = false;  // waiting in the pool or running there
    std::atomic<bool> toldFull = false;   // the cut is logged once until the backlog drains
    // The kernel's identifier of the thread running a call, shifted past the flags, else 0.
    std::atomic<std::uint64_t> running = 0;
    static constexpr std::uint64_t kLowering = 1;  // runOnlyWhenIdle is lowering that thread
    static constexpr std::uint64_t kLowered = 2;   // that thread runs only when idle
};

ScriptQueue::State::~State() {
    auto* next = reinterpret_cast<Pushed*>(pushed & ~kClosed);
    while (next != nullptr) delete std::exchange(next, next->next);
}

bool ScriptQueue::State::add(std::unique_ptr<Pushed>& pushing, bool closing) {
    std::uintptr_t now = pushed;
    do {
        if (now & kClosed) return false;
        pushing->next = reinterpret_cast<Pushed*>(now);
    } while (!pushed.compare_exchange_weak(now, std::uintptr_t(pushing.get()) | (closing ? kClosed : 0)));
    pushing.release();
    return true;
}

bool ScriptQueue::State::runOne() {
    for (;;) {
        if (taken.empty()) {
            std::uintptr_t now = pushed;
            while (!pushed.compare_exchange_weak(now, now & kClosed)) {
            }
            auto* newestFirst = reinterpret_cast<Pushed*>(now & ~kClosed);
            for (; newestFirst != nullptr; newestFirst = newestFirst->next) taken.emplace_front(newestFirst);
        }
        if (taken.empty()) return moreOrDone();
        const std::unique_ptr<Pushed> next = std::move(taken.front());
        taken.pop_front();
        if (next->last) {
            runThenRetireIfLowered(next->call);
            // Once closed, nothing more is queued: the last call ends the strand.
            ScriptPool::shared().closed();
            return false;
        }
        if (--waiting == 0) toldFull = false;
        // Cleared while it waited: dropped here, as a call of the queue's.
        if (next->clears < clears) continue;
        runThenRetireIfLowered(next->call);
        return moreOrDone();
    }
}

bool ScriptQueue::State::moreOrDone() {
    const auto anyPushed = [this] { return (pushed & ~kClosed) != 0; };
    if (!taken.empty() || anyPushed()) return true;
    scheduled = false;
    // Pushed just before it saw the strand still scheduled.
    return anyPushed() && !scheduled.exchange(true);
}

void ScriptQueue::State::runThenRetireIfLowered(const Call& call) {
    // Asked once per thread: each ask is a system call.
    thread_local const pid_t thread = gettid();
    running = std::uint64_t(thread) << 2;
    if (call) call();
    for (std::uint64_t now = running;;) {
        // runOnlyWhenIdle is between its two steps: they take a system call.
        if (now & kLowering) {
            sched_yield();
            now = running;
        } else if (running.compare_exchange_weak(now, 0)) {
            if (now & kLowered) ScriptPool::retireThisThread();
            return;
        }
    }
}

ScriptQueue::ScriptQueue(QString identifier) : state_(std::make_shared<State>()) {
    state_->identifier = std::move(identifier);
    ScriptPool::shared().opened();
}

bool ScriptQueue::push(Call call) {
    State& state = *state_;
    if (state.pushed & State::kClosed) return false;
    if (state.waiting++ >= kMaxWaiting) {
        --state.waiting;
        if (state.toldFull.exchange(true)) return false;
        pluginError(QStringLiteral("Plugin %1: %2 calls already wait for its busy script; later calls are dropped.")
                        .arg(state.identifier)
                        .arg(kMaxWaiting),
                    state.identifier);
        return false;
    }
    auto pushing = std::make_unique<State::Pushed>(State::Pushed{.call = std::move(call), .clears = state.clears});
    if (!state.add(pushing, false)) {
        --state.waiting;
        return false;
    }
    if (!state.scheduled.exchange(true)) ScriptPool::shared().ready(state_);
    return true;
}

void ScriptQueue::close(Call last) {
    auto pushing = std::make_unique<State::Pushed>(State::Pushed{.call = std::move(last), .last = true});
    if (state_->add(pushing, true) && !state_->scheduled.exchange(true)) ScriptPool::shared().ready(state_);
}

void ScriptQueue::clear() {
    // A dropped call may own the last reference to a callback, which touches the script when
    // it goes: the pool's thread releases them in the queue's turn, woken by an empty call.
    ++state_->clears;
    ++state_->waiting;
    auto pushing = std::make_unique<State::Pushed>(State::Pushed{.clears = state_->clears});
    if (!state_->add(pushing, false)) {
        --state_->waiting;
        return;
    }
    if (!state_->scheduled.exchange(true)) ScriptPool::shared().ready(state_);
}

void ScriptQueue::runOnlyWhenIdle() {
    std::atomic<std::uint64_t>& running = state_->running;
    std::uint64_t now = running;
    if (now == 0 || (now & (State::kLowering | State::kLowered))) return;
    if (!running.compare_exchange_strong(now, now | State::kLowering)) return;
    lowerToIdle(pid_t(now >> 2));
    running = now | State::kLowered;
}
