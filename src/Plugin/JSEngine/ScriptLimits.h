#pragma once
// What plugins' scripts may cost the application: time on their threads and memory.
// Times are CPU time of the script's own thread: what waiting for a processor or a disk
// costs it is not counted.
#include <chrono>
#include <cstdint>

namespace ScriptLimits {
struct Times {
    // One call into the script: an event, a timer, a module's callback, a click, a hot key,
    // with the promise jobs it leaves.
    double callSeconds = 1.0;
    // The entry script, with the promise jobs it leaves.
    double entrySeconds = 15.0;
    // Scripts whose calls together take more than this CPU time of the script threads in a
    // window of ScriptLimits::busyWindow lose the plugin whose calls took the most of it.
    std::chrono::milliseconds busyInWindow{5000};
};
// The limits in force; any thread.
Times times();
// Replaces them (tests set small limits rather than rely on the machine's speed).
void setTimes(Times times);

inline constexpr std::chrono::milliseconds busyWindow{10000};
// What one engine may hold: its heap plus the memory its native modules hold for it.
inline constexpr std::int64_t heapBytes = std::int64_t(512) << 20;
// What all engines together may hold; past it the engine holding the most is stopped first.
inline constexpr std::int64_t allEnginesBytes = std::int64_t(1) << 30;
}  // namespace ScriptLimits
