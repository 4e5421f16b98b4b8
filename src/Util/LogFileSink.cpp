#include "Util/LogFileSink.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "Util/CrashSafeWrite.h"
#include "Util/Log.h"
#include "Util/Path.h"

LogFileSink::LogFileSink(QString folder, LogDayCaps caps)
    : folder_(std::move(folder)), budget_(caps, {QStringLiteral("The day's log"), QStringLiteral("the log file")}) {}

LogFileSink::~LogFileSink() {
    if (fd_ >= 0) ::close(fd_);
}

void LogFileSink::openFileFor(spdlog::log_clock::time_point time) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    const QDate day = LogDayBudget::localDay(time);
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
    // An earlier run of the day counts against the day's caps.
    struct stat status {};
    budget_.startDay(time, ::fstat(fd_, &status) == 0 ? qint64(status.st_size) : 0);
}

qint64 LogFileSink::write(const spdlog::memory_buf_t& line) {
    if (!writeFully(fd_, line.data(), line.size())) throw spdlog::spdlog_ex("cannot write log file", errno);
    return qint64(line.size());
}

void LogFileSink::sink_it_(const spdlog::details::log_msg& message) {
    if (fd_ < 0 || !budget_.covers(message.time)) openFileFor(message.time);
    spdlog::memory_buf_t line;
    formatter_->format(message, line);
    const auto writeNote = [&](const QString& text) {
        spdlog::memory_buf_t note;
        formatLogNote(*formatter_, message, text, note);
        return write(note);
    };
    if (budget_.admit(currentLogContext(), qint64(line.size()), writeNote)) write(line);
}
