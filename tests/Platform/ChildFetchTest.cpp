/*
 * Tests both ends of a download done in a child process. The parent's end runs shell scripts in
 * the child's place and must turn their output, exit code or silence into a body or an error. The
 * child's end gets a ready result and writes its answer into a buffer. Both ends share one format:
 * a line "ok" and then the body as it is, or a single line "error" with the reason.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "Platform/ChildFetch.h"
#include "Platform/ProcessSessions.h"

namespace {

// The first script's echoed arguments take 55 bytes and fit; 65 zero bytes are one too many.
constexpr qint64 kCap = 64;

// A stand-in for the program in its fetching role: a shell script that answers as told.
class ScriptedChild {
  public:
    // The script must be closed before it is run, since Linux refuses to execute a file open for
    // writing; the local QFile closes it when the constructor returns.
    explicit ScriptedChild(const QByteArray& body) {
        QFile script(path());
        script.open(QIODevice::WriteOnly);
        script.write("#!/bin/sh\n" + body + "\n");
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
    QString path() const { return folder_.filePath("child"); }

  private:
    QTemporaryDir folder_;
};

TEST(ChildFetch, TheParentReadsWhatTheChildAnswers) {
    const QUrl address("https://example.org/feed.xml?stage=beta");
    struct Case {
        const char* script;
        QByteArray body;
        QString error;
    } cases[] = {
        {"printf 'ok\\n%s %s' \"$1\" \"$2\"", "--fetch-appcast https://example.org/feed.xml?stage=beta", {}},
        {"printf 'ok\\n'", "", {}},
        {"printf 'error The server answered with status 404.\\n'; exit 1", {}, "The server answered with status 404."},
        {"exit 3", {}, "The download ended without an answer."},
        {"printf 'ok\\n'; head -c 65 /dev/zero", {}, "The document is too large."},
        {"printf 'ok\\n'; yes", {}, "The document is too large."},
        {"sleep 30", {}, "The server did not answer in time."},
    };
    for (const Case& test : cases) {
        ScriptedChild child(test.script);
        const FetchResult result = fetchInChildProcess(child.path(), address, kCap, 1000);
        EXPECT_EQ(result.error.value_or(QString()), test.error) << test.script;
        EXPECT_EQ(result.body, test.body) << test.script;
    }
    EXPECT_EQ(fetchInChildProcess("/nonexistent/tavo", address, kCap, 1000).error,
              QStringLiteral("The download could not start."));
}

TEST(ChildFetch, GivingUpEndsWhatTheChildStarted) {
    QTemporaryDir folder;
    const QString pidFile = folder.filePath("pid");
    // One script never answers, the other floods past the cap, so both ways of giving up are
    // covered.
    for (const QByteArray& rest : {QByteArray("wait"), QByteArray("printf 'ok\\n'; yes")}) {
        ScriptedChild child("sleep 30 & echo $! >" + pidFile.toUtf8() + "; " + rest);
        EXPECT_TRUE(fetchInChildProcess(child.path(), QUrl("https://example.org"), kCap, 500).error) << rest.data();
        QFile written(pidFile);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        const pid_t grandchild = written.readAll().trimmed().toInt();
        // The wait is far shorter than the sleep's 30 seconds, so a sleep that ran out by itself
        // cannot pass for one that was ended.
        EXPECT_TRUE(QTest::qWaitFor([&] { return ProcessSessions::hasEnded(grandchild); }, 5000)) << rest.data();
    }
}

TEST(ChildFetch, TheChildWritesTheBodyOrAOneLineReason) {
    const auto answer = [](const FetchResult& fetched) {
        QBuffer output;
        output.open(QIODevice::WriteOnly);
        const int code = answerChildFetch(
            QUrl("https://example.org"), [&](const QUrl&) { return fetched; }, output);
        return std::make_pair(code, output.data());
    };
    EXPECT_EQ(answer({"<rss/>\nline two", std::nullopt}), std::make_pair(0, QByteArray("ok\n<rss/>\nline two")));
    // A line break in the reason becomes a space, which keeps the answer to one line.
    EXPECT_EQ(answer({{}, "two\nlines"}), std::make_pair(1, QByteArray("error two lines\n")));
}

}  // namespace
