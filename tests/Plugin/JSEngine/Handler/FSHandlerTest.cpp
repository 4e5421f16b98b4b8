#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

#include <QDir>
#include <nlohmann/json.hpp>

#include "DataModel/WPlugin.h"
#include "Plugin/JSEngine/Handler/FSHandler.h"
#include "Plugin/JSEngine/ScriptTestSupport.h"
#include "support/LogCapture.h"
#include "support/TempDatabase.h"

using namespace scripttest;

namespace {

constexpr const char* kPlugin = "fs.handler.plugin";

// `read(path, encoding)` gives what the callback received when it was called at once:
// "text:...", "bytes:<length>" or "error:<message>"; "no callback" when it was not.
// `readLater(path, encoding)` adds what its callback receives to `answers` when it comes.
const QString kScript = QStringLiteral(R"(
var fs = require('fs');
var answers = [];
function describe(error, content, count) {
    if (error !== null) return 'error:' + error + ' (' + count + ' argument)';
    if (typeof content !== 'string') return 'bytes:' + content.byteLength;
    return content.length > 100 ? 'text of ' + content.length + ' characters' : 'text:' + content;
}
function read(path, encoding) {
    var out = 'no callback';
    fs.readFile(path, encoding, function (error, content) { out = describe(error, content, arguments.length); });
    return out;
}
function readLater(path, encoding) {
    fs.readFile(path, encoding, function (error, content) { answers.push(describe(error, content, arguments.length)); });
}
)");

class FSHandlerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        plugin.write("config.json", "{}");
        plugin.write("text.txt", "h\u00e9llo");
        writeBytes("latin1.txt", "caf\xe9");
        writeBytes("bad.txt", "ab\xff");
        writeBytes("empty.bin", "");
        ASSERT_TRUE(QDir(plugin.folder()).mkdir("sub"));
        writeBytes("sub/data.bin", QByteArray(1000, '\0'));
        ASSERT_EQ(::mkfifo(QFile::encodeName(plugin.folder() + "/fifo").constData(), 0600), 0);
        QFile outside(elsewhere.filePath("secret.txt"));
        ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
        outside.write("secret");
        outside.close();
        ASSERT_TRUE(QFile::link(outside.fileName(), plugin.folder() + "/link.txt"));

        WPlugin row;
        row.identifier = kPlugin;
        row.name = row.version = "1";
        row.folder = plugin.folder();
        ASSERT_TRUE(WPlugin::insert(row));
        engine = runPlugin(liveModules(), kPlugin, plugin.folder());
        ASSERT_TRUE(engine);
    }
    void TearDown() override { stopPlugin(kPlugin); }

    void writeBytes(const QString& name, const QByteArray& bytes) const {
        QFile file(plugin.folder() + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QString run(const QString& expression) const { return eval(*engine, expression); }
    // What the callbacks of `calls` received, in the order they came.
    QStringList answersTo(const QStringList& calls) const {
        run("answers = []");
        for (const QString& call : calls) run(call);
        const QString count = QString::number(calls.size());
        EXPECT_TRUE(waitFor([&] { return run("answers.length") == count; })) << run("answers").toStdString();
        return run("answers.join('\\n')").split('\n');
    }

    TempDatabase database;
    TempPlugin plugin{kScript};
    QTemporaryDir elsewhere;
    std::shared_ptr<JSEngine> engine;
};

TEST_F(FSHandlerTest, ExistsOnlyInsideThePluginFolder) {
    const std::pair<QString, const char*> cases[] = {
        {"config.json", "true"},
        {"sub", "true"},
        {"sub/../text.txt", "true"},
        {"missing.txt", "false"},
        {"../" + QFileInfo(plugin.folder()).fileName() + "/config.json", "true"},
        {"../../etc/passwd", "false"},
        {elsewhere.filePath("secret.txt"), "false"},  // absolute, outside
        {"link.txt", "false"},                        // a link that leads out
    };
    for (const auto& [path, exists] : cases) {
        EXPECT_EQ(run("fs.existsSync(" + QString::fromStdString(nlohmann::json(path.toStdString()).dump()) + ")"),
                  exists)
            << path.toStdString();
    }
}

TEST_F(FSHandlerTest, ReadFileAnswers) {
    const struct {
        const char* call;
        const char* answer;
        bool logged;
    } cases[] = {
        {"read('text.txt', 'utf-8')", "text:h\u00e9llo", false},
        {"read('text.txt', 'UTF-8')", "text:h\u00e9llo", false},
        {"read('latin1.txt', 'iso-8859-1')", "text:caf\u00e9", false},
        {"read('text.txt', '')", "bytes:6", false},
        {"read('sub/data.bin')", "bytes:1000", false},
        {"read('empty.bin', '')", "bytes:0", false},
        {"read('text.txt', 'utf8x')", "error:Invalid string encoding: utf8x. (1 argument)", true},
        {"read('text.txt', 'UTF-8//IGNORE')", "error:Invalid string encoding: UTF-8//IGNORE. (1 argument)", true},
        {"read('bad.txt', 'utf-8')", "error:Failed to initialze string from file: bad.txt (1 argument)", false},
        {"read('sub', 'utf-8')", "error:Failed to read file at path: sub (1 argument)", false},
        {"read('fifo', '')", "error:Failed to read file at path: fifo (1 argument)", false},
        {"read('missing.txt', 'utf-8')", "error:No such file at path: missing.txt (1 argument)", true},
        {"read('../../etc/passwd', 'utf-8')", "error:Invalid file path or outside sandbox. (1 argument)", true},
        {"read('link.txt', 'utf-8')", "error:Invalid file path or outside sandbox. (1 argument)", true},
    };
    for (const auto& c : cases) {
        LogCapture log;
        EXPECT_EQ(run(c.call), QString::fromUtf8(c.answer)) << c.call;
        EXPECT_EQ(log.pluginLines(kPlugin).size(), c.logged ? 1u : 0u) << c.call;
    }
}

TEST_F(FSHandlerTest, FilesOverTheLimitAreNotRead) {
    QFile big(plugin.folder() + "/big.bin");
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(FSHandler::kMaxFileSize + 1));  // sparse: no disk space used
    big.close();
    EXPECT_EQ(answersTo({"readLater('big.bin', '')"}),
              QStringList{"error:Failed to read file at path: big.bin (1 argument)"});
}

