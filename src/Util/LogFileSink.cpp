#include "Util/LogFileSink.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <cerrno>

#include "Util/CrashSafeWrite.h"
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

}  // namespace

LogFileSink::LogFileSink(QString folder) : folder_(std::move(folder)) {}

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
}

void LogFileSink::sink_it_(const spdlog::details::log_msg& message) {
    if (fd_ < 0 || message.time < dayStart_ || message.time >= nextDayStart_) openFileFor(message.time);
    spdlog::memory_buf_t line;
    formatter_->format(message, line);
    if (!writeFully(fd_, line.data(), line.size())) throw spdlog::spdlog_ex("cannot write log file", errno);
}
