/*
 * Tests how MenuBarService turns the published plugin list, data sent by plugins and two
 * preferences into menu bar items, and how it routes clicks on them. Rows reach the service
 * through the shared PluginService, data through update(), and results are read from its state.
 * The base fixture covers items and stored choices; a derived one adds a popover service with a
 * fake presenter for clicks. Since the plugin service, defaults and notification center are shared
 * by the process, each fixture undoes what it put there.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "DataModel/Surface.h"
#include "Service/MenuBarService.h"
#include "Service/PluginService.h"
#include "Service/PopoverService.h"
#include "Util/NotificationCenter.h"
#include "Util/PreferKey.h"
#include "Util/VxAppNotifications.h"
#include "support/DrainMain.h"
#include "support/FakePopoverPresenter.h"
#include "support/LogCapture.h"
#include "support/PluginRow.h"
#include "support/TempDatabase.h"

using SurfaceData::MenuBarData;
using SurfaceData::MenuBarText;

namespace {

// Used as one bit of a mask: kMenuBar | 4 selects the menu bar together with another surface.
constexpr qint64 kMenuBar = static_cast<qint64>(Surface::menubar);

// Builds a row without storing it. The default id of 1 makes it look stored; passing nullopt gives
// a plugin that never reached the database.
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
        // Both settings are on before setup() runs, because a missing one counts as off.
        EXPECT_TRUE(setPrefer(UserDefaults::standard(), PreferKey::showMenuBar, true));
        EXPECT_TRUE(setPrefer(UserDefaults::standard(), PreferKey::showTavoIconMenuBar, true));
        service.setup().subscribe([](const bool&) {});
    }
    void TearDown() override {
        // Empties the shared list while the service still exists, so no rows leak into the next
        // test.
        PluginService::shared().plugins.accept({});
        EXPECT_TRUE(removePrefers(UserDefaults::standard(), {PreferKey::showMenuBar, PreferKey::showTavoIconMenuBar}));
    }

    // Stores the rows (so the service can look them up) and publishes them as the plugin list.
    QList<WPlugin> install(QList<WPlugin> rows) {
        for (WPlugin& row : rows) {
            // Drops the builder's id so that the rows do not all carry 1.
            row.dbID.reset();
            EXPECT_TRUE(WPlugin::insert(row));
            // Reads the row back to get the id given by the database; callers receive these
            // completed rows.
            row = *WPlugin::findOne({.where = WPlugin::col(u"identifier") == row.identifier});
        }
        // Publishing replaces the whole list, so a second install leaves only its own rows listed.
        PluginService::shared().plugins.accept(rows);
        return rows;
    }

    QStringList shownIdentifiers() const {
        QStringList identifiers;
        for (const MenuBarItemState& item : service.state.value().items) identifiers << item.identifier;
        return identifiers;
    }

    // Returns a copy of the item, or nullopt when the plugin has none. Tests that dereference the
    // result directly count on the item being there.
    std::optional<MenuBarItemState> shown(const QString& identifier) const {
        for (const MenuBarItemState& item : service.state.value().items) {
            if (item.identifier == identifier) return item;
        }
        return std::nullopt;
    }

    // Returns the error passed to the subscriber, or nullopt if none came. Queued work is drained
    // first, so the caller can read the state straight after.
    std::optional<VxError> send(const MenuBarData& data, const QString& identifier) {
        std::optional<VxError> failure;
        service.update(data, identifier)
            .subscribe([](const rx::Unit&) {}, [&](const VxError& error) { failure = error; });
        drainMain();
        return failure;
    }

    // Declared before the service so that it is created first and destroyed last.
    TempDatabase database;
    MenuBarService service{{PluginService::shared(), PopoverService::shared(), [] {},
                            NotificationCenter::defaultCenter(), UserDefaults::standard()}};
};

TEST_F(MenuBarServiceTest, ShowsEnabledPluginsChosenForTheMenuBarInListOrder) {
    // Has to exist before the list is published, or the error about the unstored plugin would be
    // missed.
    LogCapture log;
    PluginService::shared().plugins.accept({
        plugin("chosen.b", true, kMenuBar | 1),
        plugin("not.chosen", true, 1 | 4),
        plugin("disabled", false, kMenuBar),
        plugin("chosen.a", true, kMenuBar),
        plugin("never.stored", true, kMenuBar, std::nullopt),
    });

    // Being selected and being shown are separate: never.stored passes the enabled and menu-bar
    // checks but has no database id, so it gets a logged error instead of an item. The order b, a
    // is that of the list, not the alphabet.
    EXPECT_EQ(service.selectedIdentifiers.value(), QStringList({"chosen.b", "chosen.a", "never.stored"}));
    EXPECT_EQ(shownIdentifiers(), QStringList({"chosen.b", "chosen.a"}));
    EXPECT_TRUE(service.state.value().showsPlaceholder);
    EXPECT_TRUE(log.errors().contains("Invalid plugin for menu bar (never.stored)"));

    PluginService::shared().plugins.accept({plugin("chosen.a", true, kMenuBar)});
    EXPECT_EQ(shownIdentifiers(), QStringList({"chosen.a"})) << "a plugin gone from the list loses its item";
}

TEST_F(MenuBarServiceTest, SettingsHidePluginItemsAndTheApplicationItemSeparately) {
    PluginService::shared().plugins.accept({plugin("chosen", true, kMenuBar)});

    EXPECT_TRUE(setPrefer(UserDefaults::standard(), PreferKey::showMenuBar, false));
    // A preference change is followed by a drain before the state is read, whereas a published
    // list is read back straight away.
    drainMain();
    EXPECT_TRUE(shownIdentifiers().isEmpty());
    // Hiding the plugin items leaves the application's own item alone; the next step shows the
    // reverse.
    EXPECT_TRUE(service.state.value().showsPlaceholder);

    EXPECT_TRUE(setPrefer(UserDefaults::standard(), PreferKey::showMenuBar, true));
    EXPECT_TRUE(setPrefer(UserDefaults::standard(), PreferKey::showTavoIconMenuBar, false));
    drainMain();
    EXPECT_EQ(shownIdentifiers(), QStringList({"chosen"}));
    EXPECT_FALSE(service.state.value().showsPlaceholder);

    // The setting was false just before, so this checks that removing it does not bring the
    // application item back.
    EXPECT_TRUE(removePrefers(UserDefaults::standard(), {PreferKey::showTavoIconMenuBar}));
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
    // Nothing was sent, so the script's fields keep their defaults and only the row and its icon
    // are filled in.
    EXPECT_EQ(data.jsID, "");
    EXPECT_FALSE(data.registeredOnClick);
}

TEST_F(MenuBarServiceTest, DataWaitsUntilThePluginIsChosen) {
    const QList<WPlugin> rows = install({plugin("later", true, 0)});
    // Enabled but not chosen: the data is accepted without error even though there is no item to
    // show it.
    EXPECT_FALSE(send(titled("Waiting"), "later").has_value());
    EXPECT_TRUE(shownIdentifiers().isEmpty());

    // Only the published copy gets the menu-bar bit. The stored row still has selectedOn 0, so the
    // item follows the list.
    WPlugin chosen = rows.first();
    chosen.selectedOn = kMenuBar;
    PluginService::shared().plugins.accept({chosen});

    const std::optional<MenuBarItemState> item = shown("later");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->data.title->text, "Waiting");
    // The sender left pluginID unset; the service fills it in from the row.
    EXPECT_EQ(item->data.pluginID, chosen.dbID);
    ASSERT_TRUE(item->data.plugin);

    EXPECT_FALSE(send(titled("Updated"), "later").has_value());
    EXPECT_EQ(shown("later")->data.title->text, "Updated") << "new data replaces the old whole";
}

TEST_F(MenuBarServiceTest, AnUpdateChangesOnlyTheSendingPluginsItem) {
    install({plugin("ticking", true, kMenuBar), plugin("steady", true, kMenuBar)});
    ASSERT_FALSE(send(titled("1"), "ticking").has_value());
    ASSERT_FALSE(send(titled("calm"), "steady").has_value());
    // Taken after both plugins have sent, so any later difference comes from the one further
    // update.
    const MenuBarData steady = shown("steady")->data;
    const MenuBarData ticking = shown("ticking")->data;

    ASSERT_FALSE(send(titled("2"), "ticking").has_value());
    EXPECT_EQ(shown("steady")->data, steady) << "the other item's data is the same, plugin row included";
    EXPECT_NE(shown("ticking")->data, ticking);
    EXPECT_EQ(shown("ticking")->data.plugin, ticking.plugin);

    // Baseline for a repeat: sending "2" again must not make the data differ, or an unchanged item
    // would look changed.
    const MenuBarData second = shown("ticking")->data;
    ASSERT_FALSE(send(titled("2"), "ticking").has_value());
    EXPECT_EQ(shown("ticking")->data, second) << "the same data sent again compares equal";
}

TEST_F(MenuBarServiceTest, SetPluginStoresTheChoiceAndTheItemFollows) {
    install({plugin("chosen", true, kMenuBar | 1), plugin("other", true, 4)});
    ASSERT_EQ(shownIdentifiers(), QStringList({"chosen"}));

    // One choice is cleared and the other set before a single drain. The test publishes no new
    // list itself, so the item change has to come from setPlugin.
    EXPECT_TRUE(service.setPlugin("chosen", false));
    EXPECT_TRUE(service.setPlugin("other", true));
    drainMain();

    EXPECT_EQ(shownIdentifiers(), QStringList({"other"}));
    // The mask goes from kMenuBar | 1 to 1, and the other plugin's from 4 to kMenuBar | 4, so
    // choices for other surfaces survive.
    EXPECT_EQ(WPlugin::findOne({.where = WPlugin::col(u"identifier") == "chosen"})->selectedOn, 1)
        << "only the menu-bar bit is cleared";
    EXPECT_EQ(WPlugin::findOne({.where = WPlugin::col(u"identifier") == "other"})->selectedOn, kMenuBar | 4);
    // An identifier without a stored row is refused.
    EXPECT_FALSE(service.setPlugin("not.installed", true));
}

TEST_F(MenuBarServiceTest, DataForAnUnknownPluginFailsAndIsNotKept) {
    // The plugin is neither listed nor stored, so the update ends in the error callback and leaves
    // no data for a later plugin of that name.
    const std::optional<VxError> failure = send(titled("Lost"), "missing.plugin");

    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), VxError::Kind::db);
    EXPECT_EQ(failure->message(), "No plugin found for missing.plugin");
    EXPECT_FALSE(service.menuBarData("missing.plugin").has_value());
}

// A plugin is known from the published list or, before the list shows it, from its stored row.
TEST_F(MenuBarServiceTest, DataIsKeptForAPluginListedOrStored) {
    const struct {
        const char* name;
        bool stored;
        bool listed;
    } cases[] = {{"listed.and.stored", true, true}, {"stored.only", true, false}, {"listed.only", false, true}};
    QList<WPlugin> listed;
    for (const auto& test : cases) {
        WPlugin row = plugin(test.name, true, kMenuBar);
        // Takes the stored row with its real id, so a plugin that is also listed is published with
        // that id.
        if (test.stored) row = install({row}).first();
        if (test.listed) listed.append(row);
    }
    // Replaces the lists published by install: stored.only is now just in the database, and
    // listed.only just in the list.
    PluginService::shared().plugins.accept(listed);
    for (const auto& test : cases) {
        EXPECT_FALSE(send(titled("Kept"), test.name).has_value()) << test.name;
        EXPECT_EQ(service.menuBarData(test.name)->title->text, "Kept") << test.name;
    }
}

TEST_F(MenuBarServiceTest, ReloadClearsTheDataOfReloadedPluginsOnly) {
    install({plugin("kept", true, kMenuBar), plugin("reloaded", true, kMenuBar)});
    send(titled("A"), "kept");
    send(titled("B"), "reloaded");

    // Clears by identifier, and the result is read without a drain.
    service.clearData({"reloaded"});

    EXPECT_TRUE(service.menuBarData("kept").has_value());
    EXPECT_FALSE(service.menuBarData("reloaded").has_value());
}

// Dereferences the parse result unchecked, so the JSON passed in must describe a valid popover.
SurfaceData::PopOver popoverContent(const char* json) {
    return *SurfaceData::PopOver::fromJSON(nlohmann::json::parse(json));
}

// Sets the type alone. This separates having content from having something to show: it does not
// win the click by itself, yet it can still be opened.
SurfaceData::PopOver webPageWithoutData() {
    SurfaceData::PopOver content;
    content.type = SurfaceData::PopoverType::webView;
    return content;
}

// Clicks with a popover service of their own, whose window is a stand-in.
class MenuBarClickTest : public MenuBarServiceTest {
  protected:
    void SetUp() override {
        MenuBarServiceTest::SetUp();
        popovers.setPresenter(&presenter);
        // Records the plugin id of every posted click, so a test can tell a click that reached the
        // plugin from one that only closed a popover.
        watch_ = NotificationCenter::defaultCenter()
                     .notifications(VxAppNotification::menuBarClicked)
                     .subscribe([this](const Notification& notification) {
                         posted << VxAppNotification::MenuBarClicked::from(notification)->pluginID;
                     });
    }
    void TearDown() override {
        // Ends the subscription before the fixture goes away, since its callback writes to a
        // member.
        watch_.dispose();
        MenuBarServiceTest::TearDown();
    }

    // What the plugin's script sends, to the service under test.
    void sendToClicks(const MenuBarData& data, const QString& identifier) {
        clicks.update(data, identifier).subscribe([](const rx::Unit&) {});
        drainMain();
    }

    void setContent(const QString& identifier, const std::optional<SurfaceData::PopOver>& content) {
        // Clearing first makes nullopt mean no content at all, and keeps an earlier case's popover
        // from lingering.
        popovers.clearData({identifier});
        if (content) popovers.update(*content, identifier, true).subscribe([](const rx::Unit&) {});
    }

    PopoverService popovers{{PluginService::shared()}};
    // A second service beside the inherited one. It refers to popovers, which is therefore
    // declared first, and setup() is not called on it: the tests use it through direct calls.
    MenuBarService clicks{
        {PluginService::shared(), popovers, [] {}, NotificationCenter::defaultCenter(), UserDefaults::standard()}};
    FakePopoverPresenter presenter;
    QStringList posted;

  private:
    rx::Disposable watch_;
};

TEST_F(MenuBarClickTest, ClickGoesToThePluginWhenItAskedOrItsPopoverHasSomethingToShow) {
    install({plugin("p", true, kMenuBar)});
    struct Case {
        const char* what;
        bool registeredOnClick;
        std::optional<SurfaceData::PopOver> content;
        MenuBarClickBehavior expected;
    };
    // Either condition is enough for mouseEvents: the script asked for clicks, or the popover has
    // something to show. A list needs a row, but a single tab counts even when its own data is
    // empty.
    const Case cases[] = {
        {"no content", false, std::nullopt, MenuBarClickBehavior::standardMenu},
        {"empty list", false, popoverContent(R"({"type": "list", "data": []})"), MenuBarClickBehavior::standardMenu},
        {"list with a row", false, popoverContent(R"({"type": "list", "data": [{"title": "a"}]})"),
         MenuBarClickBehavior::mouseEvents},
        {"no tab", false, popoverContent(R"({"type": "tabs", "data": []})"), MenuBarClickBehavior::standardMenu},
        {"one tab", false, popoverContent(R"({"type": "tabs", "data": [{"title": "t", "data": []}]})"),
         MenuBarClickBehavior::mouseEvents},
        {"web page without data", false, webPageWithoutData(), MenuBarClickBehavior::standardMenu},
        {"web page", false, popoverContent(R"({"type": "webView", "data": {"url": "https://example.org"}})"),
         MenuBarClickBehavior::mouseEvents},
        {"asked for clicks, no content", true, std::nullopt, MenuBarClickBehavior::mouseEvents},
    };
    for (const Case& c : cases) {
        // All cases reuse plugin "p", so both the click flag and the content are set anew each
        // round.
        sendToClicks(titled("P", "u", c.registeredOnClick), "p");
        setContent("p", c.content);
        EXPECT_EQ(clicks.clickBehavior("p"), c.expected) << c.what;
    }
}

TEST_F(MenuBarClickTest, ClickRouting) {
    install({plugin("rows", true, kMenuBar), plugin("other", true, kMenuBar), plugin("bare", true, kMenuBar),
             plugin("web", true, kMenuBar), plugin("tabless", true, kMenuBar)});
    setContent("rows", popoverContent(R"({"type": "list", "data": [{"title": "a"}]})"));
    setContent("other", popoverContent(R"({"type": "tabs", "data": [{"title": "t", "data": []}]})"));
    // The last three plugins ask for clicks, so theirs are posted even when there is nothing to
    // open.
    sendToClicks(titled("B", "u", true), "bare");
    sendToClicks(titled("W", "u", true), "web");
    setContent("web", webPageWithoutData());
    sendToClicks(titled("T", "u", true), "tabless");
    setContent("tabless", popoverContent(R"({"type": "tabs", "data": []})"));

    struct Case {
        const char* what;
        const char* clicked;
        QStringList posted;
        QStringList opened;
        std::optional<QString> openAfter;
    };
    // The steps form one sequence and cannot be reordered: each starts with the popover the
    // previous one left open. After the first opens "rows", the second click closes it and posts
    // nothing, so the third opens it again.
    const Case steps[] = {
        {"an item with rows opens its popover", "rows", {"rows"}, {"rows"}, "rows"},
        {"the same item again only closes it", "rows", {}, {}, std::nullopt},
        {"and a third click opens it again", "rows", {"rows"}, {"rows"}, "rows"},
        {"another item closes it and opens its own", "other", {"other"}, {"other"}, "other"},
        {"an item without content closes it and opens nothing", "bare", {"bare"}, {}, std::nullopt},
        {"a web page opens without its data", "web", {"web"}, {"web"}, "web"},
        {"tabs without a tab open nothing", "tabless", {"tabless"}, {}, std::nullopt},
    };
    for (const Case& step : steps) {
        // Clears only the per-click records; presenter.open is kept because it carries the state
        // between steps.
        posted.clear();
        presenter.opened.clear();
        clicks.statusItemClicked(step.clicked, QPoint(10, 5));
        EXPECT_EQ(posted, step.posted) << step.what;
        EXPECT_EQ(presenter.opened, step.opened) << step.what;
        EXPECT_EQ(presenter.open, step.openAfter) << step.what;
    }
}

TEST_F(MenuBarClickTest, TheClickCarriesThePluginsUniqueID) {
    install({plugin("clicky", true, kMenuBar)});
    sendToClicks(titled("Click me", "item-7", true), "clicky");
    // Keeps the raw payload, because the fixture's own watcher stores just the plugin id.
    QList<QVariantMap> userInfo;
    rx::Disposable watch = NotificationCenter::defaultCenter()
                               .notifications(VxAppNotification::menuBarClicked)
                               .subscribe([&](const Notification& notification) { userInfo << notification.userInfo; });
    clicks.statusItemClicked("clicky", QPoint(10, 5));
    watch.dispose();

    // One click must post exactly one notification.
    ASSERT_EQ(userInfo.size(), 1);
    EXPECT_EQ(userInfo.first().value(VxAppNotification::menuBarPluginID).toString(), "clicky");
    EXPECT_EQ(userInfo.first().value(VxAppNotification::menuBarUniqueID).toString(), "item-7");
}

TEST_F(MenuBarServiceTest, OnlyTheFirstEnabledChangeOfABatchForAChosenPluginIsHandled) {
    QList<WPlugin> rows = install({plugin("first", true, kMenuBar), plugin("second", true, kMenuBar)});
    // Lets work queued by the install finish before the log capture starts.
    drainMain();
    send(titled("Before"), "first");
    send(titled("Before"), "second");
    LogCapture log;
    using Event = DBEvent<WPlugin>;

    WPlugin disabled = rows[0];
    disabled.enabled = false;
    // Not installed and not selected, so its change must be passed over although it comes first in
    // the batch.
    WPlugin unchosen = plugin("unchosen", false, 0);
    PluginService::shared().pluginChanges.onNext({Event::updated(unchosen, {"enabled"}),
                                                  Event::updated(disabled, {"enabled"}),
                                                  Event::updated(rows[1], {"enabled"})});
    drainMain();
    // The first change that counts is that of the disabled plugin, and handling it logs this
    // error. The enabled plugin after it in the batch is not reached.
    EXPECT_EQ(log.errors(), QStringList{"plugin is nil."});

    // Other columns, or other plugins, are no enabled change of a chosen plugin.
    PluginService::shared().pluginChanges.onNext(
        {Event::updated(rows[0], {"name"}), Event::added(rows[1]), Event::updated(unchosen, {"enabled"})});
    drainMain();
    // The log accumulates, so the same single entry means the second batch added nothing.
    EXPECT_EQ(log.errors(), QStringList{"plugin is nil."});

    // An enabled row redraws its item with the row as it now is.
    WPlugin renamed = rows[1];
    // Only the row inside the event has the new name; the published list keeps the old one, so the
    // item must have taken the event's row.
    renamed.name = "Renamed";
    PluginService::shared().pluginChanges.onNext({Event::updated(renamed, {"enabled", "name"})});
    drainMain();
    ASSERT_TRUE(shown("second"));
    EXPECT_EQ(shown("second")->data.plugin->name, "Renamed");
}

TEST(MenuBarServicePlugins, CandidatesAreThoseWhoseManifestOffersTheMenuBar) {
    // Disabled and not selected, yet a candidate, because displayOn alone decides. The other
    // plugin is enabled and selected but its displayOn lacks the bit.
    WPlugin offers = plugin("offers", false, 0);
    offers.displayOn = kMenuBar | 8;
    WPlugin other = plugin("other", true, kMenuBar);
    other.displayOn = 4;

    const QList<WPlugin> candidates = MenuBarService::menuBarPlugins({other, offers});

    ASSERT_EQ(candidates.size(), 1);
    EXPECT_EQ(candidates.first().identifier, "offers");
}

}  // namespace
