#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <spdlog/pattern_formatter.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <future>

#include "Util/LogFileSink.h"
#include "Util/LogStderrSink.h"
#include "Util/Logger.h"
#include "Util/PreferKey.h"
#include "support/LogCapture.h"

namespace {

QString readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void touch(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

spdlog::log_clock::time_point at(const QDateTime& time) {
    return spdlog::log_clock::time_point(std::chrono::milliseconds(time.toMSecsSinceEpoch()));
}

}  // namespace

TEST(Logger, StoredLevelTexts) {
    const struct {
        QVariant stored;
        LogLevel level;
    } cases[] = {
        {QVariant(), LogLevel::info},
        {QString("debug"), LogLevel::debug},
        {QString("verbose"), LogLevel::verbose},
        {QString("error"), LogLevel::error},
        {QString("Info"), LogLevel::debug},
        {QString(""), LogLevel::debug},
        {QString("loud"), LogLevel::debug},
    };
    for (const auto& c : cases) EXPECT_EQ(logLevelFromStored(c.stored), c.level) << c.stored.toString().toStdString();
    EXPECT_EQ(logLevelNames(), (QStringList{"verbose", "debug", "info", "warning", "error"}));
}

TEST(Logger, LevelChangeMovesEveryDestinationAndIsStored) {
    EXPECT_TRUE(setPrefer(UserDefaults::standard(), PreferKey::logLevel, QVariant()));
    setupLogger(UserDefaults::standard());
    EXPECT_EQ(storedLogLevel(UserDefaults::standard()), LogLevel::info);
    auto capture = std::make_shared<CapturingSink>();
    addLogDestination(capture, LogLevel::verbose);

    logDebug("below the stored level, wanted by this destination");
    setLogLevel(UserDefaults::standard(), LogLevel::error);
    logInfo("dropped everywhere");
    logError("kept");
    EXPECT_EQ(preferString(UserDefaults::standard(), PreferKey::logLevel), "error");
    QStringList received;
    for (const CapturedLine& line : capture->lines()) received << line.message;
    EXPECT_EQ(received,
              (QStringList{"below the stored level, wanted by this destination", "set log level: error", "kept"}));
    setLogLevel(UserDefaults::standard(), LogLevel::info);
    EXPECT_TRUE(setPrefer(UserDefaults::standard(), PreferKey::logLevel, QVariant()));
}

TEST(Logger, CallsNoDestinationWantsBuildNoText) {
    setupLogger(UserDefaults::standard());
    setLogLevel(UserDefaults::standard(), LogLevel::error);
    int built = 0;
    const auto message = [&built] {
        ++built;
        return QStringLiteral("costly");
    };
    logVerbose(message());
    logDebug(message());
    logInfo(message());
    pluginDebug(message(), "plugin");
    EXPECT_EQ(built, 0);
    logError(message());
    pluginError(message(), "plugin");
    EXPECT_EQ(built, 2);
    setLogLevel(UserDefaults::standard(), LogLevel::info);
    EXPECT_TRUE(setPrefer(UserDefaults::standard(), PreferKey::logLevel, QVariant()));
}

TEST(Logger, DayFileIsPrivateAndNamesTheCallSite) {
    setupLogger(UserDefaults::standard());
    const int line = __LINE__ + 1;
    logWarning("written to today's file");
    const QString path = Path::logs().string() + "/" + todayLogFileName();
    const QString text = readAll(path);
    EXPECT_TRUE(text.contains("[warning] LoggerTest.cpp:" + QString::number(line))) << text.toStdString();
    EXPECT_TRUE(text.contains("DayFileIsPrivateAndNamesTheCallSite")) << text.toStdString();
    EXPECT_TRUE(text.contains("written to today's file"));
    EXPECT_EQ(QFile::permissions(path) & 0x0077, 0);
    EXPECT_EQ(todayLogFileName(), QDate::currentDate().toString("yyyy-MM-dd") + ".log");
}

TEST(Logger, FileFollowsTheCalendarDate) {
    QTemporaryDir folder;
    LogFileSink sink(folder.path());
    sink.set_formatter(std::make_unique<spdlog::pattern_formatter>("%v"));
    const QDate day(2024, 12, 31);
    const struct {
        QDateTime time;
        const char* text;
    } lines[] = {
        {QDateTime(day, QTime(23, 59, 59, 900)), "last of the year"},
        {QDateTime(day.addDays(1), QTime(0, 0, 0, 100)), "first of the next"},
        {QDateTime(day, QTime(23, 59, 59, 950)), "clock set back"},
    };
    for (const auto& line : lines) {
        spdlog::details::log_msg message(spdlog::source_loc{}, "test", spdlog::level::info, line.text);
        message.time = at(line.time);
        sink.log(message);
    }
    EXPECT_EQ(readAll(folder.filePath("2024-12-31.log")), "last of the year\nclock set back\n");
    EXPECT_EQ(readAll(folder.filePath("2025-01-01.log")), "first of the next\n");
}

TEST(Logger, CleanUpKeepsTheDatedWeekAndEveryOtherName) {
    QTemporaryDir folder;
    const QStringList kept = {"2023-12-27.log", "2023-12-31.log",     "2024-01-03.log", "20231228.log",
                              "notes.txt",      "2023-01-01.log.zip", "123.log",        "2023-02-30.log"};
    const QStringList removed = {"2023-12-26.log", "20231201.log", "2019-06-15.txt", "2023-12-01"};
    for (const QString& name : kept + removed) touch(folder.filePath(name));
    QDir(folder.path()).mkdir("2020-01-01.log");  // a folder is never a day file

    cleanUpExpiredLogs(Path(folder.path()), QDate(2024, 1, 3));

    QStringList left = QDir(folder.path()).entryList(QDir::Files);
    left.sort();
    QStringList expected = kept;
    expected.sort();
    EXPECT_EQ(left, expected);
    EXPECT_TRUE(QFileInfo(folder.filePath("2020-01-01.log")).isDir());
}

namespace {

// The number of lines of `text` holding `part`.
qsizetype linesHolding(const QString& text, const QString& part) {
    qsizetype count = 0;
    for (const QString& line : text.split('\n')) count += line.contains(part) ? 1 : 0;
    return count;
}

// A line the plugin's script wrote itself, as console.log gives.
void logPluginsOwn(const QString& text, const QString& identifier) {
    logAt(LogLevel::info, text, std::source_location::current(), LogContext::pluginsOwn(identifier));
}

// A destination under test and how its notes name it.
struct CappedDestination {
    const char* name;
    QString from;  // "the log file"
    QString day;   // "The day's log"
    // Makes the destination; `written` then gives all it wrote once its day is full.
    std::function<std::shared_ptr<spdlog::sinks::sink>(const LogDayCaps&)> make;
    std::function<QString()> written;
};

}  // namespace

// A plugin logging without end fills neither the disk nor the others' share, in the
// day file and on standard error alike: its lines stop at its share of the day, all
// plugins' lines stop at their part of the day, the application's own lines go on
// into the reserve kept for them, everything stops at the day's cap, and where lines
// start being dropped one line says so.
TEST(Logger, DestinationsKeepPluginsToTheirShareAndTheApplicationsReserve) {
    QTemporaryDir folder;
    int pipeEnds[2];
    ASSERT_EQ(::pipe2(pipeEnds, O_CLOEXEC), 0);
    std::future<QByteArray> standardError;
    const CappedDestination destinations[] = {
        {"day file", "the log file", "The day's log",
         [&](const LogDayCaps& caps) { return std::make_shared<LogFileSink>(folder.path(), caps); },
         [&] { return readAll(folder.filePath(todayLogFileName())); }},
        {"standard error", "standard error", "The day's standard error",
         [&](const LogDayCaps& caps) {
             standardError = std::async(std::launch::async, [readEnd = pipeEnds[0]] {
                 QByteArray read;
                 char buffer[65536];
                 while (!read.endsWith("later lines of the day are dropped.\n")) {
                     const ssize_t size = ::read(readEnd, buffer, sizeof buffer);
                     if (size <= 0) break;
                     read.append(buffer, size);
                 }
                 return read;
             });
             return std::make_shared<LogStderrSink>(pipeEnds[1], caps);
         },
         [&] {
             return standardError.wait_for(std::chrono::seconds(30)) == std::future_status::ready
                        ? QString::fromUtf8(standardError.get())
                        : QString();
         }},
    };
    const LogDayCaps caps{
        .day = 256 * 1024, .pluginShare = 32 * 1024, .applicationReserve = 64 * 1024, .aboutPluginAllowance = 2048};
    const QString flood(1023, 'f'), plugins(1023, 'p'), application(1023, 'a');
    for (const CappedDestination& destination : destinations) {
        SCOPED_TRACE(destination.name);
        setupLogger(UserDefaults::standard());
        auto sink = destination.make(caps);
        sink->set_formatter(std::make_unique<spdlog::pattern_formatter>("%v"));
        addLogDestination(sink, LogLevel::info);

        for (int i = 0; i < 100; ++i) logPluginsOwn(flood, "com.example.flood");
        pluginInfo("healthy tick", "com.example.healthy");
        logInfo("the application's own line");
        pluginError("Stopped the plugin com.example.flood", "com.example.flood");
        // Many plugins, each within its share, use up the plugins' part of the day.
        for (int i = 0; i < 400; ++i) logPluginsOwn(plugins, QStringLiteral("com.example.p%1").arg(i / 20));
        logPluginsOwn("a line of a plugin that logged nothing before", "com.example.late");
        pluginError("Stopped the plugin com.example.p3", "com.example.p3");
        logInfo("after the plugins' part");
        // The application's own lines use up the reserve.
        for (int i = 0; i < 100; ++i) logInfo(application);
        logInfo("after the cap");

        const QString text = destination.written();
        EXPECT_EQ(linesHolding(text, flood), 32);
        EXPECT_EQ(linesHolding(text,
                               "Lines of plugin com.example.flood reached 32 KiB today: its later lines of the "
                               "day are dropped from " +
                                   destination.from + "."),
                  1);
        EXPECT_TRUE(text.contains("healthy tick\n"));
        EXPECT_TRUE(text.contains("the application's own line\n"));
        EXPECT_TRUE(text.contains("Stopped the plugin com.example.flood\n"));
        EXPECT_EQ(linesHolding(text,
                               "Plugins' lines reached 192 KiB today: their later lines of the day are dropped "
                               "from " +
                                   destination.from + "; the application's own lines go on."),
                  1);
        EXPECT_LE(linesHolding(text, plugins) * 1024, 192 * 1024);
        EXPECT_FALSE(text.contains("a line of a plugin that logged nothing before"));
        EXPECT_TRUE(text.contains("Stopped the plugin com.example.p3\n"));
        EXPECT_TRUE(text.contains("after the plugins' part\n"));
        EXPECT_GE(linesHolding(text, application), 50);
        EXPECT_EQ(linesHolding(text, destination.day + " reached 256 KiB: later lines of the day are dropped."), 1);
        EXPECT_FALSE(text.contains("after the cap"));
        EXPECT_TRUE(text.endsWith("later lines of the day are dropped.\n"));
        EXPECT_LE(text.toUtf8().size(), caps.day);
    }
    setupLogger(UserDefaults::standard());  // drops the test's destinations
    ::close(pipeEnds[1]);                   // a reader still waiting sees the end
    ::close(pipeEnds[0]);
}

// Nobody reads standard error (a full pipe): logging goes on without waiting,
// and once the pipe is read again the reader learns how many lines were dropped,
// told where they went missing, however late the sink's thread first ran.
TEST(Logger, StandardErrorNobodyReadsNeverHoldsUpLogging) {
    int pipeEnds[2];
    ASSERT_EQ(::pipe2(pipeEnds, O_CLOEXEC), 0);
    auto sink = std::make_unique<LogStderrSink>(pipeEnds[1]);
    sink->set_formatter(std::make_unique<spdlog::pattern_formatter>("%v"));
    constexpr size_t kLineBytes = 1000;
    // Line `i`: its number, then filling up to kLineBytes.
    const auto numbered = [](size_t i) {
        std::string line = std::to_string(i) + ' ';
        return line + std::string(kLineBytes - line.size(), 'x');
    };
    const auto write = [&sink](const std::string& text) {
        sink->log(spdlog::details::log_msg(spdlog::source_loc{}, "test", spdlog::level::info, text));
    };
    // Far more than the pipe and the queue hold; were a call to wait for the reader, this would never end.
    const size_t written = 2 * LogStderrSink::kQueueBytes / kLineBytes;
    auto logging = std::async(std::launch::async, [&] {
        for (size_t i = 0; i < written; ++i) write(numbered(i));
    });
    ASSERT_EQ(logging.wait_for(std::chrono::seconds(30)), std::future_status::ready);

    // Reading again: what waited comes out, then the count of what was dropped, then new lines.
    const QByteArray dropped = " log lines were dropped: standard error was not being read.";
    auto reading = std::async(std::launch::async, [&] {
        QByteArray read;
        char buffer[65536];
        while (!read.contains("after the reader came back")) {
            const ssize_t size = ::read(pipeEnds[0], buffer, sizeof buffer);
            if (size <= 0) break;
            read.append(buffer, size);
            if (read.contains(dropped + '\n')) write("after the reader came back");
        }
        return read;
    });
    ASSERT_EQ(reading.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    const QByteArray read = reading.get();
    EXPECT_TRUE(read.startsWith(QByteArray::fromStdString(numbered(0) + "\n")));
    // Each line kept is the one after the last kept and the count told between them.
    size_t kept = 0;
    size_t next = 0;
    for (const QByteArray& text : read.split('\n')) {
        if (text.endsWith(dropped)) {
            next += text.left(text.indexOf(' ')).toULongLong();
        } else if (next < written && text.size() == qsizetype(kLineBytes)) {
            ASSERT_EQ(text.toStdString(), numbered(next)) << "after " << kept << " lines kept";
            ++next;
            ++kept;
        }
    }
    EXPECT_GT(kept, LogStderrSink::kQueueBytes / 2 / kLineBytes);
    EXPECT_LT(kept, written);
    const qsizetype note = read.indexOf(dropped);
    ASSERT_GT(note, 0);
    EXPECT_LT(note, read.indexOf("after the reader came back"));
    sink.reset();
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
}

// A line's message is cut after its first 1,048,576 characters (one fewer where that would part
// a pair), the rest told by "…", before any destination has it.
TEST(Logger, ALinesMessageIsCutAfterItsFirstMebicharacter) {
    const QString pair = QStringLiteral("\U0001F600");
    const QString ellipsis(QChar(0x2026));
    const struct {
        const char* name;
        QString message;
        QString logged;
    } cases[] = {
        {"two mebicharacters", QString(2 * kMaxLogLineLength, u'a'), QString(kMaxLogLineLength, u'a') + ellipsis},
        {"a pair across the cut", QString(kMaxLogLineLength - 1, u'b') + pair + "b",
         QString(kMaxLogLineLength - 1, u'b') + ellipsis},
        {"a pair just within", QString(kMaxLogLineLength - 2, u'c') + pair + "c",
         QString(kMaxLogLineLength - 2, u'c') + pair + ellipsis},
        {"exactly a mebicharacter", QString(kMaxLogLineLength, u'd'), QString(kMaxLogLineLength, u'd')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        logPluginsOwn(c.message, "com.example.long");
        const std::vector<CapturedLine> lines = log.pluginLines("com.example.long");
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].message.size(), c.logged.size());
        EXPECT_TRUE(lines[0].message == c.logged) << lines[0].message.right(20).toStdString();
    }
}
