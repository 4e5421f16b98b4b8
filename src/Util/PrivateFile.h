#pragma once
#include <QByteArray>
#include <QString>

// Replaces the file as a whole (a failed write leaves the previous one intact),
// readable and writable by the user only. On failure `error`, when given, says why.
bool writePrivateFile(const QString& path, const QByteArray& content, QString* error = nullptr);
