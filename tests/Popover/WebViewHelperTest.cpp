// The web view helper process, started from the build: it runs only while a
// web view exists, ends when its channel closes, and a helper that cannot
// start or dies leaves views that say why (logged once) while the next view
// starts a new one. Keys typed into the application's view reach the page
// while the view has the keyboard, and only then.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <future>

#include "Platform/ChannelledChild.h"
#include "Popover/RemoteWebPageView.h"
#include "Popover/UnavailableWebPageView.h"
#include "Popover/WebPageViewMaker.h"
#include "Popover/WebViewHelperProcess.h"
#include "support/LogCapture.h"

namespace {

const QString kHelperFolder = QStringLiteral(TAVO_WEBVIEW_HELPER_DIR);

// Running or not yet reaped.
int childProcessCount() {
    int count = 0;
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
        QFile stat("/proc/" + entry + "/stat");
        if (!stat.open(QIODevice::ReadOnly)) continue;
        const QList<QByteArray> fields = stat.readAll().split(')').value(1).split(' ');
        if (fields.value(2).toLongLong() == getpid()) ++count;
    }
    return count;
}

bool running(qint64 pid) { return pid > 0 && ::kill(pid_t(pid), 0) == 0; }
// Our own child stays a zombie until Qt's event loop has reaped it.
bool endsSoon(qint64 pid) {
    return QTest::qWaitFor([&] { return !running(pid); }, 10000);
}

class WebViewHelperTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // The web engine will not start as root with its sandbox on.
        if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        QFile page(folder_.filePath("index.html"));
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write("<title>page</title><body>page</body>");
    }
    // A helper deletes itself once its process has ended: the test waits for that. The news
    // of the end reaches the main thread only after the process was reaped.
    void TearDown() override {
        EXPECT_TRUE(QTest::qWaitFor([] { return childProcessCount() == 0; }, 10000));
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return std::all_of(helpers_.begin(), helpers_.end(), [](const auto& helper) { return !helper; }); },
            10000));
    }
    // The maker's view, whose helper the test waits for at its end.
    WebPageView* makeView(WebPageViewMaker& maker, QWidget* parent = nullptr) {
        WebPageView* view = maker.makeView(parent);
        helpers_.emplace_back(maker.helper());
        return view;
    }
    // A view that has loaded its page, so its helper really runs.
    std::unique_ptr<WebPageView> loadedView(WebPageViewMaker& maker, QWidget* parent = nullptr,
                                            const QString& page = "index.html") {
        std::unique_ptr<WebPageView> view(makeView(maker, parent));
        std::optional<bool> finished;
        view->loadFinished = [&](bool ok) { finished = ok; };
        view->load(QUrl::fromLocalFile(folder_.filePath(page)), folder_.path());
        EXPECT_TRUE(QTest::qWaitFor([&] { return finished.has_value(); }, 20000));
        EXPECT_EQ(finished, true);
        view->loadFinished = nullptr;
        return view;
    }

    QTemporaryDir folder_;
    std::vector<QPointer<WebViewHelperProcess>> helpers_;
};

TEST_F(WebViewHelperTest, RunsWhileAViewExistsAndStartsAgainForTheNext) {
    WebPageViewMaker maker(kHelperFolder);
    EXPECT_EQ(maker.helper(), nullptr);
    auto first = loadedView(maker);
    auto second = loadedView(maker);
    ASSERT_NE(maker.helper(), nullptr);
    const qint64 pid = maker.helper()->processId();
    EXPECT_TRUE(running(pid));

    first.reset();
    QTest::qWait(300);
    EXPECT_TRUE(running(pid));
    second.reset();
    EXPECT_TRUE(endsSoon(pid));
    EXPECT_TRUE(QTest::qWaitFor([&] { return maker.helper() == nullptr; }));

    auto again = loadedView(maker);
    ASSERT_NE(maker.helper(), nullptr);
    EXPECT_NE(maker.helper()->processId(), pid);
}

// A maker owns its helpers: one still winding down after its last view went (already
// replaced by the next view's) and the one in use go with the maker, their processes ended,
// without waiting for the news of their end.
TEST_F(WebViewHelperTest, HelpersGoWithTheirMakerAlsoOneStillEnding) {
    auto maker = std::make_unique<WebPageViewMaker>(kHelperFolder);
    auto first = loadedView(*maker);
    const QPointer<WebViewHelperProcess> ending = maker->helper();
    const qint64 pid = ending->processId();
    first.reset();
    // No event turns in between: the first helper is still there, ending.
    std::unique_ptr<WebPageView> next(makeView(*maker));
    const QPointer<WebViewHelperProcess> current = maker->helper();
    ASSERT_NE(ending, nullptr);
    ASSERT_TRUE(ending->hasEnded());
    ASSERT_NE(current, ending);

    next.reset();
    maker.reset();
    EXPECT_EQ(ending, nullptr);
    EXPECT_EQ(current, nullptr);
    EXPECT_TRUE(endsSoon(pid));
}

