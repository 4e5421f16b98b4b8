// Packing a plugin folder into a package.
#include <QDir>
#include <QFileInfo>
#include <QList>

#include "Plugin/PackageArchive.h"
#include "Plugin/PluginSandbox.h"
#include "Util/Log.h"
#include "Util/ZipWriter.h"

namespace {

struct Item {
    QString source;
    QString name;
    bool isFolder = false;
};

// A link is stored as the file it leads to when that file lies inside the
// folder; anything else it could lead to stays out of the package.
bool isPackableLink(const QFileInfo& link, const QString& folder) {
    const std::optional<QString> target = PluginSandbox::resolve(link.filePath(), folder);
    if (target && QFileInfo(*target).isFile()) return true;
    logInfo(QStringLiteral("Left out of the package, a link that leads outside its folder or to a folder: ") +
            link.filePath());
    return false;
}

// The item and, for a folder, everything below it, in name order.
void collect(const QString& folder, const QString& source, const QString& name, QList<Item>& items, qint64& bytes) {
    const QFileInfo info(source);
    if (info.isSymLink() && !isPackableLink(info, folder)) return;
    if (!info.isDir()) {
        items.append({source, name, false});
        bytes += info.size();
        return;
    }
    items.append({source, name, true});
    const QDir dir(source);
    for (const QString& child :
         dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        collect(folder, dir.filePath(child), name + QLatin1Char('/') + child, items, bytes);
    }
}

}  // namespace

namespace PackageArchive {

std::optional<QString> pack(const QString& folder, const QStringList& entries, const QString& zipPath,
                            const std::function<void(double)>& progress) {
    QList<Item> items;
    qint64 total = 0;
    for (const QString& entry : entries) collect(folder, folder + QLatin1Char('/') + entry, entry, items, total);

    ZipWriter archive(zipPath);
    qint64 done = 0;
    for (const Item& item : items) {
        if (item.isFolder) {
            archive.addFolder(item.source, item.name);
            continue;
        }
        const qint64 before = done;
        archive.addFile(item.source, item.name, [&](qint64 wrote) {
            done = before + wrote;
            if (progress && total > 0) progress(double(done) / double(total));
        });
    }
    return archive.close();
}

}  // namespace PackageArchive
