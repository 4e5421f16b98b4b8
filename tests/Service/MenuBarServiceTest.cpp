#include <gtest/gtest.h>

#include "DataModel/Surface.h"
#include "Service/MenuBarService.h"
#include "Service/PluginService.h"
#include "Service/PopoverService.h"
#include "Util/NotificationCenter.h"
#include "Util/PreferKey.h"
#include "Util/VxAppNotifications.h"
#include "support/DrainMain.h"
#include "support/LogCapture.h"
#include "support/PluginRow.h"
#include "support/TempDatabase.h"

using SurfaceData::MenuBarData;
using SurfaceData::MenuBarText;

namespace {

constexpr qint64 kMenuBar = static_cast<qint64>(Surface::menubar);

WPlugin plugin(const QString& identifier, bool enabled, qint64 selectedOn, std::optional<qint64> dbID = 1) {
    return PluginRow(identifier)
        .enabled(enabled)
        .selectedOn(selectedOn)
        .dbID(dbID)
        .menuBarIcon(QStringLiteral("manifest-icon.png"))
        .folder(QStringLiteral("/nonexistent/") + identifier)
        .row();
}

MenuBarData titled(const QString& title, const QString& uniqueID = {}, bool registeredOnClick = false) {
    MenuBarData data;
    data.title = MenuBarText{title};
    data.jsID = uniqueID;
    data.registeredOnClick = registeredOnClick;
    return data;
}

class MenuBarServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        EXPECT_TRUE(setPrefer(PreferKey::showMenuBar, true));
        EXPECT_TRUE(setPrefer(PreferKey::showTavoIconMenuBar, true));
        service.setup().subscribe([](const bool&) {});
    }
    void TearDown() override {
        PluginService::shared().plugins.accept({});
        EXPECT_TRUE(removePrefers({PreferKey::showMenuBar, PreferKey::showTavoIconMenuBar}));
    }

    // Stores the rows (so the service can look them up) and publishes them as the plugin list.
    QList<WPlugin> install(QList<WPlugin> rows) {
        for (WPlugin& row : rows) {
            row.dbID.reset();
            EXPECT_TRUE(WPlugin::insert(row));
            row = *WPlugin::findOne({.where = WPlugin::col(u"identifier") == row.identifier});
        }
        PluginService::shared().plugins.accept(rows);
        return rows;
    }

    QStringList shownIdentifiers() const {
        QStringList identifiers;
        for (const MenuBarItemState& item : service.state.value().items) identifiers << item.identifier;
        return identifiers;
    }

    std::optional<MenuBarItemState> shown(const QString& identifier) const {
        for (const MenuBarItemState& item : service.state.value().items) {
            if (item.identifier == identifier) return item;
        }
        return std::nullopt;
    }

    std::optional<VxError> send(const MenuBarData& data, const QString& identifier) {
        std::optional<VxError> failure;
        service.update(data, identifier).subscribe([](const rx::Unit&) {}, [&](const VxError& error) { failure = error; });
        drainMain();
        return failure;
    }

    TempDatabase database;
    MenuBarService service{{PluginService::shared(), PopoverService::shared(), [] {}}};
};

TEST_F(MenuBarServiceTest, ShowsEnabledPluginsChosenForTheMenuBarInListOrder) {
    LogCapture log;
    PluginService::shared().plugins.accept({
        plugin("chosen.b", true, kMenuBar | 1),
        plugin("not.chosen", true, 1 | 4),
        plugin("disabled", false, kMenuBar),
        plugin("chosen.a", true, kMenuBar),
        plugin("never.stored", true, kMenuBar, std::nullopt),
    });

    EXPECT_EQ(service.selectedIdentifiers.value(), QStringList({"chosen.b", "chosen.a", "never.stored"}));
    EXPECT_EQ(shownIdentifiers(), QStringList({"chosen.b", "chosen.a"}));
    EXPECT_TRUE(service.state.value().showsPlaceholder);
    EXPECT_TRUE(log.errors().contains("Invalid plugin for menu bar (never.stored)"));

    PluginService::shared().plugins.accept({plugin("chosen.a", true, kMenuBar)});
    EXPECT_EQ(shownIdentifiers(), QStringList({"chosen.a"})) << "a plugin gone from the list loses its item";
}

TEST_F(MenuBarServiceTest, SettingsHidePluginItemsAndTheApplicationItemSeparately) {
    PluginService::shared().plugins.accept({plugin("chosen", true, kMenuBar)});

    EXPECT_TRUE(setPrefer(PreferKey::showMenuBar, false));
    drainMain();
    EXPECT_TRUE(shownIdentifiers().isEmpty());
    EXPECT_TRUE(service.state.value().showsPlaceholder);

    EXPECT_TRUE(setPrefer(PreferKey::showMenuBar, true));
    EXPECT_TRUE(setPrefer(PreferKey::showTavoIconMenuBar, false));
    drainMain();
    EXPECT_EQ(shownIdentifiers(), QStringList({"chosen"}));
    EXPECT_FALSE(service.state.value().showsPlaceholder);

    EXPECT_TRUE(removePrefers({PreferKey::showTavoIconMenuBar}));
    drainMain();
    EXPECT_FALSE(service.state.value().showsPlaceholder) << "a missing setting counts as off";
}

