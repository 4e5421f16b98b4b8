/*
 * Writes through QSaveFile, whose temporary file takes the target's place only at commit().
 */
#include "Util/PrivateFile.h"

#include <QSaveFile>

bool writePrivateFile(const QString& path, const QByteArray& content, QString* error) {
    QSaveFile file(path);
    // Permissions are narrowed before any content is written; a failed or short step skips
    // commit().
    const bool written = file.open(QIODevice::WriteOnly) &&
                         file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
                         file.write(content) == content.size() && file.commit();
    if (!written && error != nullptr) *error = file.errorString();
    return written;
}
