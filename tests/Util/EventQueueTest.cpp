#include <gtest/gtest.h>

#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>

#include "Util/EventQueue.h"

namespace {
QStringList names(const QJsonArray& events) {
    QStringList result;
    for (const QJsonValue& event : events) result << event.toObject().value("name").toString();
    return result;
}
}  // namespace

TEST(EventQueue, KeepsEventsOnDiskUntilDelivered) {
    QTemporaryDir folder;
    const QString file = folder.filePath("reporting/events.json");
    {
        EventQueue queue(file);
        queue.append("appLaunched", {{"theme", "dark"}}, EventPersistence::normal);
        queue.append("quitApp", {}, EventPersistence::normal);
    }
    EXPECT_EQ(QFile::permissions(file) & 0x0077, 0);

    EventQueue reopened(file);
    const QJsonArray pending = reopened.pending();
    ASSERT_EQ(names(pending), (QStringList{"appLaunched", "quitApp"}));
    EXPECT_EQ(pending[0].toObject().value("properties").toObject().value("theme").toString(), "dark");

    reopened.append("menuRefresh", {}, EventPersistence::normal);  // queued while the first two are sent
    reopened.removeThrough(pending.last().toObject().value("seq").toInteger());
    EXPECT_EQ(names(reopened.pending()), QStringList{"menuRefresh"});
}

TEST(EventQueue, FullQueueDropsTheOldestNormalEventFirst) {
    QTemporaryDir folder;
    EventQueue queue(folder.filePath("events.json"), 3);
    queue.append("failedToOpenDB", {}, EventPersistence::critical);
    for (const char* name : {"a", "b", "c"}) queue.append(name, {}, EventPersistence::normal);
    EXPECT_EQ(names(queue.pending()), (QStringList{"failedToOpenDB", "b", "c"}));

    for (const char* name : {"failedToSetupServices", "failedToSetupServices"}) {
        queue.append(name, {}, EventPersistence::critical);
    }
    // Only critical events left to drop: the oldest of them goes.
    queue.append("failedToSetupServices", {}, EventPersistence::critical);
    EXPECT_EQ(names(queue.pending()),
              (QStringList{"failedToSetupServices", "failedToSetupServices", "failedToSetupServices"}));
}
