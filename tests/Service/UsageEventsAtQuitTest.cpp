#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "Service/VxApp.h"
#include "Util/Path.h"

// Usage events are written off the main thread; quitting waits for the writer, so the quit's
// own event is in the file as the application ends.
TEST(UsageEventsAtQuit, TheQuitsEventIsOnDiskWhenTheQuitReturns) {
    VxApp::shared().applicationWillTerminate();
    QFile file(Path::data().string() + QStringLiteral("/reporting/events.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonArray events = QJsonDocument::fromJson(file.readAll()).array();
    ASSERT_FALSE(events.isEmpty());
    EXPECT_EQ(events.last().toObject().value("name").toString(), "appWillTerminate");
}
