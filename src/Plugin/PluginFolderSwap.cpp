/*
 * Puts a finished plugin folder under its final name, by one kernel swap where the file system
 * offers it and by two renames elsewhere. A caller takes a name from stagingPath(), fills that
 * folder and passes it to moveIntoPlace(). The name prefixes carry the state across a crash: from
 * them restoreInterrupted() tells a staged copy from a plugin folder that may have to go back.
 */
#include "Plugin/PluginFolderSwap.h"

#include <fcntl.h>
#include <stdio.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <cerrno>
#include <cstring>

#include "Util/Log.h"
#include "Util/Path.h"

namespace {

// Leftovers are found by these prefixes, so after a change of prefix those under the former one
// would stay unnoticed.
const QString kStagingPrefix = QStringLiteral(".install-");
// A folder moved aside when the file system cannot swap names: ".old-<its name>".
const QString kSetAsidePrefix = QStringLiteral(".old-");

// QFileInfo::exists() follows links and is false for a dangling one, which still occupies the
// name.
bool exists(const QString& path) { return QFileInfo(path).exists() || QFileInfo(path).isSymLink(); }

bool rename(const QString& from, const QString& to) {
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// Both names stay taken throughout: the kernel swaps them in one step.
bool exchange(const QString& first, const QString& second) {
    return ::renameat2(AT_FDCWD, QFile::encodeName(first).constData(), AT_FDCWD, QFile::encodeName(second).constData(),
                       RENAME_EXCHANGE) == 0;
}

// Reads errno, so call it straight after the failed call, before anything else can overwrite it.
QString systemError() { return QString::fromLocal8Bit(std::strerror(errno)); }

}  // namespace

namespace PluginFolderSwap {

QString stagingPath(const QString& pluginsFolder) {
    return pluginsFolder + QLatin1Char('/') + kStagingPrefix + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

std::optional<QString> moveIntoPlace(const QString& staged, const QString& destination) {
    if (!exists(destination)) {
        if (rename(staged, destination)) return std::nullopt;
        return systemError();
    }
    if (!exchange(staged, destination)) {
        // These two codes mean that swapping is unsupported; another error, such as a denied
        // permission, is final and nothing has moved yet.
        if (errno != EINVAL && errno != ENOSYS) return systemError();
        // No swapping on this file system: two renames, undone by restoreInterrupted() if cut between.
        const QFileInfo info(destination);
        // For example, "demo" becomes ".old-demo", and restoreInterrupted() cuts the five prefix
        // characters off again to get "demo".
        const QString setAside = info.path() + QLatin1Char('/') + kSetAsidePrefix + info.fileName();
        // A folder cannot be renamed onto one that has contents, so an earlier set-aside copy has
        // to go first.
        if (exists(setAside) && !Path::remove(Path(setAside))) return QStringLiteral("cannot clear ") + setAside;
        if (!rename(destination, setAside)) return systemError();
        if (!rename(staged, destination)) {
            // The text is taken before the rename back, which may change errno.
            const QString error = systemError();
            rename(setAside, destination);
            return error;
        }
        // The new copy is already in place, so a failed cleanup is only a warning and the install
        // counts as done.
        if (!Path::remove(Path(setAside))) logWarning(QStringLiteral("Left an old plugin copy at ") + setAside);
        return std::nullopt;
    }
    // `staged` now names the old copy.
    if (!Path::remove(Path(staged))) logWarning(QStringLiteral("Left an old plugin copy at ") + staged);
    return std::nullopt;
}

void restoreInterrupted(const QString& pluginsFolder) {
    const QDir folder(pluginsFolder);
    const QStringList leftovers =
        folder.entryList({kStagingPrefix + QLatin1Char('*'), kSetAsidePrefix + QLatin1Char('*')},
                         QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : leftovers) {
        const QString path = folder.filePath(name);
        if (name.startsWith(kSetAsidePrefix)) {
            const QString original = folder.filePath(name.mid(kSetAsidePrefix.size()));
            // A free original name means that the new copy never reached it; if it is taken, the
            // folder set aside is just the old copy.
            if (!exists(original) && rename(path, original)) {
                logWarning(QStringLiteral("Put back a plugin folder an install left aside: ") + original);
                continue;
            }
        }
        logInfo(QStringLiteral("Removing what an interrupted install left: ") + path);
        Path::remove(Path(path));
    }
}

}  // namespace PluginFolderSwap
