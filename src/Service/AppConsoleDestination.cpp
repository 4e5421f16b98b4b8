/*
 * Turns a log record made under a plugin's context into one line of display text and adds it to
 * the store; without a context nothing is stored.
 */
#include "Service/AppConsoleDestination.h"

#include "Util/Logger.h"

namespace {
// "HH:mm:ss.SSS [level] [identifier]: -- message" and a line feed.
QString consoleLine(const QTime& time, LogLevel level, const QString& identifier, const QString& message) {
    return time.toString(QStringLiteral("HH:mm:ss.zzz")) + QStringLiteral(" [") + logLevelName(level) +
           QStringLiteral("] [") + identifier + QStringLiteral("]: -- ") + message + QLatin1Char('\n');
}
}  // namespace

AppConsoleDestination::AppConsoleDestination(PluginConsoleData& store, Clock clock)
    : store_(store), clock_(std::move(clock)) {}

void AppConsoleDestination::sink_it_(const spdlog::details::log_msg& message) {
    const LogContext* context = currentLogContext();
    if (!context) return;
    const LogLevel level = fromSpdlogLevel(message.level);
    // The payload is a view with no terminating zero, so its length has to be passed.
    const QString text = QString::fromUtf8(message.payload.data(), static_cast<qsizetype>(message.payload.size()));
    // The time shown is the clock's at this moment, not the record's own.
    store_.add(
        {context->pluginIdentifier, consoleLine(clock_().time(), level, context->pluginIdentifier, text), level});
}
