/*
 * Hooks SQLite's process-wide log callback up to the application log, once per process.
 */
#include "DataModel/DBErrorTrace.h"

#include <sqlite3.h>

#include <mutex>

#include "Util/Log.h"

namespace {
void traceError(void*, int errorCode, const char* message) {
    LogLevel level = LogLevel::error;
    const char* tag = "[SQLite][ERROR] ";
    // The low byte of an extended result code is its primary code: 283 & 0xff is 27,
    // SQLITE_NOTICE, so it logs at debug level.
    switch (errorCode & 0xff) {
        case SQLITE_NOTICE:
            level = LogLevel::debug;
            tag = "[SQLite][DEBUG] ";
            break;
        case SQLITE_WARNING:
            level = LogLevel::warning;
            tag = "[SQLite][WARNING] ";
            break;
        default: break;
    }
    logAt(level, QString::fromLatin1(tag) + QString::fromUtf8(message), std::source_location::current());
}
}  // namespace

void installDBErrorTrace() {
    static std::once_flag once;
    std::call_once(once, [] {
        // SQLite refuses this setting once the library is initialized.
        if (sqlite3_config(SQLITE_CONFIG_LOG, traceError, nullptr) != SQLITE_OK) {
            logWarning(QStringLiteral("SQLite was in use before its error trace could be installed."));
        }
    });
}
