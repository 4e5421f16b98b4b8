#include "Util/Log.h"

#include <spdlog/spdlog.h>

#include "Util/Logger.h"

namespace {
thread_local const LogContext* tCurrentContext = nullptr;

// Restores the outer call's tag when a destination logs while handling a line.
class ContextScope {
  public:
    explicit ContextScope(const LogContext* context) : previous_(tCurrentContext) { tCurrentContext = context; }
    ~ContextScope() { tCurrentContext = previous_; }
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;

  private:
    const LogContext* previous_;
};

// The message as UTF-8, cut after kMaxLogLineLength characters (not between the two halves
// of a pair) with "…".
QByteArray boundedUtf8(const QString& message) {
    if (message.size() <= kMaxLogLineLength) return message.toUtf8();
    qsizetype kept = kMaxLogLineLength;
    if (message.at(kept - 1).isHighSurrogate()) --kept;
    return QStringView(message).first(kept).toUtf8() + "\xe2\x80\xa6";  // …
}
}  // namespace

const LogContext* currentLogContext() { return tCurrentContext; }

void logAt(LogLevel level, const QString& message, const std::source_location& where,
           const std::optional<LogContext>& context) {
    spdlog::logger* logger = spdlog::default_logger_raw();
    const auto spdLevel = toSpdlogLevel(level);
    if (!logger->should_log(spdLevel)) return;
    const QByteArray utf8 = boundedUtf8(message);
    // Destinations run synchronously inside this call, so they can read the tag.
    const ContextScope scope(context ? &*context : nullptr);
    logger->log(spdlog::source_loc{where.file_name(), static_cast<int>(where.line()), where.function_name()}, spdLevel,
                std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

void logPluginAt(LogLevel level, const std::source_location& where, const QString& message, const QString& identifier) {
    logAt(level, message, where, LogContext::plugin(identifier));
}

bool logLevelEnabled(LogLevel level) { return spdlog::default_logger_raw()->should_log(toSpdlogLevel(level)); }
