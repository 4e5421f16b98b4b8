#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "Util/EventQueue.h"
#include "support/HeldEventWriter.h"

using namespace std::chrono_literals;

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

// Events are recorded without waiting for the disk: appends return while a write hangs,
// a wait for the writer is bounded, and what arrived meanwhile is written together once
// the disk answers, not one write per event.
TEST(EventQueue, RecordingNeverWaitsForTheDisk) {
    QTemporaryDir folder;
    HeldEventWriter disk;
    EventQueue queue(folder.filePath("events.json"), EventQueue::kDefaultCapacity, disk.writer());
    QStringList sent;
    for (int i = 0; i < 20; ++i) {
        sent << QString("event%1").arg(i);
        queue.append(sent.last(), {}, EventPersistence::normal);
    }
    EXPECT_EQ(disk.writes(), 0) << "every append returned while the first write was held";
    EXPECT_FALSE(queue.waitUntilWritten(50ms)) << "a hanging disk ends the wait";

    disk.release();
    ASSERT_TRUE(queue.waitUntilWritten(10s));
    EXPECT_LE(disk.writes(), 2);
    EXPECT_EQ(names(QJsonDocument::fromJson(disk.lastContent()).array()), sent);
}

// At quit the application waits for the writer: once it returned, the file holds every event
// recorded up to then, also those recorded while an earlier write was under way.
TEST(EventQueue, WaitingForTheWriterLeavesEveryEventOnDisk) {
    QTemporaryDir folder;
    const QString file = folder.filePath("reporting/events.json");
    QStringList sent;
    EventQueue queue(file);
    for (int i = 0; i < 200; ++i) {
        sent << QString("event%1").arg(i);
        queue.append(sent.last(), {}, EventPersistence::normal);
    }
    queue.removeThrough(queue.pending().first().toObject().value("seq").toInteger());
    sent.removeFirst();
    ASSERT_TRUE(queue.waitUntilWritten(10s));
    EXPECT_EQ(names(EventQueue(file).pending()), sent);
}
