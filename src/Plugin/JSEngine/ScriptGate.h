#pragma once
// Bounds what one call into a plugin's script may cost, and keeps the script to one
// thread at a time.
//
// Every call into the script enters through the gate, on a script thread (the
// main thread never does). While a call runs, JavaScriptCore's watchdog asks the gate whether to go on after each 0.1 s
// of CPU time of one entry into the engine; the gate ends the call once it ran over its time limit (CPU time of its
// thread since it entered, so waiting for a processor or a turn costs it nothing), once this engine holds more than its
// memory bound, or once the engine was asked to stop. The script cannot catch that, and once a call is to end every
// later look answers so, even when native code caught the first ending and runs the script again. The watchdog cannot
// end native code (filling or sorting a large typed array), nor look at a storm of short promise jobs (each entry
// starts its wait anew): such a call is stopped as it leaves, and its owner learns it is overdue meanwhile from another
// thread (overdueOnItsThread), without waiting for it. The CPU time of each call and what the engine holds are also
// told to the owner, which bounds them across all engines (JSPluginCenter).
#include <JavaScriptCore/JavaScript.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "Plugin/JSEngine/ScriptLimits.h"

class ScriptGate {
  public:
    // busyLimit and allEnginesLimit: bounds shared by all engines, set by the owner.
    enum class Stop { none, requested, timeLimit, heapLimit, busyLimit, allEnginesLimit };

    struct Hooks {
        // On the thread of the call that was stopped, once it has left the script, before the
        // engine counts as stopped.
        std::function<void(Stop)> stopped;
        // On the script's thread, as each call leaves: the CPU time it took. True: the engine
        // is to stop for it (busyLimit).
        std::function<bool(std::chrono::nanoseconds)> spent;
        // Any thread: what the engine holds grew (a heap reading or a native module's memory).
        std::function<void()> grew;
    };

    explicit ScriptGate(Hooks hooks) : hooks_(std::move(hooks)) {}
    ScriptGate(const ScriptGate&) = delete;
    ScriptGate& operator=(const ScriptGate&) = delete;

    // Arms the group's watchdog; the gate must outlive the group.
    void watch(JSContextGroupRef group, JSGlobalContextRef context);

    // Ends the running call at the watchdog's next look and refuses every later one; readings
    // asked for are answered, as the engine's memory goes with it.
    void requestStop();
    bool stopRequested() const { return stopRequested_; }
    // Any thread: whether a call is inside the script now.
    bool inCall() const { return inCall_; }
    // Any thread: whether the call inside the script now was there when the stop was asked for
    // `atLeast` ago and has not left: what the watchdog cannot end (a storm of short promise jobs,
    // native work) keeps its thread.
    bool stuckSinceStop(std::chrono::steady_clock::duration atLeast) const;
    // Whether a thread other than the caller is inside the script right now.
    bool busyElsewhere();
    // Whether the calling thread is inside this script (a native method it called is running).
    bool insideOnThisThread() const { return owner_.load() == std::this_thread::get_id(); }
    // Whether the call the calling thread is inside has used up its time or been stopped;
    // if so the call is marked stopped, and native methods refuse to work, so the script
    // ends promptly and the plugin is stopped when the call leaves.
    static bool stopCurrentCallIfOverdue();

    // Memory a native module holds for this engine (request bodies, read buffers);
    // counted with the heap against the engine's bound. Negative to give it back.
    void holdNative(std::int64_t bytes);
    // Whether the engine may take `bytes` more without passing its bound, by the last reading.
    bool mayHold(std::int64_t bytes) const { return held() + bytes <= ScriptLimits::heapBytes; }
    // What the engine holds by the last reading: its heap and what native modules hold for it.
    std::int64_t held() const { return heldBytes_ + nativeBytes_; }
    // Reads the heap now, whatever the last reading; the caller is inside the script. A quiet
    // engine's reading is otherwise renewed only by its next call. What grew here is not told:
    // the caller acts on the reading itself.
    void readHeap();
    // Has the heap read at the watchdog's next look, as a call enters or leaves, or by
    // readHeapIfAsked(); then `read` is called (also when the engine stops first), and what
    // grew is told. Any thread.
    void requestReading(std::function<void()> read);
    // Inside the script: reads the heap when a reading was asked for and none came yet.
    void readHeapIfAsked();
    // Answers the readings asked for without one (no reading can come).
    void answerReadings();

    // Any thread: whether the call running now is past its time limit (and `pastLimitSeconds`
    // more), by the CPU clock of the thread it runs on; for a call the watchdog cannot end
    // (native work), which leaves only later.
    bool overdueOnItsThread(double pastLimitSeconds = 0) const;
    // The time limit of the latest call, in seconds.
    double callLimitSeconds() const { return callLimit_; }

    // A call's time limit that never ends it: work of the engine's own (collecting its heap).
    static constexpr double kNoLimit = 1e300;

    // Whether a call's time counts toward what all plugins' calls together may take. The
    // entry script, bounded on its own and run once, does not; nor does the engine's own work.
    enum class Share { counted, notCounted };
    class Entry {
      public:
        // `limitSeconds`: CPU time the call may take (ScriptLimits::times()); an entry
        // inside a call keeps that call's limit and share.
        Entry(ScriptGate& gate, double limitSeconds, Share share = Share::counted);
        ~Entry();
        Entry(const Entry&) = delete;
        Entry& operator=(const Entry&) = delete;
        // False: the call must not go in (busy elsewhere, stopped, or over the memory bound).
        explicit operator bool() const { return entered_; }

      private:
        ScriptGate& gate_;
        bool entered_ = false;
    };

  private:
    static bool shouldTerminate(JSContextRef context, void* gate);
    bool shouldTerminate();
    bool enter(double limitSeconds, Share share);
    void leave();
    bool overdue() const;
    // What the running call has used of its time limit, in seconds.
    double usedSeconds() const;
    // Reads the heap when asked to, and answers those who asked.
    void readAndAnswer();
    // Whether the engine holds more than its bound; reads the heap when the process grew
    // since the last reading or that reading is old.
    bool holdsTooMuch();
    void armWatchdog();

    Hooks hooks_;
    JSContextGroupRef group_ = nullptr;
    JSGlobalContextRef context_ = nullptr;
    std::atomic<bool> stopRequested_ = false;
    // When the stop was first asked for, as steady_clock ticks; 0 before.
    std::atomic<std::chrono::steady_clock::rep> stopRequestedAt_ = 0;
    std::atomic<std::int64_t> nativeBytes_ = 0;
    std::atomic<std::int64_t> heldBytes_ = 0;  // the heap at the last reading
    std::atomic<bool> readRequested_ = false;
    std::mutex readersLock_;
    std::vector<std::function<void()>> readers_;  // waiting for the next reading
    std::atomic<std::thread::id> owner_;
    // Recursive: a native method may call back into the script on the thread already inside.
    std::recursive_mutex entry_;
    // Owned by the thread inside the script.
    int depth_ = 0;
    ScriptGate* outer_ = nullptr;       // the gate this thread was inside before
    std::atomic<clockid_t> clock_ = 0;  // the CPU clock of the running call's thread
    std::atomic<double> cpuStart_ = 0;  // the call's thread CPU time as it entered
    std::atomic<double> callLimit_ = 0;
    // Of the running call; its thread's own.
    Share share_ = Share::counted;
    std::chrono::steady_clock::time_point enteredAt_;
    std::atomic<bool> inCall_ = false;
    Stop stop_ = Stop::none;
    std::int64_t residentAtReading_ = 0;
    std::chrono::steady_clock::time_point readAt_;
};
