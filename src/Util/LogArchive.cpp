#include "Util/LogArchive.h"

#include <minizip/zip.h>

#include <QDateTime>
#include <QFile>

namespace {
constexpr qint64 kChunkSize = 64 * 1024;

zip_fileinfo entryInfo(const QDateTime& modified) {
    zip_fileinfo info{};
    const QDate date = modified.date();
    const QTime time = modified.time();
    info.tmz_date = {static_cast<uInt>(time.second()), static_cast<uInt>(time.minute()),
                     static_cast<uInt>(time.hour()),   static_cast<uInt>(date.day()),
                     static_cast<uInt>(date.month() - 1), static_cast<uInt>(date.year())};
    return info;
}
}  // namespace

QString zipLogFile(const QString& source, const QString& zipPath, const QString& entryName,
                   const std::function<void(double)>& progress) {
    QFile input(source);
    if (!input.open(QIODevice::ReadOnly)) {
        return QStringLiteral("cannot read ") + source + QStringLiteral(": ") + input.errorString();
    }

    zipFile archive = zipOpen64(QFile::encodeName(zipPath).constData(), APPEND_STATUS_CREATE);
    if (!archive) return QStringLiteral("cannot create ") + zipPath;
    const zip_fileinfo info = entryInfo(QDateTime::currentDateTime());
    QString error;
    if (zipOpenNewFileInZip64(archive, entryName.toUtf8().constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                              Z_DEFLATED, Z_DEFAULT_COMPRESSION, 1) != ZIP_OK) {
        error = QStringLiteral("cannot add the entry to ") + zipPath;
    }
    const qint64 total = input.size();
    qint64 done = 0;
    while (error.isEmpty() && !input.atEnd()) {
        const QByteArray chunk = input.read(kChunkSize);
        const auto size = static_cast<unsigned>(chunk.size());
        if (chunk.isEmpty() || zipWriteInFileInZip(archive, chunk.constData(), size) != ZIP_OK) {
            error = QStringLiteral("cannot write ") + zipPath;
            break;
        }
        done += chunk.size();
        progress(total > 0 ? static_cast<double>(done) / static_cast<double>(total) : 1.0);
    }
    if (error.isEmpty() && zipCloseFileInZip(archive) != ZIP_OK) error = QStringLiteral("cannot finish ") + zipPath;
    if (zipClose(archive, nullptr) != ZIP_OK && error.isEmpty()) error = QStringLiteral("cannot close ") + zipPath;
    return error;
}
