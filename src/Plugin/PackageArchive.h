#pragma once
// Plugin packages are zip archives. Unpacking checks every entry before it
// writes anything, since a package is outside input; packing keeps Unix modes,
// so scripts stay executable.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace PackageArchive {

struct Limits {
    qint64 entries = 10'000;
    qint64 bytes = qint64(1) << 30;  // the sum of the sizes the entries declare
};

// Unpacks the archive below `folder` (which exists and is private to the caller).
// Refused before anything is written: more entries or declared bytes than the
// limits; an absolute name, a drive letter, a backslash or a ".." part; a link,
// device or encrypted entry. An entry that yields more than it declared ends the
// unpacking. Files and folders are the owner's only; a file keeps the owner's
// execute bit. Gives what went wrong, or nothing.
std::optional<QString> unpack(const QString& archive, const QString& folder, const Limits& limits = {});

// Packs `entries` (names of files and folders directly inside `folder`, each with
// everything below it) into a new archive at `zipPath`. A link to a file inside
// `folder` is stored as that file; other links are left out and logged.
// `progress` receives the fraction of bytes done. Gives what went wrong, or nothing.
std::optional<QString> pack(const QString& folder, const QStringList& entries, const QString& zipPath,
                            const std::function<void(double)>& progress = {});

}  // namespace PackageArchive
