// Web popover pages on the real web engine, offscreen: what a plugin's file
// page may read, the user agent remote servers see, the page cache between
// openings, its clean-up when the plugin's engine goes or the page goes unused
// (the web view helper ending with the last page), and the more menu.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include "DataModel/WPlugin.h"
#include "Plugin/JSEngine/JSPluginCenter.h"
#include "Popover/PopUpToolBarView.h"
#include "Popover/PopUpWebViewController.h"
#include "Popover/PopoverServices.h"
#include "Popover/UnavailableWebPageView.h"
#include "Popover/VxPopUp.h"
#include "Popover/WebPageView.h"
#include "Popover/WebPageViewMaker.h"
#include "Popover/WebViewCacheService.h"
#include "Popover/WebViewHelperProcess.h"
#include "support/DrainMain.h"
#include "support/LocalHttpServer.h"
#include "support/LogCapture.h"
#include "support/SentEvents.h"
#include "support/TempDatabase.h"

namespace {

// Reads what the page could reach: each probe ends as "loaded" or "blocked".
const char* const kProbePage = R"html(<html><body style="background: rgb(20, 20, 20)">
<iframe src="file:///etc/hostname"></iframe><iframe src="qrc:/x"></iframe>
<script>
window.results = {};
function image(name, src) {
  const i = new Image();
  i.onload = () => results["img " + name] = "loaded";
  i.onerror = () => results["img " + name] = "blocked";
  i.src = src;
}
function read(name, src) {
  fetch(src).then(r => r.text()).then(() => results["fetch " + name] = "loaded",
                                      () => results["fetch " + name] = "blocked");
}
image("own", "own.png"); image("sibling", "../sibling/pic.png"); image("outward", "outward.png");
image("qrc", "qrc:/qt-project.org/qmessagebox/images/qtlogo-64.png");
read("own", "own.txt"); read("etc", "file:///etc/hostname"); read("sibling", "../sibling/secret.txt");
read("outward", "outward.txt"); read("qrc", "qrc:/x");
</script></body></html>)html";

// Turns the view's asynchronous script call into a plain return value: the callback fills result
// while qWaitFor keeps the event loop turning for up to 10 seconds. With no answer by then the
// check fails and an invalid QVariant comes back, which callers read as an empty string or object.
QVariant evaluate(WebPageView* view, const QString& script) {
    std::optional<QVariant> result;
    view->runJavaScript(script, [&](const QVariant& value) { result = value; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 10000));
    return result.value_or(QVariant());
}

// The url is either a file name inside folder, such as index.html, or a full http address. Tests
// that reopen a popover pass the same identifier here and to VxPopUp.
SurfaceData::PopOver webContent(const QString& identifier, const QString& folder, const QString& url) {
    auto plugin = std::make_shared<WPlugin>();
    plugin->identifier = identifier;
    plugin->name = identifier;
    plugin->folder = folder;
    SurfaceData::PopOver popover;
    popover.type = SurfaceData::PopoverType::webView;
    popover.webViewData = SurfaceData::PopOverWebViewData{url};
    popover.plugin = std::move(plugin);
    return popover;
}

