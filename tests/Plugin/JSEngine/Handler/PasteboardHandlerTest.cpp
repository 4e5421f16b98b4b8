#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <thread>

#include "Plugin/JSEngine/Handler/PasteboardHandler.h"
#include "Plugin/JSEngine/ScriptTestSupport.h"
#include "support/FakeClipboard.h"
#include "support/LogCapture.h"
#include "support/XvfbTestRun.h"

using namespace scripttest;

namespace {

constexpr const char* kPlugin = "pasteboard.handler.plugin";

const QString kScript = QStringLiteral(R"(
var pasteboard = require('pasteboard');
var heard = [];
function listener(name) {
    return function () { heard.push(name + ':' + JSON.stringify(Array.prototype.slice.call(arguments))); };
}
)");

// A plugin that requires the module with `clipboard` as its clipboard.
class PasteboardPlugin {
  public:
    explicit PasteboardPlugin(Clipboard& clipboard) {
        ModuleServices services = *liveModuleServices();
        services.clipboard = [&clipboard]() -> Clipboard& { return clipboard; };
        engine = runPlugin(modulesWith(services), kPlugin, plugin.folder());
        forwarding_ = forwardClipboardChanges(clipboard, JSPluginCenter::shared());
    }
    ~PasteboardPlugin() {
        forwarding_.dispose();
        stopPlugin(kPlugin);
    }

    QString run(const QString& expression) const { return eval(*engine, expression); }

    TempPlugin plugin{kScript};
    std::shared_ptr<JSEngine> engine;

  private:
    rx::Disposable forwarding_;
};

QString clipboardText(const Clipboard& clipboard) {
    const QMimeData* content = clipboard.content();
    return content != nullptr ? content->text() : QStringLiteral("(unreadable)");
}

}  // namespace

TEST(PasteboardHandler, OnlyChangeIsAnEventAndALaterCallbackReplacesTheFirst) {
    FakeClipboard clipboard;
    PasteboardPlugin plugin(clipboard);
    ASSERT_TRUE(plugin.engine);
    LogCapture log;

    plugin.run("pasteboard.on('Change', listener('capital'))");
    plugin.run("pasteboard.on('change')");
    EXPECT_EQ(plugin.run("heard.join(',')"), R"(capital:["Invalid event."])");
    EXPECT_TRUE(log.contains("Invalid callback block."));

    plugin.run("heard = []; pasteboard.on('change', listener('first')); pasteboard.on('change', listener('second'))");
    const std::vector<JSEvent> events = JSPluginCenter::shared().events(kPlugin);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].eventID, "pasteboard.handler.plugin-onPasteboardChanged");

    clipboard.copyText("from elsewhere");
    drainMain();
    EXPECT_EQ(plugin.run("heard.join(',')"), "second:[null]") << "called once, with null alone";
}

TEST(PasteboardHandler, WriteTheMainThreadDoesNotTakeInTimeIsWithdrawn) {
    FakeClipboard clipboard;
    clipboard.copyText("kept");
    PasteboardPlugin plugin(clipboard);
    ASSERT_TRUE(plugin.engine);
    const quint64 countBefore = clipboard.changeCount();

    // The main thread waits for the script thread, as it may wait for a plugin's lock.
    QString answer;
    std::thread script([&] { answer = plugin.run("pasteboard.setText('lost')"); });
    script.join();
    drainMain();

    EXPECT_EQ(answer, "false");
    EXPECT_EQ(clipboard.changeCount(), countBefore);
    EXPECT_EQ(clipboardText(clipboard), "kept");
}