// Files larger than what is read at once are answered later, through the plugin's queue, in the
// order asked.
TEST_F(FSHandlerTest, LargeFilesAnswerLaterInTheOrderAsked) {
    constexpr qint64 kLarge = FSHandler::kReadAtOnceSize + 1;
    constexpr qint64 kOverText = FSHandler::kMaxTextFileSize + 1;
    writeBytes("at-once.bin", QByteArray(FSHandler::kReadAtOnceSize, 'a'));
    writeBytes("large.txt", QByteArray(kLarge, 'a'));
    writeBytes("large-bad.txt", QByteArray(kLarge - 1, 'a') + '\xff');
    QFile overText(plugin.folder() + "/over-text.txt");
    ASSERT_TRUE(overText.open(QIODevice::WriteOnly));
    ASSERT_TRUE(overText.resize(kOverText));  // sparse: no disk space used
    overText.close();

    EXPECT_EQ(run("read('at-once.bin')"), QStringLiteral("bytes:%1").arg(FSHandler::kReadAtOnceSize));
    EXPECT_EQ(run("read('large.txt', '')"), "no callback");
    const QString largeText = QStringLiteral("text of %1 characters").arg(kLarge);
    const struct {
        const char* call;
        QString answer;
    } cases[] = {
        {"readLater('large.txt', '')", QStringLiteral("bytes:%1").arg(kLarge)},
        {"readLater('large.txt', 'utf-8')", largeText},
        {"readLater('large-bad.txt', 'utf-8')",
         "error:Failed to initialze string from file: large-bad.txt (1 argument)"},
        {"readLater('over-text.txt', 'utf-8')", "error:Failed to read file at path: over-text.txt (1 argument)"},
        {"readLater('over-text.txt', '')", QStringLiteral("bytes:%1").arg(kOverText)},
        {"readLater('large.txt', 'iso-8859-1')", largeText},
    };
    QStringList calls;
    QStringList expected;
    for (const auto& c : cases) {
        calls.append(c.call);
        expected.append(c.answer);
    }
    LogCapture log;
    EXPECT_EQ(answersTo(calls), expected);
    EXPECT_TRUE(log.pluginLines(kPlugin).empty());
}

// What a large file's answer takes counts against the plugin's memory: one that would take the
// plugin past its bound is not read, and the plugin is not stopped for it.
TEST_F(FSHandlerTest, LargeFilesCountAgainstThePluginsMemory) {
    QFile huge(plugin.folder() + "/huge.bin");
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    ASSERT_TRUE(huge.resize(250 * 1024 * 1024));  // sparse: no disk space used
    huge.close();
    // 300 MiB held, made in one call on a thread of its own: the heap is measured as a call that
    // grew the process ends. Touching that much memory first costs the thread processor time near
    // a call's limit and, on a loaded machine or under the sanitizers, past the bound on all
    // scripts together (a call's time counts there whole as it ends); it is given room in both,
    // as an entry script is.
    const ScopedTimes times({.callSeconds = 15.0, .busyInWindow = std::chrono::seconds(30)});
    std::thread([&] {
        const ScriptGate::Entry entry = engine->enterScript();
        ASSERT_TRUE(entry);
        run("var ballast = [];"
            "while (ballast.length < 12) ballast.push(new Uint8Array(new ArrayBuffer(25 * 1024 * 1024)).fill(1));");
    }).join();
    ASSERT_EQ(run("ballast.length"), "12");
    EXPECT_EQ(answersTo({"readLater('huge.bin', '')"}),
              QStringList{"error:The file does not fit in the memory the plugin may hold: huge.bin (1 argument)"});
    EXPECT_FALSE(engine->stopped());
}

TEST_F(FSHandlerTest, WithoutCallbackNothingHappens) {
    LogCapture log;
    EXPECT_EQ(run("fs.readFile('missing.txt', 'utf-8')"), "undefined");
    EXPECT_EQ(run("_fs._readFile('missing.txt', 'utf-8', 42)"), "undefined");
    EXPECT_TRUE(log.pluginLines(kPlugin).empty());
}

}  // namespace
