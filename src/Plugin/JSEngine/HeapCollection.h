#pragma once
// When a plugin's script heap is collected, beyond what JavaScriptCore does alone.
//
// JavaScriptCore collects a heap once enough was allocated since the last collection, or on
// timers run by the event loop of the thread that made the heap. The script threads run no
// such loop, and a plugin that ticks once a second allocates too little to reach the threshold for
// hours: its garbage stays and the process grows all the while. So a heap whose script ran is
// collected in full, at most once per interval, in the plugin's queue after a call; calls
// that arrive meanwhile wait in the plugin's queue.
#include <JavaScriptCore/JavaScript.h>

#include <chrono>
#include <mutex>

class HeapCollection {
  public:
    using Clock = std::chrono::steady_clock;
    // The least time between two collections of one heap, and before its first; a heap whose
    // collection takes long waits longer, so that collections take at most 1/kTimeShare of the time.
    static constexpr std::chrono::milliseconds kInterval{30000};
    static constexpr int kTimeShare = 50;

    explicit HeapCollection(Clock::time_point made = Clock::now()) : nextDue_(made + kInterval) {}

    // Any thread, after the script ran: true when a collection is due and none is queued yet;
    // the caller then queues one, which calls finished() when done.
    bool claim(Clock::time_point now = Clock::now());
    void finished(Clock::duration took, Clock::time_point now = Clock::now());

    // Collects the context's heap in full; the caller is inside the script.
    static void collect(JSGlobalContextRef context);

  private:
    std::mutex lock_;
    bool queued_ = false;
    Clock::time_point nextDue_;
};
