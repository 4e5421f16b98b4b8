#pragma once
// Bounds what one call into a plugin's script may cost, and keeps threads from
// waiting on a script that is busy elsewhere.
//
// Every call into the script enters through the gate. A worker thread waits for
// its turn; the main thread never does: when another thread is running the
// script, its entry is refused (the engine's call queue keeps such calls until
// the script is free). While a call runs, JavaScriptCore's watchdog asks the
// gate every tenth of a second whether to go on; the gate ends the call once it
// ran over its thread's time limit (CPU time, and on the main thread also the
// time its native methods spent waiting), once this engine holds more than its memory
// bound, or once the engine was asked to stop. The script cannot catch that. The
// watchdog cannot end native code (JSON.stringify of a large value), so a call whose
// processor time ran over its limit there is stopped as soon as it leaves.
// The time each call held the main thread and what the engine holds are also
// told to the owner, which bounds them across all engines (JSPluginCenter).
#include <JavaScriptCore/JavaScript.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

#include "Plugin/JSEngine/ScriptLimits.h"

class ScriptGate {
  public:
    // busyLimit and allEnginesLimit: bounds shared by all engines, set by the owner.
    enum class Stop { none, requested, timeLimit, heapLimit, busyLimit, allEnginesLimit };

    struct Hooks {
        // On the thread of the call that was stopped, once it has left the script.
        std::function<void(Stop)> stopped;
        // After a thread other than the main thread left the script.
        std::function<void()> freed;
        // On the main thread, as each call there leaves: how long it held the main thread.
        // True: the engine is to stop for it (busyLimit).
        std::function<bool(std::chrono::steady_clock::duration)> heldMainThread;
        // Any thread: what the engine holds grew (a heap reading or a native module's memory).
        std::function<void()> grew;
    };

    explicit ScriptGate(Hooks hooks) : hooks_(std::move(hooks)) {}
    ScriptGate(const ScriptGate&) = delete;
    ScriptGate& operator=(const ScriptGate&) = delete;

    // Arms the group's watchdog; the gate must outlive the group.
    void watch(JSContextGroupRef group, JSGlobalContextRef context);

    // Ends the running call at the watchdog's next look and refuses every later one.
    void requestStop() { stopRequested_ = true; }
    bool stopRequested() const { return stopRequested_; }
    // Whether a thread other than the caller is inside the script right now.
    bool busyElsewhere();
    // Whether the calling thread is inside this script (a native method it called is running).
    bool insideOnThisThread() const { return owner_.load() == std::this_thread::get_id(); }
    // Whether the calling thread is inside any engine's script.
    static bool threadInsideAnyScript();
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
    // Has the thread inside the script read the heap at the watchdog's next look, or as its
    // call leaves; what grew there is told.
    void requestReading() { readRequested_ = true; }

    // Held around each native method a script calls: on the main thread the time it spends
    // waiting (its wall time beyond its CPU time) counts against the call it is inside.
    class NativeWork {
      public:
        NativeWork();
        ~NativeWork();
        NativeWork(const NativeWork&) = delete;
        NativeWork& operator=(const NativeWork&) = delete;

      private:
        ScriptGate* gate_;  // null: not the outermost native method of a main-thread call
        std::chrono::steady_clock::time_point wallStart_;
        double cpuStart_ = 0;
    };

    class Entry {
      public:
        explicit Entry(ScriptGate& gate);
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
    bool enter();
    void leave();
    bool overdue() const;
    // The running call's time limit: its thread's.
    double limitSeconds() const;
    // What the running call has used of its time limit, in seconds.
    double usedSeconds() const;
    // Whether the engine holds more than its bound; reads the heap when the process grew
    // since the last reading or that reading is old.
    bool holdsTooMuch();
    void armWatchdog();

    Hooks hooks_;
    JSContextGroupRef group_ = nullptr;
    JSGlobalContextRef context_ = nullptr;
    std::atomic<bool> stopRequested_ = false;
    std::atomic<std::int64_t> nativeBytes_ = 0;
    std::atomic<std::int64_t> heldBytes_ = 0;  // the heap at the last reading
    std::atomic<bool> readRequested_ = false;
    std::atomic<std::thread::id> owner_;
    // Recursive: a native method may call back into the script on the thread already inside.
    std::recursive_mutex entry_;
    // Owned by the thread inside the script.
    int depth_ = 0;
    ScriptGate* outer_ = nullptr;  // the gate this thread was inside before
    bool onMainThread_ = false;
    double cpuStart_ = 0;
    double nativeWaitSeconds_ = 0;  // main thread: what native methods of the call spent waiting
    Stop stop_ = Stop::none;
    std::int64_t residentAtReading_ = 0;
    std::chrono::steady_clock::time_point readAt_;
    std::chrono::steady_clock::time_point enteredAt_;
};
