#pragma once
// One plugin's calls into its script (module callbacks, events, timers, hot
// keys, clicks), waiting their turn. Calls run on the main thread in the order
// they came, each exactly once, whenever the script is free; the main thread
// never waits for the script. The backlog is bounded: once it is full, further
// calls are dropped and the plugin is told once in its log.
#include <QString>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

class ScriptQueue {
  public:
    using Call = std::function<void()>;
    static constexpr std::size_t kMaxWaiting = 10000;

    explicit ScriptQueue(QString identifier) : identifier_(std::move(identifier)) {}

    // Any thread. False when the backlog is full and the call was dropped.
    bool push(Call call);
    // The oldest waiting call; empty when none waits.
    Call take();
    // Drops every waiting call (the engine is going).
    void clear();
    bool empty() const;

  private:
    QString identifier_;
    mutable std::mutex lock_;
    std::deque<Call> calls_;
    bool toldFull_ = false;  // the cut is logged once until the backlog drains
};
