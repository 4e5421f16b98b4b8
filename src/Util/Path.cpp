/*
 * Locates, creates, lists, copies, moves and removes files and folders, and derives the
 * application's own folders from the XDG roots. The folder getters build on each other, from
 * applicationSupport() through root() and data() to logs(), creating what is missing on the way.
 * Path::mkdir() reports failure by throwing, the file operations by returning false, and the free
 * folder functions by an empty optional. copy() and move() share transfer() for their checks,
 * while replace() has its own path through a temporary copy.
 */
#include "Util/Path.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "BuildInfo.h"
#include "Util/Log.h"
#include "Util/VxError.h"

namespace {

const QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

QString bundleIdentifier() { return QString::fromLatin1(BuildInfo::kBundleIdentifier); }

// exists() follows links and is false for a broken one, so the link test makes a broken link count
// as an occupied path.
bool itemExists(const QString& path) { return QFileInfo(path).exists() || QFileInfo(path).isSymLink(); }

// Creates each missing folder of the path, owner-only, so nothing we own is readable by others.
bool makeFolders(const QString& path) {
    const QString absolute = QDir::cleanPath(path);
    QStringList missing;
    QString current = absolute;
    // Walks up to the nearest existing item and prepends, so the outermost folder comes first.
    // With only /home/u present, /home/u/a/b gives /home/u/a, then /home/u/a/b.
    while (!current.isEmpty() && !itemExists(current)) {
        missing.prepend(current);
        const QString parent = QFileInfo(current).path();
        if (parent == current) break;
        current = parent;
    }
    for (const QString& folder : missing) {
        // mkdir also fails when someone else made the folder in the meantime; that counts as
        // success. Folders that existed before the walk keep their permissions.
        if (!QDir().mkdir(folder) && !QFileInfo(folder).isDir()) return false;
        QFile::setPermissions(folder, kOwnerOnly);
    }
    return true;
}

// The rest of `input` appended to `output`; the kernel copies without a trip
// through our memory where the file systems allow it.
bool copyBytes(int input, int output, off_t size) {
    for (off_t left = size; left > 0;) {
        // Null offsets make the call advance both file positions, so the read loop below carries
        // on exactly where this one stopped.
        const ssize_t done = ::copy_file_range(input, nullptr, output, nullptr, size_t(left), 0);
        if (done <= 0) break;  // not offered here, or the file changed: read what is left
        left -= done;
    }
    char buffer[64 * 1024];
    // Reads to the end of the file whatever size was given, so bytes added since are copied too. A
    // write that takes fewer bytes than asked counts as a failure.
    for (ssize_t read = 0; (read = ::read(input, buffer, sizeof buffer)) != 0;) {
        if (read < 0 || ::write(output, buffer, size_t(read)) != read) return false;
    }
    return true;
}

// The file's bytes and permission bits into a new file.
bool copyFile(const QString& from, const QString& to) {
    const int input = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC);
    if (input < 0) return false;
    struct stat status {};
    const int output =
        ::fstat(input, &status) == 0
            ? ::open(QFile::encodeName(to).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, status.st_mode & 07777)
            : -1;
    const bool copied = output >= 0 && copyBytes(input, output, status.st_size);
    if (output >= 0) ::close(output);
    ::close(input);
    // O_EXCL makes the open fail on an existing target, so output is valid only for a file created
    // by this call, and only such a file is removed.
    if (!copied && output >= 0) QFile::remove(to);
    return copied;
}

bool copyRecursively(const QString& from, const QString& to) {
    const QFileInfo source(from);
    // Tested before isDir(), which follows links: a link to a folder is made again as a link
    // instead of having the folder's contents copied.
    if (source.isSymLink()) return QFile::link(source.symLinkTarget(), to);
    if (!source.isDir()) return copyFile(from, to);
    if (!QDir().mkdir(to)) return false;
    const QDir folder(from);
    const auto entries = folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : entries) {
        if (!copyRecursively(folder.filePath(name), QDir(to).filePath(name))) return false;
    }
    return true;
}

bool moveItem(const QString& from, const QString& to) {
    if (QDir().rename(from, to)) return true;
    // Across file systems a rename fails: copy, then remove the source.
    if (!copyRecursively(from, to)) return false;
    // False here can also mean that the copy is complete but the source could not be removed.
    return Path::remove(Path(from));
}

QString xdgRoot(const char* variable, const QString& fallback) {
    const QString value = qEnvironmentVariable(variable);
    // XDG base directories must be absolute; a relative value is ignored.
    if (!value.isEmpty() && QDir::isAbsolutePath(value)) return value;
    return QDir::homePath() + fallback;
}

}  // namespace

const Path& Path::mkdir() const {
    if (itemExists(string_)) return *this;
    if (makeFolders(string_)) return *this;
    // Something appeared at the path after the first check; it is logged and accepted like an item
    // that was there from the start.
    if (itemExists(string_)) {
        logError(QStringLiteral("File path already exists."));
        return *this;
    }
    const QString error = QStringLiteral("Could not create folder ") + string_;
    logError(QStringLiteral("Error: ") + error);
    throw VxError::app(error);
}

QList<Path> Path::children() const {
    QList<Path> paths;
    for (const QUrl& url : fileURLList(string_, true)) paths.append(Path::fromUrl(url));
    return paths;
}

bool Path::trashItem() const {
    QFile file(string_);
    if (file.moveToTrash()) return true;
    logError(QStringLiteral("Failed to trash item. Error: ") + file.errorString());
    return false;
}

