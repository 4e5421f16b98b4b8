#pragma once
// Reads a whole regular file of bounded size. Anything else (a folder, a FIFO
// or device that could block or never end, a file larger than the bound) is
// refused without reading: its type is checked before it is opened, and again
// on the opened file itself, which is opened without waiting for a writer.
#include <QByteArray>
#include <QString>
#include <optional>

// Why a file was not read.
enum class FileRefusal { missing, notRegular, tooLarge, unreadable };

std::optional<QByteArray> readRegularFile(const QString& path, qint64 maxSize, FileRefusal* refusal = nullptr);
// The first `maxSize` bytes of a regular file of any size.
std::optional<QByteArray> readRegularFileHead(const QString& path, qint64 maxSize);
