#pragma once
// Set-up of the global logger behind Util/Log.h: a console and a daily file
// destination at the stored level, and destinations added later (the plugin
// console). Each destination filters by its own minimum level; the logger lets
// through whatever the most permissive destination wants, so a call below every
// destination's level builds no text.
#include <spdlog/common.h>
#include <QDate>
#include <QStringList>
#include <QVariant>
#include <memory>

#include "Util/Log.h"
#include "Util/Path.h"

namespace spdlog::sinks {
class sink;
}

class UserDefaults;

spdlog::level::level_enum toSpdlogLevel(LogLevel level);
LogLevel fromSpdlogLevel(spdlog::level::level_enum level);

// The five level names, lowest first, for the level choices of the UI.
QStringList logLevelNames();

// Reads a stored level text: absent gives info, an exact level name that level,
// anything else debug.
LogLevel logLevelFromStored(const QVariant& stored);
// The level stored under the logLevel setting.
LogLevel storedLogLevel(const UserDefaults& settings);

// Installs the console and day-file destinations at the level stored in
// `settings` and removes expired day files. Call once at start, before anything
// else logs; calling it again starts over with fresh destinations.
void setupLogger(const UserDefaults& settings);

// Moves every registered destination to the level and stores it in `settings` for later launches.
void setLogLevel(UserDefaults& settings, LogLevel level);
// Moves every registered destination to the level for this run only.
void applyLogLevel(LogLevel level);

// Registers one more destination; it receives every call at or above its minimum.
void addLogDestination(const std::shared_ptr<spdlog::sinks::sink>& destination, LogLevel minimum);

// Removes the day files of the logs folder dated more than seven days before
// today. Files whose names are not dates are never touched.
void cleanUpExpiredLogs(const Path& folder, const QDate& today);