TEST_F(WebViewHelperTest, EndsWhenItsChannelClosesAndRefusesToRunWithoutOne) {
    std::promise<ChildOutcome> ended;
    std::atomic<pid_t> started = 0;
    const ChannelledChild::Started helper = ChannelledChild::start(
        QDir(kHelperFolder).filePath(WebPageViewMaker::kHelperFileName),
        [&](ChildOutcome outcome) { ended.set_value(std::move(outcome)); }, [&](pid_t pid) { started = pid; });
    ASSERT_GE(helper.channel, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return started != 0; }));
    QTest::qWait(300);
    std::future<ChildOutcome> outcome = ended.get_future();
    EXPECT_EQ(outcome.wait_for(std::chrono::seconds(0)), std::future_status::timeout) << "it runs";
    ::close(helper.channel);
    ASSERT_EQ(outcome.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    const ChildOutcome end = outcome.get();
    EXPECT_EQ(end.end, ChildOutcome::End::exited);
    EXPECT_EQ(end.exitCode, 0);

    // Started by hand, or handed something that is no socket, it does nothing.
    for (const QStringList& arguments :
         {QStringList{}, QStringList{"--channel=0"}, QStringList{"https://example.com"}}) {
        QProcess process;
        process.start(QDir(kHelperFolder).filePath(WebPageViewMaker::kHelperFileName), arguments);
        ASSERT_TRUE(process.waitForFinished(10000));
        EXPECT_EQ(process.exitCode(), 2) << arguments.join(' ').toStdString();
    }
}

TEST_F(WebViewHelperTest, AHelperThatDiesLeavesViewsThatSayWhyAndTheNextViewStartsAnother) {
    WebPageViewMaker maker(kHelperFolder);
    auto view = loadedView(maker);
    auto* remote = dynamic_cast<RemoteWebPageView*>(view.get());
    ASSERT_NE(remote, nullptr);
    std::optional<QVariant> scriptResult;
    std::optional<bool> finished;
    remote->loadFinished = [&](bool ok) { finished = ok; };
    LogCapture log;
    ::kill(pid_t(maker.helper()->processId()), SIGKILL);
    // A script under way when the helper went still hears back.
    remote->runJavaScript("document.title", [&](const QVariant& value) { scriptResult = value; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return remote->unavailableView() != nullptr; }, 10000));
    EXPECT_TRUE(remote->unavailableView()->message().startsWith(qtTrId("WebView-Unavailable")));
    EXPECT_TRUE(remote->unavailableView()->message().contains("The web view helper ended: "));
    ASSERT_TRUE(scriptResult.has_value());
    EXPECT_FALSE(scriptResult->isValid());
    EXPECT_FALSE(finished.has_value());  // no load was under way
    QTest::qWait(100);
    EXPECT_EQ(log.errors().size(), 1);

    // The page that went stays as it is; a new view tries again.
    auto next = loadedView(maker);
    std::optional<QVariant> title;
    next->runJavaScript("document.title", [&](const QVariant& value) { title = value; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return title.has_value(); }, 10000));
    EXPECT_EQ(title->toString(), "page");
}

