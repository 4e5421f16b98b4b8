/*
 * Drives a menu bar controller with published states and checks the status items, pictures and
 * menus that follow. A state accepted by the service reaches the controller, which gets a host for
 * each item from the factory it was given; mostly that is a FakeStatusItem, which records what it
 * is told and can be clicked. Data given to service.update takes a second way, beside the
 * published state. Popovers and notifications go through objects shared by the whole process, so a
 * test has to undo what it sets there. The last test puts real status-notifier items on a private
 * bus instead.
 */
#include <gtest/gtest.h>

#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include "DataModel/Surface.h"
#include "MenuBar/MenuBarController.h"
#include "Platform/StatusNotifierItem.h"
#include "Service/PluginService.h"
#include "Service/PopoverService.h"
#include "Util/BundleInfo.h"
#include "Util/NotificationCenter.h"
#include "Util/UserDefaults.h"
#include "Util/VxAppNotifications.h"
#include "support/DrainMain.h"
#include "support/FakePopoverPresenter.h"
#include "support/FakeStatusItem.h"
#include "support/PluginRow.h"
#include "support/PngBytes.h"
#include "support/PrivateBus.h"
#include "support/TempDatabase.h"
#include "support/TestStatusNotifierWatcher.h"

using SurfaceData::MenuBarData;
using SurfaceData::MenuBarText;

namespace {

// The application's own item, which stands before the plugins' items when the first field of the
// state is true.
const QString kApp = QString::fromLatin1(MenuBarService::kPlaceholderIdentifier);

// The plugin is made with row() and not stored; tests that need an installed plugin call store()
// themselves. The title given here becomes the label of the item, while the plugin's name becomes
// its title.
MenuBarItemState pluginItem(const QString& identifier, const QString& title) {
    MenuBarData data;
    data.plugin = std::make_shared<const WPlugin>(PluginRow(identifier).name(identifier + " name").row());
    data.title = MenuBarText{title};
    return {identifier, data};
}

// Text after a tab in a menu action is its shortcut, so it is cut off and the lists below hold the
// captions alone. Separators show as "-".
QStringList texts(const QMenu* menu) {
    QStringList result;
    for (const QAction* action : menu->actions())
        result << (action->isSeparator() ? "-" : action->text().section('\t', 0, 0));
    return result;
}

class MenuBarControllerTest : public ::testing::Test {
  protected:
    // The cast holds because the fixture's factory makes nothing but FakeStatusItem; do not use
    // this for a controller with another factory. An unknown identifier gives null, and the caller
    // does not own the result.
    FakeStatusItem* host(const QString& identifier) const {
        MenuBarItem* item = controller.item(identifier);
        return item != nullptr ? static_cast<FakeStatusItem*>(item->vxGetStatusItem()) : nullptr;
    }

    // The order of these members matters: they are built from top to bottom and destroyed in
    // reverse. The database is there before the service, and the controller, which is built on the
    // service, goes first.
    TempDatabase database;
    MenuBarService service{{PluginService::shared(), PopoverService::shared(), [] {},
                            NotificationCenter::defaultCenter(), UserDefaults::standard()}};
    MenuBarController controller{service, MenuServices::live(),
                                 [](const QString&) { return std::make_unique<FakeStatusItem>(); }};
};

TEST_F(MenuBarControllerTest, ItemsFollowThePublishedState) {
    service.state.accept({true, {pluginItem("one", "First"), pluginItem("two", "Second")}});
    EXPECT_EQ(controller.itemIdentifiers(), QStringList({"app.tavo.preverved.none", "one", "two"}));
    ASSERT_NE(host("one"), nullptr);
    EXPECT_EQ(host("one")->label, "First");
    EXPECT_EQ(host("one")->title, "one name");
    EXPECT_TRUE(host("one")->isVisible());
    EXPECT_FALSE(host("one")->images().isEmpty());
    EXPECT_FALSE(host(kApp)->images().isEmpty()) << "the application item shows its icon";

    // Taken before the next state, so that the address can be compared after it. That state drops
    // "one" and, with false in its first field, the application item as well.
    FakeStatusItem* kept = host("two");
    service.state.accept({false, {pluginItem("two", "Changed")}});
    EXPECT_EQ(controller.itemIdentifiers(), QStringList({"two"}));
    EXPECT_EQ(host("two"), kept) << "a surviving item keeps its place";
    EXPECT_EQ(kept->label, "Changed");
}

// A panel may read an item once, as it registers: each item shows drawn from its own
// data and named, not drawn and named a moment after.
TEST_F(MenuBarControllerTest, EachItemShowsAlreadyDrawnAndNamed) {
    service.state.accept({true, {pluginItem("one", "First")}});
    // The application item is titled with the application's name and has no label, unlike a
    // plugin's item, which has both.
    const struct {
        QString identifier;
        QString title;
        QString label;
    } cases[] = {{kApp, appName(), ""}, {"one", "one name", "First"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.identifier.toStdString());
        FakeStatusItem* item = host(c.identifier);
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->whenFirstShown.has_value());
        // Both counts are needed. The one from the first showing catches an item that appeared
        // empty and was drawn later, and the total catches a second drawing after it had appeared.
        EXPECT_EQ(item->whenFirstShown->pictures, 1) << "drawn once, before it showed";
        EXPECT_EQ(item->pictures.size(), 1) << "not drawn again from other data";
        EXPECT_FALSE(item->images().isEmpty());
        EXPECT_EQ(item->whenFirstShown->title, c.title);
        EXPECT_EQ(item->whenFirstShown->label, c.label);
    }
}

