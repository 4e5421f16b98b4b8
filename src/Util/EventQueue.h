#pragma once
// The reporting client's bounded queue of usage events, kept in a file so that
// events survive until they are sent. When full, the oldest normal event makes
// room first; critical events go only when nothing else is left to drop.
//
// Recording never waits for the disk: the file is rewritten on a writer thread
// of the queue's own, once for however many events arrived meanwhile. Events
// are sent from the main thread, where a sync to disk per event would hold up
// what the user just asked for (the show/hide key among them).
#include <QByteArray>
#include <QJsonArray>
#include <QMap>
#include <QString>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

#include "Util/SerialQueue.h"
#include "Util/VxEvent.h"

class EventQueue {
  public:
    static constexpr qsizetype kDefaultCapacity = 1000;

    // Replaces the file's content as a whole; false when it could not, with the reason.
    using Writer = std::function<bool(const QString& path, const QByteArray& content, QString* error)>;
    // Writes atomically, readable by the user only, making the folder when missing.
    static Writer privateFileWriter();

    // Going, it waits for the writes queued (its writer thread is the last member to go).
    explicit EventQueue(QString filePath, qsizetype capacity = kDefaultCapacity, Writer writer = privateFileWriter());

    // Safe to call from any thread; returns before the file is written.
    void append(const QString& name, const QMap<QString, QString>& properties, EventPersistence persistence);

    // The queued events, oldest first, each {"seq", "name", "properties", "flag", "time"}.
    QJsonArray pending() const;
    // Drops the events up to and including the sequence number, once they were delivered.
    void removeThrough(qint64 sequence);

    // Waits at most `timeout` until everything recorded so far went to the writer and
    // it returned; false when it had not by then (quit must end even with a stuck disk).
    bool waitUntilWritten(std::chrono::milliseconds timeout);

  private:
    // Under mutex_: the change is to be written.
    void changed();
    void writeLatest();

    QString filePath_;
    qsizetype capacity_;
    Writer writer_;
    mutable std::mutex mutex_;
    std::condition_variable written_;
    QJsonArray events_;
    qint64 nextSequence_ = 1;
    std::uint64_t changes_ = 0;         // every change made to events_
    std::uint64_t writtenChanges_ = 0;  // the changes the writer has returned from
    bool writeQueued_ = false;
    SerialQueue writerQueue_{QStringLiteral("app.tavo.usage-events-writer")};
};