TEST_F(WebViewHelperTest, AHelperThatCannotStartGivesViewsThatSayWhyLoggedOnce) {
    QTemporaryDir missing;
    QTemporaryDir failing;
    {
        QFile script(failing.filePath(WebPageViewMaker::kHelperFileName));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nexit 3\n");
        script.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    }
    const QList<QPair<QString, QString>> cases{
        {missing.path(), "The web view helper is missing: "},
        {failing.path(), "The web view helper ended: it ended with exit code 3"},
    };
    for (const auto& [folder, reason] : cases) {
        SCOPED_TRACE(reason.toStdString());
        LogCapture log;
        WebPageViewMaker maker(folder);
        std::unique_ptr<WebPageView> view(makeView(maker));
        const auto message = [&]() -> QString {
            if (auto* unavailable = dynamic_cast<UnavailableWebPageView*>(view.get())) return unavailable->message();
            auto* remote = dynamic_cast<RemoteWebPageView*>(view.get());
            return remote != nullptr && remote->unavailableView() != nullptr ? remote->unavailableView()->message()
                                                                             : QString();
        };
        ASSERT_TRUE(QTest::qWaitFor([&] { return !message().isEmpty(); }, 10000));
        EXPECT_TRUE(message().startsWith(qtTrId("WebView-Unavailable")));
        EXPECT_TRUE(message().contains(reason)) << message().toStdString();
        ASSERT_EQ(log.errors().size(), 1);
        EXPECT_TRUE(log.errors()[0].startsWith(reason));
    }
    // A helper that is missing is not told again for every view.
    LogCapture log;
    WebPageViewMaker maker(missing.path());
    for (int view = 0; view < 2; ++view) std::unique_ptr<WebPageView>(maker.makeView(nullptr));
    EXPECT_EQ(log.errors().size(), 1);
}

// The window around a page and another control: it sees the keys its children leave.
class PopoverStandIn : public QWidget {
  public:
    QList<int> keysLeft;

  protected:
    void keyPressEvent(QKeyEvent* event) override { keysLeft.append(event->key()); }
};

// What a script in the page gives, once it has given it.
QString scriptValue(WebPageView& view, const QString& script) {
    std::optional<QVariant> value;
    view.runJavaScript(script, [&](const QVariant& result) { value = result; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return value.has_value(); }, 10000));
    return value.value_or(QVariant()).toString();
}

TEST_F(WebViewHelperTest, KeysTypedIntoTheViewReachThePageOnlyWhileItHasTheKeyboard) {
    {
        QFile page(folder_.filePath("fields.html"));
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write("<input id=first autofocus><input id=second>");
    }
    // The page knows it has the keyboard (the caret shows): document.hasFocus().
    const QString fields = "[first.value, second.value, document.activeElement.id, document.hasFocus()].join()";
    PopoverStandIn window;
    window.resize(400, 300);
    auto* other = new QLineEdit(&window);
    WebPageViewMaker maker(kHelperFolder);
    auto view = loadedView(maker, &window, "fields.html");
    view->setGeometry(0, 40, 400, 260);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QWindow* keyboard = window.windowHandle();
    const auto typeInto = [&](const char* text) {
        for (const char* key = text; *key != 0; ++key) QTest::keyClick(keyboard, *key);
    };

    // Nothing reaches the page until it is clicked: the window's first control has the keyboard.
    typeInto("x");
    EXPECT_EQ(other->text(), "x");
    QTest::mouseClick(view.get(), Qt::LeftButton);
    ASSERT_TRUE(view->hasFocus());
    // The helper gives the page the keyboard a moment after the click; keys sent before it has
    // it go nowhere (on a loaded machine that moment is long).
    EXPECT_TRUE(QTest::qWaitFor([&] { return scriptValue(*view, "document.hasFocus()") == "true"; }, 10000));
    typeInto("ab");
    QTest::keyClick(keyboard, Qt::Key_Tab);
    typeInto("c");
    EXPECT_TRUE(QTest::qWaitFor([&] { return scriptValue(*view, fields) == "ab,c,second,true"; }, 10000))
        << scriptValue(*view, fields).toStdString();
    // Tab moves within the page; the application's focus stays on it.
    QTest::keyClick(keyboard, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return scriptValue(*view, fields) == "ab,c,first,true"; }, 10000))
        << scriptValue(*view, fields).toStdString();
    EXPECT_TRUE(view->hasFocus());
    // What an input method composed arrives whole (in place of the text Shift+Tab selected).
    QInputMethodEvent composed;
    composed.setCommitString(QStringLiteral("ü€"));
    QCoreApplication::sendEvent(view.get(), &composed);
    EXPECT_TRUE(QTest::qWaitFor([&] { return scriptValue(*view, fields) == "ü€,c,first,true"; }, 10000))
        << scriptValue(*view, fields).toStdString();
    // Escape is the window's, as everywhere in a popover.
    QTest::keyClick(keyboard, Qt::Key_Escape);
    EXPECT_EQ(window.keysLeft, QList<int>{Qt::Key_Escape});

    // With another control focused, typing goes there and not to the page.
    other->setFocus();
    typeInto("yz");
    EXPECT_EQ(other->text(), "xyz");
    QTest::qWait(500);
    EXPECT_EQ(scriptValue(*view, fields), "ü€,c,first,false");
}

}  // namespace
