#include "Util/Log.h"

#include <spdlog/spdlog.h>

namespace {
spdlog::level::level_enum toSpdlog(LogLevel level) {
    switch (level) {
        case LogLevel::verbose: return spdlog::level::trace;
        case LogLevel::debug: return spdlog::level::debug;
        case LogLevel::info: return spdlog::level::info;
        case LogLevel::warning: return spdlog::level::warn;
        case LogLevel::error: return spdlog::level::err;
    }
    return spdlog::level::info;
}
thread_local const LogContext* tCurrentContext = nullptr;
}  // namespace

const LogContext* currentLogContext() { return tCurrentContext; }

void logAt(LogLevel level, const QString& message, const std::source_location& where,
           const std::optional<LogContext>& context) {
    spdlog::logger* logger = spdlog::default_logger_raw();
    const auto spdLevel = toSpdlog(level);
    if (!logger->should_log(spdLevel)) return;
    const QByteArray utf8 = message.toUtf8();
    // Destinations run synchronously inside this call, so they can read the tag.
    tCurrentContext = context ? &*context : nullptr;
    logger->log(spdlog::source_loc{where.file_name(), static_cast<int>(where.line()), where.function_name()},
                spdLevel, std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
    tCurrentContext = nullptr;
}