// GoogleTest builds a new fixture for each test, so the folder is fresh, but
// PopoverServices::live() outlasts a test. Its page cache is therefore emptied before and after,
// and a setting changed there must be put back.
class WebPopoverTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // The web engine will not start as root with its sandbox on.
        if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
    void SetUp() override {
        ASSERT_TRUE(root_.isValid());
        QDir folders(root_.path());
        ASSERT_TRUE(folders.mkpath("plugin") && folders.mkpath("sibling"));
        write("plugin/index.html", kProbePage);
        write("plugin/own.txt", "own");
        write("sibling/secret.txt", "secret");
        QImage picture(4, 4, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        ASSERT_TRUE(picture.save(path("plugin/own.png")) && picture.save(path("sibling/pic.png")));
        // Both links lie in the plugin folder by name while their targets do not: outward.png
        // leads to the sibling folder and outward.txt to /etc/hostname. The probe page asks for
        // them by plain relative names, so a check of the address alone would let them through.
        ASSERT_TRUE(QFile::link(path("sibling/pic.png"), path("plugin/outward.png")));
        ASSERT_TRUE(QFile::link(QStringLiteral("/etc/hostname"), path("plugin/outward.txt")));
        PopoverServices::live()->webPages->removeAll();
    }
    // The pages go while root_ still exists, since the folder is removed with the fixture, after
    // TearDown. The idle time is reset because one test shortens it to 400 ms on the shared cache.
    void TearDown() override {
        PopoverServices::live()->webPages->removeAll();
        PopoverServices::live()->webPages->setIdleTime(WebViewCacheService::kIdleTime);
    }

    // Links in the temporary folder's own path are resolved first and relative is appended
    // afterwards, so plugin/outward.png still names the link and not its target.
    QString path(const QString& relative) const { return QDir(root_.path()).canonicalPath() + '/' + relative; }
    void write(const QString& relative, const QByteArray& bytes) const {
        QFile file(path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Waits for the finished state alone: a load that ends as failed uses up the 20 seconds before
    // false comes back.
    static bool finished(PopUpWebViewController& page) {
        return QTest::qWaitFor([&] { return page.viewModel.state.value() == WebViewState::finished; }, 20000);
    }

    QTemporaryDir root_;
    TempDatabase database_;
};

// The page runs its own probes and notes each outcome in window.results; the test reads that
// object back and compares it with the short list of what may load.
TEST_F(WebPopoverTest, AFilePageReadsOnlyItsOwnFolder) {
    LogCapture log;
    PopUpWebViewController page(PopoverServices::live());
    page.load(webContent("test.web.local", path("plugin"), "index.html"));
    ASSERT_TRUE(finished(page));
    ASSERT_NE(page.webView(), nullptr);
    QJsonObject results;
    // A finished load does not mean the probes are done, as images and fetches settle on their
    // own. The object is read again until it is complete.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            results =
                QJsonDocument::fromJson(evaluate(page.webView(), "JSON.stringify(results)").toByteArray()).object();
            // Four image probes and five fetch probes make nine entries. The two iframes add none.
            return results.size() == 9;
        },
        10000));
    const QStringList loaded{"img own", "fetch own"};
    for (const QString& probe : results.keys()) {
        EXPECT_EQ(results[probe].toString(), loaded.contains(probe) ? "loaded" : "blocked") << probe.toStdString();
    }
    // These log entries show that the requests were refused on purpose; a probe's "blocked" alone
    // could also come from a missing file.
    EXPECT_TRUE(log.messages().contains("Blocked web page request: file:///etc/hostname"));
    EXPECT_TRUE(log.messages().contains("Refused web page navigation: qrc:/x"));
    // The page's dark background turns the toolbar dark.
    EXPECT_TRUE(QTest::qWaitFor([&] { return page.bgMaskView()->backgroundColor() == VxColor(QColor(20, 20, 20)); }));
}

// The server's request count is the measure of reuse: it stands at 1 after the first opening and
// must still be 1 after the second.
TEST_F(WebPopoverTest, RemotePagesSeeTheUserAgentAndReopeningReusesTheLoadedPage) {
    LocalHttpServer server;
    server.route("/page",
                 {200, {{"Content-Type", "text/html"}}, "<body style='background: rgb(250, 250, 250)'>hi</body>"});
    const SurfaceData::PopOver content = webContent("test.web.remote", path("plugin"), server.url("/page"));

    auto first = std::make_unique<VxPopUp>("test.web.remote", PopoverServices::live(), VxPopUp::Style::besideWindow);
    first->loadWebView(content, false);
    auto* page = qobject_cast<PopUpWebViewController*>(first->page());
    ASSERT_NE(page, nullptr);
    first->show(QRect(100, 100, 200, 40), Qt::RightEdge);
    ASSERT_TRUE(finished(*page));
    ASSERT_EQ(server.requests.size(), 1);
    EXPECT_TRUE(server.requests[0].header("User-Agent").startsWith("Mozilla/5.0 (Tavo/0.9.0; CPU iPhone OS 12_1_3"));
    EXPECT_EQ(page->toolbarView()->label()->text(), server.url("/page"));
    WebPageView* webView = page->webView();
    first->close();
    // The popover goes but its page stays in the cache, which is what keeps page and webView valid
    // for the comparisons below.
    first.reset();

    VxPopUp second("test.web.remote", PopoverServices::live(), VxPopUp::Style::besideWindow);
    second.loadWebView(content, false);
    EXPECT_EQ(second.page(), page);
    EXPECT_EQ(page->webView(), webView);
    second.show(QRect(100, 100, 200, 40), Qt::RightEdge);
    EXPECT_TRUE(page->view()->isVisible());
    // Gives an unwanted reload time to reach the server; counting at once could miss it.
    QTest::qWait(300);
    EXPECT_EQ(server.requests.size(), 1);

    // The plugin's engine goes: the next opening makes a new page.
    JSPluginCenter::shared().removeEngine("test.web.remote");
    drainMain();
    // The cache lets go of the page even though the second popover is still open. The page pointer
    // is not used from here on.
    EXPECT_EQ(PopoverServices::live()->webPages->page("test.web.remote"), nullptr);
    second.close();
}

