#pragma once
// The "mini-window" module: a plugin's one item in the mini window. The script
// sets or updates its item, hides the mini window, and hears clicks ("onClick")
// and switch changes ("Accessory.onValueChange") on its own item. The module keeps
// the item the service last accepted; the mini-window service pulls it from there.
#include <mutex>
#include <optional>

#include "Plugin/JSEngine/Handler/ServedModule.h"
#include "Plugin/JSEngine/PluginCurrentItem.h"
#include "Plugin/SurfaceData/MiniWinData.h"
#include "Util/Rx/Disposable.h"

class ScriptCallback;

class MiniWindowHandler final : public ServedModule<MiniWindowHandler>, public PluginCurrentItem {
  public:
    static constexpr const char* kName = "mini-window";

    MiniWindowHandler(QString identifier, std::weak_ptr<JSEngine> engine,
                      std::shared_ptr<const ModuleServices> services);

    static std::span<const HostMethod<MiniWindowHandler>> methods();

    // Hands the script's item to the mini-window service; the callback gets
    // null, or "Invalid json data." / "Failed to update db.".
    // The item is the call's first argument, the callback its second; a stopped call does nothing.
    void update(ScriptCall& call, bool noUpdateEmits) const;

    // The plugin's current item: the last one the service accepted from the script. Any
    // thread, without calling into the script; nothing when there is none.
    std::optional<SurfaceData::MiniWinData> getJSData() const override;

  private:
    rx::DisposeBag disposeBag_;
    mutable std::mutex currentLock_;
    mutable std::optional<SurfaceData::MiniWinData> current_;
};
