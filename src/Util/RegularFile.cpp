#include "Util/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <cerrno>

namespace {

class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

enum class Oversize { refuse, cut };

std::optional<QByteArray> refuse(FileRefusal why, FileRefusal* refusal) {
    if (refusal != nullptr) *refusal = why;
    return std::nullopt;
}

FileRefusal openFailure() {
    return errno == ENOENT || errno == ENOTDIR ? FileRefusal::missing : FileRefusal::unreadable;
}

std::optional<QByteArray> readRegular(const QString& path, qint64 maxSize, Oversize oversize, FileRefusal* refusal) {
    const QByteArray name = QFile::encodeName(path);
    // A device is never opened: opening one may act (a tape rewinds, a modem dials).
    struct stat status {};
    if (::stat(name.constData(), &status) != 0) return refuse(openFailure(), refusal);
    if (!S_ISREG(status.st_mode)) return refuse(FileRefusal::notRegular, refusal);
    // Non-blocking, so that a FIFO swapped in since the check opens at once all the same.
    const FileDescriptor file(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0) return refuse(openFailure(), refusal);
    if (::fstat(file.get(), &status) != 0) return refuse(FileRefusal::unreadable, refusal);
    if (!S_ISREG(status.st_mode)) return refuse(FileRefusal::notRegular, refusal);
    if (status.st_size > maxSize && oversize == Oversize::refuse) return refuse(FileRefusal::tooLarge, refusal);
    QByteArray content(static_cast<qsizetype>(std::min<qint64>(status.st_size, maxSize)), Qt::Uninitialized);
    qsizetype filled = 0;
    while (filled < content.size()) {
        const ssize_t count = ::read(file.get(), content.data() + filled, static_cast<size_t>(content.size() - filled));
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return refuse(FileRefusal::unreadable, refusal);
        if (count == 0) break;  // the file shrank while being read
        filled += count;
    }
    content.truncate(filled);
    return content;
}

}  // namespace

std::optional<QByteArray> readRegularFile(const QString& path, qint64 maxSize, FileRefusal* refusal) {
    return readRegular(path, maxSize, Oversize::refuse, refusal);
}

std::optional<QByteArray> readRegularFileHead(const QString& path, qint64 maxSize) {
    return readRegular(path, maxSize, Oversize::cut, nullptr);
}
