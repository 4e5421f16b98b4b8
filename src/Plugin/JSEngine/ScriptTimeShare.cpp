/*
 * Keeps CPU time in rings of one-second slots, one ring per plugin and one for their sum. add()
 * books a call in both. Once the sum passes the bound, it compares the plugins' totals and drops
 * the largest through forget(), which takes that plugin's share out of the sum.
 */
#include "Plugin/JSEngine/ScriptTimeShare.h"

#include <algorithm>
#include <numeric>

namespace {

std::int64_t stepOf(ScriptTimeShare::Clock::time_point time) {
    return time.time_since_epoch() / ScriptTimeShare::kStep;
}

}  // namespace

void ScriptTimeShare::Steps::advance(std::int64_t step) {
    if (step <= latest) return;
    // With ten steps, going from 12 to 15 empties slots 3, 4 and 5; going from 12 to 22 leaves
    // nothing in the window, so the whole ring is emptied.
    if (step - latest >= std::int64_t(kSteps)) {
        spent.fill({});
    } else {
        for (std::int64_t passed = latest + 1; passed <= step; ++passed) spent[passed % kSteps] = {};
    }
    latest = step;
}

ScriptTimeShare::Clock::duration ScriptTimeShare::Steps::total() const {
    return std::accumulate(spent.begin(), spent.end(), Clock::duration{});
}

std::optional<QString> ScriptTimeShare::add(const QString& plugin, Clock::duration spent, Clock::time_point now) {
    // A clock read before an earlier call's counts in the newest step.
    const std::int64_t step = std::max(stepOf(now), all_.latest);
    all_.advance(step);
    all_.spent[step % kSteps] += spent;
    Steps& steps = plugins_[plugin];
    steps.advance(step);
    steps.spent[step % kSteps] += spent;
    if (all_.total() <= ScriptLimits::times().busyInWindow) return std::nullopt;

    QString longest;
    Clock::duration longestHeld{};
    for (auto it = plugins_.begin(); it != plugins_.end();) {
        it->advance(step);
        const Clock::duration held = it->total();
        if (held == Clock::duration{}) {
            it = plugins_.erase(it);  // idle for the whole window
            continue;
        }
        if (held > longestHeld) {
            longest = it.key();
            longestHeld = held;
        }
        ++it;
    }
    forget(longest);
    return longest;
}

void ScriptTimeShare::forget(const QString& plugin) {
    const auto it = plugins_.find(plugin);
    if (it == plugins_.end()) return;
    // all_ has already emptied the slots that left the window; without the same move here, old
    // time would be subtracted from newer steps.
    it->advance(all_.latest);
    for (std::size_t i = 0; i < kSteps; ++i) all_.spent[i] -= it->spent[i];
    plugins_.erase(it);
}
