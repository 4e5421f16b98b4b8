#pragma once
// The current item of a plugin: what its script offers a surface that pulls its
// content rather than being sent it. The native module that keeps the item
// implements this; a service reaches it through the plugin's engine
// (`JSEngine::currentItem()`) without knowing the module.
#include <optional>

#include "Plugin/SurfaceData/MiniWinData.h"

class PluginCurrentItem {
  public:
    virtual ~PluginCurrentItem() = default;
    // Any thread, without calling into the script; nothing when it offers no valid item.
    virtual std::optional<SurfaceData::MiniWinData> getJSData() const = 0;
};
