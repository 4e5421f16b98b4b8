/*
 * Walks the applications folders in order of precedence and returns at most one parsed entry per
 * id. scanDesktopEntries() relies on the order of its list, since the first file seen for an id
 * claims it; applicationFolders() puts the user's folder first for that reason.
 * existingApplicationFolders() expands the same kind of list into the directories that are really
 * there.
 */
#include "Util/AppSearch/DesktopEntryScanner.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSet>

#include "Util/Path.h"

namespace {
// Real entries are a few kilobytes; anything far larger is not read.
constexpr qint64 kMaxEntrySize = 1024 * 1024;

// A variable set to an empty string falls back just like an unset one.
QString environmentFolder(const char* variable, const QString& fallback) {
    const QString value = qEnvironmentVariable(variable);
    return value.isEmpty() ? fallback : value;
}

// The id is the path below the applications folder with "/" turned into "-", without ".desktop".
QString desktopFileID(const QDir& folder, const QString& filePath) {
    // Relative to the top applications folder, not the file's own: kde/foo.desktop below it
    // becomes kde-foo.
    QString relative = folder.relativeFilePath(filePath);
    // Cuts 8 characters, as sizeof also counts the terminating zero. The scan's name filter
    // ensures that the suffix is there.
    relative.chop(static_cast<qsizetype>(sizeof(".desktop") - 1));
    return relative.replace(u'/', u'-');
}
}  // namespace

QStringList applicationFolders() {
    QStringList folders{Path::applicationSupport().string() + "/applications"};
    const QString dataDirs = environmentFolder("XDG_DATA_DIRS", "/usr/local/share:/usr/share");
    for (const QString& dir : dataDirs.split(u':', Qt::SkipEmptyParts)) {
        // cleanPath() removes doubled slashes, so /usr/share and /usr/share/ give the same folder
        // and it is scanned once.
        const QString folder = QDir::cleanPath(dir + "/applications");
        if (!folders.contains(folder)) folders.append(folder);
    }
    return folders;
}

QStringList existingApplicationFolders(const QStringList& folders) {
    QStringList existing;
    for (const QString& folder : folders) {
        if (!QFileInfo(folder).isDir()) continue;
        existing.append(folder);
        QDirIterator subfolders(folder, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (subfolders.hasNext()) existing.append(subfolders.next());
    }
    return existing;
}

std::vector<ScannedDesktopEntry> scanDesktopEntries(const QStringList& folders, const QStringList& localeKeys) {
    std::vector<ScannedDesktopEntry> entries;
    QSet<QString> seenIDs;
    for (const QString& folderPath : folders) {
        const QDir folder(folderPath);
        QDirIterator files(folderPath, {"*.desktop"}, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QFileInfo info = files.nextFileInfo();
            // Within one folder a/b.desktop and a-b.desktop share the id a-b; whichever the
            // iterator yields first is kept.
            const QString id = desktopFileID(folder, info.filePath());
            // An earlier folder's entry wins even when it hides the application.
            if (seenIDs.contains(id)) continue;
            // Marked before the file is opened and parsed, so one that is too large or unreadable
            // also blocks its id in later folders.
            seenIDs.insert(id);
            QFile file(info.filePath());
            if (info.size() > kMaxEntrySize || !file.open(QIODevice::ReadOnly)) continue;
            const QString content = QString::fromUtf8(file.readAll());
            if (auto entry = parseDesktopEntry(content, id, info.filePath(), localeKeys)) {
                entries.push_back({std::move(*entry), info.lastModified()});
            }
        }
    }
    return entries;
}
