/*
 * Sets up the process-wide logger and keeps its levels and old day files in order. One logger
 * feeds one fan-out, which passes lines to the destinations added through addLogDestination. Each
 * destination has its own level, and the logger's level follows the lowest of them, so
 * updateLoggerLevel must run after a destination is added or its level changes. The mutex in
 * GlobalLogger guards both pointers; setupLogger has to run before destinations can be added.
 */
#include "Util/Logger.h"

#include <spdlog/pattern_formatter.h>
#include <spdlog/spdlog.h>
#include <QFileInfo>
#include <algorithm>
#include <mutex>

#include "Util/BundleInfo.h"
#include "Util/LogFanOut.h"
#include "Util/LogFileSink.h"
#include "Util/LogStderrSink.h"
#include "Util/PreferKey.h"
#include "Util/VxError.h"

namespace {

// Our level names in the line, in place of spdlog's own ("trace", "warn", ...).
class LevelNameFlag final : public spdlog::custom_flag_formatter {
  public:
    void format(const spdlog::details::log_msg& message, const std::tm&, spdlog::memory_buf_t& out) override {
        const std::string_view name = caseNameView(fromSpdlogLevel(message.level));
        out.append(name.data(), name.data() + name.size());
    }
    std::unique_ptr<custom_flag_formatter> clone() const override { return std::make_unique<LevelNameFlag>(); }
};

// Built anew for each destination, since a sink takes ownership of its formatter.
std::unique_ptr<spdlog::formatter> lineFormatter() {
    auto formatter = std::make_unique<spdlog::pattern_formatter>();
    // The flag must be added before set_pattern, which compiles the pattern and looks up %* then.
    formatter->add_flag<LevelNameFlag>('*').set_pattern("%Y-%m-%d %H:%M:%S.%e [%*] %s:%# %! - %v");
    return formatter;
}

struct GlobalLogger {
    std::mutex mutex;
    std::shared_ptr<LogFanOut> fanOut;
    std::shared_ptr<spdlog::logger> logger;
};

GlobalLogger& global() {
    // Never deleted, so code that logs while static objects are being destroyed still finds it.
    static GlobalLogger* state = new GlobalLogger();  // lives for the whole process
    return *state;
}

// Hands out a shared copy, so callers can use the fan-out after the mutex is released, even if
// setupLogger replaces it meanwhile.
std::shared_ptr<LogFanOut> currentFanOut() {
    std::lock_guard lock(global().mutex);
    return global().fanOut;
}

void updateLoggerLevel() {
    std::lock_guard lock(global().mutex);
    // A line below every destination's level is then turned away by the logger itself. With no
    // destinations the level is off.
    if (global().logger) global().logger->set_level(global().fanOut->lowestLevel());
}

}  // namespace

spdlog::level::level_enum toSpdlogLevel(LogLevel level) {
    switch (level) {
        case LogLevel::verbose: return spdlog::level::trace;
        case LogLevel::debug: return spdlog::level::debug;
        case LogLevel::info: return spdlog::level::info;
        case LogLevel::warning: return spdlog::level::warn;
        case LogLevel::error: return spdlog::level::err;
    }
    return spdlog::level::info;
}

LogLevel fromSpdlogLevel(spdlog::level::level_enum level) {
    switch (level) {
        case spdlog::level::trace: return LogLevel::verbose;
        case spdlog::level::debug: return LogLevel::debug;
        case spdlog::level::info: return LogLevel::info;
        case spdlog::level::warn: return LogLevel::warning;
        // Critical lands here too, as LogLevel has nothing above error.
        default: return LogLevel::error;
    }
}

QStringList logLevelNames() {
    QStringList names;
    for (const auto& [level, name] : EnumCases<LogLevel>::table) names << logLevelName(level);
    return names;
}

LogLevel logLevelFromStored(const QVariant& stored) {
    // Nothing stored means info, while a stored text that matches no case name means debug.
    if (!stored.isValid()) return LogLevel::info;
    return enumFromCaseName<LogLevel>(stored.toString()).value_or(LogLevel::debug);
}

LogLevel storedLogLevel(const UserDefaults& settings) {
    return logLevelFromStored(preferValue(settings, PreferKey::logLevel));
}

