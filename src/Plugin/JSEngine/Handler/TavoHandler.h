#pragma once
// The root module object of every plugin context, bound as `tavo`: `require`,
// results handed back, the plugin identifier, and the lifecycle events
// "load", "unload" and "query" delivered to the script.
#include "Plugin/JSEngine/Handler/ServedModule.h"
#include "Util/Rx/Disposable.h"

#include <QUrl>
#include <functional>
#include <optional>

struct Notification;
class ScriptCallback;

class TavoHandler final : public ServedModule<TavoHandler> {
  public:
    static constexpr const char* kName = "tavo";
    static constexpr const char* kScriptFile = "common.js";

    // Made only through here, so that it can observe the lifecycle notifications.
    static std::shared_ptr<TavoHandler> create(const QString& identifier, std::weak_ptr<JSEngine> engine,
                                               std::shared_ptr<const ModuleServices> services);
    ~TavoHandler() override;

    static std::span<const HostMethod<TavoHandler>> methods();

    void returnString(const QString& text);
    void returnObj(const QVariant& object) const;
    // Runs the command with bash in the plugin folder, after this plugin's earlier
    // commands (a queue of the plugin's own waits for each); the callback gets
    // (null, output) or (message) in a later call of the plugin.
    void runCommand(const QString& command, double timeout, std::shared_ptr<ScriptCallback> callback);
    // Reads the RSS feed at the address; the callback gets (null, the channel as
    // JSON text) or (message) in a later call of the plugin.
    void parseFeed(const QString& urlText, std::shared_ptr<ScriptCallback> callback);
    // "system": a desktop notification; anything else: the toast shows the title.
    void postNotification(const QString& type, const QString& title, const std::optional<QString>& body) const;
    // Hands the address in the text to the desktop; false for text that gives none.
    static bool openURL(const QString& text);
    // What opens addresses: the desktop's handler unless a test replaced it.
    static std::function<bool(const QUrl&)>& urlOpener();

    using ServedModule::ServedModule;

  private:
    void registerNotifications();
    void fireLifecycleEvent(const Notification& notification, const QString& eventName);

    rx::DisposeBag disposeBag_;
};
