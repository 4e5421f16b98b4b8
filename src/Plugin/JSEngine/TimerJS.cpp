/*
 * Gives scripts timeouts and intervals whose delays run on the main thread and whose callbacks go
 * through the engine. schedule() records an entry and posts start(), which arms a QTimer; its
 * timeout calls fire(), which queues tick() with the engine, and tick() calls the callback. The
 * entries and the running count are shared between these steps under lock_. Since an entry may be
 * cleared between two steps, each step looks it up again by identifier and does nothing when it is
 * gone.
 */
#include "Plugin/JSEngine/TimerJS.h"

#include <QTimer>
#include <QUuid>
#include <climits>
#include <cmath>

#include "Plugin/JSEngine/JSEngine.h"
#include "Plugin/JSEngine/ScriptCallback.h"
#include "Util/Log.h"
#include "Util/MainThread.h"

namespace {

// One plugin's timers wake the main thread, which they share with everything else: a repeating
// timer waits at least 10 ms and a one-shot timer 1 ms (a timer re-armed from its
// own callback cannot spin), and at most 64 run at once.
constexpr int kMaxRunningTimers = 64;

// A delay of 0 becomes 1 for a timeout and 10 for an interval; 16.6 becomes 17. NaN is tested by
// itself because it fails both comparisons and would reach the rounding.
int timerInterval(double milliseconds, bool repeats) {
    const int floor = repeats ? 10 : 1;
    if (std::isnan(milliseconds) || milliseconds <= floor) return floor;
    if (milliseconds >= static_cast<double>(INT_MAX)) return INT_MAX;
    return static_cast<int>(std::lround(milliseconds));
}

}  // namespace

TimerJS::~TimerJS() = default;

// An entry may be dropped on another thread than the timer's; deleteLater() leaves the destruction
// to the timer's own thread.
void TimerJS::DeleteLater::operator()(QTimer* timer) const { timer->deleteLater(); }

QString TimerJS::setTimeout(std::shared_ptr<ScriptCallback> callback, double milliseconds) {
    return schedule(std::move(callback), milliseconds, false);
}

QString TimerJS::setInterval(std::shared_ptr<ScriptCallback> callback, double milliseconds) {
    return schedule(std::move(callback), milliseconds, true);
}

QString TimerJS::schedule(std::shared_ptr<ScriptCallback> callback, double milliseconds, bool repeats) {
    const QString identifier = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    {
        std::unique_lock guard(lock_);
        if (running_ >= kMaxRunningTimers) {
            // The refusal is reported once. The script still gets an identifier, but no entry
            // stands behind it, so clearing it does nothing.
            if (std::exchange(toldTooMany_, true)) return identifier;
            guard.unlock();
            const std::shared_ptr<JSEngine> engine = engine_.lock();
            pluginError(QStringLiteral("Too many timers: at most %1 run at once; new ones do not start.")
                            .arg(kMaxRunningTimers),
                        engine ? engine->identifier() : QString());
            return identifier;
        }
        // Recorded before start() is posted, so that a clear arriving first removes the entry and
        // start() then finds nothing to arm.
        timers_.insert_or_assign(identifier, Entry{nullptr, std::move(callback), repeats});
        ++running_;
    }
    postToMain([weak = weak_from_this(), identifier, interval = timerInterval(milliseconds, repeats), repeats] {
        if (const std::shared_ptr<TimerJS> self = weak.lock()) self->start(identifier, interval, repeats);
    });
    return identifier;
}

void TimerJS::start(const QString& identifier, int interval, bool repeats) {
    std::unique_ptr<QTimer, DeleteLater> timer(new QTimer);
    // A timeout never comes before its delay. A repeating timer may shift each call by up to
    // 5 %, so that the ticks of every plugin wake the host together.
    timer->setTimerType(repeats ? Qt::CoarseTimer : Qt::PreciseTimer);
    timer->setSingleShot(!repeats);
    timer->setInterval(interval);
    QObject::connect(timer.get(), &QTimer::timeout, [weak = weak_from_this(), identifier] {
        if (const std::shared_ptr<TimerJS> self = weak.lock()) self->fire(identifier);
    });
    // Held from the lookup until the entry owns the timer: a clear comes either before, and
    // nothing starts, or after, and drops the timer with its entry.
    std::lock_guard guard(lock_);
    const auto it = timers_.find(identifier);
    if (it == timers_.end()) return;  // cleared meanwhile
    timer->start();
    it->second.timer = std::move(timer);
}

