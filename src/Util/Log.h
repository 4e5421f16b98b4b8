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
    static LogContext plugin(QString identifier) { return {std::move(identifier)}; }
};

void logAt(LogLevel level, const QString& message, const std::source_location& where,
           const std::optional<LogContext>& context = std::nullopt);

// The context of the log call being written; set only while a destination handles a tagged line.
const LogContext* currentLogContext();

inline void logVerbose(const QString& message, std::source_location where = std::source_location::current()) {
    logAt(LogLevel::verbose, message, where);
}
inline void logDebug(const QString& message, std::source_location where = std::source_location::current()) {
    logAt(LogLevel::debug, message, where);
}
inline void logInfo(const QString& message, std::source_location where = std::source_location::current()) {
    logAt(LogLevel::info, message, where);
}
inline void logWarning(const QString& message, std::source_location where = std::source_location::current()) {
    logAt(LogLevel::warning, message, where);
}
inline void logError(const QString& message, std::source_location where = std::source_location::current()) {
    logAt(LogLevel::error, message, where);
}

inline void pluginVerbose(const QString& message, const QString& identifier = {},
                          std::source_location where = std::source_location::current()) {
    logAt(LogLevel::verbose, message, where, LogContext::plugin(identifier));
}
inline void pluginDebug(const QString& message, const QString& identifier = {},
                        std::source_location where = std::source_location::current()) {
    logAt(LogLevel::debug, message, where, LogContext::plugin(identifier));
}
inline void pluginInfo(const QString& message, const QString& identifier = {},
                       std::source_location where = std::source_location::current()) {
    logAt(LogLevel::info, message, where, LogContext::plugin(identifier));
}
inline void pluginWarning(const QString& message, const QString& identifier = {},
                          std::source_location where = std::source_location::current()) {
    logAt(LogLevel::warning, message, where, LogContext::plugin(identifier));
}
inline void pluginError(const QString& message, const QString& identifier = {},
                        std::source_location where = std::source_location::current()) {
    logAt(LogLevel::error, message, where, LogContext::plugin(identifier));
}
