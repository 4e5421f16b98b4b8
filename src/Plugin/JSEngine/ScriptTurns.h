#pragma once
// While plugins start, calls into their scripts take turns across the process. Plugins' calls
// run on several threads at once and plugins start together; run side by side, their first
// calls, which load and compile the most, spend more processor time contending for the
// script engine's process-wide locks (its allocator, its compiler) than running: 50 plugins
// started half again slower than one after another. So while a plugin started less than
// `startingWindow` ago, a call waits while another that went in less than `patience` ago
// still runs; one that runs longer is passed by, so that a long or stuck call holds up no
// other for more than `patience`. Otherwise calls take no turn: they are short, and waking
// each waiter in turn costs more than their contention. Only plugins' threads wait here,
// never the main thread.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <optional>
#include <set>
#include <utility>

class ScriptTurns {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kPatience{20};
    static constexpr std::chrono::seconds kStartingWindow{5};

    explicit ScriptTurns(Clock::duration patience = kPatience, Clock::duration startingWindow = kStartingWindow)
        : patience_(patience), startingWindow_(startingWindow) {}
    ScriptTurns(const ScriptTurns&) = delete;
    ScriptTurns& operator=(const ScriptTurns&) = delete;

    // The turns every plugin's calls take.
    static ScriptTurns& shared();

    // A turn, given back when it goes.
    class Turn {
      public:
        Turn(Turn&& other) noexcept : turns_(std::exchange(other.turns_, nullptr)), began_(other.began_) {}
        Turn& operator=(Turn&&) = delete;
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;
        ~Turn() {
            if (turns_ != nullptr) turns_->giveBack(began_);
        }

      private:
        friend class ScriptTurns;
        Turn(ScriptTurns& turns, Clock::time_point began) : turns_(&turns), began_(began) {}
        ScriptTurns* turns_;
        Clock::time_point began_;
    };

    // A plugin is starting: its entry script is about to run.
    void pluginStarts() { lastStart_ = Clock::now().time_since_epoch().count(); }
    // While plugins start: waits until no turn younger than the patience runs, then takes
    // one. Otherwise none.
    std::optional<Turn> takeWhilePluginsStart();

  private:
    void giveBack(Clock::time_point began);

    const Clock::duration patience_;
    const Clock::duration startingWindow_;
    static constexpr Clock::rep kNeverStarted = std::numeric_limits<Clock::rep>::min();
    std::atomic<Clock::rep> lastStart_ = kNeverStarted;
    std::mutex lock_;
    std::condition_variable givenBack_;
    std::multiset<Clock::time_point> running_;  // when each turn held now began
};
