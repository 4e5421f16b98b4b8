#include <gtest/gtest.h>

#include "Platform/DisplayPower.h"
#include "support/XvfbServer.h"

namespace {

TEST(DisplayPower, SwitchesTheDisplaysOfAPrivateServer) {
    EXPECT_FALSE(setDisplaysAsleep(true, ":999")) << "no server there";
    XvfbServer server;
    if (!server.start()) GTEST_SKIP() << "no Xvfb";
    const QByteArray display = server.display().toLatin1();
    if (!displaysAsleep(display)) {
        EXPECT_FALSE(setDisplaysAsleep(true, display)) << "a server without DPMS cannot switch";
        GTEST_SKIP() << "the server has no DPMS";
    }

    EXPECT_TRUE(setDisplaysAsleep(true, display));
    EXPECT_EQ(displaysAsleep(display), true);
    EXPECT_TRUE(setDisplaysAsleep(false, display));
    EXPECT_EQ(displaysAsleep(display), false);
}

}  // namespace
