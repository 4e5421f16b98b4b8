#include "Plugin/JSEngine/TimerJS.h"

#include <QTimer>
#include <QUuid>
#include <climits>
#include <cmath>

#include "Plugin/JSEngine/ScriptCallback.h"
#include "Util/MainThread.h"

namespace {

// Event-loop timers count whole milliseconds. A repeating timer waits at least
// one, so that an interval of 0 cannot spin the main thread.
int timerInterval(double milliseconds, bool repeats) {
    const int floor = repeats ? 1 : 0;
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
        auto timer = std::make_unique<QTimer>();
        timer->setTimerType(Qt::PreciseTimer);
        timer->setSingleShot(!repeats);
        timer->setInterval(interval);
        QObject::connect(timer.get(), &QTimer::timeout, [self = self.get(), identifier] { self->fire(identifier); });
        timer->start();
        self->timers_.insert_or_assign(identifier, Entry{std::move(timer), callback, repeats, false});
    });
    return identifier;
}

void TimerJS::fire(const QString& identifier) {
    const auto it = timers_.find(identifier);
    if (it == timers_.end() || it->second.finished) return;
    Entry& entry = it->second;
    if (!entry.repeats) {
        entry.finished = true;
        entry.timer->stop();
    }
    // The callback may clear this or other timers; keep it alive through the call.
    const std::shared_ptr<ScriptCallback> callback = entry.callback;
    if (callback) callback->call();
}

void TimerJS::clearTimeout(const QString& identifier) {
    postToMain([self = shared_from_this(), identifier] { self->timers_.erase(identifier); });
}

void TimerJS::fireAllAfterWake() {
    QStringList pending;
    for (const auto& [identifier, entry] : timers_) pending.append(identifier);
    for (const QString& identifier : pending) fire(identifier);
}

void TimerJS::invalidateAll() {
    postToMain([self = shared_from_this()] { self->timers_.clear(); });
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
