/*
 * Drives AXHelper from missing to complete input capabilities on real timers, with fakes for the
 * capability source and the hot key registry. The fixture puts a real HotKeyService between the
 * helper and the fake registry, so a regained capability can be followed through to the keys being
 * registered. A test sets `capabilities.current`, lets the event loop run, then reads the outcome
 * from the window, the log, the sent events and the registry. Event counts are compared with a
 * number taken beforehand, so earlier sends do not matter.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>

#include "AX/AXHelper.h"
#include "support/FakeHotKeyRegistry.h"
#include "support/FakeInputCapabilities.h"
#include "support/HotKeyUserDefaults.h"
#include "support/LogCapture.h"
#include "support/SentEvents.h"
#include "support/TimerWaits.h"

namespace {

const QString toggleID = HotKeyService::toggleTavoIdentifier;

class AXHelperTest : public ::testing::Test {
  protected:
    AXHelperTest() {
        // The service takes ownership of the fake, so the raw pointer is taken before the move
        // empties `fake`. It is valid for as long as `hotKeys` lives.
        auto fake = std::make_unique<FakeHotKeyRegistry>();
        registry = fake.get();
        hotKeys = std::make_unique<HotKeyService>(HotKeyService::Dependencies{std::move(fake), settings.defaults});
        helper = std::make_unique<AXHelper>(
            AXHelper::Dependencies{capabilities, *hotKeys, [] { return Appearance::light; }});
    }

    bool windowShown() const {
        return helper->axWindowController() != nullptr && helper->axWindowController()->window()->isVisible();
    }
    // Gone means the controller itself was released. A hidden window whose controller still exists
    // is neither shown nor gone.
    bool windowGone() const { return helper->axWindowController() == nullptr; }

    // Members are destroyed in reverse order: the helper goes first, then the service it was
    // given, then the settings and capabilities. Keep `helper` last.
    LogCapture log;
    FakeInputCapabilities capabilities;
    HotKeyUserDefaults settings;
    FakeHotKeyRegistry* registry = nullptr;
    std::unique_ptr<HotKeyService> hotKeys;
    std::unique_ptr<AXHelper> helper;
};

}  // namespace

TEST_F(AXHelperTest, TrustedAtLaunchShowsNothingAndDoesNotPoll) {
    capabilities.current = FakeInputCapabilities::kComplete;
    const qsizetype asked = sentEventCount(QStringLiteral("authorizeTavo"));
    helper->setup();
    EXPECT_TRUE(log.contains(QStringLiteral("accessibilityEnabled: true")));
    EXPECT_TRUE(helper->axEnabled.value());
    EXPECT_FALSE(helper->isObserving());
    // A window scheduled by setup() would be due within this time, so finding none afterwards
    // shows that none was scheduled.
    ASSERT_TRUE(passTimersDueWithin(AXHelper::kShowWindowDelayMs));
    EXPECT_TRUE(windowGone());
    EXPECT_EQ(sentEventCount(QStringLiteral("authorizeTavo")), asked);
}

TEST_F(AXHelperTest, UntrustedShowsTheWindowLaterAndClosesItOnceTrusted) {
    capabilities.current = FakeInputCapabilities::kWithoutXTest;
    const qsizetype asked = sentEventCount(QStringLiteral("authorizeTavo"));
    const qsizetype states = sentEventCount(QStringLiteral("accessiblityEnabled"));
    QElapsedTimer sinceSetup;
    sinceSetup.start();
    helper->setup();
    EXPECT_TRUE(log.contains(QStringLiteral("accessibilityEnabled: false")));
    EXPECT_EQ(sentEventCount(QStringLiteral("authorizeTavo")), asked + 1);
    EXPECT_EQ(sentEventCount(QStringLiteral("accessiblityEnabled")), states + 1);
    EXPECT_TRUE(windowGone());
    ASSERT_TRUE(QTest::qWaitFor([this] { return windowShown(); }, 10'000));
    // The clock started before setup(), so it cannot read less than the time the helper itself
    // waited.
    EXPECT_GE(sinceSetup.elapsed(), earliestFiring(AXHelper::kShowWindowDelayMs)) << "the window waits 1.4 s";
    EXPECT_TRUE(helper->isObserving());

    // Closing the window by hand leaves the watch on.
    helper->axWindowController()->close();
    // The capabilities are still incomplete here, so one more poll must neither end the watch nor
    // register a key.
    ASSERT_TRUE(passTimersDueWithin(AXHelper::kPollIntervalMs));
    EXPECT_TRUE(helper->isObserving());
    EXPECT_TRUE(registry->registrations.empty());

    // Nothing announces this change to the helper; its own polling has to find it.
    capabilities.current = FakeInputCapabilities::kComplete;
    ASSERT_TRUE(QTest::qWaitFor([this] { return windowGone(); }, 10'000));
    EXPECT_FALSE(helper->isObserving());
    EXPECT_TRUE(helper->axEnabled.value());
    EXPECT_TRUE(log.contains(QStringLiteral("Setup global toggle hotkey: optionSpace")));
    EXPECT_EQ(registry->listenerReinstalls, 1);
    EXPECT_TRUE(registry->registrations.contains(toggleID)) << "the application's keys are registered again";
}

TEST_F(AXHelperTest, NoToggleChoiceLeavesTheHotKeysAlone) {
    for (const int stored : {7, -1}) {
        SCOPED_TRACE(stored);
        ASSERT_TRUE(settings.defaults.set(QStringLiteral("toggleApp"), stored));
        // The previous round left the capabilities complete, so they are reset before the window
        // is asked for. showAuthWindow() is called directly, which is why the window is expected
        // at once, without the launch delay.
        capabilities.current = {};
        helper->showAuthWindow();
        ASSERT_TRUE(windowShown());
        capabilities.current = FakeInputCapabilities::kComplete;
        ASSERT_TRUE(QTest::qWaitFor([this] { return windowGone(); }, 10'000));
        EXPECT_TRUE(log.contains(QStringLiteral("No global toggle hotkey to setup.")));
        EXPECT_EQ(registry->listenerReinstalls, 0);
        EXPECT_TRUE(registry->registrations.empty());
    }
}

TEST_F(AXHelperTest, ShowingAgainReplacesTheWindow) {
    helper->showAuthWindow();
    // A QPointer turns null when its widget is destroyed. No events are processed before the
    // check, so the old window has to be gone by the time the second call returns.
    const QPointer<QWidget> first = helper->axWindowController()->window();
    helper->showAuthWindow();
    EXPECT_TRUE(first.isNull()) << "the earlier window goes with its controller";
    EXPECT_TRUE(windowShown());
    EXPECT_TRUE(helper->isObserving());
}
