/*
 * Reports the machine's connection kind on request and forwards its changes. The two script
 * methods read the application's current value at each call and keep no copy, while the
 * subscription made in the constructor turns change notices into script events for as long as the
 * engine lives.
 */
#include "Plugin/JSEngine/Handler/NetHandler.h"

#include "Plugin/JSEngine/JSEngine.h"
#include "Service/VxApp.h"
#include "Util/Log.h"
#include "Util/NotificationCenter.h"
#include "Util/VxAppNotifications.h"

NetHandler::NetHandler(QString identifier, std::weak_ptr<JSEngine> engine,
                       std::shared_ptr<const ModuleServices> services)
    : ServedModule(std::move(identifier), std::move(engine), std::move(services)) {
    // Every notice after this moment is news: the application posts changes only,
    // never the value it already held.
    disposeBag_.add(
        this->services()
            .notificationCenter()
            .notifications(VxAppNotification::netChange)
            .subscribe([weakEngine = std::weak_ptr<JSEngine>(this->engine())](const Notification& notification) {
                const auto change = VxAppNotification::NetChange::from(notification);
                if (!change) return;
                logDebug(QStringLiteral("will fire event: ") + notification.name);
                if (const auto engine = weakEngine.lock()) {
                    // Network state belongs to no single plugin, so there is no identifier check
                    // and the object id is empty.
                    engine->fireEvent(QStringLiteral("change"), {change->networkType}, QString::fromLatin1(kName),
                                      QString());
                }
            }));
}

QString NetHandler::effectiveType() const { return caseName(services().app().networkType.value()); }

// Relies on the numeric order of the enum: values 0 and 1 count as unreachable and anything above
// as reachable, so inserting or reordering cases changes this answer.
bool NetHandler::isReachable() const { return static_cast<int>(services().app().networkType.value()) > 1; }

std::span<const HostMethod<NetHandler>> NetHandler::methods() {
    static const HostMethod<NetHandler> table[] = {
        {"_effectiveType", [](NetHandler& self, ScriptCall& call) { return call.value(self.effectiveType()); }},
        {"_isReachable", [](NetHandler& self, ScriptCall& call) { return call.value(self.isReachable()); }},
    };
    return table;
}
