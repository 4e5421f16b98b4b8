/*
 * Checks that launch times are kept in a file, using a new record object for each step so that
 * values have to come from disk.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "Util/AppSearch/LaunchRecord.h"

TEST(LaunchRecord, LaunchesSurviveARestartAndABrokenFileStartsEmpty) {
    QTemporaryDir folder;
    const QString path = folder.filePath("appLaunches.json");
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(1'700'000'000'123);
    EXPECT_TRUE(LaunchRecord(path).recordLaunch("org.example.Notes", when));
    EXPECT_EQ(LaunchRecord(path).lastUsedDates().value("org.example.Notes"), when);

    QFile broken(path);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("{not json");
    broken.close();
    EXPECT_TRUE(LaunchRecord(path).lastUsedDates().isEmpty());

    // The folder does not exist, so the write fails and is reported as false.
    EXPECT_FALSE(LaunchRecord(folder.filePath("missing/folder/file.json")).recordLaunch("x", when));
}
