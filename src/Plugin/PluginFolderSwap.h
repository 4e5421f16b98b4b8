#pragma once
// Replacing an installed plugin's folder so that the folder is never missing
// and never half-written: the new copy is made complete in a hidden staging
// folder beside it, then the two swap names. Hidden entries of the plugins
// folder are never read as plugins, and a scan first undoes what an install
// cut short left behind.
#include <QString>
#include <optional>

namespace PluginFolderSwap {

// A fresh, unused hidden name in `pluginsFolder` for a new copy (not created).
QString stagingPath(const QString& pluginsFolder);

// Puts the complete folder `staged` (in the same folder) at `destination`, an
// entry of that folder, swapping it with what is there, then deletes the old
// copy. Gives what went wrong, or nothing; on failure `destination` is as it was.
std::optional<QString> moveIntoPlace(const QString& staged, const QString& destination);

// Before a scan of `pluginsFolder`: puts back a plugin folder an install cut
// short had moved aside, and removes staged and old copies.
void restoreInterrupted(const QString& pluginsFolder);

}  // namespace PluginFolderSwap
