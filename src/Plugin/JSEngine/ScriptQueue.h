#pragma once
// One plugin's calls into its script (the entry script, module callbacks, events, timers,
// hot keys, clicks), waiting their turn on a thread of the plugin's own. Calls run on that
// thread in the order they came, each exactly once; a script that never returns holds up
// no other plugin, and no thread ever waits for this one. The backlog is bounded: once it
// is full, further calls are dropped and the plugin is told once in its log.
//
// The thread ends after the call close() hands it, once the calls before it ran; the
// queue's owner may go before that. Quitting waits for every such thread, within a bound
// (Util/HostThreads.h).
#include <sys/types.h>
#include <time.h>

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
    // Any thread: `last` runs after the calls waiting now, then the thread ends; later
    // calls are dropped. Only the first close counts.
    void close(Call last);
    // Drops every waiting call (the plugin was stopped); released on the queue's thread.
    void clear();
    // Whether the calling thread is this queue's.
    bool onThread() const;
    // The queue thread's CPU clock (CLOCK_THREAD_CPUTIME_ID of another thread).
    clockid_t cpuClock() const;
    // Any thread: from now on the queue's thread gets a core only when no other work wants it.
    // For a call that went past every bound and cannot be ended: it then costs no one else.
    void runOnlyWhenIdle();

  private:
    struct State;
    static void work(std::shared_ptr<State> state);
    static void scheduleOnlyWhenIdle(pid_t thread);

    std::shared_ptr<State> state_;
};
