#include "Util/LogDayBudget.h"

#include <QDateTime>

namespace {

using TimePoint = spdlog::log_clock::time_point;

TimePoint toTimePoint(const QDateTime& time) {
    return TimePoint(
        std::chrono::duration_cast<TimePoint::duration>(std::chrono::milliseconds(time.toMSecsSinceEpoch())));
}

QString sizeText(qint64 bytes) {
    constexpr qint64 kMiB = qint64(1) << 20;
    if (bytes % kMiB == 0) return QString::number(bytes / kMiB) + QStringLiteral(" MiB");
    return QString::number(bytes / 1024) + QStringLiteral(" KiB");
}

// Room kept below the day's cap for the notes, so they are always written.
constexpr qint64 kNoteRoom = 4096;

}  // namespace

LogDayBudget::LogDayBudget(LogDayCaps caps, LogDestinationWords words) : caps_(caps), words_(std::move(words)) {}

QDate LogDayBudget::localDay(TimePoint time) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
    return QDateTime::fromMSecsSinceEpoch(ms).date();
}

bool LogDayBudget::covers(TimePoint time) const { return time >= dayStart_ && time < nextDayStart_; }

void LogDayBudget::startDay(TimePoint time, qint64 alreadyWritten) {
    const QDate day = localDay(time);
    dayStart_ = toTimePoint(day.startOfDay());
    nextDayStart_ = toTimePoint(day.addDays(1).startOfDay());
    written_ = alreadyWritten;
    pluginsFull_ = false;
    dayFull_ = false;
    plugins_.clear();
}

bool LogDayBudget::admit(const LogContext* context, qint64 size, const NoteWriter& writeNote) {
    if (dayFull_) return false;
    const auto note = [&](const QString& text) { written_ += writeNote(text); };
    // A plugin's line meets the plugin's limits first: what it may not write never counts
    // against the day, so no plugin's line, however long, closes the day for the others.
    if (context != nullptr && !fitsPluginLimits(*context, size, note)) return false;
    if (written_ + size > caps_.day - kNoteRoom) {
        dayFull_ = true;
        note(QStringLiteral("%1 reached %2: later lines of the day are dropped.").arg(words_.day, sizeText(caps_.day)));
        return false;
    }
    written_ += size;
    return true;
}

bool LogDayBudget::fitsPluginLimits(const LogContext& context, qint64 size,
                                    const std::function<void(const QString&)>& note) {
    PluginUse& use = plugins_[context.pluginIdentifier];
    if (!use.shareSpent && use.lines + size > caps_.pluginShare) {
        use.shareSpent = true;
        // Once the plugins' part is used up, the note that said so tells of every plugin.
        if (!pluginsFull_) {
            note(QStringLiteral("Lines of plugin %1 reached %2 today: its later lines of the day are dropped from %3.")
                     .arg(context.pluginIdentifier, sizeText(caps_.pluginShare), words_.from));
        }
    }
    // Only lines within a plugin's share fill the plugins' part, so one plugin cannot fill it alone.
    const qint64 pluginsPart = caps_.day - caps_.applicationReserve;
    if (!use.shareSpent && !pluginsFull_ && written_ + size > pluginsPart) {
        pluginsFull_ = true;
        note(QStringLiteral("Plugins' lines reached %1 today: their later lines of the day are dropped from %2; "
                            "the application's own lines go on.")
                 .arg(sizeText(pluginsPart), words_.from));
    }
    if (!use.shareSpent && !pluginsFull_) {
        use.lines += size;
        return true;
    }
    if (context.fromPlugin || use.beyond + size > caps_.aboutPluginAllowance) return false;
    use.beyond += size;
    return true;
}

void formatLogNote(spdlog::formatter& formatter, const spdlog::details::log_msg& line, const QString& text,
                   spdlog::memory_buf_t& out) {
    const QByteArray utf8 = text.toUtf8();
    const spdlog::details::log_msg note(line.time, line.source, line.logger_name, spdlog::level::warn,
                                        std::string_view(utf8.constData(), size_t(utf8.size())));
    formatter.format(note, out);
}
