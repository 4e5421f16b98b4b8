/*
 * Checks when blur behind a window is available and that a window can ask for it. The main test
 * needs an X server, so the first one starts it again under Xvfb, and elsewhere it skips itself.
 * xprop plays the window manager by setting a property on the root window.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QWindow>

#include "Platform/WindowBlur.h"
#include "support/XvfbTestRun.h"

TEST(WindowBlurX11, UnderXvfb) { runTestsUnderXvfb(QStringLiteral("WindowBlurOnX11.*")); }

namespace {

// A window manager's announcement, reduced to one supported hint.
int setRootSupported(const QString& atom) {
    // 32a makes xprop store the value as atoms. Setting replaces the earlier value, so just one
    // hint is announced at a time. The result is xprop's exit code, 0 on success.
    return QProcess::execute(QStringLiteral("xprop"),
                             {QStringLiteral("-root"), QStringLiteral("-f"), QStringLiteral("_NET_SUPPORTED"),
                              QStringLiteral("32a"), QStringLiteral("-set"), QStringLiteral("_NET_SUPPORTED"), atom});
}

}  // namespace

TEST(WindowBlurOnX11, BlursOnlyWhereTheWindowManagerAnnouncesIt) {
    if (!onX11Platform()) GTEST_SKIP() << "needs X11; WindowBlurX11.UnderXvfb runs it";
    EXPECT_FALSE(windowManagerBlursBehind()) << "no window manager at all";
    ASSERT_EQ(setRootSupported(QStringLiteral("_NET_ACTIVE_WINDOW")), 0);
    EXPECT_FALSE(windowManagerBlursBehind());
    ASSERT_EQ(setRootSupported(QStringLiteral("_KDE_NET_WM_BLUR_BEHIND_REGION")), 0);
    EXPECT_TRUE(windowManagerBlursBehind());

    QWindow window;
    // Creates the native window without showing it, so that winId() names a window xprop can
    // query.
    window.create();
    requestBlurBehind(window.winId());
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window.winId()),
                                          QStringLiteral("_KDE_NET_WM_BLUR_BEHIND_REGION")});
    ASSERT_TRUE(xprop.waitForFinished());
    EXPECT_FALSE(xprop.readAllStandardOutput().contains("not found")) << "the window asks for the blur";
}

TEST(WindowBlur, OffX11NothingBlurs) {
    if (onX11Platform()) GTEST_SKIP() << "offscreen only";
    EXPECT_FALSE(windowManagerBlursBehind());
    requestBlurBehind(0);  // harmless
}
