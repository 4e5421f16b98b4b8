#include "Plugin/JSEngine/Handler/TavoHandler.h"

#include <QDesktopServices>
#include <QJsonDocument>
#include <QUrl>

#include "Plugin/JSEngine/JSEngine.h"
#include "Plugin/JSEngine/ScriptCallback.h"
#include "Service/VxAppNotifications.h"
#include "Plugin/JSEngine/ScriptValue.h"
#include "Util/Log.h"
#include "Util/MainThread.h"
#include "Util/NotificationCenter.h"
#include "Util/TextFormatting.h"

std::shared_ptr<TavoHandler> TavoHandler::create(const QString& identifier, std::weak_ptr<JSEngine> engine) {
    auto handler = std::make_shared<TavoHandler>(identifier, std::move(engine));
    handler->registerNotifications();
    return handler;
}

TavoHandler::~TavoHandler() { logDebug(QStringLiteral("TavoHandler Deinit")); }

void TavoHandler::registerNotifications() {
    const std::weak_ptr<TavoHandler> weakSelf = std::static_pointer_cast<TavoHandler>(shared_from_this());
    const std::pair<QString, QString> events[] = {
        {VxAppNotification::tavoOnLoad, QStringLiteral("load")},
        {VxAppNotification::tavoOnUnload, QStringLiteral("unload")},
        {VxAppNotification::tavoOnQuery, QStringLiteral("query")},
    };
    for (const auto& [notificationName, eventName] : events) {
        disposeBag_.add(NotificationCenter::defaultCenter().notifications(notificationName).subscribe(
            [weakSelf, eventName](const Notification& notification) {
                if (const auto self = weakSelf.lock()) self->fireLifecycleEvent(notification, eventName);
            }));
    }
}

void TavoHandler::fireLifecycleEvent(const Notification& notification, const QString& eventName) {
    const QVariantMap& info = notification.userInfo;
    if (!info.contains(VxAppNotification::tavoKeyPluginID) ||
        info.value(VxAppNotification::tavoKeyPluginID).toString() != identifier()) {
        return;
    }
    QVariantList params;
    if (notification.name == VxAppNotification::tavoOnQuery) {
        if (!info.contains(VxAppNotification::tavoKeyQuery) || !info.contains(VxAppNotification::tavoKeyKeyword)) {
            return;
        }
        params = {info.value(VxAppNotification::tavoKeyQuery).toString(),
                  info.value(VxAppNotification::tavoKeyKeyword).toString()};
    }
    logDebug(QStringLiteral("will fire event: ") + notification.name);
    if (const auto engine = this->engine()) engine->fireEvent(eventName, params, QStringLiteral("tavo"), QString());
}

void TavoHandler::returnString(const QString& text) {
    pluginVerbose(QStringLiteral("$.return: ") + text + QLatin1Char(')'), identifier());
    postToMain([text] {
        NotificationCenter::defaultCenter().post(VxAppNotification::tavoHandlerOutput,
                                                 {{VxAppNotification::tavoHandlerOutput, text}});
    });
}

void TavoHandler::returnObj(const QVariant& object) const {
    if (object.typeId() != QMetaType::QVariantMap) {
        logError(QStringLiteral("Output obj is nil!"));
        return;
    }
    const QByteArray json = QJsonDocument::fromVariant(object).toJson(QJsonDocument::Compact);
    pluginVerbose(QStringLiteral("$.return: ") + QString::fromUtf8(json) + QLatin1Char(')'), identifier());
}

std::span<const HostMethod<TavoHandler>> TavoHandler::methods() {
    static const HostMethod<TavoHandler> table[] = {
        {"returnString",
         [](TavoHandler& self, ScriptCall& call) {
             self.returnString(call.string(0));
             return call.undefined();
         }},
        {"returnObj",
         [](TavoHandler& self, ScriptCall& call) {
             self.returnObj(script::toVariant(call.context(), call.argument(0)));
             return call.undefined();
         }},
        {"_pluginIdentifier", [](TavoHandler& self, ScriptCall& call) { return call.value(self.identifier()); }},
        {"_formatBytes",
         [](TavoHandler&, ScriptCall& call) {
             return call.value(formatBytes(static_cast<qint64>(call.number(0))));
         }},
        {"_openURL",
         [](TavoHandler&, ScriptCall& call) {
             const QUrl url(call.string(0));
             return call.value(url.isValid() && !url.isEmpty() && QDesktopServices::openUrl(url));
         }},
        {"_runAppleScript",
         [](TavoHandler& self, ScriptCall& call) {
             // There is no AppleScript on this system; the script learns it through its callback.
             if (const auto callback = call.callback(1, self.engine())) {
                 callback->call({QStringLiteral("Failed to execute apple script: AppleScript is not available "
                                                "on this system.")});
             }
             return call.undefined();
         }},
        {"require",
         [](TavoHandler& self, ScriptCall& call) {
             const auto engine = self.engine();
             if (!engine) {
                 logError(QStringLiteral("engine is nil!"));
                 return call.undefined();
             }
             const QString name = call.string(0);
             return call.threw() ? call.undefined() : engine->require(name);
         }},
    };
    return table;
}
