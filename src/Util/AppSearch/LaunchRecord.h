#pragma once
// When each application was last started from the search field, kept in a
// small JSON file ({"<desktop file id>": "<ISO 8601 time>"}) because the
// desktop records no such date of its own.
#include <QDateTime>
#include <QHash>
#include <QString>

class LaunchRecord {
  public:
    // Reads the file; a missing or unreadable one starts an empty record.
    explicit LaunchRecord(QString filePath);

    // $XDG_DATA_HOME/<bundle identifier>/data/appLaunches.json; empty when that folder cannot be made.
    static QString defaultFilePath();

    const QHash<QString, QDateTime>& lastUsedDates() const { return dates_; }

    // Returns false when the file could not be written; the date is kept in memory either way.
    bool recordLaunch(const QString& id, const QDateTime& when);

  private:
    QString filePath_;
    QHash<QString, QDateTime> dates_;
};
