#pragma once
// How much one plugin may write to the desktop's clipboard. Every write there is
// recorded by the clipboard history, which keeps copies a day whatever their
// number, so a plugin writing in a loop would fill the disk: within any hour a
// plugin's engine may write at most kMaxWrites times and kMaxCharacters characters
// (UTF-16 units, the script's `length`); an emptying write counts as a write of none.
// Not thread-safe: the module asks it only from within its plugin's script, which
// one thread at a time runs.
#include <QtGlobal>
#include <chrono>
#include <deque>
#include <functional>
#include <optional>

class ClipboardWriteBound {
  public:
    using Clock = std::chrono::steady_clock;

    static constexpr std::chrono::hours kWindow{1};
    static constexpr int kMaxWrites = 600;
    static constexpr qsizetype kMaxCharacters = qsizetype(16) << 20;

    enum class Answer {
        accepted,
        refused,       // past the bound: nothing was counted
        firstRefusal,  // refused too, the first after a whole window without one: worth one log line
    };

    explicit ClipboardWriteBound(std::function<Clock::time_point()> now = Clock::now);

    // Counts a write of `characters` when it keeps the plugin within the bound.
    Answer charge(qsizetype characters);

  private:
    struct Write {
        Clock::time_point at;
        qsizetype characters;
    };

    std::function<Clock::time_point()> now_;
    std::deque<Write> writes_;  // those within the last window, oldest first
    qsizetype characters_ = 0;  // their sum
    std::optional<Clock::time_point> lastRefusal_;
};
