#pragma once
// Confines plugin-supplied paths to the plugin's own folder. Paths are compared
// after resolving symlinks, component by component, so "..", absolute paths
// elsewhere and links that point out of the folder are all refused.
#include <QString>
#include <optional>

namespace PluginSandbox {

// The canonical form of `path` (relative to the plugin folder, or absolute)
// when it lies inside `pluginFolder`; nothing when it leaves it, or when the
// folder itself does not exist. The file need not exist yet: the part of the
// path that exists is resolved on disk, the rest is appended as written.
std::optional<QString> resolve(const QString& path, const QString& pluginFolder);

}  // namespace PluginSandbox
