#pragma once
// The author line of a plugin, as its menu and the Plugins pane show it.
#include <QString>
#include <optional>

#include "DataModel/WPlugin.h"

// "by " and the manifest's `createdBy`; nothing when the manifest names no author,
// an empty or blank text included ("by " alone would read as a fault).
std::optional<QString> pluginAuthorLine(const WPlugin& plugin);