void setupLogger(const UserDefaults& settings) {
    const LogLevel level = storedLogLevel(settings);
    {
        // The lock must end with this block: addLogDestination takes the same mutex, which is not
        // recursive, and would deadlock.
        std::lock_guard lock(global().mutex);
        // A repeated call starts with an empty fan-out, so earlier destinations get no more lines
        // from it.
        global().fanOut = std::make_shared<LogFanOut>();
        if (!global().logger) {
            // Made once and never replaced: log calls on other threads hold it by a raw pointer.
            global().logger = std::make_shared<spdlog::logger>("tavo");
            spdlog::set_default_logger(global().logger);
        }
        global().logger->sinks() = {global().fanOut};
    }

    auto console = std::make_shared<LogStderrSink>();
    console->set_formatter(lineFormatter());
    // Added before the file, so that a failure to set up the file can still be reported.
    addLogDestination(console, level);

    try {
        const Path logs = Path::logs();
        // Runs before the file destination is added, so its own lines reach the console only.
        cleanUpExpiredLogs(logs, QDate::currentDate());
        auto file = std::make_shared<LogFileSink>(logs.string());
        file->set_formatter(lineFormatter());
        addLogDestination(file, level);
    } catch (const VxError& error) {
        // Without the logs folder the console still gets the lines.
        logError(QStringLiteral("No log file: ") + error.message());
    }

    logInfo(QStringLiteral("Logger setuped!"));
    logInfo(QStringLiteral("Logger level: ") + logLevelName(level));
    logInfo(QStringLiteral("Release Stage: Beta 16"));
    logInfo(QStringLiteral(" v") + appShortVersion() + QStringLiteral(" (") + appBuildNumber() + QStringLiteral(")"));
    logInfo(systemVersionString());
}

void addLogDestination(const std::shared_ptr<spdlog::sinks::sink>& destination, LogLevel minimum) {
    // Set before the destination is added, so no line reaches it under another level.
    destination->set_level(toSpdlogLevel(minimum));
    if (const auto fanOut = currentFanOut()) fanOut->add(destination);
    updateLoggerLevel();
}

void setLogLevel(UserDefaults& settings, LogLevel level) {
    // Logged before the change, so the old level decides whether this line appears.
    logInfo(QStringLiteral("set log level: ") + logLevelName(level));
    applyLogLevel(level);
    // The new level is already in force here; a failed save only means it is not kept in the
    // settings.
    if (!setPrefer(settings, PreferKey::logLevel, logLevelName(level)))
        logError(QStringLiteral("The log level could not be saved."));
}

void applyLogLevel(LogLevel level) {
    if (const auto fanOut = currentFanOut()) {
        fanOut->forEach([&](spdlog::sinks::sink& destination) { destination.set_level(toSpdlogLevel(level)); });
    }
    updateLoggerLevel();
}

namespace {
// The day a log file is named for: yyyy-MM-dd or yyyyMMdd before the last extension.
std::optional<QDate> dayOfLogFile(const QString& fileName) {
    // A name without a dot, or with only a leading one, is taken whole.
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    QString stem = dot > 0 ? fileName.left(dot) : fileName;
    stem.remove(QLatin1Char('-'));
    // Accepts ASCII digits only: 2024-05-07.log gives 20240507, while names with other text give
    // no day.
    if (stem.size() != 8 || !std::all_of(stem.begin(), stem.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
        return std::nullopt;
    }
    // Eight digits can still be no date, such as 20240231.
    const QDate day = QDate::fromString(stem, QStringLiteral("yyyyMMdd"));
    return day.isValid() ? std::optional(day) : std::nullopt;
}
}  // namespace

void cleanUpExpiredLogs(const Path& folder, const QDate& today) {
    // With today 10 May the cut-off is 3 May: the file of 3 May stays, that of 2 May goes.
    const QDate cutOff = today.addDays(-7);
    for (const Path& entry : folder.children()) {
        const QFileInfo info(entry.string());
        const auto day = dayOfLogFile(info.fileName());
        // Anything not named for a day is left alone, as are folders, whatever their names.
        if (!day || *day >= cutOff || !info.isFile()) continue;
        logDebug(QStringLiteral("Will remove ") + info.completeBaseName());
        if (!Path::remove(entry)) logError(QStringLiteral("Failed to remove ") + entry.string());
    }
}
