/*
 * Links one plugin's mini-window item with the mini-window service in both directions. A script
 * call is turned into item data, offered to the service and, once accepted, kept as the current
 * item under a lock, where the service can read it without entering the script. In the other
 * direction, notifications about clicks and switches are matched to the plugin and fired as script
 * events. Hiding the window bypasses the item altogether.
 */
#include "Plugin/JSEngine/Handler/MiniWindowHandler.h"

#include "Plugin/JSEngine/Handler/EngineWriter.h"
#include "Plugin/JSEngine/JSEngine.h"
#include "Plugin/JSEngine/ScriptCallback.h"
#include "Plugin/JSEngine/ScriptModel.h"
#include "Plugin/JSEngine/ScriptValue.h"
#include "Service/MiniWinService.h"
#include "Service/VxApp.h"
#include "Util/Log.h"
#include "Util/MainThread.h"
#include "Util/NotificationCenter.h"
#include "Util/VxAppNotifications.h"

namespace {

const QString kModuleName = QString::fromLatin1(MiniWindowHandler::kName);

struct ScriptEvent {
    QString name;
    QVariantList params;
};

// The overloads of this function map a notification's payload type to its event, so forwarding
// another kind of notification needs only one more overload.
ScriptEvent scriptEvent(const VxAppNotification::MiniWinClicked&) { return {QStringLiteral("onClick"), {}}; }

// The new switch state is the event's single parameter.
ScriptEvent scriptEvent(const VxAppNotification::MiniWinSwitchChanged& change) {
    return {QStringLiteral("Accessory.onValueChange"), {change.isOn}};
}

// Turns the mini window's notifications about one plugin's item into that
// plugin's script events; notifications about other plugins are left alone.
// Holds the engine weakly: nothing fires once the plugin has gone.
template <typename Payload>
rx::Disposable forwardToScript(NotificationCenter& center, const QString& notification, const QString& identifier,
                               const std::weak_ptr<JSEngine>& weakEngine) {
    return center.notifications(notification).subscribe([identifier, weakEngine](const Notification& posted) {
        const std::optional<Payload> payload = Payload::from(posted);
        // Drops a posting whose payload cannot be read as this type, as well as one about another
        // plugin's item.
        if (!payload || payload->pluginID != identifier) return;
        const ScriptEvent event = scriptEvent(*payload);
        logDebug(QStringLiteral("will fire event: ") + posted.name);
        if (const std::shared_ptr<JSEngine> engine = weakEngine.lock())
            engine->fireEvent(event.name, event.params, kModuleName, payload->uniqueID);
    });
}

}  // namespace

// The engine pointer is copied into the base rather than moved, because the body still passes it
// to both subscriptions.
MiniWindowHandler::MiniWindowHandler(QString identifier, std::weak_ptr<JSEngine> engine,
                                     std::shared_ptr<const ModuleServices> services)
    : ServedModule(identifier, engine, std::move(services)) {
    using namespace VxAppNotification;
    NotificationCenter& center = this->services().notificationCenter();
    disposeBag_.add(forwardToScript<MiniWinClicked>(center, miniWinClicked, this->identifier(), engine));
    disposeBag_.add(forwardToScript<MiniWinSwitchChanged>(center, miniWinSwitchChanged, this->identifier(), engine));
}

// Works in a fixed order: convert the item, fetch the callback, let the service decide, then
// record the item and answer. It is const, so the recorded item and its lock are mutable members.
void MiniWindowHandler::update(ScriptCall& call, bool noUpdateEmits) const {
    logVerbose(QStringLiteral("jsonObject: ") + script::describe(call.context(), call.argument(0)));
    const std::optional<SurfaceData::MiniWinData> data = call.model<SurfaceData::MiniWinData>(0);
    if (call.threw()) return;
    const std::shared_ptr<ScriptCallback> callback = call.callback(1, engine());
    // This closure and the handlers below capture locals by reference. That holds only while the
    // service answers before this method returns; a later answer would need copies.
    const auto answer = [&callback](const QVariant& outcome) {
        if (callback) callback->call({outcome});
    };
    if (!data) {
        pluginError(QStringLiteral("Invalid json data."), identifier());
        answer(QStringLiteral("Invalid json data."));
        return;
    }
    // The service answers during the subscription, on this thread.
    services()
        .miniWindow()
        .update(*data, identifier(), noUpdateEmits, engineWriter(services().registry(), engine()))
        .subscribe(
            [&](const rx::Unit&) {
                {
                    // The lock covers the assignment alone and is released before the callback is
                    // called, so no outside code runs while it is held.
                    std::lock_guard guard(currentLock_);
                    // Stored only on success, so after a failed update readers still get the item
                    // accepted before it.
                    current_ = data;
                }
                answer(QVariant::fromValue(nullptr));
            },
            [&answer](const VxError& error) {
                logError(describeError(error));
                answer(QStringLiteral("Failed to update db."));
            });
}

// Returns a copy made under the lock, so the caller can use it while a later update replaces the
// original.
std::optional<SurfaceData::MiniWinData> MiniWindowHandler::getJSData() const {
    std::lock_guard guard(currentLock_);
    if (!current_) logError(QStringLiteral("this.data is undefined."));
    return current_;
}

std::span<const HostMethod<MiniWindowHandler>> MiniWindowHandler::methods() {
    // _setMiniWindow(item, callback) publishes the change; _updateMiniWindow
    // stores it for the next rebuild of the list.
    static const HostMethod<MiniWindowHandler> table[] = {
        {"_setMiniWindow",
         [](MiniWindowHandler& self, ScriptCall& call) {
             self.update(call, false);
             return call.undefined();
         }},
        {"_updateMiniWindow",
         [](MiniWindowHandler& self, ScriptCall& call) {
             self.update(call, true);
             return call.undefined();
         }},
        {"_hideMiniWindow",
         [](MiniWindowHandler& self, ScriptCall& call) {
             // Window work belongs on the main thread; scripts never run there.
             postToMain([services = self.sharedServices()] { services->app().hideMiniWindow(); });
             return call.undefined();
         }},
    };
    return table;
}