TEST_F(WebPopoverTest, ARefusedConnectionFailsBeforeAnyContentAndShowsNothingOfItsOwn) {
    QTcpServer closed;  // a port that was free a moment ago: nothing listens there now
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    // The port has to be read before close(), because a server that no longer listens reports port
    // 0.
    const QString address = QStringLiteral("http://127.0.0.1:%1/page").arg(closed.serverPort());
    closed.close();
    // The counts may already hold events of earlier tests, so they are noted before the load and
    // compared as differences: one more early failure, no more commits or late failures.
    const qsizetype commits = sentEventCount("webViewDidCommit");
    const qsizetype lateFailures = sentEventCount("webViewDidFail");
    const qsizetype earlyFailures = sentEventCount("webViewDidFailProvisionalNavigation");
    LogCapture log;

    PopUpWebViewController page(PopoverServices::live());
    page.load(webContent("test.web.refused", path("plugin"), address));
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.viewModel.state.value() == WebViewState::failed; }, 20000));
    EXPECT_EQ(sentEventCount("webViewDidFailProvisionalNavigation"), earlyFailures + 1);
    EXPECT_EQ(sentEventCount("webViewDidCommit"), commits);
    EXPECT_EQ(sentEventCount("webViewDidFail"), lateFailures);
    EXPECT_TRUE(log.messages().contains("didStartProvisionalNavigation: " + address));
    EXPECT_TRUE(log.messages().contains("didFailProvisionalNavigation: " + address));
    EXPECT_FALSE(log.contains("didCommit: "));
    // No error page of the web engine: the page is empty and the toolbar offers a reload.
    EXPECT_EQ(evaluate(page.webView(), "document.documentElement.innerText").toString(), "");
    // The page is not shown in a window here, so isVisible() would be false for both controls.
    // isHidden() tells which one was hidden explicitly.
    EXPECT_FALSE(page.toolbarView()->refreshButton()->isHidden());
    EXPECT_TRUE(page.toolbarView()->loadingIndicator()->isHidden());
}