TEST_F(MenuBarControllerTest, OnlyItemsWhoseDataChangedAreDrawnAgain) {
    MenuBarItemState ticking = pluginItem("ticking", "1");
    const MenuBarItemState steady = pluginItem("steady", "calm");
    service.state.accept({true, {ticking, steady}});
    // Counted after the first state, so that the first drawing of each item drops out and only
    // later ones are compared.
    const qsizetype steadyDrawings = host("steady")->pictures.size();
    const qsizetype tickingDrawings = host("ticking")->pictures.size();
    const qsizetype appDrawings = host(kApp)->pictures.size();

    for (const char* title : {"2", "3"}) {
        ticking.data.title = MenuBarText{title};
        service.state.accept({true, {ticking, steady}});
    }
    // The titles published are 1, 2, 3 and 3 again. The last state equals the one before it, so
    // "ticking" gains two drawings and not three.
    service.state.accept({true, {ticking, steady}});
    EXPECT_EQ(host("ticking")->pictures.size(), tickingDrawings + 2) << "one drawing per change, none for a repeat";
    EXPECT_EQ(host("ticking")->label, "3");
    EXPECT_EQ(host("steady")->pictures.size(), steadyDrawings);
    EXPECT_EQ(host(kApp)->pictures.size(), appDrawings);
}

TEST_F(MenuBarControllerTest, ClicksOpenTheMenuUnlessThePluginTakesThem) {
    PluginRow("clicky").name("Clicky").version("2.0").store();
    MenuBarData data;
    // The click handler is registered through service.update alone. The item published below does
    // not set it, so whether a click opens the menu has to be decided from the data the service
    // holds.
    data.jsID = "u-1";
    data.registeredOnClick = true;
    service.update(data, "clicky").subscribe([](const rx::Unit&) {});
    service.state.accept({true, {pluginItem("clicky", "C"), pluginItem("plain", "P")}});
    QList<QVariantMap> clicks;
    // The handler writes to a local list while the notification center outlives the test, so the
    // subscription is disposed at the end.
    rx::Disposable watch = NotificationCenter::defaultCenter()
                               .notifications(VxAppNotification::menuBarClicked)
                               .subscribe([&](const Notification& notification) { clicks << notification.userInfo; });

    host(kApp)->click({5, 5});
    ASSERT_NE(controller.openMenu(), nullptr);
    EXPECT_EQ(texts(controller.openMenu()),
              QStringList({"Show Tavo", "-", "Preferences…", "-", "Reload All Plugins", "Check Plugin Updates", "-",
                           "Check for Updates…", "Debug", "-", "Help", "About Tavo", "Quit Tavo"}));

    host("plain")->click({5, 5});
    ASSERT_NE(controller.openMenu(), nullptr);
    EXPECT_EQ(controller.openMenu()->objectName(), "menubarItem");
    EXPECT_EQ(texts(controller.openMenu()), QStringList({"Options", "Refresh", "-", "Hide This Icon", "Disable",
                                                         "Show in File Manager", "Check for Update", "-", "Show Tavo"}))
        << "an uninstalled plugin's menu has no header";
    // Deferred deletions wait for an event loop, which this test does not run, so they are
    // delivered by hand. The menu of "plain" has to be gone before the next click, or the null
    // check there could not show that "clicky" opened none.
    controller.openMenu()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    host("clicky")->click({5, 5});
    EXPECT_EQ(controller.openMenu(), nullptr);
    ASSERT_EQ(clicks.size(), 1);
    // The notification carries the jsID given to service.update, by which a listener can tell
    // whose item was clicked.
    EXPECT_EQ(clicks.first().value(VxAppNotification::menuBarUniqueID).toString(), "u-1");

    host("clicky")->rightClick({5, 5});
    ASSERT_NE(controller.openMenu(), nullptr) << "the secondary click always opens the menu";
    // This plugin was stored, so its menu starts with a header made of name and version.
    EXPECT_EQ(texts(controller.openMenu()).first(), "Clicky 2.0");
    watch.dispose();
    service.clearData({"clicky"});
}

