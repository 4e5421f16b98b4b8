#include "Plugin/JSEngine/ScriptQueue.h"

#include <sched.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <mutex>

#include "Plugin/JSEngine/ScriptPool.h"
#include "Util/Log.h"

namespace {

// Lowering a thread of one's own, and raising it back to where it was, needs no privilege.
void setPolicy(pid_t thread, int policy) {
    const sched_param parameters{};
    if (sched_setscheduler(thread, policy, &parameters) != 0) {
        logWarning(QStringLiteral("Could not change the priority of a script thread: ") +
                   QString::fromLocal8Bit(strerror(errno)));
    }
}

}  // namespace

struct ScriptQueue::State : ScriptPool::Strand {
    bool runOne() override;

    QString identifier;
    std::mutex lock;
    std::deque<Call> calls;
    Call last;
    bool closed = false;
    bool scheduled = false;  // waiting in the pool or running there
    bool toldFull = false;   // the cut is logged once until the backlog drains
    pid_t runningOn = 0;     // the kernel's identifier of the thread running a call, else 0
    bool lowered = false;    // that thread runs only when idle until the call returns
};

bool ScriptQueue::State::runOne() {
    Call call;
    bool ending = false;
    {
        std::lock_guard guard(lock);
        if (!calls.empty()) {
            call = std::move(calls.front());
            calls.pop_front();
        } else {
            call = std::move(last);
            ending = true;
        }
        if (calls.empty()) toldFull = false;
        runningOn = gettid();
    }
    if (call) call();
    call = nullptr;
    std::lock_guard guard(lock);
    if (std::exchange(lowered, false)) setPolicy(runningOn, SCHED_OTHER);
    runningOn = 0;
    if (ending) ScriptPool::shared().closed();
    // Once closed, nothing more is queued: the last call ends the strand.
    scheduled = !ending && (!calls.empty() || closed);
    return scheduled;
}

ScriptQueue::ScriptQueue(QString identifier) : state_(std::make_shared<State>()) {
    state_->identifier = std::move(identifier);
    ScriptPool::shared().opened();
}

bool ScriptQueue::push(Call call) {
    bool full = false;
    bool schedule = false;
    {
        std::lock_guard guard(state_->lock);
        if (state_->closed) return false;
        full = state_->calls.size() >= kMaxWaiting;
        if (full && std::exchange(state_->toldFull, true)) return false;
        if (!full) {
            state_->calls.push_back(std::move(call));
            schedule = !std::exchange(state_->scheduled, true);
        }
    }
    if (full) {
        pluginError(QStringLiteral("Plugin %1: %2 calls already wait for its busy script; later calls are dropped.")
                        .arg(state_->identifier)
                        .arg(kMaxWaiting),
                    state_->identifier);
        return false;
    }
    if (schedule) ScriptPool::shared().ready(state_);
    return true;
}

void ScriptQueue::close(Call last) {
    {
        std::lock_guard guard(state_->lock);
        if (state_->closed) return;
        state_->closed = true;
        state_->last = std::move(last);
        if (std::exchange(state_->scheduled, true)) return;
    }
    ScriptPool::shared().ready(state_);
}

void ScriptQueue::clear() {
    // A dropped call may own the last reference to a callback, which touches the script when
    // it goes: they are released as a call of the queue's, outside the lock.
    auto dropped = std::make_shared<std::deque<Call>>();
    bool schedule = false;
    {
        std::lock_guard guard(state_->lock);
        dropped->swap(state_->calls);
        if (state_->closed) return;
        state_->calls.push_back([dropped] { dropped->clear(); });
        schedule = !std::exchange(state_->scheduled, true);
    }
    if (schedule) ScriptPool::shared().ready(state_);
}

void ScriptQueue::runOnlyWhenIdle() {
    std::lock_guard guard(state_->lock);
    if (state_->runningOn == 0 || std::exchange(state_->lowered, true)) return;
    setPolicy(state_->runningOn, SCHED_IDLE);
}
