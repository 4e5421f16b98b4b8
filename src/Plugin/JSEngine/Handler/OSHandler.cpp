/*
 * Answers a plugin's questions about processor, network and memory, and tells it of theme, sleep,
 * wake and volume changes. Rates need two readings, so those methods sample once, wait on a
 * main-thread timer and finish in a closure that runs only if the handler still exists. Memory and
 * theme are read at once. Setup takes two steps, construction and then observation, because the
 * subscriptions need a weak pointer to the finished object.
 */
#include "Plugin/JSEngine/Handler/OSHandler.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "Platform/MachHost.h"
#include "Platform/MenuMeterNetStats.h"
#include "Platform/SysConfService.h"
#include "Plugin/JSEngine/JSEngine.h"
#include "Plugin/JSEngine/ScriptCall.h"
#include "Plugin/JSEngine/ScriptCallback.h"
#include "Service/AppAppearance.h"
#include "Service/WorkspaceEvents.h"
#include "Util/Log.h"
#include "Util/MainThread.h"

namespace {

const QString kModuleName = QStringLiteral("os");
const QString kThemeChangeEvent = QStringLiteral("interfaceThemeChange");
const QString kNoCPUUsage = QStringLiteral("Failed to get cpu usage info.");
const QString kNoInterface = QStringLiteral("Can't get primary interface info.");
const QString kNoMemoryStats = QStringLiteral("Failed to get memory stats.");
const QString kNoAppleScript = QStringLiteral(
    "Failed to execute apple script: Switching the desktop's appearance is not available on this system.");

// Whole seconds; anything under one second (or not a number) waits one second,
// and the longest wait is what a timer can hold.
int intervalMilliseconds(double seconds) {
    // 24 days is 2,073,600 seconds, or 2,073,600,000 milliseconds, which fits a 32-bit int; 25
    // days would not.
    constexpr double kLongest = 24.0 * 24 * 60 * 60;
    // NaN is replaced first because the clamp cannot bring it into range. 2.9 becomes 2 and waits
    // 2000 ms; 0.4 becomes 0, is raised to 1 and waits 1000 ms.
    const double whole = std::isnan(seconds) ? 1.0 : std::trunc(seconds);
    return static_cast<int>(std::clamp(whole, 1.0, kLongest) * 1000);
}

// A success passes null first and the result second, as JSON text rather than an object; a failure
// passes its message as the only argument.
void answer(const std::shared_ptr<ScriptCallback>& callback, const QJsonObject& result,
            QJsonDocument::JsonFormat format) {
    if (!callback) return;
    callback->call({QVariant::fromValue(nullptr), QString::fromUtf8(QJsonDocument(result).toJson(format))});
}

void fail(const std::shared_ptr<ScriptCallback>& callback, const QString& message) {
    if (callback) callback->call({message});
}

}  // namespace

// Handlers are to be made here: observing calls shared_from_this, which works only once a shared
// pointer owns the object, so it cannot move into the constructor.
std::shared_ptr<OSHandler> OSHandler::create(const QString& identifier, const std::weak_ptr<JSEngine>& engine,
                                             const std::shared_ptr<const ModuleServices>& services) {
    // Services that are not supplied turn into empty files or null pointers, and the later code
    // checks the pointers before use. They are plain pointers, so what they point to must outlive
    // the handler.
    const Dependencies dependencies{
        .files = services->systemFiles ? services->systemFiles() : SystemFiles(),
        .workspace = services->workspace ? &services->workspace() : nullptr,
        .darkMode = services->appearance ? &services->appearance().isDarkMode : nullptr,
    };
    auto handler = std::make_shared<OSHandler>(identifier, engine, dependencies);
    handler->observeEvents();
    return handler;
}

OSHandler::OSHandler(QString identifier, std::weak_ptr<JSEngine> engine, Dependencies dependencies)
    : ScriptModule(std::move(identifier), std::move(engine)), dependencies_(std::move(dependencies)) {}

void OSHandler::observeEvents() {
    // Subscriptions hold the handler weakly; a strong pointer would form a cycle through the
    // dispose bag and keep it alive for good.
    const std::weak_ptr<OSHandler> weakSelf = std::static_pointer_cast<OSHandler>(shared_from_this());
    if (dependencies_.darkMode != nullptr) {
        // The state at this moment is no change.
        disposeBag_.add(dependencies_.darkMode->asObservable().skip(1).subscribe([weakSelf](const bool&) {
            if (const auto self = weakSelf.lock()) {
                logDebug(QStringLiteral("will fire event: ") + kThemeChangeEvent);
                self->fire(kThemeChangeEvent, {});
            }
        }));
    }
    // Without a workspace there is neither a sleep hold nor any of its events, and the rest of the
    // module works on.
    if (WorkspaceEvents* workspace = dependencies_.workspace) {
        // Taken before subscribing and kept in a member, so the hold is already in place when the
        // first notice arrives.
        sleepHold_ = workspace->holdSleep();
        disposeBag_.add(workspace->notices().subscribe([weakSelf](const WorkspaceNotice& notice) {
            if (const auto self = weakSelf.lock()) self->fire(caseName(notice.event), notice.params);
        }));
    }
}

