#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "Service/HotKeyService.h"
#include "support/FakeHotKeyRegistry.h"
#include "support/HeldEventWriter.h"
#include "support/HotKeyUserDefaults.h"
#include "support/KeyCombinationPrinter.h"
#include "support/LogCapture.h"

namespace {

const QString toggleID = HotKeyService::toggleTavoIdentifier;
const QString pasteID = HotKeyService::pasteHistoryIdentifier;

class HotKeyServiceTest : public ::testing::Test {
  protected:
    void SetUp() override { launch(); }

    // A launch on the fixture's settings, with these keys held by other programs.
    void launch(const QList<KeyCombination>& takenByOthers = {}) {
        service.reset();
        auto fake = std::make_unique<FakeHotKeyRegistry>();
        fake->takenByOthers = takenByOthers;
        registry = fake.get();
        service = std::make_unique<HotKeyService>(HotKeyService::Dependencies{std::move(fake), defaults});
        service->setActions({
            [this] { ++miniWindowToggles; },
            [this] { ++pasteHistoryToggles; },
            [this](const QString& name, const QMap<QString, QString>& properties) {
                events << name;
                lastEventProperties = properties;
            },
            [this](const KeyCombination& keys) { refusals.append(keys); },
        });
    }

    std::optional<KeyCombination> registered(const QString& identifier) const {
        const auto found = registry->registrations.find(identifier);
        if (found == registry->registrations.end()) return std::nullopt;
        return found->second.combination;
    }

    HotKeyUserDefaults settings;
    UserDefaults& defaults = settings.defaults;
    FakeHotKeyRegistry* registry = nullptr;
    std::unique_ptr<HotKeyService> service;
    int miniWindowToggles = 0;
    int pasteHistoryToggles = 0;
    QStringList events;
    QMap<QString, QString> lastEventProperties;
    QList<KeyCombination> refusals;
};

}  // namespace

TEST_F(HotKeyServiceTest, InstallingRegistersTheStoredChoices) {
    service->installGlobalToggleHotkeyObserver();
    EXPECT_EQ(registry->registrations.size(), 2u);
    EXPECT_EQ(registered(toggleID), KeyCombination::key(49, KeyModifier::option));
    EXPECT_EQ(registered(pasteID), KeyCombination::key(9, KeyModifier::option));

    // A second installation replaces the observations: each key once, still following changes.
    service->installGlobalToggleHotkeyObserver();
    EXPECT_TRUE(defaults.set("togglePasteHistory", 3));
    EXPECT_EQ(registry->registrations.size(), 2u);
    EXPECT_EQ(registered(pasteID), KeyCombination::key(9, KeyModifier::command | KeyModifier::shift));
}

TEST_F(HotKeyServiceTest, ChangedChoicesReRegisterTheKey) {
    service->installGlobalToggleHotkeyObserver();
    LogCapture log;

    EXPECT_TRUE(defaults.set("toggleApp", 0));
    EXPECT_FALSE(registered(toggleID));
    EXPECT_TRUE(log.messages().contains("Global toggle hotkey disabled."));

    EXPECT_TRUE(defaults.set("toggleApp", 4));
    EXPECT_EQ(registered(toggleID), KeyCombination::key(49, KeyModifier::control));

    // Outside the table: the usual key, although no current choice.
    EXPECT_TRUE(defaults.set("toggleApp", 9));
    EXPECT_EQ(registered(toggleID), KeyCombination::key(49, KeyModifier::option));
    EXPECT_EQ(currentHotKeyChoice<TavoAppHotKey>(defaults), std::nullopt);
    EXPECT_TRUE(defaults.set("toggleApp", 4));
    EXPECT_TRUE(defaults.set("toggleApp", "4"));
    EXPECT_EQ(registered(toggleID), KeyCombination::key(49, KeyModifier::option)) << "a text is no choice";

    EXPECT_TRUE(defaults.set("toggleApp", 1));
    EXPECT_EQ(registered(toggleID), KeyCombination::doubled(KeyModifier::option));
    EXPECT_EQ(registered(pasteID), KeyCombination::key(9, KeyModifier::option));
}

TEST_F(HotKeyServiceTest, PressesRunTheApplicationActions) {
    service->installGlobalToggleHotkeyObserver();
    registry->press(toggleID);
    EXPECT_EQ(miniWindowToggles, 1);
    EXPECT_EQ(pasteHistoryToggles, 0);
    registry->press(pasteID);
    EXPECT_EQ(pasteHistoryToggles, 1);
    EXPECT_EQ(events, (QStringList{"toggleWithHotKey", "pasteHistoryWithHotKey"}));
}

// The show/hide key never waits for the disk: with the usage-event writer hanging, the mini
// window toggles and the press returns before the writer does, and the event still gets written.
TEST_F(HotKeyServiceTest, TheToggleRunsBeforeASlowEventWriterReturns) {
    std::mutex lock;
    QStringList order;
    const auto note = [&](const QString& what) {
        std::lock_guard guard(lock);
        order << what;
    };
    QTemporaryDir folder;
    HeldEventWriter disk([&] { note("writer returned"); });
    EventQueue queue(folder.filePath("events.json"), EventQueue::kDefaultCapacity, disk.writer());
    service->setActions({
        [&] { note("toggled"); },
        {},
        [&](const QString& name, const QMap<QString, QString>& properties) {
            queue.append(name, properties, EventPersistence::normal);
            note("event recorded");
        },
        {},
    });
    service->installGlobalToggleHotkeyObserver();

    registry->press(toggleID);
    note("press returned");
    disk.release();
    ASSERT_TRUE(queue.waitUntilWritten(std::chrono::seconds(10)));
    EXPECT_EQ(order, (QStringList{"toggled", "event recorded", "press returned", "writer returned"}));
    ASSERT_EQ(queue.pending().size(), 1);
    EXPECT_EQ(queue.pending()[0].toObject().value("name").toString(), "toggleWithHotKey");
}

