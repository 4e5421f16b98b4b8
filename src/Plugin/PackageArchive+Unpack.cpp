// Unpacking a package: every entry is checked first, then written.
#include <fcntl.h>
#include <minizip/unzip.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QList>
#include <QRegularExpression>
#include <cstring>

#include "Plugin/PackageArchive.h"

namespace {

constexpr int kChunkSize = 64 * 1024;
// The high byte of a zip entry's version field names the system that made it. 3 is Unix, whose
// entries keep the file mode in the upper half of the external attributes.
constexpr uLong kHostUnix = 3;
constexpr uLong kEncrypted = 1;

// One directory record as scan accepted it. The list keeps the archive's order, because extract
// and readManifest match records to the archive's cursor by position alone.
struct Entry {
    QString name;
    bool isFolder = false;
    bool executable = false;
    // The declared uncompressed size: scan adds it to the total, and writeFile and readFile hold
    // the data to it.
    ZPOS64_T size = 0;
};

// Entry names reach the log: control characters are shown as "?".
QString printable(QString name) {
    for (QChar& character : name) {
        if (character.unicode() < 0x20 || character.unicode() == 0x7f) character = QLatin1Char('?');
    }
    return name;
}

QString refusal(const QString& name, const char* reason) {
    return QStringLiteral("refused entry \"") + printable(name) + QStringLiteral("\": ") + QLatin1String(reason);
}

// Why a name may not be written below the unpack folder, or nothing.
const char* unsafeName(const QString& name) {
    static const QRegularExpression driveLetter(QStringLiteral("^[A-Za-z]:"));
    if (name.isEmpty()) return "empty name";
    if (name.startsWith(QLatin1Char('/'))) return "absolute name";
    if (driveLetter.match(name).hasMatch()) return "drive letter";
    if (name.contains(QLatin1Char('\\'))) return "backslash in name";
    // Whole parts are compared, so "a/../b" is refused while "a..b" passes.
    for (const QString& part : name.split(QLatin1Char('/'))) {
        if (part == QLatin1String("..")) return "\"..\" in name";
    }
    return nullptr;
}

// Reads the current entry's header; an error text when the entry may not be unpacked.
std::optional<QString> readEntry(unzFile archive, Entry& entry) {
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(archive, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return QStringLiteral("unreadable entry header");
    // The first call gives only the name's length; the second fills a buffer one byte longer, for
    // the terminating NUL that chop then removes.
    QByteArray rawName(qsizetype(info.size_filename) + 1, '\0');
    if (unzGetCurrentFileInfo64(archive, &info, rawName.data(), uLong(rawName.size()), nullptr, 0, nullptr, 0) !=
        UNZ_OK)
        return QStringLiteral("unreadable entry header");
    rawName.chop(1);
    entry.name = QString::fromUtf8(rawName);
    // strlen stops at a NUL inside the name: ten bytes with a NUL after the fifth count as 5, not
    // 10. Path calls would stop there too, so the checked name and the written path would differ.
    if (std::strlen(rawName.constData()) != size_t(rawName.size())) return refusal(entry.name, "NUL in name");
    if (const char* reason = unsafeName(entry.name)) return refusal(entry.name, reason);
    if ((info.flag & kEncrypted) != 0) return refusal(entry.name, "encrypted");
    entry.isFolder = entry.name.endsWith(QLatin1Char('/'));
    entry.size = info.uncompressed_size;
    if ((info.version >> 8) == kHostUnix) {
        // For example, attributes 0x81ED0000 give mode 0100755: a regular file with the owner's
        // execute bit, later created with 0700.
        const mode_t mode = mode_t(info.external_fa >> 16);
        const mode_t type = mode & S_IFMT;
        if (type == S_IFLNK) return refusal(entry.name, "link");
        // A type of 0 means the mode carries no file type, which is accepted.
        if (type != 0 && type != S_IFREG && type != S_IFDIR) return refusal(entry.name, "device or special file");
        entry.isFolder = entry.isFolder || type == S_IFDIR;
        entry.executable = (mode & S_IXUSR) != 0;
    }
    return std::nullopt;
}

// Every entry, checked against the limits; nothing is written.
std::optional<QString> scan(unzFile archive, const PackageArchive::Limits& limits, QList<Entry>& entries) {
    qint64 declared = 0;
    for (int status = unzGoToFirstFile(archive); status != UNZ_END_OF_LIST_OF_FILE; status = unzGoToNextFile(archive)) {
        if (status != UNZ_OK) return QStringLiteral("damaged entry directory");
        if (entries.size() >= limits.entries) return limits.overEntries();
        Entry entry;
        if (auto error = readEntry(archive, entry)) return error;
        // `declared` never exceeds the bound, so the subtraction cannot go negative and no sum can
        // overflow. With a bound of 100 and 60 declared, an entry of 50 is refused because only 40
        // remain.
        if (entry.size > ZPOS64_T(limits.bytes - declared)) return limits.overBytes();
        declared += qint64(entry.size);
        entries.append(entry);
    }
    return std::nullopt;
}

// Makes each missing folder of `relative` below `root`, owner-only.
bool makeFolders(const QString& root, const QString& relative) {
    // Only folders below `root` are made, so `root` must exist already.
    QString path = root;
    for (const QString& part : relative.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        path += QLatin1Char('/') + part;
        const QByteArray encoded = QFile::encodeName(path);
        if (::mkdir(encoded.constData(), 0700) != 0 && errno != EEXIST) return false;
        struct stat status {};
        // mkdir also reports EEXIST for a file or a link, so lstat, which does not follow links,
        // confirms that a real folder stands there.
        if (::lstat(encoded.constData(), &status) != 0 || !S_ISDIR(status.st_mode)) return false;
    }
    return true;
}

std::optional<QString> writeFile(unzFile archive, const Entry& entry, const QString& path) {
    if (unzOpenCurrentFile(archive) != UNZ_OK)
        return QStringLiteral("cannot read entry \"") + printable(entry.name) + '"';
    // O_EXCL refuses a path that already exists, a link included, so nothing is overwritten, and a
    // second entry for the same path fails here.
    const int file = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                            entry.executable ? 0700 : 0600);
    std::optional<QString> error;
    if (file < 0) error = QStringLiteral("cannot create ") + printable(entry.name);
    QByteArray buffer(kChunkSize, Qt::Uninitialized);
    ZPOS64_T written = 0;
    while (!error) {
        const int read = unzReadCurrentFile(archive, buffer.data(), unsigned(buffer.size()));
        if (read == 0) break;
        if (read < 0) {
            error = QStringLiteral("damaged entry \"") + printable(entry.name) + '"';
        } else if ((written += ZPOS64_T(read)) > entry.size) {
            // Counted before the write, so the chunk that passes the declared size never reaches
            // the disk: with 100000 declared, 65536 and then 34464 bytes pass, and one byte more
            // ends it.
            error = refusal(entry.name, "larger than it declared");
        } else if (::write(file, buffer.constData(), size_t(read)) != read) {
            error = QStringLiteral("cannot write ") + printable(entry.name);
        }
    }
    if (file >= 0) ::close(file);
    // minizip reports a checksum mismatch when the entry is closed, so this result matters even
    // after all the bytes were written. An earlier error takes precedence.
    if (unzCloseCurrentFile(archive) != UNZ_OK && !error)
        error = QStringLiteral("damaged entry \"") + printable(entry.name) + '"';
    return error;
}

// Whether `a` comes before `b` in a breadth-first walk of the unpacked tree in
// name order: shallower first, then part by part.
bool walkedBefore(const QStringList& a, const QStringList& b) {
    // "config.json" has one part and so comes before "a/config.json", which in turn comes before
    // "b/config.json" at equal depth. Equal paths give false, which lets manifestFolder keep the
    // one it found first.
    if (a.size() != b.size()) return a.size() < b.size();
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (const int order = QString::compare(a[i], b[i]); order != 0) return order < 0;
    }
    return false;
}

