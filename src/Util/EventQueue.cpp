/*
 * Keeps usage events in memory under one mutex and mirrors them to a file from a serial writer
 * queue. Each change raises a counter and queues a write unless one is already waiting. The write
 * copies the latest events under the lock, saves them outside it, then records which changes it
 * covered, and waitUntilWritten() compares the two counters.
 */
#include "Util/EventQueue.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include "Util/Log.h"
#include "Util/Path.h"
#include "Util/PrivateFile.h"
#include "Util/VxError.h"

namespace {
// An event without a numeric "seq" counts as 0, below the first number handed out, which is 1.
qint64 sequenceOf(const QJsonValue& event) { return event.toObject().value(QStringLiteral("seq")).toInteger(); }

// The oldest event to drop when full: the first normal one, else the very first.
qsizetype victimIndex(const QJsonArray& events) {
    for (qsizetype i = 0; i < events.size(); ++i) {
        if (events[i].toObject().value(QStringLiteral("flag")).toInt() !=
            static_cast<int>(EventPersistence::critical)) {
            return i;
        }
    }
    return 0;
}
}  // namespace

EventQueue::Writer EventQueue::privateFileWriter() {
    return [](const QString& path, const QByteArray& content, QString* error) {
        try {
            Path(QFileInfo(path).path()).mkdir();
        } catch (const VxError& failure) {
            *error = failure.message();
            return false;
        }
        return writePrivateFile(path, content, error);
    };
}

// A capacity below 1 becomes 1: at 0 the loop in append() would never end, as even an empty queue
// would count as full.
EventQueue::EventQueue(QString filePath, qsizetype capacity, Writer writer)
    : filePath_(std::move(filePath)), capacity_(std::max<qsizetype>(capacity, 1)), writer_(std::move(writer)) {
    QFile file(filePath_);
    if (!file.open(QIODevice::ReadOnly)) return;
    // A damaged queue is dropped: the events are diagnostics, not user data.
    events_ = QJsonDocument::fromJson(file.readAll()).array();
    // Saved numbers 4 and 7 make the next one 8, so removeThrough(7) cannot drop a new event.
    for (const QJsonValue& event : events_) nextSequence_ = std::max(nextSequence_, sequenceOf(event) + 1);
}

void EventQueue::append(const QString& name, const QMap<QString, QString>& properties, EventPersistence persistence) {
    QJsonObject values;
    for (auto it = properties.begin(); it != properties.end(); ++it) values.insert(it.key(), it.value());
    std::lock_guard lock(mutex_);
    while (events_.size() >= capacity_) events_.removeAt(victimIndex(events_));
    events_.append(QJsonObject{
        {QStringLiteral("seq"), nextSequence_++},
        {QStringLiteral("name"), name},
        {QStringLiteral("properties"), values},
        {QStringLiteral("flag"), static_cast<int>(persistence)},
        {QStringLiteral("time"), QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)},
    });
    changed();
}

QJsonArray EventQueue::pending() const {
    std::lock_guard lock(mutex_);
    return events_;
}

void EventQueue::removeThrough(qint64 sequence) {
    std::lock_guard lock(mutex_);
    QJsonArray kept;
    for (const QJsonValue& event : events_) {
        if (sequenceOf(event) > sequence) kept.append(event);
    }
    events_ = kept;
    changed();
}

bool EventQueue::waitUntilWritten(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    // Fixed before waiting, so that changes arriving meanwhile do not prolong the wait.
    const std::uint64_t target = changes_;
    return written_.wait_for(lock, timeout, [&] { return writtenChanges_ >= target; });
}

void EventQueue::changed() {
    ++changes_;
    if (std::exchange(writeQueued_, true)) return;  // the queued write takes this change too
    writerQueue_.async([this] { writeLatest(); });
}

void EventQueue::writeLatest() {
    QJsonArray events;
    std::uint64_t changes = 0;
    {
        std::lock_guard lock(mutex_);
        // Cleared under the same lock as the copy: an earlier change is in this copy, and a later
        // one queues another write.
        writeQueued_ = false;
        events = events_;
        changes = changes_;
    }
    QString error;
    // A failed write still counts as returned below, so waiters go on; the next change writes the
    // whole queue again.
    if (!writer_(filePath_, QJsonDocument(events).toJson(QJsonDocument::Compact), &error))
        logError(QStringLiteral("Failed to save usage events: ") + error);
    {
        std::lock_guard lock(mutex_);
        writtenChanges_ = std::max(writtenChanges_, changes);
    }
    written_.notify_all();
}
