#pragma once
// The reporting client's bounded queue of usage events, kept in a file so that
// events survive until they are sent. When full, the oldest normal event makes
// room first; critical events go only when nothing else is left to drop.
#include <QJsonArray>
#include <QMap>
#include <QString>
#include <mutex>

#include "Util/VxEvent.h"

class EventQueue {
  public:
    static constexpr qsizetype kDefaultCapacity = 1000;

    explicit EventQueue(QString filePath, qsizetype capacity = kDefaultCapacity);

    // Safe to call from any thread; the file is rewritten atomically, readable by the user only.
    void append(const QString& name, const QMap<QString, QString>& properties, EventPersistence persistence);

    // The queued events, oldest first, each {"seq", "name", "properties", "flag", "time"}.
    QJsonArray pending() const;
    // Drops the events up to and including the sequence number, once they were delivered.
    void removeThrough(qint64 sequence);

  private:
    void save();

    QString filePath_;
    qsizetype capacity_;
    mutable std::mutex mutex_;
    QJsonArray events_;
    qint64 nextSequence_ = 1;
};