// The folder holding the manifest: that of the first file whose name ends with "config.json".
std::optional<QString> manifestFolder(const QList<Entry>& entries) {
    std::optional<QStringList> first;
    for (const Entry& entry : entries) {
        if (entry.isFolder || !entry.name.endsWith(QLatin1String("config.json"))) continue;
        const QStringList parts = entry.name.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        if (!first || walkedBefore(parts, *first)) first = parts;
    }
    if (!first) return std::nullopt;
    // Dropping the file name leaves the folder: "app/config.json" gives "app", and a file at the
    // top gives an empty string, which is not the same as finding nothing.
    first->removeLast();
    return first->join(QLatin1Char('/'));
}

// Reads one file entry whole; it must not yield more than it declared.
std::optional<QByteArray> readFile(unzFile archive, const Entry& entry) {
    if (unzOpenCurrentFile(archive) != UNZ_OK) return std::nullopt;
    // The whole entry is held in memory and its size cast to int, so the caller must bound it
    // first, as readManifest does with maxManifestBytes.
    QByteArray bytes(qsizetype(entry.size), Qt::Uninitialized);
    const int read = entry.size == 0 ? 0 : unzReadCurrentFile(archive, bytes.data(), unsigned(entry.size));
    char extra = 0;
    const bool whole = read == int(entry.size) && unzReadCurrentFile(archive, &extra, 1) == 0;
    const bool closed = unzCloseCurrentFile(archive) == UNZ_OK;
    if (!whole || !closed) return std::nullopt;
    return bytes;
}

