/*
 * Gives a plugin the machine's battery records, watches for power changes and switches the
 * display's sleep. `batteryInfo`, `otherBatteryInfo`, `watchPowerChange` and `unwatchPowerChange`
 * post their work to the main thread, while `advancedBatteryInfo` and `putDisplayToSleep` ask the
 * power service on the calling thread and answer before returning. Battery records reach the
 * script as JSON text after a null error. The watch keeps one observer and one callback per
 * handler, and the observer is removed by `unwatchPowerChange` or the destructor, both through
 * `stopObserving`.
 */
#include "Plugin/JSEngine/Handler/PowerManagementHandler.h"

#include <QJsonArray>
#include <QJsonDocument>

#include "Platform/IOPMService.h"
#include "Plugin/JSEngine/ScriptCall.h"
#include "Plugin/JSEngine/ScriptCallback.h"
#include "SystemMonitor/BatteryRecords.h"
#include "Util/Log.h"
#include "Util/MainThread.h"

namespace {

// Error-first: null, then the JSON text. Missing data is answered with default or empty records,
// so this never passes an error.
void answer(const std::shared_ptr<ScriptCallback>& callback, const QByteArray& json) {
    if (callback) callback->call({QVariant::fromValue(nullptr), QString::fromUtf8(json)});
}

}  // namespace

std::shared_ptr<PowerManagementHandler> PowerManagementHandler::create(
    const QString& identifier, const std::weak_ptr<JSEngine>& engine,
    const std::shared_ptr<const ModuleServices>& services) {
    // Each service is optional in the table, so its entry is tested before it is called; a null
    // pointer then stands for its absence in the methods below.
    return std::make_shared<PowerManagementHandler>(
        identifier, engine,
        Dependencies{services->power ? &services->power() : nullptr,
                     services->notificationCenter ? &services->notificationCenter() : nullptr});
}

PowerManagementHandler::PowerManagementHandler(QString identifier, std::weak_ptr<JSEngine> engine,
                                               Dependencies dependencies)
    : ScriptModule(std::move(identifier), std::move(engine)), dependencies_(dependencies) {}

// The notification center would otherwise keep an observer for a handler that no longer exists.
PowerManagementHandler::~PowerManagementHandler() { stopObserving(); }

void PowerManagementHandler::batteryInfo(const std::shared_ptr<ScriptCallback>& callback) const {
    // UPower is asked from the main thread and its answer goes through the plugin's queue.
    postToMain([power = dependencies_.power, identifier = identifier(), callback] {
        const auto reply = [identifier, callback](const std::optional<QVariantMap>& source) {
            // A machine without a battery gives the record of its defaults.
            const QByteArray json =
                QJsonDocument(batteryInfoRecord(source.value_or(QVariantMap()))).toJson(QJsonDocument::Compact);
            pluginDebug(QStringLiteral("Battery Info: ") + QString::fromUtf8(json), identifier);
            answer(callback, json);
        };
        // The service may call `reply` later, which is why `reply` holds copies of the identifier
        // and the callback and no references to this turn's locals.
        if (power) return power->batteryInfo(reply);
        reply(std::nullopt);
    });
}

void PowerManagementHandler::advancedBatteryInfo(const std::shared_ptr<ScriptCallback>& callback) const {
    // No service and no reading both end as an empty map, from which the record is built.
    const auto source = dependencies_.power ? dependencies_.power->advancedBatteryInfo() : std::nullopt;
    const QByteArray json =
        QJsonDocument(advancedBatteryInfoRecord(source.value_or(QVariantMap()))).toJson(QJsonDocument::Compact);
    pluginVerbose(QStringLiteral("Battery Info: ") + QString::fromUtf8(json), identifier());
    answer(callback, json);
}

void PowerManagementHandler::otherBatteryInfo(const std::shared_ptr<ScriptCallback>& callback) const {
    postToMain([power = dependencies_.power, callback] {
        const auto reply = [callback](const QList<QVariantMap>& devices) {
            answer(callback, QJsonDocument(otherBatteryRecords(devices)).toJson(QJsonDocument::Indented));
        };
        if (power) return power->otherBatteryInfo(reply);
        // Without a service the script still gets an answer, built from an empty list of devices,
        // so it is not left waiting.
        reply({});
    });
}

