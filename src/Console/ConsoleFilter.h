#pragma once
// What the console shows of the store: one plugin or all, lines containing a
// text (in any case), at or above a level.
#include <QString>
#include <vector>

#include "Service/PluginConsoleData.h"

struct ConsoleFilter {
    QString text;      // empty: no text filter
    QString pluginID;  // empty: every plugin
    LogLevel minimum = LogLevel::debug;

    bool operator==(const ConsoleFilter&) const = default;

    // The whole visible line is searched, so a level name matches its lines too.
    bool matches(const PluginLog& entry) const;
    // The matching lines joined in store order (each ends with its own line feed).
    QString joinedMatches(const std::vector<PluginLog>& entries) const;
};
