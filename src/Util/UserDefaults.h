#pragma once
// The application's settings: stored values in a JSON file of our own under the
// XDG config folder, over defaults registered in memory at every launch.
#include <QJsonObject>
#include <QString>
#include <QVariant>
#include <map>
#include <mutex>

#include "Util/Rx/Observable.h"
#include "Util/Rx/Subject.h"

class UserDefaults {
public:
    explicit UserDefaults(QString filePath);

    // $XDG_CONFIG_HOME/<bundle identifier>/settings.json
    static UserDefaults& standard();

    // The stored value, else the registered default, else an invalid QVariant.
    QVariant object(const QString& key) const;
    bool contains(const QString& key) const { return object(key).isValid(); }
    // Stores the value; an invalid QVariant removes it. Returns false when the file could not be written.
    [[nodiscard]] bool set(const QString& key, const QVariant& value);
    [[nodiscard]] bool remove(const QStringList& keys);
    void registerDefaults(const QVariantMap& defaults);

    // The key's current value on subscription, then every change of it.
    rx::Observable<QVariant> observe(const QString& key);

    const QString& filePath() const { return filePath_; }

private:
    bool save();

    QString filePath_;
    mutable std::mutex mutex_;
    QJsonObject stored_;
    QVariantMap registered_;
    rx::Subject<QString> changedKeys_;
};
