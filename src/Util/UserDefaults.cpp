#include "Util/UserDefaults.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

#include "BuildInfo.h"
#include "Util/FileChangeWatch.h"
#include "Util/Log.h"
#include "Util/Path.h"
#include "Util/PrivateFile.h"
#include "Util/VxError.h"

namespace {

// Settings are a few hundred bytes; anything far larger is no settings file of ours.
constexpr qint64 kMaxFileSize = 4 * 1024 * 1024;

// The keys whose values differ between the two.
QStringList differingKeys(const QJsonObject& before, const QJsonObject& after) {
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
    QStringList loaded;
    std::lock_guard lock(mutex_);
    takeInFile(loaded);
}

UserDefaults::~UserDefaults() = default;

UserDefaults& UserDefaults::standard() {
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
        takeInFile(changed);
        if (value.isValid()) {
            stored_.insert(key, QJsonValue::fromVariant(value));
        } else {
            stored_.remove(key);
        }
        saved = save();
    }
    announce(changed << key);
    return saved;
}

bool UserDefaults::remove(const QStringList& keys) {
    QStringList changed;
    bool saved;
    {
        std::lock_guard lock(mutex_);
        takeInFile(changed);
        for (const QString& key : keys) stored_.remove(key);
        saved = save();
    }
    announce(changed << keys);
    return saved;
}

void UserDefaults::registerDefaults(const QVariantMap& defaults) {
    {
        std::lock_guard lock(mutex_);
        for (auto it = defaults.begin(); it != defaults.end(); ++it) registered_.insert(it.key(), it.value());
    }
    announce(defaults.keys());
}

rx::Observable<QVariant> UserDefaults::observe(const QString& key) {
    return rx::Observable<QVariant>::create([this, key](rx::EmitterPtr<QVariant> emitter) {
        rx::Disposable changes = changedKeys_.asObservable().subscribe([this, key, emitter](const QString& changed) {
            if (changed == key) emitter->onNext(object(key));
        });
        emitter->onNext(object(key));
        return changes;
    });
}

void UserDefaults::followOutsideEdits() {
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
    const QByteArray content = file.read(kMaxFileSize + 1);
    file.close();
    if (content == lastSeenFile_) return;
    QJsonParseError error{};
    const QJsonDocument document =
        content.size() > kMaxFileSize ? QJsonDocument() : QJsonDocument::fromJson(content, &error);
    if (!document.isObject()) {
        putBrokenFileAside(content.size() > kMaxFileSize ? QStringLiteral("too large") : error.errorString());
        return;
    }
    const QJsonObject read = document.object();
    changedKeys << differingKeys(stored_, read);
    stored_ = read;
    lastSeenFile_ = content;
}

void UserDefaults::putBrokenFileAside(const QString& reason) {
    // Kept for the user to inspect; the values in use stay as they are.
    logError(
        QStringLiteral("Settings file is not a JSON object; kept aside as settings.json.broken, values unchanged: ") +
        reason);
    const QString aside = filePath_ + QStringLiteral(".broken");
    QFile::remove(aside);
    if (!QFile::rename(filePath_, aside)) logError(QStringLiteral("Failed to put the broken settings file aside."));
    // The values in use go back into the file, so that the next launch starts with them.
    if (!stored_.isEmpty() && !save()) logError(QStringLiteral("The settings in use could not be written back."));
}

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
    lastSeenFile_ = content;
    return true;
}

void UserDefaults::announce(const QStringList& keys) {
    QStringList once = keys;
    once.removeDuplicates();
    for (const QString& key : once) changedKeys_.onNext(key);
}
