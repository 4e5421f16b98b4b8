#include "Console/ConsoleFilter.h"

bool ConsoleFilter::matches(const PluginLog& entry) const {
    if (!pluginID.isEmpty() && entry.identifier != pluginID) return false;
    if (entry.level < minimum) return false;
    return text.isEmpty() || entry.msg.contains(text, Qt::CaseInsensitive);
}

QString ConsoleFilter::joinedMatches(const std::vector<PluginLog>& entries) const {
    QString joined;
    for (const PluginLog& entry : entries) {
        if (matches(entry)) joined += entry.msg;
    }
    return joined;
}
