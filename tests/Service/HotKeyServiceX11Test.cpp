/*
 * Sends real key presses to HotKeyService on an X server and watches what comes back. xdotool
 * makes the presses, the callbacks set in SetUp count toggles and collect event names, and the
 * tests poll those values with qWaitFor because the presses arrive through the event loop. Away
 * from X11 the fixture's tests skip themselves, while one plain test runs the group under Xvfb. A
 * second xcb client competes for a key to show what a refused grab leaves behind.
 */
#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <QProcess>
#include <QTest>

#include "Service/HotKeyService.h"
#include "Util/MainThread.h"
#include "support/HotKeyUserDefaults.h"
#include "support/XvfbTestRun.h"

namespace {

// Runs on a private X server in a child process started by HotKeyServiceX11.UnderXvfb.
class HotKeyServiceOnX11 : public ::testing::Test {
  protected:
    void SetUp() override {
        // The skip also returns from SetUp, so service stays null; the test body is not run after
        // it.
        if (!onX11Platform()) GTEST_SKIP() << "needs X11; HotKeyServiceX11.UnderXvfb runs it";
        service = std::make_unique<HotKeyService>(HotKeyService::Dependencies{makeHotKeyRegistry(), defaults});
        service->setActions({
            [this] {
                EXPECT_TRUE(isMainThread());
                ++miniWindowToggles;
            },
            [this] { ++pasteHistoryToggles; },
            [this](const QString& name, const QMap<QString, QString>&) { events << name; },
        });
    }

    // Blocks until xdotool exits, and all names go to one process so they are pressed in order.
    // The assertion is fatal only to this function: the calling test goes on.
    static void type(const QStringList& keys) {
        ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), QStringList{QStringLiteral("key")} + keys), 0);
    }

    HotKeyUserDefaults settings;
    // Binds to a member of settings, so settings has to be declared first.
    UserDefaults& defaults = settings.defaults;
    std::unique_ptr<HotKeyService> service;
    int miniWindowToggles = 0;
    int pasteHistoryToggles = 0;
    QStringList events;
};

// Another X client holding Alt+V, as another program would.
class OtherClientGrab {
  public:
    OtherClientGrab() : connection_(xcb_connect(nullptr, nullptr)) {
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(connection_);
        xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, XK_v);
        // The first keycode that yields the symbol is enough here; the list is allocated by xcb
        // and freed by the caller.
        keycode_ = codes[0];
        free(codes);
        xcb_key_symbols_free(symbols);
        // The checked request waits for the server's answer, so the grab is settled when the
        // constructor ends. A null error means it was granted.
        grabbed =
            xcb_request_check(connection_, xcb_grab_key_checked(connection_, 1, root_, XCB_MOD_MASK_1, keycode_,
                                                                XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC)) == nullptr;
    }
    ~OtherClientGrab() { xcb_disconnect(connection_); }

    bool grabbed = false;

  private:
    xcb_connection_t* connection_;
    xcb_window_t root_;
    xcb_keycode_t keycode_;
};

}  // namespace

TEST(HotKeyServiceX11, UnderXvfb) { runTestsUnderXvfb(QStringLiteral("HotKeyServiceOnX11.*")); }

TEST_F(HotKeyServiceOnX11, PressedCombinationsRunTheirActions) {
    service->installGlobalToggleHotkeyObserver();  // Alt+Space and Alt+V
    type({"alt+space"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return miniWindowToggles == 1; }));
    type({"alt+v"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return pasteHistoryToggles == 1; }));

    // Caps Lock and Num Lock change the modifier state, not the hot key.
    type({"Caps_Lock", "Num_Lock", "alt+space", "Caps_Lock", "Num_Lock"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return miniWindowToggles == 2; }));

    bool scriptKeyPressed = false;
    ASSERT_TRUE(service->registerHotKey("app.x-hotkey-8388730", KeyCombination::key(122, KeyModifier::function),
                                        [&] { scriptKeyPressed = isMainThread(); }));
    type({"F1"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return scriptKeyPressed; }));
    // Two Alt+Space presses and one Alt+V make three names; the F1 key registered with its own
    // callback adds none.
    EXPECT_EQ(events, (QStringList{"toggleWithHotKey", "pasteHistoryWithHotKey", "toggleWithHotKey"}));
}

TEST_F(HotKeyServiceOnX11, DoubleTappedControlToggles) {
    // The choice is stored before the observer is installed, though the service itself already
    // exists.
    EXPECT_TRUE(defaults.set("toggleApp", rawValue(TavoAppHotKey::doubleControl)));
    service->installGlobalToggleHotkeyObserver();
    type({"Control_L", "Control_L"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return miniWindowToggles == 1; }));
}

TEST_F(HotKeyServiceOnX11, KeyHeldByAnotherClientIsRefused) {
    {
        OtherClientGrab other;
        ASSERT_TRUE(other.grabbed);
        service->installGlobalToggleHotkeyObserver();
        // A single failure is reported, so losing Alt+V does not stop the other hot key.
        EXPECT_EQ(events, QStringList{"failedToRegisterPasteHistoryHotKey"});
        EXPECT_FALSE(service->registerHotKey("app.x-hotkey-2057", KeyCombination::key(9, KeyModifier::option), [] {}));
    }
    // The refusal left nothing half-grabbed: once the other client is gone the key is free. The server
    // drops the other client's grabs when it notices the closed connection, which may come a moment later.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        // Polling ends at the first success, so the key is registered once however many attempts
        // were refused.
        return service->registerHotKey("app.x-hotkey-2057", KeyCombination::key(9, KeyModifier::option), [] {});
    }));
}
