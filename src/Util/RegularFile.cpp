/*
 * Opens files by path with checks before and after the opening, then reads them whole, as a head,
 * or in pieces. The whole-file and head readers both run through readRegular(), which itself uses
 * OpenedRegularFile, so one set of checks serves them all. A descriptor passes from openChecked()
 * to OpenedRegularFile, which closes it when destroyed. The size recorded at opening bounds
 * everything read later.
 */
#include "Util/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <limits>
#include <utility>

namespace {

// What to do with a file over the bound: give nothing, or give its first bytes.
enum class Oversize { refuse, cut };

// Reads errno, so it must be called straight after the failed system call, before anything else
// can change it.
FileRefusal openFailure() {
    return errno == ENOENT || errno == ENOTDIR ? FileRefusal::missing : FileRefusal::unreadable;
}

// The checks every read makes: the opened descriptor of a regular file, with its status.
std::variant<int, FileRefusal> openChecked(const QString& path, struct stat& status) {
    const QByteArray name = QFile::encodeName(path);
    // A device is never opened: opening one may act (a tape rewinds, a modem dials).
    if (::stat(name.constData(), &status) != 0) return openFailure();
    // stat() follows symbolic links, so a link to a regular file passes.
    if (!S_ISREG(status.st_mode)) return FileRefusal::notRegular;
    // Non-blocking, so that a FIFO swapped in since the check opens at once all the same.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return openFailure();
    // The path may name another file by now, so the type is checked again on the descriptor. This
    // also refreshes `status`, from which the caller takes the size of the file really opened.
    const bool checked = ::fstat(fd, &status) == 0;
    // From here the descriptor is the caller's to close.
    if (checked && S_ISREG(status.st_mode)) return fd;
    ::close(fd);
    return checked ? FileRefusal::notRegular : FileRefusal::unreadable;
}

// Reads from the descriptor until `into` is full or the file ends.
std::optional<qint64> readFully(int fd, char* into, qint64 capacity) {
    qint64 filled = 0;
    while (filled < capacity) {
        const ssize_t count = ::read(fd, into + filled, static_cast<size_t>(capacity - filled));
        // A signal interrupted the call before any byte arrived, so it is simply repeated.
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return std::nullopt;
        if (count == 0) break;  // the file shrank while being read
        filled += count;
    }
    return filled;
}

std::optional<QByteArray> refuse(FileRefusal why, FileRefusal* refusal) {
    if (refusal != nullptr) *refusal = why;
    return std::nullopt;
}

// For a 10-byte file and a `maxSize` of 4, `refuse` gives tooLarge, while `cut` opens it without a
// bound and returns the first 4 bytes.
std::optional<QByteArray> readRegular(const QString& path, qint64 maxSize, Oversize oversize, FileRefusal* refusal) {
    std::variant<OpenedRegularFile, FileRefusal> opened =
        OpenedRegularFile::open(path, oversize == Oversize::cut ? std::numeric_limits<qint64>::max() : maxSize);
    if (const auto* why = std::get_if<FileRefusal>(&opened)) return refuse(*why, refusal);
    OpenedRegularFile& file = std::get<OpenedRegularFile>(opened);
    // The buffer is left uninitialised, as the read overwrites it; truncate() below drops whatever
    // tail a shrunken file did not fill.
    QByteArray content(static_cast<qsizetype>(std::min(file.size(), maxSize)), Qt::Uninitialized);
    const std::optional<qint64> filled = file.read(content.data(), content.size());
    if (!filled) return refuse(FileRefusal::unreadable, refusal);
    content.truncate(static_cast<qsizetype>(*filled));
    return content;
}

}  // namespace

std::variant<OpenedRegularFile, FileRefusal> OpenedRegularFile::open(const QString& path, qint64 maxSize) {
    struct stat status {};
    const std::variant<int, FileRefusal> opened = openChecked(path, status);
    if (const auto* why = std::get_if<FileRefusal>(&opened)) return *why;
    const int fd = std::get<int>(opened);
    // A file of exactly `maxSize` bytes is accepted. On refusal no object owns the descriptor yet,
    // so it is closed by hand.
    if (status.st_size > maxSize) {
        ::close(fd);
        return FileRefusal::tooLarge;
    }
    return OpenedRegularFile(fd, status.st_size, status.st_mode, status.st_mtim.tv_sec);
}

OpenedRegularFile::~OpenedRegularFile() {
    if (fd_ >= 0) ::close(fd_);
}

// The source is left with -1, which its destructor skips; otherwise the descriptor would be closed
// twice.
OpenedRegularFile::OpenedRegularFile(OpenedRegularFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      size_(other.size_),
      mode_(other.mode_),
      modified_(other.modified_),
      read_(other.read_) {}

std::optional<qint64> OpenedRegularFile::read(char* into, qint64 capacity) {
    // Stops at the size seen on opening even if the file has grown: with size 100, 90 bytes read
    // and a capacity of 64, it asks for 10.
    const std::optional<qint64> count = readFully(fd_, into, std::min(capacity, size_ - read_));
    if (count) read_ += *count;
    return count;
}

std::optional<QByteArray> readRegularFile(const QString& path, qint64 maxSize, FileRefusal* refusal) {
    return readRegular(path, maxSize, Oversize::refuse, refusal);
}

std::optional<QByteArray> readRegularFileHead(const QString& path, qint64 maxSize) {
    return readRegular(path, maxSize, Oversize::cut, nullptr);
}
