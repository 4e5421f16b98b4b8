/*
 * Hands out turns under one lock: a caller waits on the newest running turn until it is given back
 * or outlasts the patience.
 */
#include "Plugin/JSEngine/ScriptTurns.h"

ScriptTurns& ScriptTurns::shared() {
    static ScriptTurns turns;
    return turns;
}

std::optional<ScriptTurns::Turn> ScriptTurns::takeWhilePluginsStart() {
    const Clock::rep lastStart = lastStart_.load();
    if (lastStart == kNeverStarted || Clock::now() - Clock::time_point(Clock::duration(lastStart)) >= startingWindow_)
        return std::nullopt;
    std::unique_lock guard(lock_);
    while (!running_.empty()) {
        const Clock::time_point passBy = *running_.rbegin() + patience_;
        if (Clock::now() >= passBy) break;
        givenBack_.wait_until(guard, passBy);
    }
    const Clock::time_point began = Clock::now();
    running_.insert(began);
    return Turn(*this, began);
}

void ScriptTurns::giveBack(Clock::time_point began) {
    {
        std::lock_guard guard(lock_);
        // Erased by iterator: turns may begin at the same time, and erasing by value would drop
        // them all.
        running_.erase(running_.find(began));
    }
    givenBack_.notify_one();
}
