/*
 * Carries a plugin's status item from script to service and its clicks back. Both script methods
 * build a full set of data and end in one private send, which passes it to the menu-bar service
 * together with a writer tied to this engine and answers the callback from the update's outcome.
 * Clicks arrive through the notification center, are filtered by plugin, and become script events.
 */
#include "Plugin/JSEngine/Handler/MenuBarHandler.h"

#include "Plugin/JSEngine/Handler/EngineWriter.h"
#include "Plugin/JSEngine/Handler/SurfaceUpdateAnswer.h"
#include "Plugin/JSEngine/JSEngine.h"
#include "Plugin/JSEngine/ScriptModel.h"
#include "Plugin/JSEngine/ScriptValue.h"
#include "Plugin/SurfaceData/ShownText.h"
#include "Service/MenuBarService.h"
#include "Util/Log.h"
#include "Util/NotificationCenter.h"
#include "Util/VxAppNotifications.h"

using SurfaceData::MenuBarData;

namespace {

// Goes with the length limit below into the model conversion of `_setMenuBar`; a new shown text
// key belongs in this list.
constexpr const char* kShownKeys[] = {"text"};
constexpr ShownTexts kShownTexts{kShownKeys, SurfaceData::kMaxReadTextLength};

}  // namespace

MenuBarHandler::MenuBarHandler(QString identifier, std::weak_ptr<JSEngine> engine,
                               std::shared_ptr<const ModuleServices> services)
    : ServedModule(std::move(identifier), std::move(engine), std::move(services)) {
    // The closure holds only what it needs, so the subscription may outlive nothing but the bag.
    disposeBag_.add(
        this->services()
            .notificationCenter()
            .notifications(VxAppNotification::menuBarClicked)
            .subscribe([identifier = this->identifier(),
                        weakEngine = std::weak_ptr<JSEngine>(this->engine())](const Notification& notification) {
                const auto click = VxAppNotification::MenuBarClicked::from(notification);
                // Every plugin's handler receives every click, so the identifier decides whose it
                // is.
                if (!click || click->pluginID != identifier) return;
                // The engine is held weakly, so a click after the plugin has gone does nothing.
                if (const auto engine = weakEngine.lock()) {
                    engine->fireEvent(QStringLiteral("onClick"), {}, QString::fromLatin1(kName), click->uniqueID);
                }
            }));
}

void MenuBarHandler::setMenuBar(const std::optional<MenuBarData>& data,
                                const std::shared_ptr<ScriptCallback>& callback) {
    // Refused data ends here, so the service keeps what it had.
    if (!data) {
        answerInvalidJSON(callback, identifier());
        return;
    }
    send(*data, callback);
}

// Starts from the data the service holds for this plugin, so the other fields, such as the text,
// survive an icon change.
void MenuBarHandler::setIcon(const QString& iconPath, const std::shared_ptr<ScriptCallback>& callback) {
    // Read and write are two steps: a concurrent setMenuBar of the same plugin may be overwritten.
    MenuBarData data = services().menuBar().menuBarData(identifier()).value_or(MenuBarData{});
    // The path is checked against the plugin folder when the icon is drawn.
    data.icon = iconPath;
    send(data, callback);
}

void MenuBarHandler::send(const MenuBarData& data, const std::shared_ptr<ScriptCallback>& callback) {
    answerUpdate(services().menuBar().update(data, identifier(), engineWriter(services().registry(), engine())),
                 callback, identifier());
}

std::span<const HostMethod<MenuBarHandler>> MenuBarHandler::methods() {
    // Must stay static: the returned span points into this table and outlives the call.
    static const HostMethod<MenuBarHandler> table[] = {
        {"_setMenuBar",
         [](MenuBarHandler& self, ScriptCall& call) {
             logVerbose(QStringLiteral("jsonObject: ") + script::describe(call.context(), call.argument(0)));
             const std::optional<MenuBarData> data = call.model<MenuBarData>(0, &kShownTexts);
             // After a conversion that threw, neither the service nor the callback is reached, and
             // the exception is left to the script.
             if (!call.threw()) self.setMenuBar(data, call.callback(1, self.engine()));
             return call.undefined();
         }},
        {"_setIcon",
         [](MenuBarHandler& self, ScriptCall& call) {
             const QString path = call.string(0);
             if (!call.threw()) self.setIcon(path, call.callback(1, self.engine()));
             return call.undefined();
         }},
    };
    return table;
}
