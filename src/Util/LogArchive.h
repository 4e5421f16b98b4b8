#pragma once
// Zips one log file for a crash report attachment.
#include <QString>
#include <functional>

// Writes a zip archive at zipPath holding the file as entryName, default
// compression, no password. progress receives the fraction done (0 to 1).
// Returns an empty text on success, else what went wrong.
QString zipLogFile(const QString& source, const QString& zipPath, const QString& entryName,
                   const std::function<void(double)>& progress);