TEST_F(HotKeyServiceTest, RefusedKeyLeavesNoneRegistered) {
    registry->takenByOthers << KeyCombination::key(8, KeyModifier::command | KeyModifier::shift);
    service->installGlobalToggleHotkeyObserver();
    LogCapture log;

    service->saveGlobalPasteHistory(PasteHistoryHotKey::commandShiftC);

    EXPECT_FALSE(registered(pasteID)) << "the previous Option+V is gone too";
    EXPECT_FALSE(service->holds(pasteID));
    EXPECT_TRUE(service->holds(toggleID));
    EXPECT_EQ(refusals, QList<KeyCombination>{KeyCombination::key(8, KeyModifier::command | KeyModifier::shift)});
    EXPECT_EQ(events, (QStringList{"prefSetGlobalPasteHistoryHotkey", "failedToRegisterPasteHistoryHotKey"}));
    EXPECT_TRUE(log.messages().contains("Failed to register global paste history hot key."));
    EXPECT_EQ(integerValue(defaults.object("togglePasteHistory")), 2);
}

TEST_F(HotKeyServiceTest, ARefusalIsToldOncePerKeyAcrossLaunches) {
    const KeyCombination altSpace = KeyCombination::key(49, KeyModifier::option);
    const KeyCombination ctrlSpace = KeyCombination::key(49, KeyModifier::control);
    const struct Step {
        const char* what;
        QList<KeyCombination> takenByOthers;
        int toggleChoice;
        QList<KeyCombination> told;
    } steps[] = {
        {"the desktop holds Alt+Space", {altSpace}, 3, {altSpace}},
        {"the next login: still held", {altSpace}, 3, {}},
        {"another key, held too", {altSpace, ctrlSpace}, 4, {ctrlSpace}},
        {"back to the first key", {altSpace, ctrlSpace}, 3, {altSpace}},
        {"the desktop lets the key go", {}, 3, {}},
        {"and takes it again", {altSpace}, 3, {altSpace}},
        {"no key chosen", {altSpace}, 0, {}},
        {"the key chosen again", {altSpace}, 3, {altSpace}},
    };
    for (const auto& [what, takenByOthers, toggleChoice, told] : steps) {
        SCOPED_TRACE(what);
        launch(takenByOthers);
        ASSERT_TRUE(defaults.set("toggleApp", toggleChoice));
        refusals.clear();
        service->installGlobalToggleHotkeyObserver();
        EXPECT_EQ(refusals, told);
    }
}

TEST_F(HotKeyServiceTest, HeldChoiceOnlyWhileTheKeyIsHeld) {
    ASSERT_TRUE(defaults.set("toggleApp", int(TavoAppHotKey::controlSpace)));
    service->registerGlobalToggleHotkey(TavoAppHotKey::controlSpace);
    EXPECT_EQ(heldHotKeyChoice<TavoAppHotKey>(*service), TavoAppHotKey::controlSpace);

    registry->takenByOthers << KeyCombination::key(49, KeyModifier::control);
    service->registerGlobalToggleHotkey(TavoAppHotKey::controlSpace);
    EXPECT_EQ(heldHotKeyChoice<TavoAppHotKey>(*service), std::nullopt);
    EXPECT_EQ(refusals.size(), 1);
}

TEST_F(HotKeyServiceTest, SavingStoresTheChoiceAndReportsItsTitle) {
    service->installGlobalToggleHotkeyObserver();
    service->saveGlobalToggle(TavoAppHotKey::doubleControl);
    EXPECT_EQ(integerValue(defaults.object("toggleApp")), 2);
    EXPECT_EQ(events, QStringList{"prefSetGlobalToggleHotkey"});
    EXPECT_EQ(lastEventProperties, (QMap<QString, QString>{{"hotkey", "Double press Ctrl"}}));
    EXPECT_EQ(registered(toggleID), KeyCombination::doubled(KeyModifier::control));
}

TEST_F(HotKeyServiceTest, ScriptKeysByIdentifier) {
    int firstPresses = 0;
    const auto combination = KeyCombination::key(0, KeyModifier::command);
    EXPECT_TRUE(service->registerHotKey("app.x-hotkey-256", combination, [&] { ++firstPresses; }));
    EXPECT_FALSE(service->registerHotKey("app.x-hotkey-256", combination, [] {}));
    registry->press("app.x-hotkey-256");
    EXPECT_EQ(firstPresses, 1) << "the first key stays in place";

    LogCapture log;
    service->unregisterHotKey("app.x-hotkey-256");
    EXPECT_FALSE(registered("app.x-hotkey-256"));
    service->unregisterHotKey("app.x-hotkey-256");
    EXPECT_TRUE(log.messages().contains("No hotkey found for app.x-hotkey-256"));
}
