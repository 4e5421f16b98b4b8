/*
 * Keeps the process's one set of time limits, copied in and out whole under a mutex.
 */
#include "Plugin/JSEngine/ScriptLimits.h"

#include <mutex>

namespace {
std::mutex& timesLock() {
    static std::mutex lock;
    return lock;
}
// The caller must hold timesLock() for as long as it uses the reference.
ScriptLimits::Times& currentTimes() {
    static ScriptLimits::Times times;
    return times;
}
}  // namespace

ScriptLimits::Times ScriptLimits::times() {
    std::lock_guard guard(timesLock());
    return currentTimes();
}

void ScriptLimits::setTimes(Times times) {
    std::lock_guard guard(timesLock());
    currentTimes() = times;
}
