#pragma once
// X11 tests of a test program run in a child of the same program on a private
// Xvfb: a launcher test calls runTestsUnderXvfb, the X11 tests themselves skip
// unless onX11Platform().
#include <gtest/gtest.h>

#include <QGuiApplication>

#include "support/XvfbServer.h"

inline bool onX11Platform() { return QGuiApplication::platformName() == QStringLiteral("xcb"); }

// Skips when already on X11 or when no Xvfb can be started; fails when a test
// matching `filter` fails or skips in the child. `serverArguments` go to Xvfb.
inline void runTestsUnderXvfb(const QString& filter, const QStringList& serverArguments = {}) {
    if (onX11Platform()) GTEST_SKIP() << "already on X11";
    XvfbServer server;
    if (!server.start(serverArguments)) GTEST_SKIP() << "no Xvfb could be started";
    QString output;
    EXPECT_EQ(server.runTests(filter, &output), 0) << output.toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("[  SKIPPED ]"))) << output.toStdString();
}
