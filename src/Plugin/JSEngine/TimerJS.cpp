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

// One plugin's timers share the main thread with everything else: a repeating
// timer waits at least 10 ms and a one-shot timer 1 ms (a timer re-armed from its
// own callback cannot spin), and at most 64 run at once.
constexpr int kMaxRunningTimers = 64;

int timerInterval(double milliseconds, bool repeats) {
    const int floor = repeats ? 10 : 1;
    if (std::isnan(milliseconds) || milliseconds <= floor) return floor;
    if (milliseconds >= static_cast<double>(INT_MAX)) return INT_MAX;
    return static_cast<int>(std::lround(milliseconds));
}

}  // namespace

TimerJS::~TimerJS() = default;

QString TimerJS::setTimeout(std::shared_ptr<ScriptCallback> callback, double milliseconds) {
    return schedule(std::move(callback), milliseconds, false);
}

QString TimerJS::setInterval(std::shared_ptr<ScriptCallback> callback, double milliseconds) {
    return schedule(std::move(callback), milliseconds, true);
}

QString TimerJS::schedule(std::shared_ptr<ScriptCallback> callback, double milliseconds, bool repeats) {
    const QString identifier = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    const int interval = timerInterval(milliseconds, repeats);
    postToMain([self = shared_from_this(), identifier, callback = std::move(callback), interval, repeats] {
        if (self->running_ >= kMaxRunningTimers) {
            if (!std::exchange(self->toldTooMany_, true)) {
                const std::shared_ptr<JSEngine> engine = self->engine_.lock();
                pluginError(QStringLiteral("Too many timers: at most %1 run at once; new ones do not start.")
                                .arg(kMaxRunningTimers),
                            engine ? engine->identifier() : QString());
            }
            return;
        }
        auto timer = std::make_unique<QTimer>();
        // A timeout never comes before its delay. A repeating timer may shift each call by up to
        // 5 %, so that the ticks of every plugin wake the host together.
        timer->setTimerType(repeats ? Qt::CoarseTimer : Qt::PreciseTimer);
        timer->setSingleShot(!repeats);
        timer->setInterval(interval);
        QObject::connect(timer.get(), &QTimer::timeout, [self = self.get(), identifier] { self->fire(identifier); });
        timer->start();
        self->timers_.insert_or_assign(identifier, Entry{std::move(timer), callback, repeats, false});
        ++self->running_;
    });
    return identifier;
}

void TimerJS::fire(const QString& identifier) {
    const auto it = timers_.find(identifier);
    if (it == timers_.end() || it->second.finished || it->second.waiting) return;
    Entry& entry = it->second;
    if (!entry.repeats) {
        entry.finished = true;
        entry.timer->stop();
        --running_;
    }
    const std::shared_ptr<JSEngine> engine = engine_.lock();
    if (!engine || !entry.callback) return;
    entry.waiting = true;
    const bool queued = engine->callScript([weak = weak_from_this(), identifier] {
        if (const std::shared_ptr<TimerJS> self = weak.lock()) self->tick(identifier);
    });
    // The call may have run already and changed the table.
    if (const auto again = timers_.find(identifier); !queued && again != timers_.end()) {
        again->second.waiting = false;
        if (again->second.finished) forget(again);
    }
}

void TimerJS::tick(const QString& identifier) {
    const auto it = timers_.find(identifier);
    if (it == timers_.end()) return;
    it->second.waiting = false;
    // The callback may clear this or other timers; keep it alive through the call.
    const std::shared_ptr<ScriptCallback> callback = it->second.callback;
    if (it->second.finished) forget(it);
    callback->call();
}

void TimerJS::forget(std::map<QString, Entry>::iterator it) {
    // Its timeout may be what is running now.
    it->second.timer.release()->deleteLater();
    timers_.erase(it);
}

void TimerJS::clearTimeout(const QString& identifier) {
    postToMain([self = shared_from_this(), identifier] {
        const auto it = self->timers_.find(identifier);
        if (it == self->timers_.end()) return;
        if (!it->second.finished) --self->running_;
        self->timers_.erase(it);
    });
}

void TimerJS::fireAllAfterWake() {
    QStringList pending;
    for (const auto& [identifier, entry] : timers_) pending.append(identifier);
    for (const QString& identifier : pending) fire(identifier);
}

void TimerJS::invalidateAll() {
    postToMain([self = shared_from_this()] {
        self->timers_.clear();
        self->running_ = 0;
    });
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
             self.clearTimeout(call.string(0));
             return call.undefined();
         }},
    };
    return table;
}
