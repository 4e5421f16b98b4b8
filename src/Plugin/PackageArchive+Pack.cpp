// Packing a plugin folder into a package.
#include <QDir>
#include <QFileInfo>
#include <QList>
#include <algorithm>

#include "Plugin/PackageArchive.h"
#include "Plugin/PluginSandbox.h"
#include "Util/Log.h"
#include "Util/RegularFile.h"
#include "Util/ZipWriter.h"

namespace {

struct Item {
    QString source;
    QString name;
    bool isFolder = false;
};

struct Listing {
    QList<Item> items;
    qint64 bytes = 0;  // the sizes of the files when listed
};

void leaveOut(const QString& path, const QString& what) {
    logInfo(QStringLiteral("Left out of the package, ") + what + QStringLiteral(": ") + path);
}

const QString kNotFileOrFolder = QStringLiteral("neither a regular file nor a folder");

// A link is stored as the file it leads to when that file is a regular one inside
// the folder; anything else it could lead to stays out of the package.
bool isPackableLink(const QFileInfo& link, const QString& folder) {
    const std::optional<QString> target = PluginSandbox::resolve(link.filePath(), folder);
    if (target && QFileInfo(*target).isFile()) return true;
    leaveOut(link.filePath(), QStringLiteral("a link that leads outside its folder or to no regular file"));
    return false;
}

// The item and, for a folder, everything below it, in name order. Only folders and
// regular files go in: reading a FIFO, a device or a socket could wait for ever or
// never end. Gives what went wrong when the folder holds more than a package may.
std::optional<QString> collect(const QString& folder, const QString& source, const QString& name,
                               const PackageArchive::Limits& limits, Listing& listing) {
    const QFileInfo info(source);
    if (info.isSymLink() && !isPackableLink(info, folder)) return std::nullopt;
    if (!info.isDir() && !info.isFile()) {
        leaveOut(source, kNotFileOrFolder);
        return std::nullopt;
    }
    if (listing.items.size() >= limits.entries) return limits.overEntries();
    listing.items.append({source, name, info.isDir()});
    if (!info.isDir()) {
        listing.bytes += info.size();
        return listing.bytes > limits.bytes ? std::optional(limits.overBytes()) : std::nullopt;
    }
    const QDir dir(source);
    for (const QString& child :
         dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        if (auto error = collect(folder, dir.filePath(child), name + QLatin1Char('/') + child, limits, listing))
            return error;
    }
    return std::nullopt;
}

}  // namespace

namespace PackageArchive {

std::optional<QString> pack(const QString& folder, const QStringList& entries, const QString& zipPath,
                            const std::function<void(double)>& progress, const Limits& limits) {
    Listing listing;
    for (const QString& entry : entries) {
        if (auto error = collect(folder, folder + QLatin1Char('/') + entry, entry, limits, listing)) return error;
    }

    ZipWriter archive(zipPath);
    qint64 done = 0;
    for (const Item& item : listing.items) {
        if (archive.error()) break;
        if (item.isFolder) {
            archive.addFolder(item.source, item.name);
            continue;
        }
        // Checked again as it is opened: a file swapped for a FIFO since it was listed is
        // left out all the same, and one that grew may not take the package over its bound.
        std::variant<OpenedRegularFile, FileRefusal> opened = OpenedRegularFile::open(item.source, limits.bytes - done);
        if (const auto* refusal = std::get_if<FileRefusal>(&opened)) {
            if (*refusal == FileRefusal::tooLarge) return limits.overBytes();
            if (*refusal != FileRefusal::notRegular) return QStringLiteral("cannot read ") + item.source;
            leaveOut(item.source, kNotFileOrFolder);
            continue;
        }
        const qint64 before = done;
        archive.addFile(std::get<OpenedRegularFile>(opened), item.name, [&](qint64 wrote) {
            done = before + wrote;
            if (progress && listing.bytes > 0) progress(std::min(1.0, double(done) / double(listing.bytes)));
        });
    }
    return archive.close();
}

}  // namespace PackageArchive
