#pragma once
// Bounds what one call into a plugin's script may cost, and keeps threads from
// waiting on a script that is busy elsewhere.
//
// Every call into the script enters through the gate. A worker thread waits for
// its turn; the main thread never does: when another thread is running the
// script, its call is refused and the caller drops or retries it. While a call
// runs, JavaScriptCore's watchdog asks the gate every tenth of a second of CPU
// time whether to go on; the gate ends the call once it ran over its thread's
// time limit, once the process grew past the heap bound during the call, or once
// the engine was asked to stop. The script cannot catch that.
#include <JavaScriptCore/JavaScript.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>

namespace ScriptLimits {
// CPU time of one call made on the main thread (events, timers, handlers).
inline constexpr double mainThreadSeconds = 1.0;
// CPU time of one call made on another thread (the entry script on its worker).
inline constexpr double workerSeconds = 15.0;
// What one engine may hold: its heap plus the memory its buffers own.
inline constexpr std::int64_t heapBytes = std::int64_t(512) << 20;
}  // namespace ScriptLimits

class ScriptGate {
  public:
    enum class Stop { none, requested, timeLimit, heapLimit };

    // Called on the thread of the call that was stopped, once it has left the script.
    explicit ScriptGate(std::function<void(Stop)> stopped) : stopped_(std::move(stopped)) {}
    ScriptGate(const ScriptGate&) = delete;
    ScriptGate& operator=(const ScriptGate&) = delete;

    // Arms the group's watchdog; the gate must outlive the group.
    void watch(JSContextGroupRef group, JSGlobalContextRef context);

    // Ends the running call at the watchdog's next look and refuses every later one.
    void requestStop() { stopRequested_ = true; }
    bool stopRequested() const { return stopRequested_; }
    // Whether a thread other than the caller is inside the script right now.
    bool busyElsewhere();

    class Entry {
      public:
        explicit Entry(ScriptGate& gate);
        ~Entry();
        Entry(const Entry&) = delete;
        Entry& operator=(const Entry&) = delete;
        // False: the call must not go in (busy elsewhere, stopped, or over the heap bound).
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
    bool heapTooLarge();
    void armWatchdog();

    std::function<void(Stop)> stopped_;
    JSContextGroupRef group_ = nullptr;
    JSGlobalContextRef context_ = nullptr;
    std::atomic<bool> stopRequested_ = false;
    std::recursive_mutex entry_;
    // Owned by the thread inside the script.
    int depth_ = 0;
    double cpuStart_ = 0;
    double cpuLimit_ = 0;
    std::int64_t residentStart_ = 0;
    Stop stop_ = Stop::none;
    std::chrono::steady_clock::time_point lastHeapCheck_;
};
