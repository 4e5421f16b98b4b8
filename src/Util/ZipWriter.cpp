/*
 * Compresses files with one zlib stream and hands the result to minizip as raw entry data. Each
 * addition opens an entry, writes its bytes and closes it with the uncompressed size and checksum,
 * which minizip cannot work out from raw data. The first failure is kept in `error_`, and from
 * then on no entry is opened. Callers may therefore add everything and look at the result of
 * `close` at the end.
 */
#include "Util/ZipWriter.h"

#include <minizip/zip.h>
#include <sys/stat.h>

#include <QDateTime>
#include <QFile>
#include <limits>

#include "Util/RegularFile.h"

namespace {
// Size of the read buffer and of the compressed one. Both are on the stack at once while a file is
// added, 128 KB together.
constexpr qint64 kChunkSize = 64 * 1024;
constexpr uLong kMadeByUnix = (3 << 8) | 20;  // host system Unix, so readers take the mode from the high bits
// Tells readers that names are UTF-8, which `openEntry` relies on when it passes `toUtf8`.
constexpr uLong kUTF8Names = 1 << 11;

zip_fileinfo entryInfo(const QDateTime& modified, mode_t mode) {
    zip_fileinfo info{};
    const QDate date = modified.date();
    const QTime time = modified.time();
    // QDate counts months from 1, this structure from 0: March goes in as 2.
    info.tmz_date = {static_cast<uInt>(time.second()),    static_cast<uInt>(time.minute()),
                     static_cast<uInt>(time.hour()),      static_cast<uInt>(date.day()),
                     static_cast<uInt>(date.month() - 1), static_cast<uInt>(date.year())};
    // The Unix mode belongs in the upper 16 bits: octal 100755 is 0x81ED and becomes 0x81ED0000.
    info.external_fa = uLong(mode) << 16;
    return info;
}
}  // namespace

ZipWriter::ZipWriter(const QString& zipPath) : zipPath_(zipPath) {
    archive_ = zipOpen64(QFile::encodeName(zipPath).constData(), APPEND_STATUS_CREATE);
    if (archive_ == nullptr) fail(QStringLiteral("cannot create ") + zipPath);
    // Negative window bits give bare deflate data without zlib's header and trailer, as zip
    // entries hold it.
    streamReady_ = deflateInit2(&stream_, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, DEF_MEM_LEVEL,
                                Z_DEFAULT_STRATEGY) == Z_OK;
    if (!streamReady_) fail(QStringLiteral("cannot start compressing"));
}

ZipWriter::~ZipWriter() {
    // Only when `close` was not called, since that clears the handle. A failure here is not
    // reported.
    if (archive_ != nullptr) zipClose(archive_, nullptr);
    if (streamReady_) deflateEnd(&stream_);
}

void ZipWriter::fail(const QString& message) {
    if (!error_) error_ = message;
}

bool ZipWriter::openEntry(const QString& entryName, int method, mode_t mode, qint64 modifiedSeconds) {
    // Both kinds of entry pass through here, so an archive that could not be created is not handed
    // to minizip.
    if (error_) return false;
    const zip_fileinfo info = entryInfo(QDateTime::fromSecsSinceEpoch(modifiedSeconds), mode);
    // Raw: the entry's bytes arrive compressed, with their size and checksum given at the end.
    if (zipOpenNewFileInZip4_64(archive_, entryName.toUtf8().constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                                method, Z_DEFAULT_COMPRESSION, 1, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY,
                                nullptr, 0, kMadeByUnix, kUTF8Names, 1) != ZIP_OK) {
        fail(QStringLiteral("cannot add ") + entryName + QStringLiteral(" to ") + zipPath_);
        return false;
    }
    return true;
}

