#pragma once
// The main thread owns every widget, the clipboard and the tray; other threads
// hand work to it with a queued call and never wait for it.
#include <QtGlobal>
#include <functional>
#include <source_location>

bool isMainThread();

// At the entry of code that must run on the main thread: debug builds stop
// there when it is reached from another thread; other builds do nothing.
inline void assertMainThread([[maybe_unused]] std::source_location where = std::source_location::current()) {
    Q_ASSERT_X(isMainThread(), where.function_name(), "called off the main thread");
}

// Queues the call on the main thread's event loop; dropped when no application object exists.
void postToMain(std::function<void()> work);