void PowerManagementHandler::putDisplayToSleep(bool asleep, const std::shared_ptr<ScriptCallback>& callback) const {
    const bool switched = dependencies_.power && dependencies_.power->putDisplayToSleep(asleep);
    // One boolean alone, not error-first like the battery methods. It is false when there is no
    // service or the service reports failure.
    if (callback) callback->call({switched});
}

void PowerManagementHandler::watchPowerChange(std::shared_ptr<ScriptCallback> callback) {
    const std::weak_ptr<PowerManagementHandler> weakSelf =
        std::static_pointer_cast<PowerManagementHandler>(shared_from_this());
    // The weak pointer lets the handler go while this waits; the watch is then never set up.
    postToMain([weakSelf, callback = std::move(callback)] {
        const auto self = weakSelf.lock();
        if (!self) return;
        // Replaced on every call, while the observer is added once. The observer reads this field
        // when a change arrives, so watching with callback A and then B notifies only B, and once
        // per change.
        self->watcherCallback_ = callback;
        NotificationCenter* center = self->dependencies_.notifications;
        if (!self->observer_ && center != nullptr) {
            self->observer_ =
                center->addObserver(QLatin1String(IOPMService::kPowerSourceChanged), [weakSelf](const Notification&) {
                    const auto self = weakSelf.lock();
                    if (self && self->watcherCallback_) self->watcherCallback_->call({QVariant::fromValue(nullptr)});
                });
        }
        // Comes after the observer is in place, so a change announced as soon as the service
        // starts reporting is not missed.
        if (self->dependencies_.power) self->dependencies_.power->registerForPowerChange();
    });
}

void PowerManagementHandler::unwatchPowerChange() {
    const std::weak_ptr<PowerManagementHandler> weakSelf =
        std::static_pointer_cast<PowerManagementHandler>(shared_from_this());
    postToMain([weakSelf] {
        if (const auto self = weakSelf.lock()) self->stopObserving();
    });
}

void PowerManagementHandler::stopObserving() {
    // The exchange empties `observer_` before the removal, so a second call, such as the
    // destructor's after an unwatch, does nothing. A token exists only if a center was there to
    // give it, so `notifications` is not null here.
    if (const auto token = std::exchange(observer_, std::nullopt)) dependencies_.notifications->removeObserver(*token);
}

std::span<const HostMethod<PowerManagementHandler>> PowerManagementHandler::methods() {
    static const HostMethod<PowerManagementHandler> table[] = {
        {"_batteryInfo",
         [](PowerManagementHandler& self, ScriptCall& call) {
             self.batteryInfo(call.callback(0, self.engine()));
             return call.undefined();
         }},
        {"_advancedBatteryInfo",
         [](PowerManagementHandler& self, ScriptCall& call) {
             self.advancedBatteryInfo(call.callback(0, self.engine()));
             return call.undefined();
         }},
        {"_otherBatteryInfo",
         [](PowerManagementHandler& self, ScriptCall& call) {
             self.otherBatteryInfo(call.callback(0, self.engine()));
             return call.undefined();
         }},
        {"_privateAirPodsBatteryInfo",
         [](PowerManagementHandler& self, ScriptCall& call) {
             // Headsets report one level to the desktop, with no case, left or right: nothing to list.
             postToMain([callback = call.callback(0, self.engine())] {
                 answer(callback, QJsonDocument(QJsonArray()).toJson(QJsonDocument::Indented));
             });
             return call.undefined();
         }},
        {"_watchPowerChange",
         [](PowerManagementHandler& self, ScriptCall& call) {
             self.watchPowerChange(call.callback(0, self.engine()));
             return call.undefined();
         }},
        {"_unwatchPowerChange",
         [](PowerManagementHandler& self, ScriptCall& call) {
             self.unwatchPowerChange();
             return call.undefined();
         }},
        {"_putDisplayToSleep",
         [](PowerManagementHandler& self, ScriptCall& call) {
             // JavaScript's own truth rules apply and nothing can throw: 0 and undefined are
             // false, but the string "false" is true.
             const bool asleep = JSValueToBoolean(call.context(), call.argument(0));
             self.putDisplayToSleep(asleep, call.callback(1, self.engine()));
             return call.undefined();
         }},
    };
    return table;
}
