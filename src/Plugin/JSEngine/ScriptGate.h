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
// bound, or once the engine was asked to stop. The script cannot catch that.
// Calls on the main thread are also counted together: a plugin that keeps the
// main thread busy most of the time is stopped.
#include <JavaScriptCore/JavaScript.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace ScriptLimits {
// CPU time of one call made on the main thread (events, timers, handlers), plus the wall time
// its native methods spent beyond their CPU time (disk writes and the like).
inline constexpr double mainThreadSeconds = 1.0;
// CPU time of one call made on another thread (the entry script on its worker).
inline constexpr double workerSeconds = 15.0;
// What one engine may hold: its heap plus the memory its native modules hold for it.
inline constexpr std::int64_t heapBytes = std::int64_t(512) << 20;
// A plugin whose calls keep the main thread busy for more than this share of a window is stopped.
inline constexpr std::chrono::milliseconds busyWindow{10000};
inline constexpr std::chrono::milliseconds busyInWindow{5000};
}  // namespace ScriptLimits

class ScriptGate {
  public:
    enum class Stop { none, requested, timeLimit, heapLimit, busyLimit };

    // `stopped` is called on the thread of the call that was stopped, once it has left the
    // script; `freed` after a thread other than the main thread left the script.
    ScriptGate(std::function<void(Stop)> stopped, std::function<void()> freed)
        : stopped_(std::move(stopped)), freed_(std::move(freed)) {}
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
    void holdNative(std::int64_t bytes) { nativeBytes_ += bytes; }
    // Whether the engine may take `bytes` more without passing its bound, by the last reading.
    bool mayHold(std::int64_t bytes) const { return heldBytes_ + nativeBytes_ + bytes <= ScriptLimits::heapBytes; }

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
    // What the running call has used of its time limit, in seconds.
    double usedSeconds() const;
    // Whether the engine holds more than its bound; reads the heap when the process grew
    // since the last reading or that reading is old.
    bool holdsTooMuch();
    // Adds a finished main-thread call to the busy window; true when the plugin kept it busy too long.
    // Counted in wall time: on a loaded machine the thread gets less processor time, but what the
    // other plugins and the windows wait for is the wall time the call holds the main thread.
    bool busyTooLong(std::chrono::steady_clock::duration spent);
    void armWatchdog();

    std::function<void(Stop)> stopped_;
    std::function<void()> freed_;
    JSContextGroupRef group_ = nullptr;
    JSGlobalContextRef context_ = nullptr;
    std::atomic<bool> stopRequested_ = false;
    std::atomic<std::int64_t> nativeBytes_ = 0;
    std::atomic<std::int64_t> heldBytes_ = 0;  // the heap at the last reading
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
    // Main-thread calls only.
    std::chrono::steady_clock::time_point enteredAt_;
    std::chrono::steady_clock::time_point windowStart_;
    std::chrono::steady_clock::duration busyInWindow_{};
};
