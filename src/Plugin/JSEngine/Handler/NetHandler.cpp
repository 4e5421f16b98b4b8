#include "Plugin/JSEngine/Handler/NetHandler.h"

#include "Plugin/JSEngine/JSEngine.h"
#include "Service/VxApp.h"
#include "Util/Log.h"
#include "Util/NotificationCenter.h"
#include "Util/VxAppNotifications.h"

NetHandler::NetHandler(QString identifier, std::weak_ptr<JSEngine> engine)
    : ScriptModule(std::move(identifier), std::move(engine)) {
    // Every notice after this moment is news: the application posts changes only,
    // never the value it already held.
    disposeBag_.add(
        NotificationCenter::defaultCenter()
            .notifications(VxAppNotification::netChange)
            .subscribe([weakEngine = std::weak_ptr<JSEngine>(this->engine())](const Notification& notification) {
                const auto change = VxAppNotification::NetChange::from(notification);
                if (!change) return;
                logDebug(QStringLiteral("will fire event: ") + notification.name);
                if (const auto engine = weakEngine.lock()) {
                    engine->fireEvent(QStringLiteral("change"), {change->networkType}, QString::fromLatin1(kName),
                                      QString());
                }
            }));
}

QString NetHandler::effectiveType() { return caseName(VxApp::shared().networkType.value()); }

bool NetHandler::isReachable() { return static_cast<int>(VxApp::shared().networkType.value()) > 1; }

std::span<const HostMethod<NetHandler>> NetHandler::methods() {
    static const HostMethod<NetHandler> table[] = {
        {"_effectiveType", [](NetHandler&, ScriptCall& call) { return call.value(effectiveType()); }},
        {"_isReachable", [](NetHandler&, ScriptCall& call) { return call.value(isReachable()); }},
    };
    return table;
}