// Expects an open entry. Input may be held back in the stream until the call with `finish`, which
// needs no new bytes.
bool ZipWriter::deflateInto(const char* bytes, qint64 size, bool finish) {
    char compressed[kChunkSize];
    stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes));
    stream_.avail_in = uInt(size);
    int status = Z_OK;
    do {
        stream_.next_out = reinterpret_cast<Bytef*>(compressed);
        stream_.avail_out = sizeof compressed;
        status = deflate(&stream_, finish ? Z_FINISH : Z_NO_FLUSH);
        const unsigned produced = unsigned(sizeof compressed - stream_.avail_out);
        // Only Z_STREAM_ERROR counts as failure. When the output ended exactly at the buffer's
        // end, the next round may find nothing to do and get Z_BUF_ERROR, which is harmless.
        if (status == Z_STREAM_ERROR ||
            (produced > 0 && zipWriteInFileInZip(archive_, compressed, produced) != ZIP_OK)) {
            fail(QStringLiteral("cannot write ") + zipPath_);
            return false;
        }
    } while (stream_.avail_out == 0 || (finish && status != Z_STREAM_END));
    return true;
}

void ZipWriter::addFile(const QString& source, const QString& entryName, const std::function<void(qint64)>& wrote) {
    if (error_) return;
    // The largest possible limit, so size alone does not refuse a file.
    std::variant<OpenedRegularFile, FileRefusal> opened =
        OpenedRegularFile::open(source, std::numeric_limits<qint64>::max());
    if (std::holds_alternative<FileRefusal>(opened)) {
        fail(QStringLiteral("cannot read ") + source);
        return;
    }
    addFile(std::get<OpenedRegularFile>(opened), entryName, wrote);
}

void ZipWriter::addFile(OpenedRegularFile& source, const QString& entryName, const std::function<void(qint64)>& wrote) {
    if (!openEntry(entryName, Z_DEFLATED, source.mode(), source.modifiedSeconds())) return;
    // The stream is shared by the entries and still stands at the end of the previous one.
    deflateReset(&stream_);
    uLong crc = crc32(0, nullptr, 0);
    qint64 done = 0;
    char chunk[kChunkSize];
    bool writing = true;
    while (writing) {
        const std::optional<qint64> read = source.read(chunk, kChunkSize);
        if (!read) {
            fail(QStringLiteral("cannot read ") + entryName);
            // `writing` stays true, so the stream is still ended and the entry closed; the stored
            // error marks the archive as failed.
            break;
        }
        if (*read == 0) break;
        // Taken over the bytes before compression, as the zip format requires.
        crc = crc32(crc, reinterpret_cast<const Bytef*>(chunk), uInt(*read));
        writing = deflateInto(chunk, *read, false);
        done += *read;
        // Gets the running total, not the step: a 150000 byte file read in full chunks reports
        // 65536, 131072, 150000.
        if (wrote) wrote(done);
    }
    // Needed for an empty file too, whose entry still holds an end-of-stream mark. Skipped once
    // writing has failed.
    if (writing) deflateInto(nullptr, 0, true);
    if (zipCloseFileInZipRaw64(archive_, ZPOS64_T(done), crc) != ZIP_OK)
        fail(QStringLiteral("cannot finish ") + zipPath_);
}

void ZipWriter::addFolder(const QString& source, const QString& entryName) {
    // Zeroed because `stat` may be skipped or fail; `openEntry` then returns false and no entry is
    // made from it.
    struct stat status {};
    if (!error_ && ::stat(QFile::encodeName(source).constData(), &status) != 0)
        fail(QStringLiteral("cannot read ") + source);
    // Method 0 stores without compression; a folder has no bytes, so it is closed with size 0 and
    // the checksum of nothing.
    if (!openEntry(entryName + QLatin1Char('/'), 0, status.st_mode, status.st_mtim.tv_sec)) return;
    if (zipCloseFileInZipRaw64(archive_, 0, crc32(0, nullptr, 0)) != ZIP_OK)
        fail(QStringLiteral("cannot finish ") + zipPath_);
}

std::optional<QString> ZipWriter::close() {
    if (archive_ != nullptr && zipClose(archive_, nullptr) != ZIP_OK) fail(QStringLiteral("cannot close ") + zipPath_);
    // `zipClose` releases the handle even when it fails. Clearing it keeps the destructor from
    // closing again, and a second `close` just returns the same result.
    archive_ = nullptr;
    return error_;
}
