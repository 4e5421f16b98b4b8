#include "Plugin/JSEngine/ScriptQueue.h"

#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <atomic>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include "Util/HostThreads.h"
#include "Util/Log.h"

struct ScriptQueue::State {
    QString identifier;
    std::mutex lock;
    std::condition_variable arrived;
    std::deque<Call> calls;
    Call last;
    bool closed = false;
    bool toldFull = false;  // the cut is logged once until the backlog drains
    pthread_t thread{};
    clockid_t clock{};
    std::atomic<pid_t> threadID = 0;  // the kernel's, for scheduling; 0 until the thread runs
    std::atomic<bool> onlyWhenIdle = false;
};

ScriptQueue::ScriptQueue(QString identifier) : state_(std::make_shared<State>()) {
    state_->identifier = std::move(identifier);
    const pthread_t thread = HostThreads::start([state = state_] { work(state); });
    state_->thread = thread;
    pthread_getcpuclockid(thread, &state_->clock);
    const QByteArray name = QStringLiteral("script %1").arg(state_->identifier).left(15).toUtf8();
    pthread_setname_np(thread, name.constData());
}

void ScriptQueue::work(std::shared_ptr<State> state) {
    state->threadID = gettid();
    if (state->onlyWhenIdle) scheduleOnlyWhenIdle(state->threadID);
    for (;;) {
        Call call;
        bool ending = false;
        {
            std::unique_lock guard(state->lock);
            state->arrived.wait(guard, [&] { return !state->calls.empty() || state->closed; });
            if (!state->calls.empty()) {
                call = std::move(state->calls.front());
                state->calls.pop_front();
            } else {
                call = std::move(state->last);
                ending = true;
            }
            if (state->calls.empty()) state->toldFull = false;
        }
        if (call) call();
        call = nullptr;
        if (ending) break;
    }
}

bool ScriptQueue::push(Call call) {
    {
        std::lock_guard guard(state_->lock);
        if (state_->closed) return false;
        if (state_->calls.size() < kMaxWaiting) {
            state_->calls.push_back(std::move(call));
            state_->arrived.notify_one();
            return true;
        }
        if (std::exchange(state_->toldFull, true)) return false;
    }
    pluginError(QStringLiteral("Plugin %1: %2 calls already wait for its busy script; later calls are dropped.")
                    .arg(state_->identifier)
                    .arg(kMaxWaiting),
                state_->identifier);
    return false;
}

void ScriptQueue::close(Call last) {
    std::lock_guard guard(state_->lock);
    if (state_->closed) return;
    state_->closed = true;
    state_->last = std::move(last);
    state_->arrived.notify_one();
}

void ScriptQueue::clear() {
    // A dropped call may own the last reference to a callback, which touches the script when
    // it goes: they are released on the queue's thread, outside the lock.
    auto dropped = std::make_shared<std::deque<Call>>();
    {
        std::lock_guard guard(state_->lock);
        dropped->swap(state_->calls);
        if (!state_->closed) state_->calls.push_back([dropped] { dropped->clear(); });
    }
}

bool ScriptQueue::onThread() const { return pthread_equal(pthread_self(), state_->thread) != 0; }

clockid_t ScriptQueue::cpuClock() const { return state_->clock; }

void ScriptQueue::runOnlyWhenIdle() {
    if (state_->onlyWhenIdle.exchange(true)) return;
    // A thread not running yet lowers itself when it starts.
    if (const pid_t thread = state_->threadID; thread != 0) scheduleOnlyWhenIdle(thread);
}

void ScriptQueue::scheduleOnlyWhenIdle(pid_t thread) {
    // Lowering a thread of one's own needs no privilege.
    const sched_param parameters{};
    if (sched_setscheduler(thread, SCHED_IDLE, &parameters) != 0) {
        logWarning(QStringLiteral("Could not lower the priority of a stuck script thread: ") +
                   QString::fromLocal8Bit(strerror(errno)));
    }
}
