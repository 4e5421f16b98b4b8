#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <nlohmann/json.hpp>

#include "DataModel/WDock.h"
#include "DataModel/WMenuBar.h"
#include "DataModel/WPopover.h"
#include "Service/DockService.h"
#include "Service/MenuBarService.h"
#include "Service/PluginService.h"
#include "Service/PopoverService.h"
#include "Util/PreferKey.h"
#include "Util/UserDefaults.h"
#include "support/DrainMain.h"
#include "support/LogCapture.h"
#include "support/SentEvents.h"
#include "support/TempDatabase.h"

namespace {

const QString kNone = QString::fromLatin1(kNoDockPluginID);

// What the service asked of the application layer, in order: "tile TITLE|DETAIL",
// "tile none", "icon shown", "icon hidden".
struct RecordingShell {
    QStringList calls;
    std::optional<WDock> lastTile;

    void showDockTile(const std::optional<WDock>& data) {
        lastTile = data;
        calls << (data ? QStringLiteral("tile ") + data->title + u'|' + data->detail : QStringLiteral("tile none"));
    }
    void setDockIconShown(bool shown) {
        calls << (shown ? QStringLiteral("icon shown") : QStringLiteral("icon hidden"));
    }
};

class DockServiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        install(QStringLiteral("a"));
        install(QStringLiteral("b"));
        defaults.registerDefaults({{rawValue(PreferKey::dockPluginID), kNone}});
        service.setup().subscribe([](const bool&) {});
        drainMain();
    }

    void install(const QString& identifier) {
        WPlugin row;
        row.identifier = identifier;
        row.name = identifier;
        row.version = QStringLiteral("1.0");
        row.enabled = true;
        row.folder = QStringLiteral("/nonexistent/") + identifier;
        ASSERT_TRUE(WPlugin::insert(row));
    }
    WPlugin row(const QString& identifier) const { return *PluginService::shared().plugin(identifier); }

    void send(const QString& title, const QString& detail, const QString& identifier) {
        service.update(title, detail, identifier).subscribe([](const rx::Unit&) {});
        drainMain();
    }
    void choose(const QString& identifier) {
        service.setPlugin(identifier);
        drainMain();
    }
    void publishChange(DBEventBatch<WPlugin> batch) {
        PluginService::shared().pluginChanges.onNext(batch);
        drainMain();
    }
    // The calls made from now on.
    QStringList callsAfter(const std::function<void()>& step) {
        const qsizetype before = shell.calls.size();
        step();
        return shell.calls.mid(before);
    }

    TempDatabase database;
    QTemporaryDir settingsFolder;
    UserDefaults defaults{settingsFolder.path() + QStringLiteral("/settings.json")};
    rx::Relay<bool> darkMode{false};
    RecordingShell shell;
    DockService service{{
        PluginService::shared(),
        defaults,
        darkMode,
        [this](const std::optional<WDock>& data) { shell.showDockTile(data); },
        [this](bool shown) { shell.setDockIconShown(shown); },
    }};
};

TEST_F(DockServiceTest, SetupReadsThePlaceholderAndClearsTheTileOnce) {
    EXPECT_EQ(shell.calls, QStringList{"tile none"});
    EXPECT_EQ(service.selectedIdentifier.value(), kNone);
}

TEST_F(DockServiceTest, ChoosingAPluginWithoutContentKeepsTheTileUntilItSends) {
    send("1", "first", "a");
    choose("a");
    EXPECT_EQ(shell.calls.last(), "tile 1|first");

    // The tile is drawn again with what it showed.
    EXPECT_EQ(callsAfter([&] { choose("b"); }), QStringList{"tile 1|first"});
    EXPECT_EQ(service.selectedIdentifier.value(), "b");
    EXPECT_EQ(callsAfter([&] { send("2", "second", "b"); }), QStringList{"tile 2|second"});
}

TEST_F(DockServiceTest, ThePlaceholderHidesTheIconAndClearsTheTileAndAPluginBringsThemBack) {
    send("1", "first", "a");
    EXPECT_EQ(callsAfter([&] { choose("a"); }), (QStringList{"icon shown", "tile 1|first"}));
    EXPECT_EQ(callsAfter([&] { choose(kNone); }), (QStringList{"icon hidden", "tile 1|first", "tile none"}));
    EXPECT_FALSE(service.dockData.value());
    EXPECT_EQ(callsAfter([&] { choose("a"); }), (QStringList{"icon shown", "tile 1|first"}));
}

TEST_F(DockServiceTest, ChoosingTheSameAgainOnlyLogsAndSendsTheEvent) {
    choose("a");
    const qsizetype events = sentEventCount("prefDockSetPlugin");
    LogCapture log;
    EXPECT_EQ(callsAfter([&] { choose("a"); }), QStringList{});
    EXPECT_TRUE(log.contains("setPlugin identifier: a"));
    EXPECT_EQ(sentEventCount("prefDockSetPlugin"), events + 1);
}

