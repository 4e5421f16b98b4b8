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

std::optional<QByteArray> readRegular(const QString& path, qint64 maxSize, Oversize oversize) {
    // Non-blocking, so that opening a FIFO without a writer returns at once.
    const FileDescriptor file(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0) return std::nullopt;
    struct stat status {};
    if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    if (status.st_size > maxSize && oversize == Oversize::refuse) return std::nullopt;
    QByteArray content(static_cast<qsizetype>(std::min<qint64>(status.st_size, maxSize)), Qt::Uninitialized);
    qsizetype filled = 0;
    while (filled < content.size()) {
        const ssize_t count = ::read(file.get(), content.data() + filled, static_cast<size_t>(content.size() - filled));
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return std::nullopt;
        if (count == 0) break;  // the file shrank while being read
        filled += count;
    }
    content.truncate(filled);
    return content;
}

}  // namespace

std::optional<QByteArray> readRegularFile(const QString& path, qint64 maxSize) {
    return readRegular(path, maxSize, Oversize::refuse);
}

std::optional<QByteArray> readRegularFileHead(const QString& path, qint64 maxSize) {
    return readRegular(path, maxSize, Oversize::cut);
}
