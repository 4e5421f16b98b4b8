#include "Plugin/JSEngine/ScriptQueue.h"

#include "Util/Log.h"

bool ScriptQueue::push(Call call) {
    {
        std::lock_guard guard(lock_);
        if (calls_.size() < kMaxWaiting) {
            calls_.push_back(std::move(call));
            return true;
        }
        if (std::exchange(toldFull_, true)) return false;
    }
    pluginError(QStringLiteral("Plugin %1: %2 calls already wait for its busy script; later calls are dropped.")
                    .arg(identifier_)
                    .arg(kMaxWaiting),
                identifier_);
    return false;
}

ScriptQueue::Call ScriptQueue::take() {
    Call call;
    {
        std::lock_guard guard(lock_);
        if (calls_.empty()) {
            toldFull_ = false;
            return {};
        }
        call = std::move(calls_.front());
        calls_.pop_front();
    }
    return call;
}

void ScriptQueue::clear() {
    std::deque<Call> dropped;
    {
        std::lock_guard guard(lock_);
        dropped.swap(calls_);
    }
    // Released outside the lock: a dropped call may own the last reference to a callback.
}

bool ScriptQueue::empty() const {
    std::lock_guard guard(lock_);
    return calls_.empty();
}
