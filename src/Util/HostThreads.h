#pragma once
// Threads the application starts and does not join (a plugin's script thread, a plugin's
// export): each is counted while it runs, so that the process's end can wait for all of
// them, within a bound, before its statics go, and end without destroying them if one is
// still running.
#include <chrono>
#include <functional>
#include <thread>

namespace HostThreads {

// Starts `work` on a detached thread counted until `work` returns. Any thread.
std::thread::native_handle_type start(std::function<void()> work);

// Whether every counted thread ended by `deadline`.
bool waitForAll(std::chrono::steady_clock::time_point deadline);

// Any thread: how the owner of such threads has them end (drops what they run for). Kept
// for the process's life.
void onEnd(std::function<void()> end);

// Main thread, at the process's end: runs every registered end, then waits for every counted
// thread until `deadline`, delivering what is posted to the main thread meanwhile. False if
// one still runs: the caller then ends the process without destroying its statics, which
// that thread may still use.
bool endAll(std::chrono::steady_clock::time_point deadline);

}  // namespace HostThreads
