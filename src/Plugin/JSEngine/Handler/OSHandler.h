#pragma once
// The os module, bound as `_os`: processor, memory and network use sampled
// over an interval, the dark appearance, and the workspace's sleep, wake and
// volume events (module "os", object id ""). Results are JSON texts handed to
// error-first callbacks.
#include <QString>
#include <memory>

#include "Platform/SystemFiles.h"
#include "Plugin/JSEngine/Handler.h"
#include "Util/Rx/Disposable.h"
#include "Util/Rx/Relay.h"

class ScriptCallback;
class WorkspaceEvents;

class OSHandler final : public ScriptModule<OSHandler> {
  public:
    static constexpr const char* kName = "os";

    struct Dependencies {
        SystemFiles files;
        // Both optional: without them there are no workspace events, and the
        // appearance is light and never changes.
        std::shared_ptr<WorkspaceEvents> workspace;
        const rx::Relay<bool>* darkMode = nullptr;
    };
    // The collaborators of handlers made from now on; the application sets them at start-up.
    static Dependencies& dependencies();

    static std::shared_ptr<OSHandler> create(const QString& identifier, const std::weak_ptr<JSEngine>& engine);
    OSHandler(QString identifier, std::weak_ptr<JSEngine> engine, Dependencies dependencies);

    static std::span<const HostMethod<OSHandler>> methods();

    // The first reading is taken now, the second after the interval (whole
    // seconds, 1 s to 24 days) on the main thread, where the callback runs.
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
