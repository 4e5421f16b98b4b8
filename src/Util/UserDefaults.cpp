#include "Util/UserDefaults.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

#include "BuildInfo.h"
#include "Util/Log.h"
#include "Util/Path.h"
#include "Util/VxError.h"
#include "Util/PrivateFile.h"

UserDefaults::UserDefaults(QString filePath) : filePath_(std::move(filePath)) {
    QFile file(filePath_);
    if (!file.exists()) return;
    if (!file.open(QIODevice::ReadOnly)) {
        logError(QStringLiteral("Failed to read settings: ") + file.errorString());
        return;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (!document.isObject()) {
        // Keep the unreadable file for the user to inspect; start from defaults.
        logError(QStringLiteral("Settings file is not a JSON object, using defaults: ") + error.errorString());
        QFile::rename(filePath_, filePath_ + QStringLiteral(".broken"));
        return;
    }
    stored_ = document.object();
}

UserDefaults& UserDefaults::standard() {
    static UserDefaults* defaults = new UserDefaults(Path::config().string() + QLatin1Char('/') +
                                                     QString::fromLatin1(BuildInfo::kBundleIdentifier) +
                                                     QStringLiteral("/settings.json"));
    return *defaults;
}

QVariant UserDefaults::object(const QString& key) const {
    std::lock_guard lock(mutex_);
    const auto stored = stored_.constFind(key);
    if (stored != stored_.constEnd()) return stored->toVariant();
    return registered_.value(key);
}

bool UserDefaults::set(const QString& key, const QVariant& value) {
    bool saved;
    {
        std::lock_guard lock(mutex_);
        if (value.isValid()) {
            stored_.insert(key, QJsonValue::fromVariant(value));
        } else {
            stored_.remove(key);
        }
        saved = save();
    }
    changedKeys_.onNext(key);
    return saved;
}

bool UserDefaults::remove(const QStringList& keys) {
    bool saved;
    {
        std::lock_guard lock(mutex_);
        for (const QString& key : keys) stored_.remove(key);
        saved = save();
    }
    for (const QString& key : keys) changedKeys_.onNext(key);
    return saved;
}

void UserDefaults::registerDefaults(const QVariantMap& defaults) {
    {
        std::lock_guard lock(mutex_);
        for (auto it = defaults.begin(); it != defaults.end(); ++it) registered_.insert(it.key(), it.value());
    }
    for (auto it = defaults.begin(); it != defaults.end(); ++it) changedKeys_.onNext(it.key());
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

bool UserDefaults::save() {
    try {
        Path(QFileInfo(filePath_).path()).mkdir();  // owner-only, like every folder we make
    } catch (const VxError&) {
        return false;  // mkdir logged why
    }
    QString error;
    if (!writePrivateFile(filePath_, QJsonDocument(stored_).toJson(), &error)) {
        logError(QStringLiteral("Failed to write settings: ") + error);
        return false;
    }
    return true;
}

