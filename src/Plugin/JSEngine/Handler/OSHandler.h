#pragma once
// The os module, bound as `_os`: processor, memory and network use sampled
// over an interval, the dark appearance, and the workspace's sleep, wake and
// volume events (module "os", object id ""). Results are JSON texts handed to
// error-first callbacks.
#include <QString>
#include <memory>

#include "Platform/SystemFiles.h"
#include "Plugin/JSEngine/Handler.h"
#include "Plugin/JSEngine/Handler/ModuleServices.h"
#include "Util/Rx/Disposable.h"
#include "Util/Rx/Relay.h"

class ScriptCallback;
class WorkspaceEvents;

class OSHandler final : public ScriptModule<OSHandler> {
  public:
    static constexpr const char* kName = "os";

    struct Dependencies {
        SystemFiles files;
        // Both optional, and outliving the module: without them there are no
        // workspace events, and the appearance is light and never changes.
        WorkspaceEvents* workspace = nullptr;
        const rx::Relay<bool>* darkMode = nullptr;
    };

    // With the table's kernel files (the machine's own without them), workspace
    // events and appearance, each optional as above.
    static std::shared_ptr<OSHandler> create(const QString& identifier, const std::weak_ptr<JSEngine>& engine,
                                             const std::shared_ptr<const ModuleServices>& services);
    OSHandler(QString identifier, std::weak_ptr<JSEngine> engine, Dependencies dependencies);

    static std::span<const HostMethod<OSHandler>> methods();

    // The first reading is taken now, the second on the main thread after the
    // interval (whole seconds, 1 s to 24 days; a timer there, no thread sleeps
    // through it); the callback follows in a later call of the plugin.
    void cpuUsage(double seconds, std::shared_ptr<ScriptCallback> callback) const;
    void netStat(double seconds, std::shared_ptr<ScriptCallback> callback) const;
    // Calls back before returning.
    void memoryStats(const std::shared_ptr<ScriptCallback>& callback) const;
    bool interfaceThemeIsDark() const;

  private:
    void observeEvents();
    // Runs `work` on the main thread after the interval unless this handler has gone by then.
    void afterInterval(double seconds, std::function<void(const OSHandler&)> work) const;
    void fire(const QString& event, const QVariantList& params) const;

    Dependencies dependencies_;
    std::shared_ptr<void> sleepHold_;
    rx::DisposeBag disposeBag_;
};
