#pragma once
// One plugin's calls into its script (the entry script, module callbacks, events, timers,
// hot keys, clicks), waiting their turn off the main thread. Calls run one at a time in the
// order they came, each exactly once, on the threads of the pool all plugins share
// (ScriptPool); a script that never returns holds up no other plugin, and no thread ever
// waits for this one. The backlog is bounded: once it is full, further calls are dropped and
// the plugin is told once in its log.
//
// The queue ends after the call close() hands it, once the calls before it ran; the queue's
// owner may go before that. Quitting waits for the pool's threads, within a bound
// (Util/HostThreads.h). Elsewhere, "the plugin's thread" is whichever of them runs the
// plugin's call at that moment.
#include <QString>
#include <cstddef>
#include <functional>
#include <memory>

class ScriptQueue {
  public:
    using Call = std::function<void()>;
    static constexpr std::size_t kMaxWaiting = 10000;

    explicit ScriptQueue(QString identifier);
    ScriptQueue(const ScriptQueue&) = delete;
    ScriptQueue& operator=(const ScriptQueue&) = delete;

    // Any thread. False when the backlog is full or the queue was closed, and the call was dropped.
    bool push(Call call);
    // Any thread: `last` runs after the calls waiting now, then the queue ends; later
    // calls are dropped. Only the first close counts.
    void close(Call last);
    // Drops every waiting call (the plugin was stopped); released as a call of the queue's.
    void clear();
    // Any thread: until the running call returns, its thread gets a core only when no other
    // work wants it, and then leaves the pool. For a call that went past every bound and cannot
    // be ended: it then costs no one else.
    void runOnlyWhenIdle();

  private:
    struct State;

    std::shared_ptr<State> state_;
};
