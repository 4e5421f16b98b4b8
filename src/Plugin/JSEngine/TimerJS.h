#pragma once
// Browser-style timers for one engine. Scripts see only string identifiers;
// the timers themselves live on the main thread's event loop and keep firing
// while menus are open, but each tick only queues the call on the plugin's own
// thread. Any thread may schedule or clear; the table is shared under a lock.
#include <QString>
#include <map>
#include <memory>
#include <mutex>
#include <span>

#include "Plugin/JSEngine/HostObject.h"

class JSEngine;
class QTimer;
class ScriptCallback;

class TimerJS : public std::enable_shared_from_this<TimerJS> {
  public:
    explicit TimerJS(std::weak_ptr<JSEngine> engine) : engine_(std::move(engine)) {}
    ~TimerJS();

    TimerJS(const TimerJS&) = delete;
    TimerJS& operator=(const TimerJS&) = delete;

    // The identifier is returned at once; the timer starts when the main thread gets to it.
    // A script's call counts from then on: a timer cleared before that never fires.
    QString setTimeout(std::shared_ptr<ScriptCallback> callback, double milliseconds);
    QString setInterval(std::shared_ptr<ScriptCallback> callback, double milliseconds);
    // Stops and forgets a timer of either kind; unknown identifiers are ignored.
    void clearTimeout(const QString& identifier);

    // Main thread, after the machine wakes: every pending timer fires once now; a one-shot
    // timer is then finished, a repeating one keeps its schedule.
    void fireAllAfterWake();
    // Stops every timer and empties the table.
    void invalidateAll();

    // The script's `timerJS` object.
    static std::span<const HostMethod<TimerJS>> methods();

    // Timers started and not cleared. A one-shot timer is forgotten once its call ran
    // (clearing it then does nothing, as ever), so that a script that keeps setting
    // timeouts neither grows the table nor keeps every callback it passed.
    int count() const;

  private:
    // Timers belong to the main thread: one dropped elsewhere is deleted there.
    struct DeleteLater {
        void operator()(QTimer* timer) const;
    };
    struct Entry {
        std::unique_ptr<QTimer, DeleteLater> timer;  // null until the main thread started it
        std::shared_ptr<ScriptCallback> callback;
        bool repeats = false;
        bool finished = false;
        bool waiting = false;  // a tick is in the plugin's call queue; a repeating timer adds no second one
    };

    QString schedule(std::shared_ptr<ScriptCallback> callback, double milliseconds, bool repeats);
    // Main thread: starts the timer, unless it was cleared meanwhile.
    void start(const QString& identifier, int interval, bool repeats);
    // Main thread: queues the timer's tick on the plugin's thread.
    void fire(const QString& identifier);
    // Inside the script: the queued tick of the timer, unless it was cleared while it waited.
    void tick(const QString& identifier);

    std::weak_ptr<JSEngine> engine_;
    mutable std::mutex lock_;  // guards the members below
    std::map<QString, Entry> timers_;
    int running_ = 0;           // timers not finished
    bool toldTooMany_ = false;  // the limit is logged once per engine
};
