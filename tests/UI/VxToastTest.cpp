/*
 * Checks the one shared toast: it shows a message, fades and closes by itself. Both tests use the
 * same window, so each waits until it is hidden before it ends. The second test measures time to
 * show that a new message restarts the display period.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>

#include "UI/VxToast.h"
#include "support/TimerWaits.h"

namespace {

QWidget* toastWindow() { return VxToast::shared().windowController().window(); }
QString toastText() {
    return static_cast<VxToastViewController*>(VxToast::shared().windowController().contentViewController())
        ->titleLabel()
        ->text();
}

TEST(VxToast, ShowsTheMessageThenFadesAndCloses) {
    VxToast::shared().show("Plugin reloaded");
    EXPECT_TRUE(toastWindow()->isVisible());
    EXPECT_EQ(toastWindow()->windowOpacity(), 1.0);
    EXPECT_EQ(toastText(), "Plugin reloaded");
    EXPECT_TRUE(QTest::qWaitFor([] { return !toastWindow()->isVisible(); }, 5000));
}

TEST(VxToast, ALaterMessageReplacesTheFirstAndGetsItsFullTime) {
    VxToast::shared().show("first");
    // Half the first period has passed when the second message arrives, so a timer that was not
    // restarted would close the window too early.
    QTest::qWait(VxToast::kShownMs / 2);
    QElapsedTimer sinceSecond;
    sinceSecond.start();
    VxToast::shared().show("second");
    EXPECT_EQ(toastText(), "second");
    EXPECT_TRUE(QTest::qWaitFor([] { return !toastWindow()->isVisible(); }, 10'000));
    // The first message's fade would have closed the window half a showing earlier.
    EXPECT_GE(sinceSecond.elapsed(), earliestFiring(VxToast::kShownMs) + VxToast::kFadeMs);
}

}  // namespace
