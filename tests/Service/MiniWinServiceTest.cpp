/*
 * Checks MiniWinService against plugin rows in a temporary database: the place a new item gets,
 * what an update stores and publishes, and how a move renumbers a tab. A test opens its
 * TempDatabase first, then stores plugins and sends items through send(), which has its answer
 * when it returns. The service writes the row at once but queues the publication, so drainMain()
 * has to run before the recorded batches are compared with the WMiniWin rows. Moves differ: they
 * publish before they return. RecordedService collects both streams, while rowOf() and tabOrder()
 * read the stored side.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "DataModel/MainDB.h"
#include "DataModel/Surface.h"
#include "DataModel/WMiniWin.h"
#include "Plugin/JSEngine/JSPluginCenter.h"
#include "Service/MiniWinService.h"
#include "Service/PluginService.h"
#include "support/DrainMain.h"
#include "support/LogCapture.h"
#include "support/PluginRow.h"
#include "support/TempDatabase.h"

using MiniWinData = SurfaceData::MiniWinData;

namespace {

// The jsID is the same for all items made here, so two of them differ in their title alone and the
// same title means the same content.
MiniWinData item(const QString& title) {
    MiniWinData data;
    data.jsID = "row";
    data.title = title;
    return data;
}

// Returns the error of the update, or nothing on success. The handlers write to locals of this
// call, so the update has to answer before subscribe() returns.
std::optional<VxError> send(MiniWinService& service, const MiniWinData& data, const QString& identifier,
                            bool noUpdateEmits = false, const SurfaceWriter& writer = {}) {
    std::optional<VxError> failure;
    int values = 0;
    service.update(data, identifier, noUpdateEmits, writer)
        .subscribe([&](const rx::Unit&) { ++values; }, [&](const VxError& error) { failure = error; });
    // One value on success, none on failure. An update that ends without value or error fails here
    // too: 0 values where 1 is expected.
    EXPECT_EQ(values, failure ? 0 : 1);
    return failure;
}

// The plugin must have been stored, as its dbID is dereferenced. The result is empty as long as no
// item was stored for the plugin.
std::optional<WMiniWin> rowOf(const WPlugin& plugin) {
    return WMiniWin::findOne({.where = WMiniWin::col(u"pluginID") == *plugin.dbID});
}

// The plugins' identifiers in the order of their rows' places.
QStringList tabOrder(const QList<WPlugin>& plugins) {
    // Each plugin needs a stored item, since rowOf() is dereferenced unchecked.
    QList<std::pair<qint64, QString>> places;
    for (const WPlugin& plugin : plugins) places.append({rowOf(plugin)->miniIndex, plugin.identifier});
    // Equal places keep the order of the given list, so the caller's order decides which result a
    // tie gives.
    std::stable_sort(places.begin(), places.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList order;
    for (const auto& place : places) order.append(place.second);
    return order;
}

// A service of the test's own, with what it publishes recorded.
struct RecordedService {
    // Setup comes before the subscriptions, so what it publishes while it runs is not recorded.
    // Both handlers hold this, so the object has to stay where it was made.
    RecordedService() {
        service.setup().subscribe([](const bool&) {});
        bag.add(service.miniWinChanges.asObservable().subscribe(
            [this](const DBEventBatch<MiniWinData>& batch) { changes.append(batch); }));
        bag.add(service.miniWinUpdated.asObservable().subscribe(
            [this](const QList<MiniWinData>& list) { updates.append(list); }));
        updates.clear();  // the relay's replay on subscription
    }
    // Queued publications refer to the service: let them run before it goes.
    ~RecordedService() { drainMain(); }

    // Built on the shared plugin service, so a test can reach it by publishing on
    // PluginService::shared().pluginChanges.
    MiniWinService service{{PluginService::shared(), JSPluginCenter::shared(), MainDB::shared()}};
    QList<DBEventBatch<MiniWinData>> changes;
    QList<QList<MiniWinData>> updates;
    // Declared last and so destroyed first: the subscriptions end before the lists they append to
    // and the service they listen to.
    rx::DisposeBag bag;
};

}  // namespace

TEST(MiniWinService, aNewItemsFirstPlaceComesFromOnboardingElseFromTheCountOfItsCategory) {
    const auto lists = [](QList<OOBEList> inForce) -> MiniWinOrder::OnboardingSource {
        return [inForce] { return inForce; };
    };
    // In these lists target stands at index 2 under quick and is missing under news, so one source
    // serves the listed and the unlisted cases.
    const auto quickAndNews = lists({{"news", {"other"}}, {"quick", {"x", "y", "target"}}});
    struct Case {
        const char* name;
        MiniWinOrder::OnboardingSource onboarding;
        std::optional<QString> category;
        std::optional<QString> defaultCategory;
        QList<std::optional<QString>> otherCategories;
        qint64 expected;
    };
    // A listed item takes its index in the first list of its category. Otherwise the plugin rows
    // with that category are counted, the target's own included: two other news rows and the
    // target give 3. With just a default category the target's column is null and does not count,
    // so two quick rows give 2. The default "Quick" matches the list named "quick", so case does
    // not matter there.
    const Case cases[] = {
        {"listed in its category", quickAndNews, "quick", {}, {}, 2},
        {"first list of the category counts",
         lists({{"quick", {"target"}}, {"quick", {"x", "target"}}}),
         "quick",
         {},
         {},
         0},
        {"unlisted: count of the category column", quickAndNews, "news", {}, {"news", "news", "quick"}, 3},
        {"listed under another category only", lists({{"fav", {"target"}}}), "quick", {}, {"quick"}, 2},
        {"default category listed", quickAndNews, {}, "Quick", {}, 2},
        {"default category unlisted", {}, {}, "Quick", {"quick", "quick", std::nullopt}, 2},
        {"no category at all is fav", {}, {}, {}, {"fav", "news"}, 1},
    };
    for (const Case& c : cases) {
        // A new database for each case, as rows left from the case before would raise the counts.
        TempDatabase database;
        int n = 0;
        // These plugins get no items: the expected counts come from the plugin rows alone.
        for (const auto& category : c.otherCategories)
            miniPluginRow(QString("other%1").arg(n++)).category(category).store();
        const WPlugin target = miniPluginRow("target").category(c.category).defaultCategory(c.defaultCategory).store();
        RecordedService recorded;
        // Set before the item is sent, because the place is decided when the first item is stored.
        // An empty source leaves the count to decide.
        recorded.service.setOnboardingSource(c.onboarding);
        ASSERT_FALSE(send(recorded.service, item("T"), "target")) << c.name;
        EXPECT_EQ(rowOf(target)->miniIndex, c.expected) << c.name;
    }
}

TEST(MiniWinService, updatesReplaceThePluginsOneItemAndPublishOnlyChanges) {
    TempDatabase database;
    const WPlugin plugin = miniPluginRow("com.example.a").category("fav").store();
    RecordedService recorded;
    MiniWinService& service = recorded.service;

    ASSERT_FALSE(send(service, item("first"), plugin.identifier));
    EXPECT_TRUE(recorded.changes.isEmpty());  // published on the main thread, after the call
    drainMain();
    // The row as first stored is the measure for the later updates: they have to keep its miniID
    // and its place.
    const std::optional<WMiniWin> row = rowOf(plugin);
    ASSERT_TRUE(row);
    ASSERT_EQ(recorded.changes.size(), 1);
    ASSERT_EQ(recorded.changes[0].size(), 1);
    const DBEvent<MiniWinData>& added = recorded.changes[0][0];
    EXPECT_EQ(added.kind, DBEvent<MiniWinData>::Kind::added);
    EXPECT_EQ(added.obj->miniID, row->miniID);  // found by a move at once
    EXPECT_EQ(added.obj->miniIndex, row->miniIndex);
    EXPECT_EQ(added.obj->pluginID, plugin.dbID);
    EXPECT_EQ(added.obj->plugin->identifier, plugin.identifier);
    ASSERT_EQ(recorded.updates.size(), 1);
    EXPECT_EQ(std::count_if(recorded.updates[0].begin(), recorded.updates[0].end(),
                            [&](const MiniWinData& listed) { return listed.miniID == row->miniID; }),
              1);

    ASSERT_FALSE(send(service, item("second"), plugin.identifier));
    drainMain();
    ASSERT_EQ(recorded.changes.size(), 2);
    const DBEvent<MiniWinData>& updated = recorded.changes[1][0];
    EXPECT_EQ(updated.kind, DBEvent<MiniWinData>::Kind::updated);
    // An update of the content names no keys, unlike a move, which names miniIndex.
    EXPECT_TRUE(updated.keys.isEmpty());
    EXPECT_EQ(updated.obj->title, "second");
    EXPECT_EQ(updated.obj->miniID, row->miniID);
    EXPECT_EQ(updated.obj->miniIndex, row->miniIndex);
    // The second item took over the row of the first instead of adding one.
    EXPECT_EQ(WMiniWin::count(), 1);

    ASSERT_FALSE(send(service, item("second"), plugin.identifier));  // same content
    drainMain();
    EXPECT_EQ(recorded.changes.size(), 2);

    // Cleared to nothing: the row holds no content either, yet the item changed.
    ASSERT_FALSE(send(service, MiniWinData{}, plugin.identifier));
    drainMain();
    ASSERT_EQ(recorded.changes.size(), 3);
    EXPECT_EQ(recorded.changes[2][0].obj->title, "");

    // Stored quietly: held at once (the same item sent again is no change), nothing published.
    ASSERT_FALSE(send(service, item("quiet"), plugin.identifier, true));
    ASSERT_FALSE(send(service, item("quiet"), plugin.identifier));
    drainMain();
    EXPECT_EQ(recorded.changes.size(), 3);
    // One list went out with each of the three published changes and none for the quiet item.
    EXPECT_EQ(recorded.updates.size(), 3);

    // A plugin's first item sent quietly gets its row as well, but no added event is published for
    // it.
    const WPlugin other = miniPluginRow("com.example.b").category("fav").store();
    ASSERT_FALSE(send(service, item("quiet first"), other.identifier, true));
    drainMain();
    EXPECT_TRUE(rowOf(other));
    EXPECT_EQ(recorded.changes.size(), 3);
}

// A reloaded plugin's old engine may still send while its successor runs: its change posted
// before it was replaced is dropped where it lands, what it sends after is not held, and both
// read to it as taken.
TEST(MiniWinService, itemsOfAReplacedWriterAreDroppedAlsoWhenTheirChangeLandsLater) {
    TempDatabase database;
    const WPlugin plugin = miniPluginRow("com.example.replaced").category("fav").store();
    RecordedService recorded;
    MiniWinService& service = recorded.service;
    // The writer asks this flag whenever it is checked, so a change already queued can lose its
    // writer between send() and drainMain().
    auto current = std::make_shared<std::atomic<bool>>(true);
    const SurfaceWriter oldEngine([current] { return current->load(); });

    ASSERT_FALSE(send(service, item("old"), plugin.identifier, false, oldEngine));
    *current = false;  // replaced before its change reached the main thread
    drainMain();
    EXPECT_TRUE(recorded.changes.isEmpty());

    // Now the writer is replaced before the call. The sender still gets a success, but the item is
    // not held.
    ASSERT_FALSE(send(service, item("old unloading"), plugin.identifier, false, oldEngine));
    drainMain();
    EXPECT_TRUE(recorded.changes.isEmpty());

    // The successor's item differs from the one held: the old engine's late one was not held.
    ASSERT_FALSE(send(service, item("old"), plugin.identifier, false, SurfaceWriter([] { return true; })));
    // Had "old unloading" been held, "old" would differ from it and be published here.
    drainMain();
    EXPECT_TRUE(recorded.changes.isEmpty()) << "the same content as the last item held";
    ASSERT_FALSE(send(service, item("new"), plugin.identifier, false, SurfaceWriter([] { return true; })));
    drainMain();
    ASSERT_EQ(recorded.changes.size(), 1);
    EXPECT_EQ(recorded.changes[0][0].obj->title, "new");
}

TEST(MiniWinService, updatesForUnknownPluginsFailAndStoreNothing) {
    TempDatabase database;
    RecordedService recorded;
    const std::optional<VxError> failure = send(recorded.service, item("T"), "com.example.nobody");
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), VxError::Kind::db);
    EXPECT_EQ(failure->message(), "No plugin found for com.example.nobody");
    // Lets a queued publication arrive before the list is checked; without it the check for no
    // changes would prove nothing.
    drainMain();
    EXPECT_EQ(WMiniWin::count(), 0);
    EXPECT_TRUE(recorded.changes.isEmpty());
}

TEST(MiniWinService, movesRenumberTheEnabledRowsOfTheItemsTab) {
    // The index names a gap in the order before the move. Moving a to 2 puts it in front of c,
    // where it ends at place 1: b, a, c, d. With four rows 4 is the gap behind the last one. An
    // index outside 0 to 4, such as 9 or -1, leaves the order as it is.
    const std::tuple<const char*, qint64, QStringList> cases[] = {
        {"a", 2, {"b", "a", "c", "d"}}, {"a", 4, {"b", "c", "d", "a"}},  {"a", 0, {"a", "b", "c", "d"}},
        {"a", 9, {"a", "b", "c", "d"}}, {"a", -1, {"a", "b", "c", "d"}}, {"d", 0, {"d", "a", "b", "c"}},
        {"c", 1, {"a", "c", "b", "d"}},
    };
    for (const auto& [moved, index, expected] : cases) {
        TempDatabase database;
        RecordedService recorded;
        QList<WPlugin> tab;
        for (const char* name : {"a", "b", "c", "d"}) {
            // Plugin and item are stored in turn, so the tab starts in the order a, b, c, d.
            tab.append(miniPluginRow(name).category("fav").store());
            ASSERT_FALSE(send(recorded.service, item(name), name));
        }
        const WPlugin other = miniPluginRow("e").category("news").store();
        ASSERT_FALSE(send(recorded.service, item("e"), "e"));
        const qint64 otherPlace = rowOf(other)->miniIndex;
        // The publications of the five sends have to arrive before the list is cleared, or they
        // would be counted with the move's.
        drainMain();
        recorded.changes.clear();

        // A move to an index out of range is accepted as well, though it changes no order.
        EXPECT_TRUE(recorded.service.moveMiniWin(moved, index)) << moved << index;
        EXPECT_EQ(tabOrder(tab), expected) << moved << index;
        // The places are rewritten as 0 to 3 without gaps, also when the order stays the same.
        for (const WPlugin& plugin : tab) EXPECT_EQ(rowOf(plugin)->miniIndex, expected.indexOf(plugin.identifier));
        EXPECT_EQ(rowOf(other)->miniIndex, otherPlace);
        // Published at once, on the caller's thread.
        ASSERT_EQ(recorded.changes.size(), 1);
        EXPECT_EQ(recorded.changes[0][0].keys, QStringList{"miniIndex"});
    }
}

TEST(MiniWinService, aMoveRenumbersTiesAndGapsInSelectOrder) {
    TempDatabase database;
    RecordedService recorded;
    QList<WPlugin> tab;
    for (const char* name : {"a", "b", "c"}) {
        tab.append(miniPluginRow(name).category("quick").store());
        ASSERT_FALSE(send(recorded.service, item(name), name));
    }
    // Written past the service: a and b share place 0, and c stands at 5 with a gap before it.
    const qint64 places[] = {0, 0, 5};
    for (int i = 0; i < tab.size(); ++i) {
        WMiniWin row = *rowOf(tab[i]);
        row.miniIndex = places[i];
        ASSERT_TRUE(WMiniWin::update(row, {"miniIndex"}, {.where = WMiniWin::col(u"miniID") == row.miniID}));
    }
    // For c, 3 is the gap behind itself, so the order stays and just the renumbering shows: 0, 0,
    // 5 become 0, 1, 2, with a still before b.
    ASSERT_TRUE(recorded.service.moveMiniWin("c", 3));
    EXPECT_EQ(rowOf(tab[0])->miniIndex, 0);
    EXPECT_EQ(rowOf(tab[1])->miniIndex, 1);
    EXPECT_EQ(rowOf(tab[2])->miniIndex, 2);
}

TEST(MiniWinService, movesAreRefusedForItemsOutsideTheEnabledRowsOfTheirTab) {
    TempDatabase database;
    RecordedService recorded;
    miniPluginRow("enabled").category("fav").store();
    const WPlugin disabled = miniPluginRow("disabled").category("fav").enabled(false).store();
    ASSERT_FALSE(send(recorded.service, item("x"), "enabled"));
    // A disabled plugin can still store an item. It is the move that leaves it out.
    ASSERT_FALSE(send(recorded.service, item("y"), "disabled"));
    const qint64 place = rowOf(disabled)->miniIndex;
    drainMain();
    recorded.changes.clear();

    LogCapture log;
    // An unknown plugin and a disabled one are refused alike, with the same message.
    EXPECT_FALSE(recorded.service.moveMiniWin("nobody", 0));
    EXPECT_FALSE(recorded.service.moveMiniWin("disabled", 0));
    EXPECT_EQ(log.errors(), QStringList({"No mini win data found for nobody", "No mini win data found for disabled"}));
    EXPECT_EQ(rowOf(disabled)->miniIndex, place);
    EXPECT_TRUE(recorded.changes.isEmpty());
}

TEST(MiniWinService, aCategoryChangeRefreshesTheItemSoThatItMovesFirstInItsNewTab) {
    TempDatabase database;
    RecordedService recorded;
    QList<WPlugin> news;
    for (const char* name : {"n1", "n2"}) {
        news.append(miniPluginRow(name).category("news").store());
        ASSERT_FALSE(send(recorded.service, item(name), name));
    }
    WPlugin moved = miniPluginRow("f1").category("fav").store();
    ASSERT_FALSE(send(recorded.service, item("f1"), "f1"));
    drainMain();
    recorded.updates.clear();

    // A plugin that does not show in the mini window changes nothing here.
    WPlugin elsewhere = miniPluginRow("menu-only").category("fav").store();
    // The menubar is the one surface left, which takes the plugin out of the mini window.
    elsewhere.displayOn = static_cast<qint64>(Surface::menubar);
    PluginService::shared().pluginChanges.onNext({DBEvent<WPlugin>::updated(elsewhere, {"enabled"})});
    EXPECT_TRUE(recorded.updates.isEmpty());

    moved.category = "news";
    // The row is written directly, so the event that tells the service about it has to be
    // published by hand, and after the write.
    ASSERT_TRUE(WPlugin::update(moved, {"category"}, {.where = WPlugin::col(u"dbID") == moved.dbID}));
    PluginService::shared().pluginChanges.onNext({DBEvent<WPlugin>::updated(moved, {"category"})});
    // No drainMain() comes before this check: the refreshed list goes out while the event is being
    // handled.
    EXPECT_EQ(recorded.updates.size(), 1);

    ASSERT_TRUE(recorded.service.moveMiniWin("f1", 0));
    // The list given here has f1 last, so a tie with n1 would put n1 first and fail.
    EXPECT_EQ(tabOrder({news[0], news[1], moved}), QStringList({"f1", "n1", "n2"}));
}
