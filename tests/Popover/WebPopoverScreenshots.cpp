// Renders a web popover and a clipboard preview in light and dark for the
// documentation. Runs only when TAVO_SCREENSHOT_DIR names the folder to write
// to, on a real X server so that the web page is on screen, e.g.
//   TAVO_SCREENSHOT_DIR=docs/screenshots QT_QPA_PLATFORM=xcb xvfb-run -a
//     build/tests/tavo_ui_tests --gtest_filter='WebPopoverScreenshots.*'
// (one command line).
#include <gtest/gtest.h>
#include <unistd.h>

#include <string_view>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include "DataModel/WPlugin.h"
#include "Popover/PopUpQuickLookViewController.h"
#include "Popover/PopUpWebViewController.h"
#include "Popover/PopoverServices.h"
#include "Popover/VxPopUp.h"
#include "Popover/WebPageView.h"
#include "Popover/WebViewCacheService.h"
#include "Service/AppAppearance.h"
#include "Service/ImageCache.h"

namespace {

QString screenshotFolder() { return qEnvironmentVariable("TAVO_SCREENSHOT_DIR"); }

void saveWindow(QWidget* window, const QString& path, int settleMs = 500) {
    QTest::qWait(settleMs);
    const QPixmap shot = window->screen()->grabWindow(0, window->x(), window->y(), window->width(), window->height());
    EXPECT_TRUE(shot.save(path)) << path.toStdString();
}

}  // namespace

TEST(WebPopoverScreenshots, LightAndDark) {
    const QString folder = screenshotFolder();
    if (folder.isEmpty()) GTEST_SKIP() << "TAVO_SCREENSHOT_DIR is not set";
    if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    auto plugin = std::make_shared<WPlugin>();
    plugin->identifier = "com.example.builds";
    plugin->folder = QStringLiteral(TAVO_TEST_FIXTURES "/plugins/web-popover");
    // The first web view of a process on Xvfb may lose its first frames (its
    // graphics context fails once), so a page is shown once before the shots.
    for (const bool dark : {false, false, true}) {
        AppAppearance::shared().isDarkMode.accept(dark);
        PopoverServices::live()->webPages->removeAll();
        SurfaceData::PopOver content;
        content.type = SurfaceData::PopoverType::webView;
        content.webViewData = SurfaceData::PopOverWebViewData{dark ? "dark.html" : "light.html"};
        content.webViewData->width = 340;
        content.webViewData->height = 300;
        content.plugin = plugin;
        VxPopUp popUp(plugin->identifier, PopoverServices::live());
        popUp.loadWebView(content, true);
        popUp.show(QPoint(400, 40));
        auto* page = qobject_cast<PopUpWebViewController*>(popUp.page());
        ASSERT_TRUE(QTest::qWaitFor([&] { return page->viewModel.state.value() == WebViewState::finished; }, 20000));
        // The page's field, typed into: the page gets the keyboard as a click in it gives it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(popUp.window()));
        page->webView()->setFocus(Qt::MouseFocusReason);
        for (const char key : std::string_view("release")) QTest::keyClick(popUp.window()->windowHandle(), key);
        // The web engine paints its first frame a while after the load ends.
        saveWindow(popUp.window(), folder + (dark ? "/web-popover-dark.png" : "/web-popover-light.png"), 2000);
        popUp.close();
    }
    PopoverServices::live()->webPages->removeAll();
    AppAppearance::shared().isDarkMode.accept(false);
}

TEST(ClipboardPreviewScreenshots, LightAndDark) {
    const QString folder = screenshotFolder();
    if (folder.isEmpty()) GTEST_SKIP() << "TAVO_SCREENSHOT_DIR is not set";
    for (const bool dark : {false, true}) {
        AppAppearance::shared().isDarkMode.accept(dark);
        VxPopUp popUp("paste.1", PopoverServices::live(), VxPopUp::Style::besideWindow);
        auto page = std::make_shared<PopUpQuickLookViewController>(PopoverServices::live());
        popUp.setPage(page);
        WPasteboard entry;
        entry.timestamp = QDateTime::currentDateTime().addSecs(-3 * 60);
        entry.string = QStringLiteral(
            "Meeting notes, 14 December\n\nThe new build pipeline is live: see https://example.com/builds for the "
            "dashboard. Next review on Friday, agenda at https://example.com/agenda.");
        page->viewModel.pasteboardItem.accept(entry);
        popUp.show(QRect(100, 100, 200, 40), Qt::RightEdge);
        saveWindow(popUp.window(), folder + (dark ? "/clipboard-preview-dark.png" : "/clipboard-preview-light.png"));
        popUp.close();
    }
    AppAppearance::shared().isDarkMode.accept(false);
}
