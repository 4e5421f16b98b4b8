#pragma once
// The pm module, bound as `_pm`: the main power source, the battery's own
// figures, other devices' batteries, a watch on power-source changes and
// display sleep. Results are JSON texts handed to error-first callbacks.
#include <memory>

#include "Plugin/JSEngine/Handler.h"
#include "Util/NotificationCenter.h"

class IOPMService;
class ScriptCallback;

class PowerManagementHandler final : public ScriptModule<PowerManagementHandler> {
  public:
    static constexpr const char* kName = "pm";

    struct Dependencies {
        // Without it there is no battery, no other device and no display to switch.
        std::shared_ptr<IOPMService> power;
    };
    // The collaborators of handlers made from now on; the application sets them at start-up.
    static Dependencies& dependencies();

    static std::shared_ptr<PowerManagementHandler> create(const QString& identifier,
                                                          const std::weak_ptr<JSEngine>& engine);
    PowerManagementHandler(QString identifier, std::weak_ptr<JSEngine> engine, Dependencies dependencies);
    ~PowerManagementHandler() override;

    static std::span<const HostMethod<PowerManagementHandler>> methods();

    // These call back before they return.
    void batteryInfo(const std::shared_ptr<ScriptCallback>& callback) const;
    void advancedBatteryInfo(const std::shared_ptr<ScriptCallback>& callback) const;
    void otherBatteryInfo(const std::shared_ptr<ScriptCallback>& callback) const;
    void putDisplayToSleep(bool asleep, const std::shared_ptr<ScriptCallback>& callback) const;
    // On the main thread, in the order asked: the latest watch's callback is
    // called with null after each change, until unwatched.
    void watchPowerChange(std::shared_ptr<ScriptCallback> callback);
    void unwatchPowerChange();

  private:
    void stopObserving();

    Dependencies dependencies_;
    // Main thread only.
    std::shared_ptr<ScriptCallback> watcherCallback_;
    std::optional<NotificationCenter::Token> observer_;
};
