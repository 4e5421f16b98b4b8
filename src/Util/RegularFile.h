#pragma once
// Reads a whole regular file of bounded size. Anything else (a folder, a FIFO
// or device that could block or never end, a file larger than the bound) is
// refused without reading, checked on the opened file itself.
#include <QByteArray>
#include <QString>
#include <optional>

std::optional<QByteArray> readRegularFile(const QString& path, qint64 maxSize);
// The first `maxSize` bytes of a regular file of any size.
std::optional<QByteArray> readRegularFileHead(const QString& path, qint64 maxSize);
