#pragma once
// Writes a zip archive entry by entry: the library's default compression, no
// password, UTF-8 names, and each entry's Unix mode, so execute bits survive.
#include <QString>
#include <functional>
#include <optional>
#include <sys/types.h>

using zipFile = void*;

class ZipWriter {
public:
    // Creates the archive at the path, replacing nothing: check `error()` before adding.
    explicit ZipWriter(const QString& zipPath);
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // What went wrong first; nothing while every step has worked.
    const std::optional<QString>& error() const { return error_; }

    // Adds the bytes of `source` (links followed) as `entryName` with the source's mode;
    // `wrote` receives the number of bytes added so far.
    void addFile(const QString& source, const QString& entryName, const std::function<void(qint64)>& wrote = {});
    // Adds a folder entry ("name/") with the source folder's mode.
    void addFolder(const QString& source, const QString& entryName);
    // Writes the directory of entries; the archive is complete only when this gives nothing.
    std::optional<QString> close();

private:
    bool openEntry(const QString& source, const QString& entryName);
    void fail(const QString& message);

    QString zipPath_;
    zipFile archive_ = nullptr;
    std::optional<QString> error_;
};
