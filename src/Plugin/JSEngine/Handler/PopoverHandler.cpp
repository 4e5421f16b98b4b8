/*
 * Stores a plugin's popover content and turns the application's popover notifications into script
 * events. Content comes in through `update`, which answers the script's callback before it
 * returns. Events take the other path: `registerNotifications` subscribes to each name in
 * `kRoutes`, and `fireEvent` drops those meant for other plugins, then looks up the script's event
 * name in the same table. A new event therefore needs its row there, and a branch in `fireEvent`
 * if it carries parameters or an object id.
 */
#include "Plugin/JSEngine/Handler/PopoverHandler.h"

#include <algorithm>

#include "Plugin/JSEngine/Handler/EngineWriter.h"
#include "Plugin/JSEngine/JSEngine.h"
#include "Plugin/JSEngine/ScriptCallback.h"
#include "Plugin/JSEngine/ScriptModel.h"
#include "Plugin/JSEngine/ScriptValue.h"
#include "Service/PopoverService.h"
#include "Util/Log.h"
#include "Util/NotificationCenter.h"
#include "Util/VxAppNotifications.h"

namespace {

const QString kInvalidJSON = QStringLiteral("Invalid json data.");

// The script event each notification becomes.
struct EventRoute {
    // A reference, so the name is read when it is used and not copied while static objects are
    // still being initialised.
    const QString& notification;
    QString event;
};

const EventRoute kRoutes[] = {
    {VxAppNotification::popoverClicked, QStringLiteral("onClick")},
    {VxAppNotification::popoverSwitchChanged, QStringLiteral("Accessory.onValueChange")},
    {VxAppNotification::popoverShow, QStringLiteral("show")},
    {VxAppNotification::popoverWillShow, QStringLiteral("willShow")},
    {VxAppNotification::popoverClose, QStringLiteral("close")},
    {VxAppNotification::popoverWillClose, QStringLiteral("willClose")},
};

// The callback is optional for the script, hence the check; its single argument is null on success
// or the failure's text.
void answer(const std::shared_ptr<ScriptCallback>& callback, const QVariant& value) {
    if (callback) callback->call({value});
}

}  // namespace

std::shared_ptr<PopoverHandler> PopoverHandler::create(const QString& identifier, std::weak_ptr<JSEngine> engine,
                                                       std::shared_ptr<const ModuleServices> services) {
    auto handler = std::make_shared<PopoverHandler>(identifier, std::move(engine), std::move(services));
    // Must follow construction: the subscriptions take a weak pointer from `shared_from_this`,
    // which is not available inside the constructor.
    handler->registerNotifications();
    return handler;
}

PopoverHandler::~PopoverHandler() { logDebug(QStringLiteral("deinit")); }

void PopoverHandler::update(ScriptCall& call, bool noUpdateEmits) {
    pluginVerbose(QStringLiteral("jsonObject: ") + script::describe(call.context(), call.argument(0)), identifier());
    const std::optional<SurfaceData::PopOver> popover = call.model<SurfaceData::PopOver>(0);
    // The script already has an exception to deal with, so neither the store nor the callback is
    // touched.
    if (call.threw()) return;
    const std::shared_ptr<ScriptCallback> callback = call.callback(1, engine());
    if (!popover) {
        pluginError(kInvalidJSON, identifier());
        answer(callback, kInvalidJSON);
        return;
    }
    // The service answers during the subscription, so there is nothing to keep:
    // holding each finished subscription would grow with every update.
    services()
        .popovers()
        .update(*popover, identifier(), noUpdateEmits, engineWriter(services().registry(), engine()))
        .subscribe([&](const rx::Unit&) { answer(callback, QVariant::fromValue(nullptr)); },
                   [&](const VxError& error) {
                       pluginError(error.message(), identifier());
                       answer(callback, QStringLiteral("Failed to update db."));
                   });
}

void PopoverHandler::registerNotifications() {
    // Weak, since the handler owns the bag that holds these subscriptions; a strong pointer in
    // them would keep it alive for good.
    const std::weak_ptr<PopoverHandler> weakSelf = std::static_pointer_cast<PopoverHandler>(shared_from_this());
    for (const EventRoute& route : kRoutes) {
        disposeBag_.add(services()
                            .notificationCenter()
                            .notifications(route.notification)
                            .subscribe([weakSelf](const Notification& notification) {
                                if (const auto self = weakSelf.lock()) self->fireEvent(notification);
                            }));
    }
}

void PopoverHandler::fireEvent(const Notification& notification) {
    using namespace VxAppNotification;
    // Read from every routed notification, clicks and switch changes included, because it carries
    // the plugin's id. Each handler hears the popovers of all plugins, and one without a readable
    // id is dropped.
    const auto visibility = PopoverVisibility::from(notification);
    if (!visibility || visibility->pluginID != identifier()) return;

    // Not checked against the end of the table, as the subscriptions are made from its rows.
    // Subscribing to a name outside `kRoutes` would break this.
    const auto route = std::find_if(std::begin(kRoutes), std::end(kRoutes),
                                    [&](const EventRoute& r) { return r.notification == notification.name; });
    // Both stay empty for opening and closing. A switch turned on with the id "wifi" fires
    // "Accessory.onValueChange" with the parameters [true] and the object id "wifi"; a click sends
    // the cell's id and no parameters.
    QVariantList params;
    QString objectID;
    if (notification.name == popoverClicked) {
        const auto click = PopoverClicked::from(notification);
        if (!click) return;
        objectID = click->cellUniqueID;
        logDebug(QStringLiteral("will fire event: ") + notification.name);
    } else if (notification.name == popoverSwitchChanged) {
        const auto change = PopoverSwitchChanged::from(notification);
        if (!change) return;
        objectID = change->acUniqueID;
        params = {change->isOn};
    }
    // The engine is held only weakly and may have gone by the time a notification arrives; the
    // event is then dropped.
    if (const auto engine = this->engine())
        engine->fireEvent(route->event, params, QString::fromLatin1(kName), objectID);
}

std::span<const HostMethod<PopoverHandler>> PopoverHandler::methods() {
    static const HostMethod<PopoverHandler> table[] = {
        {"_setPopover",
         [](PopoverHandler& self, ScriptCall& call) {
             // False lets an open popover reload with the new content; `_updatePopover` below
             // passes true and leaves it as it is.
             self.update(call, false);
             return call.undefined();
         }},
        {"_updatePopover",
         [](PopoverHandler& self, ScriptCall& call) {
             self.update(call, true);
             return call.undefined();
         }},
    };
    return table;
}
