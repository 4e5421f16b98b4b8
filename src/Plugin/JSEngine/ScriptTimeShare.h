#pragma once
// How much CPU time the calls of each plugin's script took lately on the script threads, and
// which plugin has to stop when scripts took too much. Scripts together may take at most
// ScriptLimits::times().busyInWindow of the last ScriptLimits::busyWindow; past that, the plugin
// whose calls took the most of that time is chosen, so that neither one busy plugin nor several
// of them, each under the bound alone, take the processors from the rest of the application.
// Time is counted in steps of one second: "the last 10 s" is the current second and the
// nine before it. Not thread-safe: its owner keeps calls apart.
#include <QHash>
#include <QString>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "Plugin/JSEngine/ScriptLimits.h"

class ScriptTimeShare {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr auto kStep = std::chrono::seconds(1);

    // Adds a call of `plugin` that took `spent` of CPU time, ending `now`. The plugin to stop
    // when scripts together are now past the bound; it is forgotten at once, so that its time
    // makes no other plugin stop.
    std::optional<QString> add(const QString& plugin, Clock::duration spent, Clock::time_point now = Clock::now());
    // Drops a plugin's time: it went.
    void forget(const QString& plugin);

  private:
    static constexpr std::size_t kSteps = ScriptLimits::busyWindow / kStep;
    static_assert(kStep * kSteps == ScriptLimits::busyWindow, "the steps cover the busy window");

    struct Steps {
        std::array<Clock::duration, kSteps> spent{};
        std::int64_t latest = 0;  // the step the newest entry belongs to
        // Moves on to `step`, emptying the steps that left the window.
        void advance(std::int64_t step);
        Clock::duration total() const;
    };

    // Each plugin's steps; their sum, step by step, is `all_` once each moved on to its step.
    QHash<QString, Steps> plugins_;
    Steps all_;
};