TEST_F(DockServiceTest, DisablingTheChosenPluginClearsAndFallsBackToThePlaceholder) {
    send("1", "first", "a");
    choose("a");
    WPlugin disabled = row("a");
    disabled.enabled = false;
    EXPECT_EQ(callsAfter([&] { publishChange({DBEvent<WPlugin>::updated(disabled, {"enabled"})}); }),
              (QStringList{"tile none", "icon hidden", "tile none"}));
    EXPECT_EQ(defaults.object(rawValue(PreferKey::dockPluginID)).toString(), kNone);

    // Enabling it again changes nothing until it is chosen again.
    EXPECT_EQ(callsAfter([&] { publishChange({DBEvent<WPlugin>::updated(row("a"), {"enabled"})}); }), QStringList{});
}

TEST_F(DockServiceTest, OnlyEnablingChangesOfTheChosenPluginCount) {
    send("1", "first", "a");
    choose("a");
    WPlugin renamed = row("a");
    renamed.name = "Renamed";
    WPlugin otherDisabled = row("b");
    otherDisabled.enabled = false;
    EXPECT_EQ(
        callsAfter([&] {
            publishChange({DBEvent<WPlugin>::updated(renamed, {"name"}),
                           DBEvent<WPlugin>::updated(otherDisabled, {"enabled"}), DBEvent<WPlugin>::deleted(row("a"))});
        }),
        QStringList{});
    EXPECT_EQ(service.dockData.value()->title, "1");
}

TEST_F(DockServiceTest, ContentOfAPluginNotChosenWaitsAndIsShownWhenChosen) {
    choose("a");
    EXPECT_EQ(callsAfter([&] { send("2", "second", "b"); }), QStringList{});
    EXPECT_EQ(callsAfter([&] { choose("b"); }), QStringList{"tile 2|second"});
}

TEST_F(DockServiceTest, AnAppearanceChangeRedrawsTheTile) {
    send("1", "first", "a");
    choose("a");
    EXPECT_EQ(callsAfter([&] { darkMode.accept(true); }), QStringList{"tile 1|first"});
}

TEST_F(DockServiceTest, TextsAreKeptAsSentAndTheRecordCarriesOnlyThePlugin) {
    const QString title(5000, u'7');
    const QString detail = QStringLiteral("line one\nline two ") + QString(3000, u'x');
    send(title, detail, "a");
    choose("a");
    const std::optional<WDock> shown = shell.lastTile;
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->title, title);
    EXPECT_EQ(shown->detail, detail);
    EXPECT_FALSE(shown->dockID);
    EXPECT_FALSE(shown->pluginID);
    ASSERT_TRUE(shown->plugin);
    EXPECT_EQ(shown->plugin->identifier, "a");
    EXPECT_EQ(shown->plugin->dbID, row("a").dbID);
}

TEST_F(DockServiceTest, AnUnknownPluginFailsAndStoresNothing) {
    std::optional<VxError> failure;
    service.update("1", "", "missing")
        .subscribe([](const rx::Unit&) {}, [&](const VxError& error) { failure = error; });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->message(), "No plugin found for missing");
}

TEST_F(DockServiceTest, ReloadedPluginsLoseTheirContent) {
    send("1", "first", "a");
    service.clearData({"a"});
    EXPECT_EQ(callsAfter([&] { choose("a"); }), QStringList{"icon shown"});
    EXPECT_FALSE(service.dockData.value());
}

TEST_F(DockServiceTest, DockPluginsAreThoseWhoseManifestOffersTheDock) {
    WPlugin dock = row("a");
    dock.displayOn = 1 | 8;
    WPlugin other = row("b");
    other.displayOn = 2;
    const QList<WPlugin> offered = DockService::dockPlugins({other, dock});
    ASSERT_EQ(offered.size(), 1);
    EXPECT_EQ(offered.first().identifier, "a");
}

TEST_F(DockServiceTest, SurfaceContentNeverReachesTheSurfaceTables) {
    send("1", "first", "a");
    SurfaceData::MenuBarData menuBar;
    menuBar.title = SurfaceData::MenuBarText{"m"};
    MenuBarService::shared().update(menuBar, "a").subscribe([](const rx::Unit&) {});
    const auto popover = SurfaceData::PopOver::fromJSON(nlohmann::json::parse(R"({"type":"list","data":[]})"));
    ASSERT_TRUE(popover);
    PopoverService::shared().update(*popover, "a", false).subscribe([](const rx::Unit&) {});
    drainMain();
    EXPECT_EQ(WDock::count({}), 0);
    EXPECT_EQ(WMenuBar::count({}), 0);
    EXPECT_EQ(WPopover::count({}), 0);
}

}  // namespace
