#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>

#include "UI/VxToast.h"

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
    QElapsedTimer clock;
    VxToast::shared().show("first");
    QTest::qWait(VxToast::kShownMs / 2);
    clock.start();
    VxToast::shared().show("second");
    EXPECT_EQ(toastText(), "second");
    EXPECT_TRUE(QTest::qWaitFor([] { return !toastWindow()->isVisible(); }, 5000));
    // The first message's fade did not cut the second one short.
    EXPECT_GE(clock.elapsed(), VxToast::kShownMs + VxToast::kFadeMs);
}

}  // namespace
