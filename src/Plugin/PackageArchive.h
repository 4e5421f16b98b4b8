#pragma once
// Plugin packages are zip archives. Unpacking checks every entry before it
// writes anything, since a package is outside input; packing keeps Unix modes,
// so scripts stay executable.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <variant>

namespace PackageArchive {

struct Limits {
    qint64 entries = 10'000;
    qint64 bytes = qint64(1) << 30;  // the sum of the sizes the entries declare

    // Why a package past a bound is refused, as the user reads it: "over 10,000 entries",
    // "over 1 GiB" (bytes in the largest binary unit that counts them whole).
    QString overEntries() const;
    QString overBytes() const;
};

// Unpacks the archive below `folder` (which exists and is private to the caller).
// Refused before anything is written: more entries or declared bytes than the
// limits; an absolute name, a drive letter, a backslash or a ".." part; a link,
// device or encrypted entry. An entry that yields more than it declared ends the
// unpacking. Files and folders are the owner's only; a file keeps the owner's
// execute bit. Gives what went wrong, or nothing.
std::optional<QString> unpack(const QString& archive, const QString& folder, const Limits& limits = {});

// What a package says of itself, read without unpacking it.
struct PackageManifest {
    QString folder;    // the plugin folder's path inside the archive ("" for its top)
    QByteArray bytes;  // that folder's config.json
};

// What readManifest gives for a package without a manifest.
inline const QString kNoManifest = QStringLiteral("no config.json in the package");

// Checks every entry as `unpack` does, writing nothing, and reads the manifest:
// the plugin folder is the folder of the first entry whose name ends with
// "config.json", shallowest first and in name order (as in the unpacked tree),
// and its "config.json" must be a file of at most `maxManifestBytes`. Gives the
// manifest or what went wrong.
std::variant<PackageManifest, QString> readManifest(const QString& archive, qint64 maxManifestBytes,
                                                    const Limits& limits = {});

// Packs `entries` (names of files and folders directly inside `folder`, each with
// everything below it) into a new archive at `zipPath`. Only folders and regular
// files go in: a link to a regular file inside `folder` is stored as that file;
// other links, FIFOs, devices and sockets are left out, one log line each. A folder
// holding more entries or bytes than the limits (those an install accepts) is
// refused. `progress` receives the fraction of bytes done. Gives what went wrong, or nothing.
std::optional<QString> pack(const QString& folder, const QStringList& entries, const QString& zipPath,
                            const std::function<void(double)>& progress = {}, const Limits& limits = {});

}  // namespace PackageArchive
