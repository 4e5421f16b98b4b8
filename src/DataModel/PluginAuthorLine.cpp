/*
 * Tests a trimmed copy of the author but shows the original text.
 */
#include "DataModel/PluginAuthorLine.h"

std::optional<QString> pluginAuthorLine(const WPlugin& plugin) {
    if (!plugin.createdBy || plugin.createdBy->trimmed().isEmpty()) return std::nullopt;
    return QStringLiteral("by ") + *plugin.createdBy;
}
