#pragma once
// The usage events sent so far in this test program, read back from the
// reporting client's local queue once its writer has caught up.
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <chrono>

#include "Util/EventQueue.h"
#include "Util/Path.h"
#include "Util/ReportingClient.h"

// The reporting client's queue as its file holds it, after the events sent so far were written.
inline QJsonArray savedUsageEvents() {
    ReportingClient::shared().waitUntilEventsWritten(std::chrono::seconds(10));
    return EventQueue(Path::data().string() + QStringLiteral("/reporting/events.json")).pending();
}

inline qsizetype sentEventCount(const QString& name) {
    qsizetype count = 0;
    for (const QJsonValue& event : savedUsageEvents()) {
        if (event[QStringLiteral("name")].toString() == name) ++count;
    }
    return count;
}

// The properties of the latest event of that name; empty when none was sent.
inline QJsonObject lastEventProperties(const QString& name) {
    QJsonObject properties;
    for (const QJsonValue& event : savedUsageEvents()) {
        if (event[QStringLiteral("name")].toString() == name)
            properties = event[QStringLiteral("properties")].toObject();
    }
    return properties;
}
