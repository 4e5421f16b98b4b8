/*
 * Copies one file into a new zip archive and turns failures into text; an unreadable source is
 * refused before the archive is opened.
 */
#include "Util/LogArchive.h"

#include <QFileInfo>

#include "Util/ZipWriter.h"

QString zipLogFile(const QString& source, const QString& zipPath, const QString& entryName,
                   const std::function<void(double)>& progress) {
    if (!QFileInfo(source).isReadable()) return QStringLiteral("cannot read ") + source;
    const qint64 total = QFileInfo(source).size();
    ZipWriter archive(zipPath);
    archive.addFile(source, entryName, [&](qint64 done) {
        // An empty source would divide by zero, so it reports 1.0.
        progress(total > 0 ? static_cast<double>(done) / static_cast<double>(total) : 1.0);
    });
    return archive.close().value_or(QString());
}
