#pragma once
// The usage events sent so far in this test program, read back from the
// reporting client's local queue.
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include "Util/EventQueue.h"
#include "Util/Path.h"

inline qsizetype sentEventCount(const QString& name) {
    const EventQueue queue(Path::data().string() + QStringLiteral("/reporting/events.json"));
    qsizetype count = 0;
    for (const QJsonValue& event : queue.pending()) {
        if (event[QStringLiteral("name")].toString() == name) ++count;
    }
    return count;
}

// The properties of the latest event of that name; empty when none was sent.
inline QJsonObject lastEventProperties(const QString& name) {
    const EventQueue queue(Path::data().string() + QStringLiteral("/reporting/events.json"));
    QJsonObject properties;
    for (const QJsonValue& event : queue.pending()) {
        if (event[QStringLiteral("name")].toString() == name)
            properties = event[QStringLiteral("properties")].toObject();
    }
    return properties;
}