TEST_F(MenuBarControllerTest, AClickThatOpensAMenuClosesAnOpenPopover) {
    FakePopoverPresenter presenter;
    PopoverService::shared().setPresenter(&presenter);
    service.state.accept({true, {pluginItem("plain", "P")}});
    const std::pair<QString, bool> clicks[] = {{kApp, false}, {"plain", false}, {"plain", true}};
    for (const auto& [identifier, secondary] : clicks) {
        // Set again in each round, since the click before has closed it. The menu of that click is
        // not closed in between, so the later rounds also click while a menu is open.
        presenter.open = "another.plugin";
        if (secondary) {
            host(identifier)->rightClick({5, 5});
        } else {
            host(identifier)->click({5, 5});
        }
        EXPECT_FALSE(presenter.open) << identifier.toStdString();
        EXPECT_NE(controller.openMenu(), nullptr) << identifier.toStdString();
    }
    // The presenter is a local object and the service is shared, so it has to be taken out before
    // it is destroyed, or later tests would reach a dangling pointer.
    PopoverService::shared().setPresenter(nullptr);
}

// Reduces the entries given to a panel to the same form as the menu's actions above, so both can
// be checked against lists of the same kind.
QStringList texts(const MenuEntries& entries) {
    QStringList result;
    for (const MenuEntry& entry : entries) result << (entry.separator ? "-" : entry.text.section('\t', 0, 0));
    return result;
}

// Panels that draw an item's menu themselves get the same menu as our own opens.
TEST_F(MenuBarControllerTest, EachItemGivesThePanelItsMenu) {
    // Stored, so the menu handed to the panel has the header that the menu of an uninstalled
    // plugin lacks.
    PluginRow("drawn").name("Drawn").version("1.0").store();
    service.state.accept({true, {pluginItem("drawn", "D")}});
    ASSERT_TRUE(host("drawn")->menu && host(kApp)->menu) << "set before the item first shows";

    EXPECT_EQ(texts(host("drawn")->menu()),
              QStringList({"Drawn 1.0", "-", "Options", "Refresh", "-", "Hide This Icon", "Disable",
                           "Show in File Manager", "Check for Update", "-", "Show Tavo"}));
    // The menu is a source that is called for its entries, not a finished list.
    const MenuEntries appMenu = host(kApp)->menu();
    EXPECT_EQ(texts(appMenu).first(), "Show Tavo");
    EXPECT_EQ(texts(appMenu).last(), "Quit Tavo");

    FakePopoverPresenter presenter;
    PopoverService::shared().setPresenter(&presenter);
    presenter.open = "another.plugin";
    host(kApp)->click({5, 5});
    ASSERT_NE(controller.openMenu(), nullptr);
    // The click above has closed the popover, so it is opened again; otherwise the check below
    // would pass whatever openMenu does.
    presenter.open = "another.plugin";
    // Plays the panel that is about to draw the menu itself. At this point both a popover and the
    // application's own menu are open, and both have to give way.
    host("drawn")->openMenu();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(presenter.open) << "the panel's menu closes an open popover";
    EXPECT_EQ(controller.openMenu(), nullptr) << "and our own open menu";
    PopoverService::shared().setPresenter(nullptr);
}

// A status-notifier item whose picture is read as a panel reads it the moment the item
// registers (the item answers on the bus's thread): what it finds is what the panel's
// first read finds.
class ReadAtRegistration : public StatusItemHost {
  public:
    ReadAtRegistration(const QString& identifier, const QString& busAddress, const TestStatusNotifierWatcher& watcher,
                       QHash<QString, sni::Pixmaps>& firstPictures)
        : item_(identifier, busAddress) {
        // The watcher and the map are held by reference and must outlive this host. Naming the
        // host as the context ends the connection when it is destroyed, so the handler never
        // reaches a dead item.
        connect(&watcher, &TestStatusNotifierWatcher::itemRegistered, this,
                [this, identifier, &watcher, &firstPictures](const QString& service) {
                    // The signal comes for each item that registers, so the name picks out this
                    // host's own. Only the first picture is kept: a later registration could read
                    // one that was drawn too late.
                    if (service == item_.serviceName() && !firstPictures.contains(identifier)) {
                        firstPictures.insert(identifier, watcher.iconPixmap(service));
                    }
                });
    }

    // The overrides pass their calls on to the wrapped item, so what is read over the bus is the
    // answer of a real item.
    void setPicture(StatusItemPicture picture) override { item_.setPicture(std::move(picture)); }
    void setTitle(const QString& title) override { item_.setTitle(title); }
    void setLabel(const QString& label) override { item_.setLabel(label); }
    void setToolTip(const QString& title, const QString& description) override { item_.setToolTip(title, description); }
    void setVisible(bool visible) override { item_.setVisible(visible); }
    bool isVisible() const override { return item_.isVisible(); }
    void setMenu(MenuSource source) override { item_.setMenu(std::move(source)); }

