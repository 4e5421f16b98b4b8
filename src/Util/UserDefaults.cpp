/*
 * Keeps settings in memory as a JSON object that mirrors a file, over registered defaults. Each
 * change first takes in the file, then alters the stored values, writes them back and, once the
 * lock is released, announces the changed keys. The mutex guards the stored values, the defaults,
 * the last seen file content and the held notices of broken files. It is not recursive, and
 * observers read values back through a locking getter, so announcing must happen outside it.
 */
#include "Util/UserDefaults.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

#include "BuildInfo.h"
#include "Util/FileChangeWatch.h"
#include "Util/JSONObjectSalvage.h"
#include "Util/Log.h"
#include "Util/Path.h"
#include "Util/PrivateFile.h"
#include "Util/VxError.h"

namespace {

// Settings are a few hundred bytes; anything far larger is no settings file of ours.
constexpr qint64 kMaxFileSize = 4 * 1024 * 1024;

// The keys whose values differ between the two.
QStringList differingKeys(const QJsonObject& before, const QJsonObject& after) {
    // The first loop finds changed and removed keys, since a missing key reads as Undefined and so
    // differs from any stored value; the second finds added ones. {a:1, b:2} against {b:3, c:4}
    // gives a, b, c.
    QStringList keys;
    for (auto it = before.begin(); it != before.end(); ++it) {
        if (after.value(it.key()) != it.value()) keys << it.key();
    }
    for (auto it = after.begin(); it != after.end(); ++it) {
        if (!before.contains(it.key())) keys << it.key();
    }
    return keys;
}

}  // namespace

UserDefaults::UserDefaults(QString filePath) : filePath_(std::move(filePath)) {
    // The changed keys are dropped, as nobody can observe yet. firstRead_ is cleared only after
    // the read, so a broken file found by it is marked atStart, and its notice is held until a
    // listener is set.
    QStringList loaded;
    std::lock_guard lock(mutex_);
    takeInFile(loaded);
    firstRead_ = false;
}

// Defined here, where FileChangeWatch is a complete type, which the unique_ptr needs to delete it.
UserDefaults::~UserDefaults() = default;

UserDefaults& UserDefaults::standard() {
    // Never deleted, so it stays usable while other static objects are destroyed at exit.
    static UserDefaults* defaults =
        new UserDefaults(Path::config().string() + QLatin1Char('/') +
                         QString::fromLatin1(BuildInfo::kBundleIdentifier) + QStringLiteral("/settings.json"));
    return *defaults;
}

QVariant UserDefaults::object(const QString& key) const {
    std::lock_guard lock(mutex_);
    const auto stored = stored_.constFind(key);
    if (stored != stored_.constEnd()) return stored->toVariant();
    return registered_.value(key);
}

bool UserDefaults::set(const QString& key, const QVariant& value) {
    QStringList changed;
    bool saved;
    {
        std::lock_guard lock(mutex_);
        // Taken in before the change, so that the write below carries outside edits along instead
        // of undoing them.
        takeInFile(changed);
        if (value.isValid()) {
            // Values come back as JSON holds them: a QStringList is read back as a QVariantList.
            stored_.insert(key, QJsonValue::fromVariant(value));
        } else {
            stored_.remove(key);
        }
        saved = save();
    }
    // The key is announced even when its value stayed the same or the write failed; in the latter
    // case the new value is still in use in memory.
    announce(changed << key);
    return saved;
}

bool UserDefaults::remove(const QStringList& keys) {
    QStringList changed;
    bool saved;
    {
        std::lock_guard lock(mutex_);
        takeInFile(changed);
        // All keys go in one write; a key that is not stored does no harm and is announced all the
        // same.
        for (const QString& key : keys) stored_.remove(key);
        saved = save();
    }
    announce(changed << keys);
    return saved;
}

void UserDefaults::registerDefaults(const QVariantMap& defaults) {
    {
        std::lock_guard lock(mutex_);
        // Merged into earlier defaults, replacing those of the same key. Nothing is written to the
        // file.
        for (auto it = defaults.begin(); it != defaults.end(); ++it) registered_.insert(it.key(), it.value());
    }
    announce(defaults.keys());
}

rx::Observable<QVariant> UserDefaults::observe(const QString& key) {
    return rx::Observable<QVariant>::create([this, key](rx::EmitterPtr<QVariant> emitter) {
        // Subscribed before the current value is sent, so a change in between is not lost, though
        // it may arrive twice. Only the key travels; the value is read when the key is announced.
        // The lambdas hold `this`, so the settings must outlive their subscriptions.
        rx::Disposable changes = changedKeys_.asObservable().subscribe([this, key, emitter](const QString& changed) {
            if (changed == key) emitter->onNext(object(key));
        });
        emitter->onNext(object(key));
        return changes;
    });
}

void UserDefaults::followOutsideEdits() {
    // After a failed mkdir watch_ is still empty, so a later call tries again.
    if (watch_) return;
    try {
        Path(QFileInfo(filePath_).path()).mkdir();  // owner-only, like every folder we make
    } catch (const VxError&) {
        return;  // mkdir logged why; the file is still read before every write
    }
    watch_ = std::make_unique<FileChangeWatch>(filePath_, [this] { takeInOutsideEdits(); });
}

void UserDefaults::takeInOutsideEdits() {
    QStringList changed;
    {
        std::lock_guard lock(mutex_);
        // After a write of our own the content equals lastSeenFile_, so no key is reported twice.
        takeInFile(changed);
    }
    announce(changed);
}