// A text longer than the bound is not copied, as copying it would hold the main thread: the
// clipboard is emptied, as by any write, and the plugin is told why. One as long as the bound
// is written.
TEST(PasteboardHandler, TextsLongerThanTheBoundAreNotWritten) {
    FakeClipboard clipboard;
    PasteboardPlugin plugin(clipboard);
    ASSERT_TRUE(plugin.engine);
    const struct {
        const char* name;
        const char* text;  // an expression
        const char* answer;
        qsizetype written;  // characters on the clipboard afterwards
    } cases[] = {
        {"one character too many", "'p'.repeat((1 << 20) + 1)", "false", 0},
        {"as long as the bound", "'p'.repeat(1 << 20)", "true", PasteboardHandler::kMaxTextLength},
        {"an object whose text is too long", "({ toString: function () { return 'p'.repeat(2 << 20); } })", "false", 0},
        {"30 Mi characters", "'p'.repeat(30 << 20)", "false", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clipboard.copyText("kept");
        LogCapture log;
        EXPECT_EQ(plugin.run(QStringLiteral("pasteboard.setText(%1)").arg(QString::fromLatin1(c.text))), c.answer);
        EXPECT_EQ(clipboardText(clipboard).size(), c.written);
        EXPECT_EQ(log.pluginLines(kPlugin, QStringLiteral("it is longer than 1048576 characters")).size(),
                  c.written == 0 ? 1u : 0u);
    }
}

// A plugin writing in a loop would fill the clipboard history's disk. Past its bound every
// write, emptying included, throws and leaves the clipboard as it was; the log says so once.
TEST(PasteboardHandler, WritesPastThePluginsBoundThrowAndAreLoggedOnce) {
    FakeClipboard clipboard;
    PasteboardPlugin plugin(clipboard);
    ASSERT_TRUE(plugin.engine);
    LogCapture log;
    const QString tooMany = QStringLiteral("Too many clipboard writes");

    EXPECT_EQ(plugin.run(QStringLiteral("var answers = [];"
                                        "for (var i = 0; i < %1; ++i) answers.push(pasteboard.setText('p'));"
                                        "answers.every(function (a) { return a === true; })")
                             .arg(ClipboardWriteBound::kMaxWrites)),
              "true");
    const quint64 countBefore = clipboard.changeCount();

    for (const char* write : {"pasteboard.setText('one more')", "pasteboard.setText(null)",
                              "pasteboard.setText('p'.repeat((1 << 20) + 1))", "pasteboard.setText('again')"}) {
        SCOPED_TRACE(write);
        const QString answer = plugin.run(QStringLiteral("try { %1; 'no error' } catch (e) { e.message }").arg(write));
        EXPECT_TRUE(answer.startsWith(tooMany)) << answer.toStdString();
    }
    EXPECT_EQ(clipboard.changeCount(), countBefore);
    EXPECT_EQ(clipboardText(clipboard), "p");
    EXPECT_EQ(log.pluginLines(kPlugin, tooMany).size(), 1u);
}

// Runs on a private X server in a child process started by PasteboardHandlerX11.UnderXvfb.
class PasteboardHandlerOnX11 : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!onX11Platform()) GTEST_SKIP() << "needs X11; PasteboardHandlerX11.UnderXvfb runs it";
    }

    // What another program reads from the clipboard; the event loop serves it meanwhile.
    static QByteArray readWithXclip() {
        QProcess xclip;
        xclip.start("xclip", {"-selection", "clipboard", "-o"});
        EXPECT_TRUE(QTest::qWaitFor([&] { return xclip.state() == QProcess::NotRunning; }, 5000));
        return xclip.readAllStandardOutput();
    }
};

TEST(PasteboardHandlerX11, UnderXvfb) {
    if (QStandardPaths::findExecutable("xclip").isEmpty()) GTEST_SKIP() << "xclip is missing";
    runTestsUnderXvfb("PasteboardHandlerOnX11.*");
}

TEST_F(PasteboardHandlerOnX11, WritesTextOthersReadAndEmptiesForNull) {
    PasteboardPlugin plugin(generalClipboard());
    ASSERT_TRUE(plugin.engine);
    const double countBefore = plugin.run("pasteboard.changeCount()").toDouble();

    EXPECT_EQ(plugin.run("pasteboard.setText('abc')"), "true");
    EXPECT_GT(plugin.run("pasteboard.changeCount()").toDouble(), countBefore);
    EXPECT_EQ(readWithXclip(), "abc");

    EXPECT_EQ(plugin.run("pasteboard.setText(null)"), "false");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "");
}

TEST_F(PasteboardHandlerOnX11, AnotherProgramsCopyCallsBackOnce) {
    PasteboardPlugin plugin(generalClipboard());
    ASSERT_TRUE(plugin.engine);
    // The server reports an earlier test's own clearing late; let it pass before listening.
    QTest::qWait(300);
    plugin.run("pasteboard.on('change', listener('change'))");

    QProcess xclip;
    xclip.start("xclip", {"-selection", "clipboard"});
    ASSERT_TRUE(xclip.waitForStarted());
    xclip.write("copied by xclip");
    xclip.closeWriteChannel();
    ASSERT_TRUE(xclip.waitForFinished());

    ASSERT_TRUE(waitFor([&] { return plugin.run("heard.length") != "0"; }));
    QTest::qWait(300);  // a second call would have come by now
    EXPECT_EQ(plugin.run("heard.join(',')"), "change:[null]");
}
