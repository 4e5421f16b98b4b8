#pragma once
// Reads a whole regular file of bounded size. Anything else (a folder, a FIFO
// or device that could block or never end, a file larger than the bound) is
// refused without reading: its type is checked before it is opened, and again
// on the opened file itself, which is opened without waiting for a writer.
#include <sys/types.h>

#include <QByteArray>
#include <QString>
#include <optional>
#include <variant>

// Why a file was not read.
enum class FileRefusal { missing, notRegular, tooLarge, unreadable };

std::optional<QByteArray> readRegularFile(const QString& path, qint64 maxSize, FileRefusal* refusal = nullptr);
// The first `maxSize` bytes of a regular file of any size.
std::optional<QByteArray> readRegularFileHead(const QString& path, qint64 maxSize);

// A regular file opened after the same checks, for reading in pieces: what is too
// large to hold at once. It reads no further than the size it had when opened.
class OpenedRegularFile {
  public:
    // Refuses a file over `maxSize` bytes, as readRegularFile does.
    static std::variant<OpenedRegularFile, FileRefusal> open(const QString& path, qint64 maxSize);
    ~OpenedRegularFile();
    OpenedRegularFile(OpenedRegularFile&& other) noexcept;
    OpenedRegularFile& operator=(OpenedRegularFile&&) = delete;
    OpenedRegularFile(const OpenedRegularFile&) = delete;
    OpenedRegularFile& operator=(const OpenedRegularFile&) = delete;

    // As the opened file had them.
    qint64 size() const { return size_; }
    mode_t mode() const { return mode_; }
    qint64 modifiedSeconds() const { return modified_; }

    // Reads up to `capacity` bytes: how many, 0 at the end (or at the size it had
    // when opened), nothing when reading failed.
    std::optional<qint64> read(char* into, qint64 capacity);

  private:
    OpenedRegularFile(int fd, qint64 size, mode_t mode, qint64 modified)
        : fd_(fd), size_(size), mode_(mode), modified_(modified) {}

    int fd_;
    qint64 size_;
    mode_t mode_;
    qint64 modified_;
    qint64 read_ = 0;
};
