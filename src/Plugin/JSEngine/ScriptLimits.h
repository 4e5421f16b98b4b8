#pragma once
// What plugins' scripts may cost the application: time on its threads and memory.
#include <chrono>
#include <cstdint>

namespace ScriptLimits {
// CPU time of one call made on the main thread (events, timers, handlers), plus the wall time
// its native methods spent beyond their CPU time (disk writes and the like).
inline constexpr double mainThreadSeconds = 1.0;
// CPU time of one call made on another thread (the entry script on its worker).
inline constexpr double workerSeconds = 15.0;
// What one engine may hold: its heap plus the memory its native modules hold for it.
inline constexpr std::int64_t heapBytes = std::int64_t(512) << 20;
// What all engines together may hold; past it the engine holding the most is stopped first.
inline constexpr std::int64_t allEnginesBytes = std::int64_t(1) << 30;
// Scripts whose calls keep the main thread busy for more than this share of a window, together,
// lose the plugin whose calls took the most of it.
inline constexpr std::chrono::milliseconds busyWindow{10000};
inline constexpr std::chrono::milliseconds busyInWindow{5000};
}  // namespace ScriptLimits
