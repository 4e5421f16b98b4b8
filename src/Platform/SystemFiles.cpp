#include "Platform/SystemFiles.h"

#include <QDir>
#include <QFile>

std::optional<QByteArray> SystemFiles::read(const QString& path) const {
    QFile file(root_ + path);
    // Kernel files report no size, so they are read to their end rather than by size.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return std::nullopt;
    QByteArray content;
    char buffer[16384];
    for (qint64 count; (count = file.read(buffer, sizeof buffer)) > 0;) content.append(buffer, count);
    return content;
}

QStringList SystemFiles::list(const QString& folder) const {
    return QDir(root_ + folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
}
