#include "Util/ZipWriter.h"

#include <minizip/zip.h>
#include <sys/stat.h>

#include <QDateTime>
#include <QFile>

namespace {
constexpr qint64 kChunkSize = 64 * 1024;
constexpr uLong kMadeByUnix = (3 << 8) | 20;  // host system Unix, so readers take the mode from the high bits
constexpr uLong kUTF8Names = 1 << 11;

zip_fileinfo entryInfo(const QDateTime& modified, mode_t mode) {
    zip_fileinfo info{};
    const QDate date = modified.date();
    const QTime time = modified.time();
    info.tmz_date = {static_cast<uInt>(time.second()), static_cast<uInt>(time.minute()),
                     static_cast<uInt>(time.hour()),   static_cast<uInt>(date.day()),
                     static_cast<uInt>(date.month() - 1), static_cast<uInt>(date.year())};
    info.external_fa = uLong(mode) << 16;
    return info;
}
}  // namespace

ZipWriter::ZipWriter(const QString& zipPath) : zipPath_(zipPath) {
    archive_ = zipOpen64(QFile::encodeName(zipPath).constData(), APPEND_STATUS_CREATE);
    if (archive_ == nullptr) fail(QStringLiteral("cannot create ") + zipPath);
}

ZipWriter::~ZipWriter() {
    if (archive_ != nullptr) zipClose(archive_, nullptr);
}

void ZipWriter::fail(const QString& message) {
    if (!error_) error_ = message;
}

bool ZipWriter::openEntry(const QString& source, const QString& entryName) {
    if (error_) return false;
    struct stat status {};
    if (::stat(QFile::encodeName(source).constData(), &status) != 0) {
        fail(QStringLiteral("cannot read ") + source);
        return false;
    }
    const zip_fileinfo info =
        entryInfo(QDateTime::fromSecsSinceEpoch(status.st_mtim.tv_sec), status.st_mode);
    if (zipOpenNewFileInZip4_64(archive_, entryName.toUtf8().constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                                Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL,
                                Z_DEFAULT_STRATEGY, nullptr, 0, kMadeByUnix, kUTF8Names, 1) != ZIP_OK) {
        fail(QStringLiteral("cannot add ") + entryName + QStringLiteral(" to ") + zipPath_);
        return false;
    }
    return true;
}

void ZipWriter::addFile(const QString& source, const QString& entryName, const std::function<void(qint64)>& wrote) {
    QFile input(source);
    if (!error_ && !input.open(QIODevice::ReadOnly)) {
        fail(QStringLiteral("cannot read ") + source + QStringLiteral(": ") + input.errorString());
    }
    if (!openEntry(source, entryName)) return;
    qint64 done = 0;
    while (!input.atEnd()) {
        const QByteArray chunk = input.read(kChunkSize);
        if (chunk.isEmpty() ||
            zipWriteInFileInZip(archive_, chunk.constData(), static_cast<unsigned>(chunk.size())) != ZIP_OK) {
            fail(QStringLiteral("cannot write ") + zipPath_);
            break;
        }
        done += chunk.size();
        if (wrote) wrote(done);
    }
    if (zipCloseFileInZip(archive_) != ZIP_OK) fail(QStringLiteral("cannot finish ") + zipPath_);
}

void ZipWriter::addFolder(const QString& source, const QString& entryName) {
    if (!openEntry(source, entryName + QLatin1Char('/'))) return;
    if (zipCloseFileInZip(archive_) != ZIP_OK) fail(QStringLiteral("cannot finish ") + zipPath_);
}

std::optional<QString> ZipWriter::close() {
    if (archive_ != nullptr && zipClose(archive_, nullptr) != ZIP_OK) fail(QStringLiteral("cannot close ") + zipPath_);
    archive_ = nullptr;
    return error_;
}