bool Path::remove(const Path& path) {
    const QFileInfo info(path.string());
    // A link to a folder is removed as a file; removing it recursively would empty the folder it
    // points to.
    const bool removed =
        info.isDir() && !info.isSymLink() ? QDir(path.string()).removeRecursively() : QFile::remove(path.string());
    if (!removed) logError(QStringLiteral("error: could not remove ") + path.string());
    return removed;
}

namespace {
// With overwrite the old target is removed first; without it an existing target refuses the call.
// Either way the operation starts with a free target, which copyFile() and mkdir need.
bool transfer(const Path& from, const Path& to, bool overwrite, bool (*operation)(const QString&, const QString&)) {
    if (overwrite && itemExists(to.string()) && !Path::remove(to)) {
        logError(QStringLiteral("Failed to remove original file."));
        return false;
    }
    if (itemExists(to.string()) || !itemExists(from.string()) || !operation(from.string(), to.string())) {
        logError(QStringLiteral("Error: could not place ") + from.string() + QStringLiteral(" at ") + to.string());
        return false;
    }
    return true;
}
}  // namespace

bool Path::copy(const Path& from, const Path& to, bool overwrite) {
    return transfer(from, to, overwrite, copyRecursively);
}

bool Path::move(const Path& from, const Path& to, bool overwrite) { return transfer(from, to, overwrite, moveItem); }

bool Path::replace(const Path& from, const Path& to) {
    const QFileInfo target(to.string());
    // Beside the target, so the rename stays within one file system, where it swaps the file in
    // one step. For /a/x.dat the copy is /a/.x.dat.part.
    const QString copy = target.path() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".part");
    // A copy left by an interrupted run would make copyFile() fail, since it only creates new
    // files.
    QFile::remove(copy);
    if (!copyFile(from.string(), copy) ||
        ::rename(QFile::encodeName(copy).constData(), QFile::encodeName(to.string()).constData()) != 0) {
        QFile::remove(copy);
        logError(QStringLiteral("Error: could not place ") + from.string() + QStringLiteral(" at ") + to.string());
        return false;
    }
    // The target is already in place, so a source that cannot be removed does not change the
    // result.
    QFile::remove(from.string());
    return true;
}

Path Path::applicationSupport() { return Path(xdgRoot("XDG_DATA_HOME", QStringLiteral("/.local/share"))); }

Path Path::caches() { return Path(xdgRoot("XDG_CACHE_HOME", QStringLiteral("/.cache"))); }

Path Path::config() { return Path(xdgRoot("XDG_CONFIG_HOME", QStringLiteral("/.config"))); }

Path Path::root() {
    const Path path = applicationSupport() + bundleIdentifier();
    // A failure is only logged, so the returned folder may not exist; data() and plugins() then
    // throw when they cannot make theirs.
    try {
        path.mkdir();
    } catch (const VxError& error) {
        logError(QStringLiteral("Failed to mkdir at path: ") + path.string() + QStringLiteral(". Error: ") +
                 error.message());
    }
    return path;
}

// mkdir() returns a reference to the temporary path, which is copied into the result before the
// temporary goes.
Path Path::data() { return (root() + QStringLiteral("data")).mkdir(); }

Path Path::logs() { return (data() + QStringLiteral("logs")).mkdir(); }

Path Path::plugins() { return (root() + QStringLiteral("plugins")).mkdir(); }

Path Path::cacheRoot() { return (caches() + bundleIdentifier()).mkdir(); }

QList<QUrl> fileURLList(const QString& folder, bool skipsHiddenFiles) {
    const QFileInfo info(folder);
    if (!info.isDir()) return {};
    QDir::Filters filters = QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot;
    if (!skipsHiddenFiles) filters |= QDir::Hidden;
    QList<QUrl> urls;
    const QDir dir(folder);
    // A missing folder gives an empty list silently, an unreadable one is logged as well.
    if (!dir.isReadable()) {
        logError(QStringLiteral("Error: cannot list ") + folder);
        return {};
    }
    // Unsorted: callers must not rely on the order of the entries.
    for (const QString& name : dir.entryList(filters, QDir::Unsorted)) {
        urls.append(QUrl::fromLocalFile(dir.filePath(name)));
    }
    return urls;
}

bool createFolderIfNotExist(const QString& path) {
    if (itemExists(path)) return true;
    if (QDir().mkdir(path)) {
        QFile::setPermissions(path, kOwnerOnly);
        return true;
    }
    logError(QStringLiteral("Failed to create folder: ") + path + QStringLiteral(". Error: cannot create folder"));
    return false;
}

std::optional<QString> appFolderPath() {
    const QString path = Path::applicationSupport().string() + QLatin1Char('/') + bundleIdentifier();
    // The roots themselves may be missing on a fresh account.
    makeFolders(Path::applicationSupport().string());
    if (!createFolderIfNotExist(path)) return std::nullopt;
    return path;
}

std::optional<QString> dataFolderPath() {
    const auto app = appFolderPath();
    if (!app) return std::nullopt;
    const QString path = *app + QStringLiteral("/data");
    if (!createFolderIfNotExist(path)) return std::nullopt;
    return path;
}

std::optional<QString> appInfoFilePath() {
    const auto data = dataFolderPath();
    if (!data) return std::nullopt;
    return *data + QStringLiteral("/appInfo.dat");
}

// An invalid date formats as empty text and gives just ".log".
QString logFileName(const QDate& day) { return day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".log"); }

QString todayLogFileName() { return logFileName(QDate::currentDate()); }
