#include <gtest/gtest.h>

#include <QDateTime>

#include "Util/LogDayBudget.h"

namespace {

spdlog::log_clock::time_point at(const QDateTime& time) {
    return spdlog::log_clock::time_point(std::chrono::milliseconds(time.toMSecsSinceEpoch()));
}

const QDateTime kNoon(QDate(2024, 3, 7), QTime(12, 0));

// A budget whose notes are kept and take 100 bytes each.
struct RecordingBudget {
    explicit RecordingBudget(LogDayCaps caps, qint64 alreadyWritten = 0) : budget(caps, {"The day's log", "the file"}) {
        budget.startDay(at(kNoon), alreadyWritten);
    }
    bool admit(const std::optional<LogContext>& context, qint64 size) {
        return budget.admit(context ? &*context : nullptr, size, [this](const QString& text) {
            notes << text;
            return qint64(100);
        });
    }
    LogDayBudget budget;
    QStringList notes;
};

const LogContext kOwn = LogContext::pluginsOwn("com.example.a");
const LogContext kAbout = LogContext::plugin("com.example.a");

}  // namespace

// Past a plugin's share or the plugins' part of the day, the application's lines about
// the plugin take at most their allowance; the plugin's own lines take nothing more.
TEST(LogDayBudget, ApplicationLinesAboutAPluginTakeOnlyTheirAllowancePastItsLimits) {
    const LogDayCaps caps{
        .day = 1 << 20, .pluginShare = 4096, .applicationReserve = 16384, .aboutPluginAllowance = 1000};
    const struct {
        const char* name;
        qint64 earlier;  // what the day held before: the plugins' part used up, or not
        qint64 pastIt;   // a line of the plugin's that goes past the limit
        QString note;
    } limits[] = {
        {"the plugin's share", 0, 4000,
         "Lines of plugin com.example.a reached 4 KiB today: its later lines of the day are dropped from the file."},
        // Within the plugin's share: a line meets the share first.
        {"the plugins' part", caps.day - caps.applicationReserve - 1024, 3000,
         "Plugins' lines reached 1008 KiB today: their later lines of the day are dropped from the file; the "
         "application's own lines go on."},
    };
    for (const auto& limit : limits) {
        SCOPED_TRACE(limit.name);
        RecordingBudget budget(caps, limit.earlier);
        EXPECT_TRUE(budget.admit(kOwn, 1000));
        EXPECT_FALSE(budget.admit(kOwn, limit.pastIt));
        EXPECT_EQ(budget.notes, QStringList{limit.note});
        EXPECT_FALSE(budget.admit(kOwn, 10));  // smaller lines do not slip in after it
        EXPECT_TRUE(budget.admit(kAbout, 600));
        EXPECT_TRUE(budget.admit(kAbout, 400));
        EXPECT_FALSE(budget.admit(kAbout, 1));
        // Another plugin is not held back by this one; an untagged line of the application goes on.
        EXPECT_TRUE(budget.admit(LogContext::plugin("com.example.b"), 1000));
        EXPECT_TRUE(budget.admit(std::nullopt, 4000));
        EXPECT_EQ(budget.notes.size(), 1);
    }
}

// An earlier run's bytes count against the day; the next day starts afresh.
TEST(LogDayBudget, EarlierBytesCountAndTheNextDayStartsAfresh) {
    const LogDayCaps caps{.day = 64 * 1024, .pluginShare = 4096, .applicationReserve = 8192};
    RecordingBudget budget(caps, caps.day - 4096);
    EXPECT_FALSE(budget.admit(std::nullopt, 1));
    EXPECT_EQ(budget.notes, QStringList{"The day's log reached 64 KiB: later lines of the day are dropped."});

    EXPECT_TRUE(budget.budget.covers(at(kNoon.addSecs(11 * 3600))));
    const QDateTime nextDay = kNoon.addSecs(12 * 3600);
    EXPECT_FALSE(budget.budget.covers(at(nextDay)));
    budget.budget.startDay(at(nextDay), 0);
    EXPECT_TRUE(budget.budget.covers(at(nextDay)));
    EXPECT_EQ(LogDayBudget::localDay(at(nextDay)), QDate(2024, 3, 8));
    EXPECT_TRUE(budget.admit(kOwn, 4096));
    EXPECT_TRUE(budget.admit(std::nullopt, 1));
}

// A plugin's line too long for its share is dropped as that plugin's: it counts against neither
// the plugins' part nor the day, so other plugins' lines and the application's go on.
TEST(LogDayBudget, APluginsLineTooLongForItsShareClosesNothingElse) {
    const LogDayCaps caps{.day = 1 << 20, .pluginShare = 4096, .applicationReserve = 16384};
    const QString shareNote =
        "Lines of plugin com.example.a reached 4 KiB today: its later lines of the day are dropped from the file.";
    const struct {
        const char* name;
        qint64 size;
    } lines[] = {
        {"longer than the day", 2 * caps.day},
        {"longer than the plugins' part", caps.day - caps.applicationReserve + 1},
        {"longer than the share", caps.pluginShare + 1},
    };
    for (const auto& line : lines) {
        SCOPED_TRACE(line.name);
        RecordingBudget budget(caps);
        EXPECT_FALSE(budget.admit(kOwn, line.size));
        EXPECT_EQ(budget.notes, QStringList{shareNote});
        EXPECT_TRUE(budget.admit(LogContext::pluginsOwn("com.example.b"), 4000));
        EXPECT_TRUE(budget.admit(kAbout, 1000));  // "Stopped the plugin com.example.a …"
        EXPECT_TRUE(budget.admit(std::nullopt, 100000));
        EXPECT_EQ(budget.notes.size(), 1);
    }
}
