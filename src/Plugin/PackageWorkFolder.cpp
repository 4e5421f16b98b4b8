/*
 * Hands out one temporary folder per package and sweeps out leftovers at start, both below the
 * application's data folder. Both functions get the parent from workFolder(), which turns a
 * VxError into a log line and an empty result, so callers see a null pointer or a sweep that does
 * nothing.
 */
#include "Plugin/PackageWorkFolder.h"

#include <QDir>
#include <QFile>
#include <optional>

#include "Util/Log.h"
#include "Util/Path.h"
#include "Util/VxError.h"

namespace {

std::optional<QString> workFolder() {
    try {
        const Path folder = (Path::data() + QStringLiteral("work")).mkdir();
        QFile::setPermissions(folder.string(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return folder.string();
    } catch (const VxError& error) {
        logError(QStringLiteral("No work folder for packages: ") + error.message());
        return std::nullopt;
    }
}

}  // namespace

namespace PackageWorkFolder {

std::shared_ptr<QTemporaryDir> make() {
    const std::optional<QString> folder = workFolder();
    if (!folder) return nullptr;
    auto made = std::make_shared<QTemporaryDir>(*folder + QStringLiteral("/package-XXXXXX"));
    // QTemporaryDir reports a failed creation only through isValid(), not by throwing.
    return made->isValid() ? made : nullptr;
}

void clearLeftovers() {
    const std::optional<QString> folder = workFolder();
    if (!folder) return;
    const QDir dir(*folder);
    const QFileInfoList left = dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : left) {
        // isDir() follows links, so a link to a folder needs the second test: it is deleted as a
        // link and its target's contents stay.
        const bool removed = entry.isDir() && !entry.isSymLink() ? QDir(entry.filePath()).removeRecursively()
                                                                 : QFile::remove(entry.filePath());
        if (!removed) logError(QStringLiteral("Could not remove what an earlier run left: ") + entry.filePath());
    }
    if (!left.isEmpty())
        logInfo(QStringLiteral("Removed package work folders of an earlier run: ") + QString::number(left.size()));
}

}  // namespace PackageWorkFolder
