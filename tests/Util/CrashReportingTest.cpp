/*
 * Follows crash reports and events from one run of the application to the next. Two clients on the
 * same folder play the two runs, and that folder is all they share: the first leaves a crash
 * record or an event there, the second finds it in start() and uploads it. A recording transport
 * takes the place of the network. The crash itself happens in a forked child, so that a real
 * signal can end a process without ending the tests.
 */
#include <gtest/gtest.h>
#include <minizip/unzip.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <csignal>

#include "Util/MonitorHandler.h"
#include "Util/Path.h"

namespace {

// The single entry of a zip archive, as name and content.
std::pair<QString, QByteArray> unzipOnly(const QByteArray& archive) {
    QTemporaryDir folder;
    const QString path = folder.filePath("a.zip");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return {};
    file.write(archive);
    // The archive has to be closed before it is opened by path below, or bytes still in the buffer
    // would be missing.
    file.close();
    unzFile zip = unzOpen64(QFile::encodeName(path).constData());
    if (!zip || unzGoToFirstFile(zip) != UNZ_OK) return {};
    char name[256] = {};
    unz_file_info64 info{};
    unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0);
    // The buffer gets the entry's full unpacked size, as a single read has to fill it.
    QByteArray content(static_cast<qsizetype>(info.uncompressed_size), '\0');
    unzOpenCurrentFile(zip);
    unzReadCurrentFile(zip, content.data(), static_cast<unsigned>(content.size()));
    unzCloseCurrentFile(zip);
    unzClose(zip);
    return {QString::fromUtf8(name), content};
}

void appendToLog(const QString& name, const QByteArray& text) {
    // The log folder lies outside the test's temporary one, so the text is appended and lines
    // already in the day's log stay.
    QFile file(Path::logs().string() + "/" + name);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write(text);
}

// Keeps each upload and reports it as delivered before the transport returns, so the tests can
// look at uploads right after start(). The transport holds a pointer to this object, which
// therefore has to outlive the client; the tests declare it first.
struct RecordingTransport {
    std::vector<ReportUpload> uploads;
    ReportTransport transport() {
        return [this](const ReportingConfig&, const ReportUpload& upload, std::function<void(bool)> done) {
            uploads.push_back(upload);
            done(true);
        };
    }
};

const ReportingConfig kConfigured{"reports.example.org", "00000000-0000-0000-0000-000000000000"};

}  // namespace

TEST(CrashReporting, NextStartSendsTheCrashWithTheZippedLogOfItsDay) {
    QTemporaryDir folder;
    appendToLog(todayLogFileName(), "the line before the crash\n");

    // The child gets a copy of the memory but writes to the same folder on disk, where the parent
    // finds the crash record.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        ReportingClient crashing(folder.path());
        // An empty configuration and no handler are enough for a crash to be recorded; they matter
        // only for sending.
        crashing.start({}, nullptr, "user-1");
        std::raise(SIGSEGV);
        // Reached only if the signal did not end the child. It keeps the child from running on
        // into the parent's checks, and the parent then fails on WIFSIGNALED.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));  // the handler lets the signal end the process
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);
    // The mask 0x0077 covers the permission bits of group and others, so only the owner may have
    // access to the record.
    EXPECT_EQ(QFile::permissions(folder.filePath("lastSession.crash")) & 0x0077, 0);

    RecordingTransport recorder;
    // Built after the child has ended, on the same folder, as the next start of the application
    // would be.
    ReportingClient next(folder.path(), recorder.transport());
    MonitorHandler handler;
    next.start(kConfigured, &handler, "user-1");
    EXPECT_TRUE(next.hasCrashedInLastSession());

    ASSERT_EQ(recorder.uploads.size(), 1u);
    const QJsonObject report = recorder.uploads[0].body;
    EXPECT_EQ(recorder.uploads[0].path, "/crashes");
    EXPECT_EQ(report.value("signal").toInt(), SIGSEGV);
    EXPECT_EQ(report.value("userID").toString(), "user-1");
    EXPECT_EQ(report.value("installID").toString(), next.installID());
    const QJsonArray attachments = report.value("attachments").toArray();
    ASSERT_EQ(attachments.size(), 1);
    const QJsonObject attachment = attachments[0].toObject();
    EXPECT_EQ(attachment.value("fileName").toString(), todayLogFileName() + ".zip");
    EXPECT_EQ(attachment.value("contentType").toString(), "application/zip");
    const auto [entry, content] = unzipOnly(QByteArray::fromBase64(attachment.value("data").toString().toLatin1()));
    EXPECT_EQ(entry, todayLogFileName());
    EXPECT_TRUE(content.contains("the line before the crash\n"));

    // Delivered: nothing waits any more, and no zip is left beside the logs.
    EXPECT_TRUE(QDir(folder.filePath("crashes")).isEmpty());
    EXPECT_TRUE(QDir(Path::logs().string()).entryList({"*.zip"}).isEmpty());
}

TEST(CrashReporting, NothingLeavesWithoutHostAndSecret) {
    QTemporaryDir folder;
    RecordingTransport recorder;
    ReportingClient client(folder.path(), recorder.transport());
    client.trackEvent("appLaunched", {{"hasCrashedInLastSession", "false"}}, EventPersistence::normal);
    // A host without a secret counts as not configured, so neither start() nor flush() may upload
    // the event tracked above.
    client.start({"reports.example.org", ""}, nullptr, "user-1");
    EXPECT_FALSE(client.hasCrashedInLastSession());
    client.flush();
    EXPECT_TRUE(recorder.uploads.empty());
    // The next client reads the events from disk, so they have to be written before it is built.
    ASSERT_TRUE(client.waitUntilEventsWritten(std::chrono::seconds(10)));  // as the quit does

    ReportingClient configured(folder.path(), recorder.transport());
    configured.start(kConfigured, nullptr, "user-1");
    // start() alone sends what the earlier run left; no flush() is needed.
    ASSERT_EQ(recorder.uploads.size(), 1u);
    EXPECT_EQ(recorder.uploads[0].path, "/events");
    EXPECT_EQ(recorder.uploads[0].body.value("events").toArray().size(), 1);
    EXPECT_EQ(configured.installID(), client.installID());  // made once, kept
}

TEST(CrashReporting, ReportsWithoutTimeOrLogGoWithoutAttachment) {
    MonitorHandler handler;
    const QDateTime noLogDay(QDate(2001, 2, 3), QTime(4, 5));
    // The log folder outlives a test run, so a log of that day is removed first. The second record
    // then has a time but no log to attach.
    QFile::remove(Path::logs().string() + "/" + logFileName(noLogDay.date()));
    EXPECT_TRUE(handler.attachments(CrashRecord{}).isEmpty());
    EXPECT_TRUE(handler.attachments(CrashRecord{noLogDay, SIGABRT, {}}).isEmpty());
}
