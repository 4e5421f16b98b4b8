#pragma once
// Browser-style timers for one engine. Scripts see only string identifiers;
// the timers themselves live on the main thread's event loop, so callbacks run
// there and keep firing while menus are open. Any thread may schedule or clear;
// the table is changed only on the main thread, in the order of the requests.
#include <QString>
#include <map>
#include <memory>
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
    QString setTimeout(std::shared_ptr<ScriptCallback> callback, double milliseconds);
    QString setInterval(std::shared_ptr<ScriptCallback> callback, double milliseconds);
    // Stops and forgets a timer of either kind; unknown identifiers are ignored.
    void clearTimeout(const QString& identifier);

    // After the machine wakes: every pending timer fires once now; a one-shot
    // timer is then finished, a repeating one keeps its schedule.
    void fireAllAfterWake();
    // Stops every timer and empties the table (queued on the main thread).
    void invalidateAll();

    // The script's `timerJS` object.
    static std::span<const HostMethod<TimerJS>> methods();

    // Timers started and not cleared; main thread only. A one-shot timer is forgotten once its
    // call ran (clearing it then does nothing, as ever), so that a script that keeps setting
    // timeouts neither grows the table nor keeps every callback it passed.
    int count() const { return static_cast<int>(timers_.size()); }

  private:
    struct Entry {
        std::unique_ptr<QTimer> timer;
        std::shared_ptr<ScriptCallback> callback;
        bool repeats = false;
        bool finished = false;
        bool waiting = false;  // a tick is in the plugin's call queue; a repeating timer adds no second one
    };

    QString schedule(std::shared_ptr<ScriptCallback> callback, double milliseconds, bool repeats);
    void fire(const QString& identifier);
    // Inside the script: the queued tick of the timer, unless it was cleared while it waited.
    void tick(const QString& identifier);
    // Drops a finished one-shot timer from the table.
    void forget(std::map<QString, Entry>::iterator it);

    std::weak_ptr<JSEngine> engine_;
    std::map<QString, Entry> timers_;
    int running_ = 0;           // timers not finished
    bool toldTooMany_ = false;  // the limit is logged once per engine
};
