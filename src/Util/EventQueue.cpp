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

EventQueue::EventQueue(QString filePath, qsizetype capacity)
    : filePath_(std::move(filePath)), capacity_(std::max<qsizetype>(capacity, 1)) {
    QFile file(filePath_);
    if (!file.open(QIODevice::ReadOnly)) return;
    // A damaged queue is dropped: the events are diagnostics, not user data.
    events_ = QJsonDocument::fromJson(file.readAll()).array();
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
    save();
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
    save();
}

void EventQueue::save() {
    try {
        Path(QFileInfo(filePath_).path()).mkdir();
    } catch (const VxError&) {
        return;  // already logged by mkdir
    }
    QString error;
    if (writePrivateFile(filePath_, QJsonDocument(events_).toJson(QJsonDocument::Compact), &error)) return;
    logError(QStringLiteral("Failed to save usage events: ") + error);
}
