// Readme pages shown in the web view helper: hostile pages and a normal one, each
// followed from a readme as the user does, with the main thread watched the whole time
// by a timer that notes the longest wait between its ticks; and the tab's states when
// the page is shown, when it is not and when no helper can run; the page's colours, and
// the page let go of while the pane is off screen.
#include <gtest/gtest.h>
#include <signal.h>

#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <iostream>

#include "Popover/UnavailableWebPageView.h"
#include "Popover/WebViewHelperProcess.h"
#include "Preferences/PluginsPaneTestSupport.h"
#include "UI/AppearancePalette.h"
#include "support/LogCapture.h"
#include "support/PluginFolders.h"

using namespace panetest;

namespace {

// The longest the main thread went without turning its event loop while it is watched.
class MainThreadWatch {
  public:
    MainThreadWatch() {
        clock_.start();
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { longestMs_ = std::max(longestMs_, clock_.restart()); });
        timer_.start();
    }
    qint64 longestMs() const { return std::max(longestMs_, clock_.elapsed()); }

  private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 longestMs_ = 0;
};

class ReadmePagesTest : public ::testing::Test {
  protected:
    void open(const QByteArray& readme) {
        ASSERT_TRUE(writeFile(dir_.path() + "/README.md", readme));
        // Another plugin, without a readme, to select in between so the readme is shown anew.
        store.publish({PluginRow("readme.test").name("Readme").folder(dir_.path()).row(),
                       PluginRow("other.test").name("Other").folder(dir_.path() + "/other").row()});
        pane = std::make_unique<VxPluginsViewController>(store.dependencies(), store.actions());
        pane->view()->resize(760, 520);
        pane->view()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(pane->view()));
        pane->showPluginSettings("readme.test");
        ASSERT_TRUE(settled());
    }
    bool settled() const {
        return QTest::qWaitFor([this] { return pane->readmeSettled(); }, 30'000);
    }
    // Shows the readme again, as selecting another plugin and then this one does.
    void showReadmeAgain() {
        pane->showPluginSettings("other.test");
        ASSERT_TRUE(settled());
        pane->showPluginSettings("readme.test");
        ASSERT_TRUE(settled());
    }
    void write(const QString& name, const QByteArray& bytes) const {
        ASSERT_TRUE(writeFile(dir_.path() + "/" + name, bytes));
    }

    QTemporaryDir dir_;
    FakePluginStore store;
    std::unique_ptr<VxPluginsViewController> pane;
};

QByteArray tables(int depth) { return QByteArray("<table><tr><td>").repeated(depth); }

// A colour as the page's computed style gives it.
QString cssColour(const QColor& colour) {
    return QString("rgb(%1, %2, %3)").arg(colour.red()).arg(colour.green()).arg(colour.blue());
}

// Whether the page comes to be painted in the pane's window colours.
bool readmePagePaintedIn(ReadmeView* view, const QPalette& pane) {
    const QString painted =
        cssColour(pane.color(QPalette::Window)) + " / " + cssColour(pane.color(QPalette::WindowText));
    return QTest::qWaitFor(
        [&] {
            return readmePageValue(view,
                                   "getComputedStyle(document.documentElement).backgroundColor + ' / ' + "
                                   "getComputedStyle(document.body).color")
                       .toString() == painted;
        },
        30'000);
}

}  // namespace