  private:
    StatusNotifierItem item_;
};

// An icon that could not be read is read again when the plugin sends its item again,
// the same data included: a script that writes its icon after naming it sees it shown,
// also when the folder's watch read the file while it was still empty.
TEST_F(MenuBarControllerTest, AMissingIconShowsOnceTheFileExists) {
    // The first case sends identical data through the service and publishes no new state. The
    // second changes the jsID but not the icon's name, and publishes the state as well. Either way
    // the icon has to be read again.
    const struct {
        const char* identifier;
        std::function<void(MenuBarService&, MenuBarData)> sendAgain;
    } cases[] = {
        {"resent", [](MenuBarService& service,
                      const MenuBarData& data) { service.update(data, "resent").subscribe([](const rx::Unit&) {}); }},
        {"renamed",
         [](MenuBarService& service, MenuBarData data) {
             data.jsID = "another";
             service.update(data, "renamed").subscribe([](const rx::Unit&) {});
             service.state.accept({true, {{"renamed", data}}});
         }},
    };
    for (const auto& example : cases) {
        SCOPED_TRACE(example.identifier);
        QTemporaryDir folder;
        MenuBarData data;
        data.plugin = std::make_shared<const WPlugin>(PluginRow(example.identifier).folder(folder.path()).store());
        // The name is relative to the plugin's folder, where no such file exists yet.
        data.icon = "later.png";
        service.update(data, example.identifier).subscribe([](const rx::Unit&) {});
        service.state.accept({true, {{example.identifier, data}}});
        // Waiting runs the event loop for up to five seconds. The item has to become visible
        // although there is no icon to draw.
        ASSERT_TRUE(QTest::qWaitFor([&] { return host(example.identifier)->isVisible(); }, 5000));
        EXPECT_TRUE(host(example.identifier)->images().isEmpty()) << "no icon: nothing to show";

        QFile file(folder.filePath("later.png"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(pngBytes(16, 16)) > 0);
        // QFile buffers what it writes, so the file is closed before the data is sent again; until
        // then a reader could find it empty.
        file.close();
        example.sendAgain(service, data);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !host(example.identifier)->images().isEmpty(); }, 5000));
    }
    service.clearData({"resent", "renamed"});
}

TEST_F(MenuBarControllerTest, PanelsFindEachItemsPictureTheMomentItRegisters) {
    // A bus of its own keeps the test away from the panel and the items of the session it runs in.
    PrivateBus bus;
    ASSERT_FALSE(bus.address().isEmpty());
    TestStatusNotifierWatcher watcher(bus.address());
    // The watcher runs before the controller below is made, so that the items find it when they
    // register.
    ASSERT_TRUE(watcher.start());
    QHash<QString, sni::Pixmaps> firstPictures;
    // The fixture's controller follows the same service and goes on making fakes; this second one
    // puts the same state on the private bus. It is declared after the watcher and the map, so its
    // hosts are destroyed before what they refer to.
    MenuBarController onPanel{service, MenuServices::live(), [&](const QString& identifier) {
                                  return std::make_unique<ReadAtRegistration>(identifier, bus.address(), watcher,
                                                                              firstPictures);
                              }};
    // A plugin that shows its manifest's icon alone: its item registers once the icon is read.
    QTemporaryDir folder;
    QFile icon(folder.filePath("menuBarIcon.svg"));
    ASSERT_TRUE(icon.open(QIODevice::WriteOnly));
    icon.write(R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16"><circle cx="8" cy="8" r="7"/></svg>)");
    icon.close();
    MenuBarData iconOnly;
    iconOnly.plugin = std::make_shared<const WPlugin>(
        PluginRow("icon.only").folder(folder.path()).menuBarIcon("menuBarIcon.svg").store());
    service.state.accept({true, {pluginItem("one", "First"), {"icon.only", iconOnly}}});
    // Three items: the application's, "one" and "icon.only". The last registers late, so the test
    // has to wait for the full number before it looks at the pictures.
    ASSERT_TRUE(QTest::qWaitFor([&] { return watcher.items().size() == 3; }, 5000)) << "every item registered";
    for (const QString& identifier : {kApp, QStringLiteral("one"), QStringLiteral("icon.only")}) {
        // The factory is given identifiers with this prefix, so the pictures are filed under the
        // longer name.
        const QString name = QStringLiteral("app.tavo.menuBar.") + identifier;
        // Looking up a missing key gives an empty value, so this check comes first: it tells an
        // item whose registration was never seen from one that registered without a picture.
        ASSERT_TRUE(firstPictures.contains(name)) << identifier.toStdString();
        EXPECT_FALSE(firstPictures.value(name).isEmpty()) << identifier.toStdString();
    }
}

}  // namespace
