#include "Util/LogFileSink.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <cerrno>

#include "Util/CrashSafeWrite.h"
#include "Util/Log.h"
#include "Util/Path.h"

namespace {

using TimePoint = spdlog::log_clock::time_point;

QDateTime toDateTime(TimePoint time) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
    return QDateTime::fromMSecsSinceEpoch(ms);
}

TimePoint toTimePoint(const QDateTime& time) {
    return TimePoint(
        std::chrono::duration_cast<TimePoint::duration>(std::chrono::milliseconds(time.toMSecsSinceEpoch())));
}

QString sizeText(qint64 bytes) {
    constexpr qint64 kMiB = qint64(1) << 20;
    if (bytes % kMiB == 0) return QString::number(bytes / kMiB) + QStringLiteral(" MiB");
    return QString::number(bytes / 1024) + QStringLiteral(" KiB");
}

}  // namespace

LogFileSink::LogFileSink(QString folder, LogDayCaps caps) : folder_(std::move(folder)), caps_(caps) {}

LogFileSink::~LogFileSink() {
    if (fd_ >= 0) ::close(fd_);
}

void LogFileSink::openFileFor(TimePoint time) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    const QDate day = toDateTime(time).date();
    dayStart_ = toTimePoint(day.startOfDay());
    nextDayStart_ = toTimePoint(day.addDays(1).startOfDay());
    const QByteArray path = (folder_ + QLatin1Char('/') + logFileName(day)).toLocal8Bit();
    const int flags = O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC;
    fd_ = ::open(path.constData(), flags, S_IRUSR | S_IWUSR);
    if (fd_ < 0 && errno == ENOENT) {
        // The logs folder was removed while we ran: make it again, owner-only.
        ::mkdir(folder_.toLocal8Bit().constData(), S_IRWXU);
        fd_ = ::open(path.constData(), flags, S_IRUSR | S_IWUSR);
    }
    // Nothing may log from here: this destination's lock is held.
    if (fd_ >= 0) ::fchmod(fd_, S_IRUSR | S_IWUSR);  // also a file someone else made earlier
    if (fd_ < 0) throw spdlog::spdlog_ex("cannot open log file " + path.toStdString(), errno);
    // An earlier run of the day counts against the day's cap.
    struct stat status {};
    written_ = ::fstat(fd_, &status) == 0 ? qint64(status.st_size) : 0;
    dayFull_ = false;
    pluginWritten_.clear();
}

bool LogFileSink::admit(const spdlog::details::log_msg& message, qint64 size) {
    if (dayFull_) return false;
    // Room is kept for the notes, so they are always written.
    constexpr qint64 kNoteRoom = 4096;
    if (written_ + size > caps_.day - kNoteRoom) {
        dayFull_ = true;
        writeNote(
            message,
            QStringLiteral("The day's log reached %1: later lines of the day are dropped.").arg(sizeText(caps_.day)));
        return false;
    }
    const LogContext* context = currentLogContext();
    if (context == nullptr) return true;
    qint64& pluginBytes = pluginWritten_[context->pluginIdentifier];
    if (pluginBytes < 0) return false;
    if (pluginBytes + size > caps_.pluginShare) {
        pluginBytes = -1;
        writeNote(message, QStringLiteral("Lines of plugin %1 reached %2 today: its later lines of the day are "
                                          "dropped from the log file.")
                               .arg(context->pluginIdentifier, sizeText(caps_.pluginShare)));
        return false;
    }
    pluginBytes += size;
    return true;
}

void LogFileSink::writeNote(const spdlog::details::log_msg& message, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    const spdlog::details::log_msg note(message.time, message.source, message.logger_name, spdlog::level::warn,
                                        std::string_view(utf8.constData(), size_t(utf8.size())));
    spdlog::memory_buf_t line;
    formatter_->format(note, line);
    write(line);
}

void LogFileSink::write(const spdlog::memory_buf_t& line) {
    if (!writeFully(fd_, line.data(), line.size())) throw spdlog::spdlog_ex("cannot write log file", errno);
    written_ += qint64(line.size());
}

void LogFileSink::sink_it_(const spdlog::details::log_msg& message) {
    if (fd_ < 0 || message.time < dayStart_ || message.time >= nextDayStart_) openFileFor(message.time);
    spdlog::memory_buf_t line;
    formatter_->format(message, line);
    if (admit(message, qint64(line.size()))) write(line);
}
