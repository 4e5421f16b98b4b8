/*
 * Checks which input features are reported on a complete X11 server, on one without the XTEST
 * extension, and off X11. The UnderXvfb tests start the OnX11 tests again inside a private Xvfb
 * server, and those skip themselves when run without X11. Pasting relies on fake key input, so it
 * has to be refused when that is missing.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Platform/InputCapabilities.h"
#include "Platform/PasteKeystroke.h"
#include "Platform/X11Connection.h"
#include "support/XvfbTestRun.h"

namespace {
// A round trip: true while the server still answers on the connection.
bool connectionAnswers(xcb_connection_t* connection) {
    // X requests are sent without waiting, so trouble caused by an earlier one may show only once
    // a reply is awaited. A null reply or a connection error means the connection is lost.
    std::unique_ptr<xcb_get_input_focus_reply_t, decltype(&std::free)> reply(
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr), &std::free);
    return reply != nullptr && xcb_connection_has_error(connection) == 0;
}
}  // namespace

TEST(InputCapabilitiesX11, UnderXvfb) { runTestsUnderXvfb(QStringLiteral("InputCapabilitiesOnX11.Complete*")); }

TEST(InputCapabilitiesX11, UnderXvfbWithoutXTest) {
    runTestsUnderXvfb(QStringLiteral("InputCapabilitiesOnX11.WithoutXTest*"),
                      {QStringLiteral("-extension"), QStringLiteral("XTEST")});
}

TEST(InputCapabilitiesOnX11, CompleteServerOffersEverything) {
    if (!onX11Platform()) GTEST_SKIP() << "needs X11; InputCapabilitiesX11.UnderXvfb runs it";
    const InputSupport support = makeInputCapabilities()->support();
    EXPECT_EQ(support, (InputSupport{.onX11 = true, .xwayland = false, .fakeKeyInput = true, .rawKeyEvents = true}));
    EXPECT_TRUE(support.trusted());
}

TEST(InputCapabilitiesOnX11, WithoutXTestPasteIsRefusedAndTheConnectionStays) {
    if (!onX11Platform()) GTEST_SKIP() << "needs X11; InputCapabilitiesX11.UnderXvfbWithoutXTest runs it";
    const InputSupport support = makeInputCapabilities()->support();
    EXPECT_TRUE(support.onX11);
    EXPECT_FALSE(support.fakeKeyInput);
    // Raw key events do not depend on XTEST, so only fake input is lost. That alone is enough to
    // make trusted() false.
    EXPECT_TRUE(support.rawKeyEvents);
    EXPECT_FALSE(support.trusted());

    EXPECT_FALSE(makePasteKeystroke()->send());
    // Checked after the refused paste, since send() could return false and still have broken the
    // connection the whole application shares.
    EXPECT_TRUE(connectionAnswers(applicationX11Connection())) << "a fake key without XTEST closes the connection";
}

TEST(InputCapabilities, OffX11NothingIsOffered) {
    if (onX11Platform()) GTEST_SKIP() << "offscreen only";
    const InputSupport support = makeInputCapabilities()->support();
    // A default InputSupport stands for nothing being offered.
    EXPECT_EQ(support, InputSupport{});
    EXPECT_FALSE(support.trusted());
    EXPECT_FALSE(makePasteKeystroke()->send());
}
