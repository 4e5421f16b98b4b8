#pragma once
// What one destination (the day file, standard error) takes of a local day's
// lines, so a plugin logging without end can fill neither the disk nor the
// others' room:
// - each plugin's lines stop at its share of the day, so one plugin's flood does
//   not silence the others; a plugin's line meets its share first, so a line
//   too long for it counts against neither the plugins' part nor the day;
// - all plugins' lines together stop short of the day's cap, leaving a reserve
//   for the application's own lines, so the log still tells what happened once
//   plugins have used up their part (a plugin stopped, the application quit);
// - the application's lines about a plugin (tagged with it, but not its
//   script's own text) may go past its share and the plugins' part by a small
//   allowance each, so the line that says it was stopped is not lost with its
//   flood;
// - every line stops at the day's cap.
// Where lines start being dropped, one note says so. Not thread-safe: the
// destination serialises its calls.
#include <spdlog/details/log_msg.h>
#include <spdlog/formatter.h>

#include <QDate>
#include <QHash>
#include <QString>
#include <functional>

#include "Util/Log.h"

// What one destination takes of a day.
struct LogDayCaps {
    qint64 day = qint64(64) << 20;
    qint64 pluginShare = qint64(8) << 20;            // of one plugin's lines
    qint64 applicationReserve = qint64(4) << 20;     // of the day, out of reach of plugins' lines
    qint64 aboutPluginAllowance = qint64(16) << 10;  // a plugin's application lines past its limits
};

// How the notes name the destination.
struct LogDestinationWords {
    QString day;   // "The day's log"
    QString from;  // "the log file"
};

class LogDayBudget {
  public:
    // Writes a note as a line of its own and gives the bytes it took.
    using NoteWriter = std::function<qint64(const QString& text)>;

    LogDayBudget(LogDayCaps caps, LogDestinationWords words);

    // The local calendar day of `time`.
    static QDate localDay(spdlog::log_clock::time_point time);
    // Whether `time` falls in the day being counted.
    bool covers(spdlog::log_clock::time_point time) const;
    // Starts counting the local day of `time`, of which `alreadyWritten` bytes are taken.
    void startDay(spdlog::log_clock::time_point time, qint64 alreadyWritten);
    // Whether a line of `size` bytes with `context` (null for an untagged line) fits the
    // day; when it does, it is counted as written. The first line past a limit leaves a
    // note through `writeNote` first.
    bool admit(const LogContext* context, qint64 size, const NoteWriter& writeNote);

  private:
    // Whether a line tagged with a plugin fits within the plugin's share and the plugins'
    // part, or else within the allowance of the application's lines about the plugin; counted
    // there when it does. The first line past a limit leaves a note through `note`.
    bool fitsPluginLimits(const LogContext& context, qint64 size, const std::function<void(const QString&)>& note);

    struct PluginUse {
        qint64 lines = 0;   // within its share
        qint64 beyond = 0;  // of the allowance for the application's lines about it
        bool shareSpent = false;
    };

    LogDayCaps caps_;
    LogDestinationWords words_;
    // The local day counted, as [dayStart_, nextDayStart_).
    spdlog::log_clock::time_point dayStart_;
    spdlog::log_clock::time_point nextDayStart_;
    qint64 written_ = 0;
    bool pluginsFull_ = false;  // plugins' lines have used their part of the day
    bool dayFull_ = false;
    QHash<QString, PluginUse> plugins_;
};

// Formats a note as a warning line of the same time and call site as `line`.
void formatLogNote(spdlog::formatter& formatter, const spdlog::details::log_msg& line, const QString& text,
                   spdlog::memory_buf_t& out);