std::optional<QString> extract(unzFile archive, const QList<Entry>& entries, const QString& folder) {
    qsizetype index = 0;
    for (int status = unzGoToFirstFile(archive); status == UNZ_OK && index < entries.size();
         status = unzGoToNextFile(archive), ++index) {
        const Entry& entry = entries[index];
        // "a/b/c.txt" gives "a/b", and "c.txt" gives an empty parent, for which nothing is made.
        // Parents are made for each file because an archive need not list its folders.
        const QString parent = entry.isFolder ? entry.name : entry.name.section(QLatin1Char('/'), 0, -2);
        if (!makeFolders(folder, parent)) return QStringLiteral("cannot make the folders of ") + printable(entry.name);
        if (entry.isFolder) continue;
        if (auto error = writeFile(archive, entry, folder + QLatin1Char('/') + entry.name)) return error;
    }
    if (index != entries.size()) return QStringLiteral("damaged entry directory");
    return std::nullopt;
}

}  // namespace

namespace PackageArchive {

std::optional<QString> unpack(const QString& archivePath, const QString& folder, const Limits& limits) {
    unzFile archive = unzOpen64(QFile::encodeName(archivePath).constData());
    if (archive == nullptr) return QStringLiteral("not a zip archive");
    QList<Entry> entries;
    // scan reads the whole directory before extract writes, so a refused name or size leaves the
    // folder untouched. An error during extract leaves in place what was written until then.
    std::optional<QString> error = scan(archive, limits, entries);
    if (!error) error = extract(archive, entries, folder);
    unzClose(archive);
    return error;
}

std::variant<PackageManifest, QString> readManifest(const QString& archivePath, qint64 maxManifestBytes,
                                                    const Limits& limits) {
    unzFile archive = unzOpen64(QFile::encodeName(archivePath).constData());
    if (archive == nullptr) return QStringLiteral("not a zip archive");
    QList<Entry> entries;
    // Stays in force when no file name ends with config.json, or when the chosen folder has no
    // file named exactly that.
    std::variant<PackageManifest, QString> result = kNoManifest;
    // The same checks as in unpack, so with equal limits an archive whose directory is refused
    // there gives no manifest here either.
    if (std::optional<QString> error = scan(archive, limits, entries)) {
        result = *error;
    } else if (const std::optional<QString> folder = manifestFolder(entries)) {
        const QString name =
            folder->isEmpty() ? QStringLiteral("config.json") : *folder + QStringLiteral("/config.json");
        qsizetype index = 0;
        for (int status = unzGoToFirstFile(archive); status == UNZ_OK && index < entries.size();
             status = unzGoToNextFile(archive), ++index) {
            const Entry& entry = entries[index];
            // Names may repeat in a damaged archive; the last one is what unpacking leaves.
            if (entry.isFolder || entry.name.split(QLatin1Char('/'), Qt::SkipEmptyParts).join(QLatin1Char('/')) != name)
                continue;
            if (qint64(entry.size) > maxManifestBytes) {
                result = QStringLiteral("config.json is larger than %1 bytes").arg(maxManifestBytes);
            } else if (std::optional<QByteArray> bytes = readFile(archive, entry)) {
                result = PackageManifest{*folder, std::move(*bytes)};
            } else {
                result = QStringLiteral("damaged entry \"") + printable(entry.name) + '"';
            }
        }
    }
    unzClose(archive);
    return result;
}

}  // namespace PackageArchive
