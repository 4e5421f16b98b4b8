#pragma once
// The one bounded wait for the main thread (Util/MainThread.h explains why
// other threads never wait for it otherwise).
#include <chrono>
#include <functional>

// Runs `work` on the main thread and returns once it has run: at once on the
// main thread, else queued there. When the main thread has not started it
// within `limit` (it may be busy with other work for longer than the caller
// may wait) the work is withdrawn and never runs: false. Only work that itself never
// waits for another thread may go through here.
bool runOnMainWithin(std::chrono::milliseconds limit, std::function<void()> work);
