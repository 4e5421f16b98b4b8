#pragma once
// Writes a zip archive entry by entry: the library's default compression, no
// password, UTF-8 names, and each entry's Unix mode, so execute bits survive.
#include <sys/types.h>
#include <zlib.h>

#include <QString>
#include <functional>
#include <optional>

using zipFile = void*;
class OpenedRegularFile;

class ZipWriter {
  public:
    // Creates the archive at the path, replacing nothing: check `error()` before adding.
    explicit ZipWriter(const QString& zipPath);
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // What went wrong first; nothing while every step has worked.
    const std::optional<QString>& error() const { return error_; }

    // Adds the bytes of `source` (links followed; only a regular file) as `entryName` with
    // the source's mode; `wrote` receives the number of bytes added so far.
    void addFile(const QString& source, const QString& entryName, const std::function<void(qint64)>& wrote = {});
    // The same for a file already opened: the bytes it holds up to the size it had when opened.
    void addFile(OpenedRegularFile& source, const QString& entryName, const std::function<void(qint64)>& wrote = {});
    // Adds a folder entry ("name/") with the source folder's mode.
    void addFolder(const QString& source, const QString& entryName);
    // Writes the directory of entries; the archive is complete only when this gives nothing.
    std::optional<QString> close();

  private:
    // Opens an entry whose bytes this writer compresses itself.
    bool openEntry(const QString& entryName, int method, mode_t mode, qint64 modifiedSeconds);
    // Compresses the bytes into the open entry; `finish` ends the entry's stream.
    bool deflateInto(const char* bytes, qint64 size, bool finish);
    void fail(const QString& message);

    QString zipPath_;
    zipFile archive_ = nullptr;
    // One compressor for every entry: making and ending one per entry costs more
    // than compressing a small file.
    z_stream stream_{};
    bool streamReady_ = false;
    std::optional<QString> error_;
};
