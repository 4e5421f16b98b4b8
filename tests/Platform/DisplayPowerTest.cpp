/*
 * Checks sleeping and waking displays over DPMS against a private Xvfb server, so the developer's
 * own screens stay on. One test follows the asleep state through a sleep and a wake. The other
 * uses a second connection to play the user, who has DPMS switched on or off beforehand, and
 * expects that choice to be back once the displays wake. Both skip when Xvfb or its DPMS extension
 * is unavailable.
 */
#include <gtest/gtest.h>
#include <xcb/dpms.h>
#include <xcb/xcb.h>

#include <QTest>
#include <memory>

#include "Platform/DisplayPower.h"
#include "support/XvfbServer.h"

namespace {

// The server's own DPMS switch, as the user's settings (xset dpms / -dpms) set it.
class DpmsSwitch {
  public:
    explicit DpmsSwitch(const QByteArray& display) : connection_(xcb_connect(display.constData(), nullptr)) {}
    ~DpmsSwitch() { xcb_disconnect(connection_); }

    // Reads whether DPMS is enabled, which is separate from the power level the displays are at. A
    // failed request gives a null reply and counts as off.
    bool on() const {
        std::unique_ptr<xcb_dpms_info_reply_t, decltype(&free)> info(
            xcb_dpms_info_reply(connection_, xcb_dpms_info(connection_), nullptr), &free);
        return info && info->state != 0;
    }
    void set(bool on) const {
        // Waiting for the check means the server has handled the switch before the next call on
        // another connection. The result is null on success, which free accepts.
        free(xcb_request_check(connection_,
                               on ? xcb_dpms_enable_checked(connection_) : xcb_dpms_disable_checked(connection_)));
    }
    // What the server does itself when the user moves the pointer or types.
    void wakeByInput() const {
        free(xcb_request_check(connection_, xcb_dpms_force_level_checked(connection_, XCB_DPMS_DPMS_MODE_ON)));
    }

  private:
    xcb_connection_t* connection_;
};

TEST(DisplayPower, SwitchesTheDisplaysOfAPrivateServer) {
    EXPECT_FALSE(setDisplaysAsleep(true, ":999")) << "no server there";
    XvfbServer server;
    if (!server.start()) GTEST_SKIP() << "no Xvfb";
    const QByteArray display = server.display().toLatin1();
    // This tests for an empty answer, meaning no DPMS, and not for displays that are awake, which
    // give an optional holding false.
    if (!displaysAsleep(display)) {
        EXPECT_FALSE(setDisplaysAsleep(true, display)) << "a server without DPMS cannot switch";
        GTEST_SKIP() << "the server has no DPMS";
    }

    EXPECT_TRUE(setDisplaysAsleep(true, display));
    EXPECT_EQ(displaysAsleep(display), true);
    EXPECT_TRUE(setDisplaysAsleep(false, display));
    EXPECT_EQ(displaysAsleep(display), false);
}

TEST(DisplayPower, BlankingTheUserSwitchedOffIsOffAgainOnceTheDisplaysAreAwake) {
    XvfbServer server;
    if (!server.start()) GTEST_SKIP() << "no Xvfb";
    const QByteArray display = server.display().toLatin1();
    if (!displaysAsleep(display)) GTEST_SKIP() << "the server has no DPMS";
    const DpmsSwitch dpms(display);

    dpms.set(true);
    ASSERT_TRUE(setDisplaysAsleep(true, display));
    ASSERT_TRUE(setDisplaysAsleep(false, display));
    EXPECT_TRUE(dpms.on()) << "a user's blanking stays on";

    dpms.set(false);
    ASSERT_TRUE(setDisplaysAsleep(false, display));
    EXPECT_FALSE(dpms.on()) << "waking displays that never slept switches nothing on";
    // DPMS is off here, so sleeping has to enable it for a while, and the wake below must take
    // that back.
    ASSERT_TRUE(setDisplaysAsleep(true, display));
    EXPECT_EQ(displaysAsleep(display), true);
    ASSERT_TRUE(setDisplaysAsleep(false, display));
    EXPECT_FALSE(dpms.on()) << "woken by the call";

    ASSERT_TRUE(setDisplaysAsleep(true, display));
    // The second sleep finds DPMS already enabled by the first. It must not take that for the
    // user's own setting, or DPMS would stay on after the wake.
    ASSERT_TRUE(setDisplaysAsleep(true, display));
    EXPECT_TRUE(dpms.on());
    dpms.wakeByInput();
    // No call of ours wakes the displays here, so the switch back happens some time after the
    // input and has to be waited for.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dpms.on(); }, 5000)) << "woken by the user";
}

}  // namespace
