/*
 * Checks listing and switching keyboard layouts on a private Xvfb server, and that off X11 there
 * are none. The OnX11 test does its work only when the first test starts it under Xvfb.
 */
#include <gtest/gtest.h>

#include <QProcess>

#include "Platform/KeyboardLayouts.h"
#include "support/XvfbTestRun.h"

TEST(KeyboardLayoutsX11, UnderXvfb) { runTestsUnderXvfb(QStringLiteral("KeyboardLayoutsOnX11.*")); }

TEST(KeyboardLayoutsOnX11, ListsTheGroupsAndLocksOne) {
    if (!onX11Platform()) GTEST_SKIP() << "needs X11; KeyboardLayoutsX11.UnderXvfb runs it";
    // The layouts are set on the server before the object is made, so it finds three known groups
    // in this order. An exit code other than 0, also when setxkbmap cannot be started, ends the
    // test.
    ASSERT_EQ(QProcess::execute(QStringLiteral("setxkbmap"), {QStringLiteral("-layout"), QStringLiteral("ru,us,fr")}),
              0);
    const std::unique_ptr<KeyboardLayouts> keyboard = makeKeyboardLayouts();
    const std::vector<KeyboardLayout> layouts = keyboard->layouts();
    ASSERT_EQ(layouts.size(), 3U);
    EXPECT_EQ(layouts[0].identifier, QStringLiteral("Russian"));
    EXPECT_FALSE(layouts[0].latin);
    EXPECT_EQ(layouts[1].identifier, QStringLiteral("English (US)"));
    EXPECT_TRUE(layouts[1].latin);
    EXPECT_TRUE(layouts[2].latin) << "AZERTY types a Latin q in the A position";

    // Going to the last group first means the return to group 0 has to be a real switch.
    for (const qsizetype index : {qsizetype{2}, qsizetype{0}}) {
        EXPECT_TRUE(keyboard->lock(index));
        EXPECT_EQ(keyboard->lockedLayout(), index);
    }
}

TEST(KeyboardLayouts, OffX11ThereAreNone) {
    if (onX11Platform()) GTEST_SKIP() << "offscreen only";
    const std::unique_ptr<KeyboardLayouts> keyboard = makeKeyboardLayouts();
    EXPECT_TRUE(keyboard->layouts().empty());
    EXPECT_EQ(keyboard->lockedLayout(), std::nullopt);
}