// Pages that held the main thread for seconds when the application laid them out: now
// each is laid out in the helper, where a page past its bounds ends, and the tab says so.
TEST_F(ReadmePagesTest, HostilePagesNeverHoldTheMainThread) {
    const struct {
        const char* name;
        QString file;
        QByteArray content;
        QString shows;  // what the page shows
    } cases[] = {
        {"21 nested tables, three runs joined by <body>", "body.html",
         (tables(7) + "<body>").repeated(2) + tables(7) + "deepest", "deepest"},
        {"a word of 65,000 characters", "word.html", "<p>" + QByteArray(65'000, 'w') + "</p>", "wwww"},
        {"5,000 nested tables", "tables.html", tables(5'000) + "innermost", "innermost"},
        {"200,000 nested divs", "divs.html", QByteArray("<div>").repeated(200'000) + "deep", "deep"},
    };
    QByteArray readme = "# Hostile pages\n\n";
    for (const auto& c : cases) readme += "[" + c.file.toUtf8() + "](" + c.file.toUtf8() + ")\n\n";
    for (const auto& c : cases) write(c.file, c.content);
    open(readme);
    ReadmeView* view = pane->readmeView();
    ASSERT_TRUE(readmePageShows(view, "Hostile pages"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MainThreadWatch watch;
        clickReadmeLink(view, c.file);
        // The readme gives way to the page, or to the reason it is not shown.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return pane->readmeSettled() &&
                       (pane->noReadmeLabel()->isVisible() || !readmePageText(view).contains("Hostile pages"));
            },
            30'000));
        const bool shown = !view->isHidden();
        std::cout << c.name << ": " << (shown ? "shown" : pane->noReadmeLabel()->text().toStdString())
                  << ", the main thread held at most " << watch.longestMs() << " ms" << std::endl;
        // Shown, or the tab says why within the helper's bounds.
        if (shown) {
            EXPECT_TRUE(readmePageShows(view, c.shows));
        } else {
            EXPECT_TRUE(pane->noReadmeLabel()->text().startsWith("This page of the readme could not be shown: "));
        }
        // Generous for a loaded machine: the main thread only passes messages.
        EXPECT_LE(watch.longestMs(), 1500);
        showReadmeAgain();
        ASSERT_TRUE(readmePageShows(view, "Hostile pages"));
    }
}

// A normal readme is shown, not refused: its pictures, a 1200 x 800 screenshot and a
// 4000 x 4000 PNG of 16 bits a channel, fit the view's width; its code, list and links
// are there; scripts do not run; files outside the folder are not read.
TEST_F(ReadmePagesTest, ANormalReadmeIsShownWithItsPicturesInsideTheViewsWidth) {
    QImage shot(1200, 800, QImage::Format_RGB32);
    shot.fill(Qt::darkCyan);
    ASSERT_TRUE(shot.save(dir_.path() + "/shot.png"));
    QImage deep(4000, 4000, QImage::Format_RGBA64);
    deep.fill(Qt::darkRed);
    ASSERT_TRUE(deep.save(dir_.path() + "/deep.png"));
    QTemporaryDir outside;
    shot.save(outside.path() + "/outside.png");
    open(
        "# Usage\n\nClick the item.\n\n```\nlet x = 1;\n```\n\n- one\n- two\n\n[site](https://example.org)\n\n"
        "![shot](shot.png)\n\n![deep](deep.png)\n\n![outside](" +
        QUrl::fromLocalFile(outside.path() + "/outside.png").toEncoded() +
        ")\n\n<script>document.title = 'ran'</script>\n");
    ReadmeView* view = pane->readmeView();
    EXPECT_FALSE(view->isHidden());
    ASSERT_TRUE(readmePageShows(view, "Click the item."));
    const auto value = [&](const QString& script) { return readmePageValue(view, script); };
    // Pictures are decoded as they come: wait for both.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return value("Array.from(document.images).filter(i => i.complete && i.naturalWidth > 0).length").toInt() ==
                   2;
        },
        30'000));
    const int width = value("document.documentElement.clientWidth").toInt();
    EXPECT_GT(width, 200);
    for (const char* name : {"shot", "deep"}) {
        SCOPED_TRACE(name);
        const int drawn =
            value(QString("document.querySelector('img[alt=%1]').getBoundingClientRect().right").arg(name)).toInt();
        EXPECT_GT(drawn, 100);
        EXPECT_LE(drawn, width);
    }
    EXPECT_EQ(value("document.querySelector('img[alt=outside]').naturalWidth").toInt(), 0) << "read outside";
    EXPECT_EQ(value("document.querySelectorAll('pre code, li').length").toInt(), 3);
    EXPECT_NE(value("document.title").toString(), "ran");
    // The style sheet is linked and applies.
    EXPECT_EQ(value("getComputedStyle(document.body).fontSize").toString(), "13px");
    // A web link goes to the browser through the pane's link opening; the page stays.
    clickReadmeLink(view, "site");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !store.opened.isEmpty(); }, 10'000));
    EXPECT_EQ(store.opened, QList<QUrl>{QUrl("https://example.org/")});
    EXPECT_TRUE(readmePageText(view).contains("Click the item."));
}

// The readme is read once per showing: the switch to the Readme tab of a plugin without
// settings shows what was read.
TEST_F(ReadmePagesTest, TheReadmeIsReadOnceWhenThePluginIsShown) {
    LogCapture log;
    write("README.md", QByteArray(2 << 20, 'a'));
    store.publish({PluginRow("readme.test").name("Readme").folder(dir_.path()).row()});
    pane = std::make_unique<VxPluginsViewController>(store.dependencies(), store.actions());
    pane->view()->show();
    pane->showPluginSettings("readme.test");
    ASSERT_TRUE(settled());
    EXPECT_EQ(pane->tabView()->currentIndex(), 1);
    EXPECT_EQ(log.pluginLines("readme.test", "Refused the readme").size(), 1u);
    EXPECT_EQ(pane->noReadmeLabel()->text(), "This plugin's readme could not be shown: it is larger than 1 MiB.");
}

// When the page's process ends (here the whole helper, killed), the tab says the page
// could not be shown; the next page starts a new helper. Where no helper can run, the
// tab says so in the page's place, as web popovers do.
TEST_F(ReadmePagesTest, TheTabSaysWhenThePageEndedOrNoHelperCanRun) {
    open("# Alive\n\n[again](README.md)");
    ASSERT_TRUE(readmePageShows(pane->readmeView(), "Alive"));
    ASSERT_NE(store.webViews->helper(), nullptr);
    const qint64 pid = store.webViews->helper()->processId();
    ASSERT_GT(pid, 0);
    ::kill(pid_t(pid), SIGKILL);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->noReadmeLabel()->isVisible(); }, 20'000));
    EXPECT_TRUE(pane->noReadmeLabel()->text().startsWith(
        "This plugin's readme could not be shown: The web view helper ended: it ended by signal or crash"));
    EXPECT_TRUE(pane->readmeView()->isHidden());
    showReadmeAgain();
    EXPECT_TRUE(readmePageShows(pane->readmeView(), "Alive"));

    pane.reset();
    store.webViews = readmeWebViews(dir_.path() + "/no-helper-here");
    open("# Nowhere to show");
    EXPECT_FALSE(pane->readmeView()->isHidden());
    const auto* unavailable = dynamic_cast<UnavailableWebPageView*>(pane->readmeView()->pageView());
    ASSERT_NE(unavailable, nullptr);
    EXPECT_TRUE(unavailable->message().startsWith("Web pages can't be shown.\n\nThe web view helper is missing: "));
}

// The page paints its background and text in the pane's window colours (the helper's
// window shows nothing of the pane), and is painted anew when they change, as a switch
// between light and dark changes them: the page shown then, a linked one, stays.
TEST_F(ReadmePagesTest, ThePageTakesThePanesColoursAndFollowsTheirChange) {
    write("notes.md", "# Notes\n\nLinked.");
    open("# Colours\n\n[notes](notes.md)");
    ReadmeView* view = pane->readmeView();
    ASSERT_TRUE(readmePageShows(view, "Colours"));
    QPalette light = pane->view()->palette();
    light.setColor(QPalette::Window, QColor(0xEF, 0xEF, 0xEF));
    light.setColor(QPalette::WindowText, QColor(0x1A, 0x1A, 0x1A));
    pane->view()->setPalette(light);
    EXPECT_TRUE(readmePagePaintedIn(view, light));
    clickReadmeLink(view, "notes");
    ASSERT_TRUE(readmePageShows(view, "Linked."));
    EXPECT_TRUE(readmePagePaintedIn(view, light));
    const QPalette dark = AppearancePalette::darkPalette();
    pane->view()->setPalette(dark);
    EXPECT_TRUE(readmePagePaintedIn(view, dark));
    EXPECT_TRUE(readmePageText(view).contains("Linked."));
    EXPECT_EQ(readmePageValue(view, "getComputedStyle(document.documentElement).colorScheme").toString(), "dark");
}

// Off screen (the preferences window closed only hides the pane), the pane lets go of
// its readme page, so the helper ends; a page that comes meanwhile waits. Shown again,
// the pane shows the last page in a new helper.
TEST_F(ReadmePagesTest, ThePageGoesWhileThePaneIsOffScreenAndComesBack) {
    QTemporaryDir second;
    ASSERT_TRUE(writeFile(second.path() + "/README.md", "# Second readme"));
    open("# First readme");
    store.publish({PluginRow("readme.test").name("Readme").folder(dir_.path()).row(),
                   PluginRow("second.test").name("Second").folder(second.path()).row()});
    ASSERT_TRUE(readmePageShows(pane->readmeView(), "First readme"));
    ASSERT_NE(store.webViews->helper(), nullptr);

    pane->view()->hide();
    EXPECT_EQ(pane->readmeView()->pageView(), nullptr);
    // The helper frees itself once its process has ended.
    ASSERT_TRUE(QTest::qWaitFor([&] { return store.webViews->helper() == nullptr; }, 30'000));
    pane->showPluginSettings("second.test");
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->readmeView()->identifier() == "second.test"; }, 30'000));
    EXPECT_EQ(pane->readmeView()->pageView(), nullptr);
    EXPECT_EQ(store.webViews->helper(), nullptr);
    EXPECT_FALSE(pane->readmeSettled());

    pane->view()->show();
    ASSERT_TRUE(settled());
    EXPECT_TRUE(readmePageShows(pane->readmeView(), "Second readme"));
    EXPECT_NE(store.webViews->helper(), nullptr);
}
