#pragma once
// The main thread owns every widget, the clipboard and the tray; other threads
// hand work to it with a queued call and never wait for it.
#include <functional>

bool isMainThread();

// Queues the call on the main thread's event loop; dropped when no application object exists.
void postToMain(std::function<void()> work);