// Follows one page through its life: kept while open, kept for a while after closing, then dropped
// together with the helper process, and loaded afresh by a new popover.
TEST_F(WebPopoverTest, AnUnusedPageGoesWithItsHelperAndReopeningLoadsItAgain) {
    LocalHttpServer server;
    server.route("/page", {200, {{"Content-Type", "text/html"}}, "<title>kept</title><body>kept</body>"});
    const SurfaceData::PopOver content = webContent("test.web.idle", path("plugin"), server.url("/page"));
    WebViewCacheService& cache = *PopoverServices::live()->webPages;
    constexpr std::chrono::milliseconds kIdle{400};
    cache.setIdleTime(kIdle);
    const auto open = [&] {
        auto popUp = std::make_unique<VxPopUp>("test.web.idle", PopoverServices::live(), VxPopUp::Style::besideWindow);
        popUp->loadWebView(content, false);
        popUp->show(QRect(100, 100, 200, 40), Qt::RightEdge);
        return popUp;
    };
    // Without a page it returns an empty string, so the comparison with "kept" fails instead of
    // the test crashing.
    const auto shownPage = [](VxPopUp& popUp) {
        auto* page = qobject_cast<PopUpWebViewController*>(popUp.page());
        EXPECT_TRUE(page != nullptr && finished(*page));
        return page != nullptr ? evaluate(page->webView(), "document.body.textContent").toString() : QString();
    };

    auto first = open();
    ASSERT_EQ(shownPage(*first), "kept");
    WebViewHelperProcess* helper = PopoverServices::live()->webViews->helper();
    ASSERT_NE(helper, nullptr);
    // The number is copied because the helper object will be gone by the time the process is
    // checked.
    const qint64 pid = helper->processId();
    // 800 ms, twice the idle time, so a timer that wrongly ran for an open popover would have
    // fired.
    QTest::qWait(int(kIdle.count() * 2));
    EXPECT_EQ(cache.count(), 1) << "an open popover keeps its page past the idle time";
    first->close();
    first.reset();
    EXPECT_EQ(cache.count(), 1) << "a closed popover's page is kept for the idle time";

    ASSERT_TRUE(QTest::qWaitFor([&] { return cache.count() == 0; }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return PopoverServices::live()->webViews->helper() == nullptr; }, 10000));
    // Signal 0 sends nothing and just asks whether the process exists. An ended child still counts
    // as existing until it is reaped, hence the wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ::kill(pid_t(pid), 0) != 0; }, 10000)) << "the helper process ended";

    auto second = open();
    EXPECT_EQ(shownPage(*second), "kept");
    EXPECT_EQ(server.requests.size(), 2) << "the page was loaded again";
    ASSERT_NE(PopoverServices::live()->webViews->helper(), nullptr);
    EXPECT_NE(PopoverServices::live()->webViews->helper()->processId(), pid);
    second->close();
}

TEST_F(WebPopoverTest, MoreMenuOffersLinkEntriesForRemotePagesOnly) {
    QStringList titles;
    // Takes the place of showing the menu: the hook records the entries and deletes the menu,
    // which it owns. The titles are returned straight after the click, so the hook has to run
    // within onMoreButtonClicked().
    const auto menuTitles = [&](PopUpWebViewController& page) {
        page.popUpMenu = [&](QMenu* menu) {
            titles.clear();
            for (QAction* action : menu->actions()) titles.append(action->isSeparator() ? "-" : action->text());
            delete menu;
        };
        page.onMoreButtonClicked();
        return titles;
    };
    PopUpWebViewController local(PopoverServices::live());
    local.load(webContent("test.web.local", path("plugin"), "index.html"));
    const QStringList localTitles = menuTitles(local);
    EXPECT_FALSE(localTitles.contains(qtTrId("Menu-CopyLinkAddress")));

    PopUpWebViewController remote(PopoverServices::live());
    remote.load(webContent("test.web.remote", path("plugin"), "https://example.com/"));
    // Each insert counts on the one before: a local menu of A, B becomes A, separator, copy link,
    // open in browser, B. The remaining entries must match the local menu in text and order.
    QStringList expected = localTitles;
    expected.insert(1, "-");
    expected.insert(2, qtTrId("Menu-CopyLinkAddress"));
    expected.insert(3, qtTrId("Menu-OpenInDefaultBrowser"));
    EXPECT_EQ(menuTitles(remote), expected);

    // Before anything has loaded there is no link to copy.
    QStringList toasts;
    QStringList copied;
    remote.actions = {[&](const QString& text) { copied.append(text); }, [](const QUrl&) { return true; },
                      [&](const QString& text) { toasts.append(text); }};
    remote.copyLinkAddress();
    EXPECT_EQ(toasts, QStringList{qtTrId("Copy-Failed")});
    EXPECT_TRUE(copied.isEmpty());
}

TEST_F(WebPopoverTest, AsRootWithTheSandboxOnTheViewSaysWhy) {
    if (geteuid() != 0) GTEST_SKIP() << "only root makes the web engine refuse to start";
    LogCapture log;
    // The variable is missing just while the view is made. It is set again before the first check,
    // since a failed ASSERT leaves the test at once and later tests need it.
    qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    std::unique_ptr<WebPageView> view(PopoverServices::live()->webViews->makeView(nullptr));
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    auto* unavailable = dynamic_cast<UnavailableWebPageView*>(view.get());
    ASSERT_NE(unavailable, nullptr);
    EXPECT_TRUE(unavailable->message().contains("QTWEBENGINE_DISABLE_SANDBOX=1"));
    EXPECT_EQ(log.errors().size(), 1);
}

}  // namespace
