#pragma once
// The pm module, bound as `_pm`: the main power source, the battery's own
// figures, other devices' batteries, a watch on power-source changes and
// display sleep. Results are JSON texts handed to error-first callbacks.
#include <memory>

#include "Plugin/JSEngine/Handler.h"
#include "Plugin/JSEngine/Handler/ModuleServices.h"
#include "Util/NotificationCenter.h"

class IOPMService;
class ScriptCallback;

class PowerManagementHandler final : public ScriptModule<PowerManagementHandler> {
  public:
    static constexpr const char* kName = "pm";

    struct Dependencies {
        // Without it there is no battery, no other device and no display to switch.
        IOPMService* power = nullptr;
        // Where the power sources' changes are told; needed for a watch.
        NotificationCenter* notifications = nullptr;
    };

    // With the table's power sources, if it has them, and its notification centre.
    static std::shared_ptr<PowerManagementHandler> create(const QString& identifier,
                                                          const std::weak_ptr<JSEngine>& engine,
                                                          const std::shared_ptr<const ModuleServices>& services);
    PowerManagementHandler(QString identifier, std::weak_ptr<JSEngine> engine, Dependencies dependencies);
    ~PowerManagementHandler() override;

    static std::span<const HostMethod<PowerManagementHandler>> methods();

    // These ask UPower on the main thread without waiting for it and call back
    // through the plugin's queue once it has answered (or has not, within a second).
    void batteryInfo(const std::shared_ptr<ScriptCallback>& callback) const;
    void otherBatteryInfo(const std::shared_ptr<ScriptCallback>& callback) const;
    // These call back before they return.
    void advancedBatteryInfo(const std::shared_ptr<ScriptCallback>& callback) const;
    void putDisplayToSleep(bool asleep, const std::shared_ptr<ScriptCallback>& callback) const;
    // Set and dropped on the main thread, in the order asked: the latest watch's
    // callback is called with null, in a later call of the plugin, after each
    // change, until unwatched.
    void watchPowerChange(std::shared_ptr<ScriptCallback> callback);
    void unwatchPowerChange();

  private:
    void stopObserving();

    Dependencies dependencies_;
    // Main thread only.
    std::shared_ptr<ScriptCallback> watcherCallback_;
    std::optional<NotificationCenter::Token> observer_;
};
