/*
 * Plays the panel's side of a menu exported over D-Bus. The fixture shows a status item on a
 * private bus, and the tests call the menu's methods through the watcher and compare the replies,
 * the signals and the counts of chosen actions. Entries are addressed by numbers given depth
 * first: 0 is the root, 1 the header, 2 Debug inside it, 3 the separator, 4 Refresh, 5 Website, 6
 * Fav and 7 Quit; 99 stands for an unknown entry. Changing a field of the fixture changes the menu
 * the next time it is built.
 */
#include <gtest/gtest.h>

#include <QDBusObjectPath>
#include <QSignalSpy>
#include <QTest>

#include "Platform/StatusNotifierItem.h"
#include "support/PrivateBus.h"
#include "support/TestStatusNotifierWatcher.h"

namespace {

constexpr int kWaitMs = 5000;

QVariantList arguments(const QDBusMessage& reply) { return reply.arguments(); }

// A plugin's menu in small: a header with a submenu, a separator, a disabled
// entry, a checked entry and one with a shortcut. Entries count their choices.
class DBusMenuExporterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
        ASSERT_TRUE(watcher.start());
        item.setMenu([this] { return menu(); });
        item.setVisible(true);
        // The item registers over the bus, so it is not known at once; the tests need its service
        // name to be listed before they call its menu.
        ASSERT_TRUE(QTest::qWaitFor([&] { return watcher.items() == QStringList{item.serviceName()}; }, kWaitMs));
    }

    // Builds the entries anew from the fixture's current fields on every call, which is how a test
    // alters the menu between two openings.
    MenuEntries menu() {
        MenuEntries entries;
        MenuEntry header{.text = "Weather_Now 1.0", .hasSubmenu = true};
        header.submenu.push_back({.text = "&Debug", .activate = [this] { ++chosen["Debug"]; }});
        entries.push_back(std::move(header));
        entries.push_back({.separator = true});
        entries.push_back({.text = refreshTitle, .activate = [this] { ++chosen["Refresh"]; }});
        entries.push_back({.text = "Website", .enabled = false, .activate = [this] { ++chosen["Website"]; }});
        entries.push_back({.text = "Fav", .toggle = MenuEntry::Toggle::checkmark, .checked = true});
        entries.push_back({.text = "Quit", .shortcut = QKeySequence(Qt::CTRL | Qt::Key_Q)});
        // Added at the end, so the entries before it keep their positions.
        if (withExtraEntry) entries.push_back({.text = "Extra"});
        return entries;
    }

    QDBusMessage call(const QString& method, const QVariantList& args) const {
        return watcher.callMenu(item.serviceName(), method, args);
    }

    // Declared first because the watcher and the item take its address when they are built; being
    // destroyed in reverse order, they are also gone before the bus is.
    PrivateBus bus;
    TestStatusNotifierWatcher watcher{bus.address()};
    StatusNotifierItem item{QStringLiteral("app.tavo.plugin.weather"), bus.address()};
    QString refreshTitle = "Refresh";
    bool withExtraEntry = false;
    // Indexing a name that was never chosen adds it with a count of 0, so the checks can ask for
    // any entry.
    std::map<QString, int> chosen;
};

TEST_F(DBusMenuExporterTest, PanelReadsTheLayoutWithItsStates) {
    EXPECT_EQ(watcher.itemProperty(item.serviceName(), "Menu").value<QDBusObjectPath>().path(), "/MenuBar");

    const dbusmenu::LayoutItem root = watcher.menuLayout(item.serviceName());
    EXPECT_EQ(root.id, 0);
    EXPECT_EQ(root.properties.value("children-display"), "submenu");
    ASSERT_EQ(root.children.size(), 6);
    const dbusmenu::LayoutItem& header = root.children[0];
    // Compares the whole map, so a default such as "enabled" being true must not be sent. The
    // underscore is doubled because a single one marks the access key.
    EXPECT_EQ(header.properties, QVariantMap({{"label", "Weather__Now 1.0"}, {"children-display", "submenu"}}));
    ASSERT_EQ(header.children.size(), 1);
    EXPECT_EQ(header.children[0].properties, QVariantMap({{"label", "_Debug"}}));
    EXPECT_EQ(root.children[1].properties, QVariantMap({{"type", "separator"}}));
    EXPECT_EQ(root.children[2].properties, QVariantMap({{"label", "Refresh"}}));
    EXPECT_EQ(root.children[3].properties.value("enabled"), false);
    EXPECT_EQ(root.children[4].properties.value("toggle-type"), "checkmark");
    EXPECT_EQ(root.children[4].properties.value("toggle-state"), 1);
    // A nested list inside a variant arrives still packed as a QDBusArgument, so it has to be cast
    // before it can be compared.
    EXPECT_EQ(qdbus_cast<dbusmenu::Shortcut>(root.children[5].properties.value("shortcut").value<QDBusArgument>()),
              dbusmenu::Shortcut({{"Control", "Q"}}));

    QList<int> ids;
    for (const dbusmenu::LayoutItem& child : root.children) ids << child.id;
    EXPECT_EQ(ids, QList<int>({1, 3, 4, 5, 6, 7})) << "numbered depth first, the submenu's entry included";

    // One level, labels only, from the header down.
    const QDBusMessage shallow = call("GetLayout", {1, 0, QStringList{"label"}});
    const auto headerOnly = qdbus_cast<dbusmenu::LayoutItem>(arguments(shallow).value(1).value<QDBusArgument>());
    EXPECT_EQ(headerOnly.properties, QVariantMap({{"label", "Weather__Now 1.0"}}));
    EXPECT_TRUE(headerOnly.children.isEmpty());

    const QDBusMessage group =
        call("GetGroupProperties", {QVariant::fromValue(QList<int>{4, 5, 99}), QStringList{"label"}});
    const auto properties = qdbus_cast<dbusmenu::ItemPropertiesList>(arguments(group).value(0).value<QDBusArgument>());
    ASSERT_EQ(properties.size(), 2) << "an unknown entry is left out";
    EXPECT_EQ(properties[0].id, 4);
    EXPECT_EQ(properties[1].properties, QVariantMap({{"label", "Website"}}));

    const QDBusMessage label = call("GetProperty", {4, QString("label")});
    EXPECT_EQ(arguments(label).value(0).value<QDBusVariant>().variant(), "Refresh");

    // Asking for a single unknown entry is an error, unlike the group call above, which just skips
    // it. The depth of -1 asks for all levels.
    for (const auto& [method, args] : std::vector<std::pair<QString, QVariantList>>{
             {"GetLayout", {99, -1, QStringList()}}, {"GetProperty", {99, QString("label")}}, {"AboutToShow", {99}}}) {
        EXPECT_EQ(call(method, args).type(), QDBusMessage::ErrorMessage) << method.toStdString();
    }
}

