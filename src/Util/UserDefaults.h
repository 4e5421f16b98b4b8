#pragma once
// The application's settings: stored values in a JSON file of our own under the
// XDG config folder, over defaults registered in memory at every launch. The
// file may also be edited from outside while the application runs: every write
// first takes in what the file holds, so an outside edit is never overwritten
// with older values, and `followOutsideEdits()` takes edits in as they happen.
#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QVariant>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "Util/Rx/Observable.h"
#include "Util/Rx/Subject.h"

class FileChangeWatch;

class UserDefaults {
  public:
    explicit UserDefaults(QString filePath);
    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    // $XDG_CONFIG_HOME/<bundle identifier>/settings.json
    static UserDefaults& standard();

    // The stored value, else the registered default, else an invalid QVariant.
    QVariant object(const QString& key) const;
    bool contains(const QString& key) const { return object(key).isValid(); }
    // Stores the value; an invalid QVariant removes it. Returns false when the file could not be written.
    [[nodiscard]] bool set(const QString& key, const QVariant& value);
    [[nodiscard]] bool remove(const QStringList& keys);
    void registerDefaults(const QVariantMap& defaults);

    // The key's current value on subscription, then every change of it, also
    // one made to the file from outside.
    rx::Observable<QVariant> observe(const QString& key);

    // From now on, edits of the file made from outside are taken in shortly after
    // they happen. On the calling thread, which must run an event loop; once.
    void followOutsideEdits();

    // A settings file that could not be read whole: larger than settings ever are (only its
    // start is read), no JSON object, or cut short. It is put aside as "<file>.broken"
    // (replacing an older one), its complete top-level members before the fault are taken
    // over the values in use, and the values are written back to the file.
    struct BrokenFile {
        QString keptAs;  // where the broken file was kept; empty when it could not be moved
        QString reason;
        qsizetype settingsRead = 0;
        // Found when the file was first read: the settings not read are at their defaults.
        // Found later, they keep the values in use.
        bool atStart = false;
        // What happened, in one line for the log and the user.
        QString description() const;
    };
    // `tell` hears of each broken file once: at once of those found before (the first read
    // comes before any log is open), then of each as it is found, on the thread that found
    // it, outside the settings' lock. Once.
    void tellBrokenFiles(std::function<void(const BrokenFile&)> tell);

    const QString& filePath() const { return filePath_; }

  private:
    // Takes in the file when it differs from what was last read or written here,
    // adding the keys whose values changed. Under mutex_.
    void takeInFile(QStringList& changedKeys);
    void takeInOutsideEdits();
    // Keeps the file aside and what can be read of `content`, and holds the notice. Under mutex_.
    void putBrokenFileAside(const QString& reason, const QByteArray& content, QStringList& changedKeys);
    bool save();
    // Announces the keys and hands the held notices to the listener, if there is one yet.
    void announce(const QStringList& keys);

    QString filePath_;
    mutable std::mutex mutex_;
    QJsonObject stored_;
    QByteArray lastSeenFile_;  // the file's content as last read or written here
    QVariantMap registered_;
    bool firstRead_ = true;
    QList<BrokenFile> heldBrokenFiles_;
    std::function<void(const BrokenFile&)> tellBroken_;
    rx::Subject<QString> changedKeys_;
    std::unique_ptr<FileChangeWatch> watch_;
};