TEST_F(MenuBarServiceTest, PluginWithoutDataShowsItsManifestIcon) {
    PluginService::shared().plugins.accept({plugin("quiet", true, kMenuBar)});

    const MenuBarData data = shown("quiet")->data;
    ASSERT_TRUE(data.plugin);
    EXPECT_EQ(data.plugin->identifier, "quiet");
    EXPECT_EQ(data.icon, "manifest-icon.png");
    EXPECT_FALSE(data.title.has_value());
    EXPECT_EQ(data.jsID, "");
    EXPECT_FALSE(data.registeredOnClick);
}

TEST_F(MenuBarServiceTest, DataWaitsUntilThePluginIsChosen) {
    const QList<WPlugin> rows = install({plugin("later", true, 0)});
    EXPECT_FALSE(send(titled("Waiting"), "later").has_value());
    EXPECT_TRUE(shownIdentifiers().isEmpty());

    WPlugin chosen = rows.first();
    chosen.selectedOn = kMenuBar;
    PluginService::shared().plugins.accept({chosen});

    const std::optional<MenuBarItemState> item = shown("later");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->data.title->text, "Waiting");
    EXPECT_EQ(item->data.pluginID, chosen.dbID);
    ASSERT_TRUE(item->data.plugin);

    EXPECT_FALSE(send(titled("Updated"), "later").has_value());
    EXPECT_EQ(shown("later")->data.title->text, "Updated") << "new data replaces the old whole";
}

TEST_F(MenuBarServiceTest, SetPluginStoresTheChoiceAndTheItemFollows) {
    install({plugin("chosen", true, kMenuBar | 1), plugin("other", true, 4)});
    ASSERT_EQ(shownIdentifiers(), QStringList({"chosen"}));

    EXPECT_TRUE(service.setPlugin("chosen", false));
    EXPECT_TRUE(service.setPlugin("other", true));
    drainMain();

    EXPECT_EQ(shownIdentifiers(), QStringList({"other"}));
    EXPECT_EQ(WPlugin::findOne({.where = WPlugin::col(u"identifier") == "chosen"})->selectedOn, 1)
        << "only the menu-bar bit is cleared";
    EXPECT_EQ(WPlugin::findOne({.where = WPlugin::col(u"identifier") == "other"})->selectedOn, kMenuBar | 4);
    EXPECT_FALSE(service.setPlugin("not.installed", true));
}

TEST_F(MenuBarServiceTest, DataForAnUnknownPluginFailsAndIsNotKept) {
    const std::optional<VxError> failure = send(titled("Lost"), "missing.plugin");

    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), VxError::Kind::db);
    EXPECT_EQ(failure->message(), "No plugin found for missing.plugin");
    EXPECT_FALSE(service.menuBarData("missing.plugin").has_value());
}

TEST_F(MenuBarServiceTest, ReloadClearsTheDataOfReloadedPluginsOnly) {
    install({plugin("kept", true, kMenuBar), plugin("reloaded", true, kMenuBar)});
    send(titled("A"), "kept");
    send(titled("B"), "reloaded");

    service.clearData({"reloaded"});

    EXPECT_TRUE(service.menuBarData("kept").has_value());
    EXPECT_FALSE(service.menuBarData("reloaded").has_value());
}

TEST_F(MenuBarServiceTest, ClicksGoToThePluginOnlyWhenItAskedForThem) {
    install({plugin("clicky", true, kMenuBar), plugin("menu", true, kMenuBar)});
    send(titled("Click me", "item-7", true), "clicky");
    send(titled("Menu"), "menu");
    EXPECT_EQ(service.clickBehavior("clicky"), MenuBarClickBehavior::mouseEvents);
    EXPECT_EQ(service.clickBehavior("menu"), MenuBarClickBehavior::standardMenu);
    EXPECT_EQ(service.clickBehavior("no.data"), MenuBarClickBehavior::standardMenu);

    QList<QVariantMap> posted;
    rx::Disposable watch = NotificationCenter::defaultCenter()
                               .notifications(VxAppNotification::menuBarClicked)
                               .subscribe([&](const Notification& notification) { posted << notification.userInfo; });
    service.statusItemClicked("clicky", QPoint(10, 5));
    watch.dispose();

    ASSERT_EQ(posted.size(), 1);
    EXPECT_EQ(posted.first().value(VxAppNotification::menuBarPluginID).toString(), "clicky");
    EXPECT_EQ(posted.first().value(VxAppNotification::menuBarUniqueID).toString(), "item-7");
}

TEST(MenuBarServicePlugins, CandidatesAreThoseWhoseManifestOffersTheMenuBar) {
    WPlugin offers = plugin("offers", false, 0);
    offers.displayOn = kMenuBar | 8;
    WPlugin other = plugin("other", true, kMenuBar);
    other.displayOn = 4;

    const QList<WPlugin> candidates = MenuBarService::menuBarPlugins({other, offers});

    ASSERT_EQ(candidates.size(), 1);
    EXPECT_EQ(candidates.first().identifier, "offers");
}

}  // namespace