void TimerJS::fire(const QString& identifier) {
    {
        std::lock_guard guard(lock_);
        const auto it = timers_.find(identifier);
        // At most one tick per timer waits in the engine, so an interval does not pile up calls
        // behind a busy script. tick() relies on the callback check here.
        if (it == timers_.end() || it->second.finished || it->second.waiting || !it->second.callback) return;
        Entry& entry = it->second;
        // A one-shot gives its place back before its callback runs: with 64 running, the count
        // falls to 63 and the callback can set a new timer. The entry stays until tick(), so it
        // can still be cleared.
        if (!entry.repeats) {
            entry.finished = true;
            --running_;
        }
        // Set before queuing, as tick() may reset it before callScript() returns.
        entry.waiting = true;
    }
    const std::shared_ptr<JSEngine> engine = engine_.lock();
    const bool queued = engine && engine->callScript([weak = weak_from_this(), identifier] {
        if (const std::shared_ptr<TimerJS> self = weak.lock()) self->tick(identifier);
    });
    if (queued) return;
    // No tick will come to reset the flag, so it is reset here; otherwise an interval would stay
    // silent from now on.
    std::lock_guard guard(lock_);
    if (const auto again = timers_.find(identifier); again != timers_.end()) {
        again->second.waiting = false;
        if (again->second.finished) timers_.erase(again);
    }
}

void TimerJS::tick(const QString& identifier) {
    std::shared_ptr<ScriptCallback> callback;
    {
        std::lock_guard guard(lock_);
        const auto it = timers_.find(identifier);
        if (it == timers_.end()) return;
        it->second.waiting = false;
        // The callback may clear this or other timers; keep it alive through the call.
        callback = it->second.callback;
        if (it->second.finished) timers_.erase(it);
    }
    // Called without the lock, since the callback may set or clear timers, which takes it.
    callback->call();
}

void TimerJS::clearTimeout(const QString& identifier) {
    std::lock_guard guard(lock_);
    const auto it = timers_.find(identifier);
    if (it == timers_.end()) return;
    // A finished one-shot was already taken off the count in fire(); taking it off twice would let
    // more than the limit run.
    if (!it->second.finished) --running_;
    timers_.erase(it);
}

void TimerJS::fireAllAfterWake() {
    QStringList pending;
    {
        std::lock_guard guard(lock_);
        // Only the identifiers are copied, because fire() takes the lock itself; one cleared in
        // the meantime is ignored there.
        for (const auto& [identifier, entry] : timers_) pending.append(identifier);
    }
    for (const QString& identifier : pending) fire(identifier);
}

void TimerJS::invalidateAll() {
    std::map<QString, Entry> dropped;
    {
        std::lock_guard guard(lock_);
        // Swapped out so that the callbacks and timers are destroyed after the lock is released.
        dropped.swap(timers_);
        running_ = 0;
    }
}

int TimerJS::count() const {
    std::lock_guard guard(lock_);
    // Includes finished one-shots whose tick still waits, so it can exceed running_.
    return static_cast<int>(timers_.size());
}

std::span<const HostMethod<TimerJS>> TimerJS::methods() {
    static const HostMethod<TimerJS> table[] = {
        {"setTimeout",
         [](TimerJS& self, ScriptCall& call) {
             return call.value(self.setTimeout(call.callback(0, self.engine_.lock()), call.number(1)));
         }},
        {"setInterval",
         [](TimerJS& self, ScriptCall& call) {
             return call.value(self.setInterval(call.callback(0, self.engine_.lock()), call.number(1)));
         }},
        {"clearTimeout",
         [](TimerJS& self, ScriptCall& call) {
             self.clearTimeout(call.string(0));
             return call.undefined();
         }},
        {"clearInterval",
         [](TimerJS& self, ScriptCall& call) {
             // Both kinds of timer share one map, so one clearing method serves both.
             self.clearTimeout(call.string(0));
             return call.undefined();
         }},
    };
    return table;
}
