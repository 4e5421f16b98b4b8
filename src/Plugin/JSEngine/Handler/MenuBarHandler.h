#pragma once
// The menu-bar module: a plugin sets what its status item shows and hears
// when the item is clicked (the script event "onClick", with the item's unique
// id as object id). Callbacks take null on success, else a message.
#include <optional>

#include "Plugin/JSEngine/Handler/ServedModule.h"
#include "Plugin/SurfaceData/MenuBarData.h"
#include "Util/Rx/Disposable.h"

class ScriptCallback;

class MenuBarHandler final : public ServedModule<MenuBarHandler> {
  public:
    static constexpr const char* kName = "menu-bar";

    MenuBarHandler(QString identifier, std::weak_ptr<JSEngine> engine, std::shared_ptr<const ModuleServices> services);

    static std::span<const HostMethod<MenuBarHandler>> methods();

    // Hands the data to the menu-bar service; nothing (refused JSON) calls back "Invalid json data.".
    void setMenuBar(const std::optional<SurfaceData::MenuBarData>& data,
                    const std::shared_ptr<ScriptCallback>& callback);
    // Replaces only the icon of the data sent last (or of empty data).
    void setIcon(const QString& iconPath, const std::shared_ptr<ScriptCallback>& callback);

  private:
    void send(const SurfaceData::MenuBarData& data, const std::shared_ptr<ScriptCallback>& callback);

    rx::DisposeBag disposeBag_;  // the click subscription
};
