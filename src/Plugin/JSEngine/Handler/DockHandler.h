#pragma once
// The Dock module, bound as `_dock`: a plugin sets the title and detail the
// application's Dock tile shows while it is the plugin chosen for the tile.
// The callback takes null on success, else a message, before the call returns.
#include <optional>

#include "Plugin/JSEngine/Handler/ServedModule.h"
#include "Plugin/SurfaceData/DockData.h"

class ScriptCallback;

class DockHandler final : public ServedModule<DockHandler> {
  public:
    static constexpr const char* kName = "dock";

    using ServedModule::ServedModule;

    static std::span<const HostMethod<DockHandler>> methods();

    // Hands the content to the Dock service; nothing (no object) calls back "Invalid json data.".
    void setDock(const std::optional<SurfaceData::DockData>& data,
                 const std::shared_ptr<ScriptCallback>& callback) const;
};
