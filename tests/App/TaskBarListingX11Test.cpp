/*
 * Shows real windows on an X server and reads their properties back with xprop, so the checks see
 * what a window manager sees and not what Qt believes. The first test runs the TaskBarListingOnX11
 * tests under Xvfb; on another platform those tests skip themselves.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QProcess>
#include <QTest>
#include <functional>
#include <memory>

#include "App/TaskBarListing.h"
#include "UI/VxAlert.h"
#include "support/XvfbTestRun.h"

namespace {

// A window property as the X server holds it, through the standard tool.
QString windowProperty(const QWidget& window, const char* property) {
    // If xprop cannot run, the text is empty, and the rows that expect a state flag fail.
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
                {QStringLiteral("-id"), QString::number(window.winId()), QString::fromLatin1(property)});
    xprop.waitForFinished(5000);
    return QString::fromLocal8Bit(xprop.readAllStandardOutput());
}

}  // namespace

TEST(TaskBarListingX11, UnderXvfb) { runTestsUnderXvfb(QStringLiteral("TaskBarListingOnX11.*")); }

TEST(TaskBarListingOnX11, WindowsDialogsAndAlertsFollowOneRule) {
    if (!onX11Platform()) GTEST_SKIP() << "needs X11; TaskBarListingX11.UnderXvfb runs it";
    TaskBarListing listing;
    const struct {
        const char* what;
        std::function<std::unique_ptr<QWidget>()> make;
    } windows[] = {
        {"a window", [] { return std::make_unique<QWidget>(); }},
        {"a dialog", [] { return std::make_unique<QDialog>(); }},
        {"an alert",
         [] { return std::make_unique<VxAlert>(AlertRequest{.title = "Update?", .confirmTitle = "OK"}, QImage()); }},
    };
    // Each window is made after the setting changes, so this covers windows opened under a rule,
    // not windows already open when it switches.
    for (const bool listed : {false, true}) {
        listing.setListed(listed);
        for (const auto& [what, make] : windows) {
            SCOPED_TRACE(std::string(what) + (listed ? ", listed" : ", out of the task bar"));
            const std::unique_ptr<QWidget> window = make();
            window->resize(200, 100);
            window->show();
            // The properties are read only once the window is on screen.
            ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
            const QString state = windowProperty(*window, "_NET_WM_STATE");
            EXPECT_EQ(state.contains("_NET_WM_STATE_SKIP_TASKBAR"), !listed) << state.toStdString();
            EXPECT_EQ(state.contains("_NET_WM_STATE_SKIP_PAGER"), !listed) << state.toStdString();
        }
    }
}

TEST(TaskBarListingOnX11, AlertsAreTitledWithTheProductsName) {
    if (!onX11Platform()) GTEST_SKIP() << "needs X11; TaskBarListingX11.UnderXvfb runs it";
    VxAlert alert(AlertRequest{.title = "Update?", .confirmTitle = "OK"}, QImage());
    alert.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&alert));
    // xprop ends its line with a line feed, hence the trim. The alert's own title, "Update?", must
    // not become the window's name.
    EXPECT_EQ(windowProperty(alert, "_NET_WM_NAME").trimmed(), "_NET_WM_NAME(UTF8_STRING) = \"Tavo\"");
}