void UserDefaults::takeInFile(QStringList& changedKeys) {
    QFile file(filePath_);
    // A missing file is one being replaced, or one never written: nothing to take in.
    if (!file.exists()) return;
    if (!file.open(QIODevice::ReadOnly)) {
        logError(QStringLiteral("Failed to read settings: ") + file.errorString());
        return;
    }
    // Of a file larger than settings ever are only the start is read, for what it holds there.
    const bool tooLarge = file.size() > kMaxFileSize;
    const QByteArray content = file.read(kMaxFileSize);
    file.close();
    // Equal bytes need no parsing, which covers our own last write and a broken file that could
    // not be moved. On the first read lastSeenFile_ is still empty, so an empty file counts as
    // seen.
    if (content == lastSeenFile_) return;
    QJsonParseError error{};
    // A file that is too large is not parsed; the null document sends it down the same path as
    // broken JSON.
    const QJsonDocument document = tooLarge ? QJsonDocument() : QJsonDocument::fromJson(content, &error);
    if (!document.isObject()) {
        QString reason = QStringLiteral("it is no JSON object");
        if (tooLarge) {
            reason = QStringLiteral("it is larger than %1 MiB").arg(kMaxFileSize / (1024 * 1024));
        } else if (error.error != QJsonParseError::NoError) {
            reason = error.errorString() + QStringLiteral(" at byte ") + QString::number(error.offset);
        }
        putBrokenFileAside(reason, content, changedKeys);
        return;
    }
    const QJsonObject read = document.object();
    // Compared before stored_ is replaced, or there would be no difference left to find.
    changedKeys << differingKeys(stored_, read);
    stored_ = read;
    lastSeenFile_ = content;
}

void UserDefaults::putBrokenFileAside(const QString& reason, const QByteArray& content, QStringList& changedKeys) {
    const QString aside = filePath_ + QStringLiteral(".broken");
    // QFile::rename does not overwrite, so an older ".broken" file has to go first.
    QFile::remove(aside);
    const bool kept = QFile::rename(filePath_, aside);
    // What can still be read is the file's newest word: it goes over the values in use.
    const QJsonObject salvaged = salvagedMembers(content);
    // With {a:1, b:2} in use and {b:3} salvaged, the result is {a:1, b:3} and only b is reported
    // as changed.
    QJsonObject merged = stored_;
    for (auto it = salvaged.begin(); it != salvaged.end(); ++it) merged.insert(it.key(), it.value());
    changedKeys << differingKeys(stored_, merged);
    stored_ = merged;
    heldBrokenFiles_.append(
        {.keptAs = kept ? aside : QString(), .reason = reason, .settingsRead = salvaged.size(), .atStart = firstRead_});
    if (!kept) {
        // Left in place rather than written over now; it is not read again until it changes.
        lastSeenFile_ = content;
        return;
    }
    // The values in use go back into the file, so that the next launch starts with them.
    if (!stored_.isEmpty() && !save()) logError(QStringLiteral("The settings in use could not be written back."));
}

QString UserDefaults::BrokenFile::description() const {
    QString text = QStringLiteral("The settings file could not be read whole (") + reason + QStringLiteral("). ");
    text += keptAs.isEmpty() ? QStringLiteral("It could not be kept aside. ")
                             : QStringLiteral("It is kept as ") + keptAs + QStringLiteral(". ");
    text += settingsRead == 1 ? QStringLiteral("1 setting was")
                              : QString::number(settingsRead) + QStringLiteral(" settings were");
    text += atStart ? QStringLiteral(" read from it; every other setting is at its default.")
                    : QStringLiteral(" read from it; every other setting keeps the value in use.");
    return text;
}

void UserDefaults::tellBrokenFiles(std::function<void(const BrokenFile&)> tell) {
    {
        std::lock_guard lock(mutex_);
        tellBroken_ = std::move(tell);
    }
    // With no keys to announce, this just hands over the notices held so far.
    announce({});
}

// Call with mutex_ held, since it reads stored_ and sets lastSeenFile_.
bool UserDefaults::save() {
    try {
        Path(QFileInfo(filePath_).path()).mkdir();  // owner-only, like every folder we make
    } catch (const VxError&) {
        return false;  // mkdir logged why
    }
    const QByteArray content = QJsonDocument(stored_).toJson();
    QString error;
    if (!writePrivateFile(filePath_, content, &error)) {
        logError(QStringLiteral("Failed to write settings: ") + error);
        return false;
    }
    // Set only after a successful write. After a failed one the old content still matches the
    // file, so the next take-in leaves the unsaved values in place, unless the file was changed
    // meanwhile.
    lastSeenFile_ = content;
    return true;
}

void UserDefaults::announce(const QStringList& keys) {
    QStringList once = keys;
    // set() and remove() append their own keys to those taken in from the file, so a key can be
    // listed twice.
    once.removeDuplicates();
    for (const QString& key : once) changedKeys_.onNext(key);
    QList<BrokenFile> broken;
    std::function<void(const BrokenFile&)> tell;
    {
        std::lock_guard lock(mutex_);
        // Without a listener the notices stay held for a later call.
        if (!tellBroken_) return;
        // Swapped out under the lock, so that two threads announcing at once cannot tell the same
        // notice twice.
        broken.swap(heldBrokenFiles_);
        tell = tellBroken_;
    }
    for (const BrokenFile& file : broken) tell(file);
}
