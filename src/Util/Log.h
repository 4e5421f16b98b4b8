#pragma once
// The application's logging calls. Each line carries the caller's file,
// function and line. Messages are plain English and must never hold secrets.
#include <QString>
#include <optional>
#include <source_location>

#include "Util/EnumNaming.h"

enum class LogLevel { verbose, debug, info, warning, error };

template <>
struct EnumCases<LogLevel> {
    static constexpr std::array table{
        std::pair{LogLevel::verbose, std::string_view("verbose")},
        std::pair{LogLevel::debug, std::string_view("debug")},
        std::pair{LogLevel::info, std::string_view("info")},
        std::pair{LogLevel::warning, std::string_view("warning")},
        std::pair{LogLevel::error, std::string_view("error")},
    };
};

inline QString logLevelName(LogLevel level) { return caseName(level); }

// The tag of a line that concerns one plugin; such lines also reach the plugin console.
struct LogContext {
    QString pluginIdentifier;
    // The text is what the plugin's script logged, not the application's line about the plugin.
    bool fromPlugin = false;
    static LogContext plugin(QString identifier) { return {std::move(identifier)}; }
    static LogContext pluginsOwn(QString identifier) { return {std::move(identifier), true}; }
};

// A line's message is cut to this many characters, the rest told by "…", before the line is
// copied for its destinations: a plugin may log a string of hundreds of megabytes.
inline constexpr qsizetype kMaxLogLineLength = qsizetype(1) << 20;

void logAt(LogLevel level, const QString& message, const std::source_location& where,
           const std::optional<LogContext>& context = std::nullopt);
// A plugin line: the identifier tags it (an absent one gives the empty tag).
void logPluginAt(LogLevel level, const std::source_location& where, const QString& message,
                 const QString& identifier = {});
// Whether any destination takes lines of the level. Any thread.
bool logLevelEnabled(LogLevel level);

// The context of the log call being written; set only while a destination handles a tagged line.
const LogContext* currentLogContext();

// The logging calls. They are macros so that the message is built only when a
// destination wants the line: a debug line in a loop costs a level check at the
// default level, not a formatted text. Each takes the message and, for the
// plugin calls, the plugin's identifier. Arguments must have no side effects:
// a dropped line evaluates none of them.
#define TAVO_LOG_LAZILY(level, ...) \
    (logLevelEnabled(level) ? logAt(level, __VA_ARGS__, std::source_location::current()) : void())
#define TAVO_PLUGIN_LOG_LAZILY(level, ...) \
    (logLevelEnabled(level) ? logPluginAt(level, std::source_location::current(), __VA_ARGS__) : void())

#define logVerbose(...) TAVO_LOG_LAZILY(LogLevel::verbose, __VA_ARGS__)
#define logDebug(...) TAVO_LOG_LAZILY(LogLevel::debug, __VA_ARGS__)
#define logInfo(...) TAVO_LOG_LAZILY(LogLevel::info, __VA_ARGS__)
#define logWarning(...) TAVO_LOG_LAZILY(LogLevel::warning, __VA_ARGS__)
#define logError(...) TAVO_LOG_LAZILY(LogLevel::error, __VA_ARGS__)

#define pluginVerbose(...) TAVO_PLUGIN_LOG_LAZILY(LogLevel::verbose, __VA_ARGS__)
#define pluginDebug(...) TAVO_PLUGIN_LOG_LAZILY(LogLevel::debug, __VA_ARGS__)
#define pluginInfo(...) TAVO_PLUGIN_LOG_LAZILY(LogLevel::info, __VA_ARGS__)
#define pluginWarning(...) TAVO_PLUGIN_LOG_LAZILY(LogLevel::warning, __VA_ARGS__)
#define pluginError(...) TAVO_PLUGIN_LOG_LAZILY(LogLevel::error, __VA_ARGS__)