TEST_F(DBusMenuExporterTest, ClickedEntryRunsItsActionOnce) {
    // The arguments follow the protocol's order: entry, event type, data and a timestamp, which
    // must be unsigned to match the method's signature.
    const auto event = [&](int id, const QString& type) {
        return call("Event", {id, type, QVariant::fromValue(QDBusVariant(QString())), 0u});
    };
    // Hovering is answered like any event but must not run the action: Refresh ends this test at
    // 2, one for each of its two clicks.
    EXPECT_EQ(event(4, "hovered").type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(event(4, "clicked").type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(event(2, "clicked").type(), QDBusMessage::ReplyMessage) << "the entry in the submenu";
    event(5, "clicked");  // disabled
    EXPECT_EQ(event(99, "clicked").type(), QDBusMessage::ErrorMessage);
    // The test polls for the counts because a reply to the click does not prove that the action
    // has already run.
    ASSERT_TRUE(QTest::qWaitFor([&] { return chosen["Refresh"] == 1 && chosen["Debug"] == 1; }, kWaitMs));

    // An unknown entry does not spoil the group: its number comes back in the reply, while the
    // click on entry 4 still counts.
    dbusmenu::EventList events{{4, "clicked", QDBusVariant(QString()), 0}, {99, "clicked", QDBusVariant(QString()), 0}};
    const QDBusMessage grouped = call("EventGroup", {QVariant::fromValue(events)});
    EXPECT_EQ(qdbus_cast<QList<int>>(arguments(grouped).value(0).value<QDBusArgument>()), QList<int>({99}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return chosen["Refresh"] == 2; }, kWaitMs));
    // Lets actions that are still queued run first, so that a count of 0 is not just one read too
    // early.
    QCoreApplication::processEvents();
    EXPECT_EQ(chosen["Website"], 0) << "a disabled entry does nothing";
    EXPECT_EQ(chosen["Debug"], 1);
}

TEST_F(DBusMenuExporterTest, OpeningBuildsTheMenuAgainAndTellsWhatChanged) {
    QSignalSpy layouts(&watcher, &TestStatusNotifierWatcher::menuLayoutUpdated);
    QSignalSpy properties(&watcher, &TestStatusNotifierWatcher::menuPropertiesUpdated);
    QSignalSpy opening(&item, &StatusItemHost::menuOpening);
    uint revision = 0;
    // Reads the layout's revision as the starting point for the comparison at the end.
    watcher.menuLayout(item.serviceName(), &revision);

    EXPECT_EQ(call("AboutToShow", {0}).arguments().value(0), false) << "nothing changed";
    EXPECT_EQ(opening.size(), 1);

    refreshTitle = "Refresh now";
    // A new title keeps the same set of entries, so the panel is told only the changed property of
    // entry 4 and need not read the layout again.
    EXPECT_EQ(call("AboutToShow", {0}).arguments().value(0), true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !properties.isEmpty(); }, kWaitMs));
    const auto updated = properties.first().at(1).value<dbusmenu::ItemPropertiesList>();
    ASSERT_EQ(updated.size(), 1);
    EXPECT_EQ(updated.first().id, 4);
    EXPECT_EQ(updated.first().properties, QVariantMap({{"label", "Refresh now"}}));
    EXPECT_TRUE(layouts.isEmpty()) << "the same entries: no new layout";

    withExtraEntry = true;
    // The reply holds two lists: the entries whose menu needs an update, then those that are
    // unknown.
    const QDBusMessage grouped = call("AboutToShowGroup", {QVariant::fromValue(QList<int>{0, 99})});
    EXPECT_EQ(qdbus_cast<QList<int>>(grouped.arguments().value(0).value<QDBusArgument>()), QList<int>({0}));
    EXPECT_EQ(qdbus_cast<QList<int>>(grouped.arguments().value(1).value<QDBusArgument>()), QList<int>({99}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !layouts.isEmpty(); }, kWaitMs));
    // The revision was read before the title changed, so a rise of exactly one shows that the new
    // title did not raise it and the extra entry did. The 0 below is the root, under which the
    // layout changed.
    EXPECT_EQ(layouts.first().at(1).toUInt(), revision + 1);
    EXPECT_EQ(layouts.first().at(2).toInt(), 0);
    uint newRevision = 0;
    EXPECT_EQ(watcher.menuLayout(item.serviceName(), &newRevision).children.size(), 7);
    EXPECT_EQ(newRevision, revision + 1);
}

}  // namespace