void OSHandler::fire(const QString& event, const QVariantList& params) const {
    if (const auto engine = this->engine()) engine->fireEvent(event, params, kModuleName, QStringLiteral(""));
}

// Returns at once. The work gets the handler as an argument instead of capturing it, so a plugin
// unloaded during the wait is not kept alive; its work is skipped and its callback is not called.
void OSHandler::afterInterval(double seconds, std::function<void(const OSHandler&)> work) const {
    const std::weak_ptr<const OSHandler> weakSelf = std::static_pointer_cast<const OSHandler>(shared_from_this());
    const int milliseconds = intervalMilliseconds(seconds);
    // A timer waits on the main thread; no worker sleeps through the interval.
    postToMain([weakSelf, milliseconds, work = std::move(work)] {
        QTimer::singleShot(milliseconds, QCoreApplication::instance(), [weakSelf, work] {
            if (const auto self = weakSelf.lock()) work(*self);
        });
    });
}

void OSHandler::cpuUsage(double seconds, std::shared_ptr<ScriptCallback> callback) const {
    // The ticks are a running count, so a single reading says nothing about current load. This one
    // is the baseline, and a failure here is answered without waiting.
    const auto first = MachHost(dependencies_.files).cpuUsageTick();
    if (!first) {
        pluginError(kNoCPUUsage, identifier());
        fail(callback, kNoCPUUsage);
        return;
    }
    // The baseline is copied into the closure, so overlapping calls each measure from their own
    // start.
    afterInterval(seconds, [first = *first, callback](const OSHandler& self) {
        const auto second = MachHost(self.dependencies_.files).cpuUsageTick();
        if (!second) {
            pluginError(kNoCPUUsage, self.identifier());
            fail(callback, kNoCPUUsage);
            return;
        }
        answer(callback, cpuUsageBetween(first, *second).toJson(), QJsonDocument::Compact);
    });
}

// The sampler is created before the wait and shared with the closure, so the object made at the
// start also takes the reading at the end.
void OSHandler::netStat(double seconds, std::shared_ptr<ScriptCallback> callback) const {
    auto sampler = std::make_shared<MenuMeterNetStats>(dependencies_.files);
    // The interface is fixed now: a change during the interval does not move the report.
    const QString interface = SysConfService(dependencies_.files).primaryInterfaceName();
    // Derived from the wait itself, so the reading is told the time the timer was set for: a
    // request for 2.9 seconds waits 2000 ms and passes 2.0, and one for 0 passes 1.0.
    const double interval = std::trunc(intervalMilliseconds(seconds) / 1000.0);
    afterInterval(seconds, [sampler, interface, interval, callback](const OSHandler& self) {
        logVerbose(QStringLiteral("self: OSHandler(%1)").arg(self.identifier()));
        const auto reading = sampler->netStatsForInterval(interval);
        // An interface that vanished during the wait, or was not found at the start, is missing
        // from the reading and ends in the same error.
        if (!reading || !reading->contains(interface)) {
            logError(kNoInterface);
            fail(callback, kNoInterface);
            return;
        }
        answer(callback, reading->value(interface).report(), QJsonDocument::Indented);
    });
}

// Memory figures are a state and not a rate, so one reading is enough and the callback is answered
// before this returns.
void OSHandler::memoryStats(const std::shared_ptr<ScriptCallback>& callback) const {
    const auto report = memoryReport(MachHost(dependencies_.files).memoryStats());
    if (!report) {
        logError(kNoMemoryStats);
        fail(callback, kNoMemoryStats);
        return;
    }
    answer(callback, *report, QJsonDocument::Indented);
}

bool OSHandler::interfaceThemeIsDark() const {
    // Without an appearance source the theme counts as light.
    return dependencies_.darkMode != nullptr && dependencies_.darkMode->value();
}

std::span<const HostMethod<OSHandler>> OSHandler::methods() {
    // Static because the span handed out refers to it. The timed methods take the seconds first
    // and the callback second; `_memoryStats` takes the callback alone.
    static const HostMethod<OSHandler> table[] = {
        {"_cpuUsage",
         [](OSHandler& self, ScriptCall& call) {
             const double seconds = call.number(0);
             self.cpuUsage(seconds, call.callback(1, self.engine()));
             return call.undefined();
         }},
        {"_netStat",
         [](OSHandler& self, ScriptCall& call) {
             const double seconds = call.number(0);
             self.netStat(seconds, call.callback(1, self.engine()));
             return call.undefined();
         }},
        {"_memoryStats",
         [](OSHandler& self, ScriptCall& call) {
             self.memoryStats(call.callback(0, self.engine()));
             return call.undefined();
         }},
        {"_interfaceThemeIsDark",
         [](OSHandler& self, ScriptCall& call) { return call.value(self.interfaceThemeIsDark()); }},
        {"_setInterfaceThemeToDark",
         [](OSHandler& self, ScriptCall& call) {
             // No desktop-neutral way exists to switch the appearance; the settings portal only reads it.
             logError(kNoAppleScript);
             // The refusal reaches the callback, the call's second argument, as an ordinary
             // failure message; nothing is thrown.
             fail(call.callback(1, self.engine()), kNoAppleScript);
             return call.undefined();
         }},
    };
    return table;
}
