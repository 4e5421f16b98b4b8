/*
 * Follows an item from a plugin's script through the mini-window module into MiniWinService and
 * its WMiniWin row, and follows clicks and switch changes back to the script. Most tests run the
 * same fixture folder under identifiers of their own, so plugins with identical scripts and item
 * IDs can be told apart only by plugin. An item is listed only while its plugin's engine runs, but
 * its row, which holds its place in the tab, stays in the database. Each test opens its own
 * temporary database and stores the plugin rows before running the scripts.
 */
#include <gtest/gtest.h>

#include "DataModel/WMiniWin.h"
#include "Plugin/JSEngine/Handler/LongTexts.h"
#include "Plugin/JSEngine/ScriptTestSupport.h"
#include "Plugin/SurfaceData/ShownText.h"
#include "Service/MiniWinService.h"
#include "Util/NotificationCenter.h"
#include "Util/VxAppNotifications.h"
#include "support/LogCapture.h"
#include "support/PluginRow.h"
#include "support/TempDatabase.h"

using namespace scripttest;
using MiniWinData = SurfaceData::MiniWinData;

namespace {

// The identifier of the row made straight from the fixture folder; the tests that use
// miniPluginRow choose their own.
const QString kCounterID = "com.example.mini-counter";

// Searches the service's whole list and gives a copy of the plugin's item, or nothing when it is
// not listed, so calling it again after an event is what shows the new state.
std::optional<MiniWinData> listed(const QString& identifier) {
    for (const MiniWinData& item : MiniWinService::shared().allMiniWinData()) {
        if (item.plugin->identifier == identifier) return item;
    }
    return std::nullopt;
}

void post(const QString& name, const QVariantMap& userInfo) {
    NotificationCenter::defaultCenter().post(name, userInfo);
}

}  // namespace

TEST(MiniWindowHandler, aScriptsItemIsListedWithItsRowsPlace) {
    TempDatabase database;
    ASSERT_TRUE(WPlugin::createOrUpdate(fixture("mini-window")));
    auto engine = runPlugin(liveModules(), kCounterID, fixture("mini-window"));
    ASSERT_TRUE(engine);

    const std::optional<MiniWinData> item = listed(kCounterID);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->jsID, "counter");
    EXPECT_EQ(item->title, "Clicks");
    EXPECT_EQ(item->detail, "0");
    EXPECT_EQ(item->onClickID, "count");
    ASSERT_TRUE(item->accessory);
    EXPECT_EQ(item->accessory->isOn, false);
    // No condition is needed: the database is new and one plugin has sent one item, so this is
    // that item's row.
    const std::optional<WMiniWin> row = WMiniWin::findOne();
    ASSERT_TRUE(row);
    EXPECT_EQ(item->miniID, row->miniID);
    EXPECT_EQ(item->miniIndex, row->miniIndex);

    // Without a running engine the item is not listed; its row stays.
    stopPlugin(kCounterID);
    EXPECT_FALSE(listed(kCounterID));
    EXPECT_EQ(WMiniWin::count(), 1);
}

TEST(MiniWindowHandler, clicksAndSwitchChangesReachOnlyTheirOwnPlugin) {
    TempDatabase database;
    const QString first = "mini.events.first";
    const QString second = "mini.events.second";
    // Both plugins sit in the same category and run the same script, so both items are called
    // "counter" and the plugin ID alone decides who hears an event.
    miniPluginRow(first).category("quick").store();
    miniPluginRow(second).category("quick").store();
    auto firstEngine = runPlugin(liveModules(), first, fixture("mini-window"));
    auto secondEngine = runPlugin(liveModules(), second, fixture("mini-window"));
    ASSERT_TRUE(firstEngine && secondEngine);

    using namespace VxAppNotification;
    post(miniWinClicked, {{miniWinKeyPluginID, first}, {miniWinKeyUniqueID, "counter"}});
    EXPECT_EQ(eval(*firstEngine, "JSON.stringify(heard)"), R"(["click"])");
    EXPECT_EQ(eval(*secondEngine, "JSON.stringify(heard)"), "[]");
    EXPECT_EQ(listed(first)->detail, "1");  // the script answered the click with a new item
    EXPECT_EQ(listed(second)->detail, "0");

    // Missing or mistyped keys fire nothing.
    post(miniWinSwitchChanged, {{miniWinKeyPluginID, second}, {miniWinKeyUniqueID, "counter"}});
    // The item's ID has to be a string and the switch state a boolean: neither 7 nor "yes" is
    // converted, although the rest of each notification is right.
    post(miniWinSwitchChanged, {{miniWinKeyPluginID, second}, {miniWinKeyUniqueID, 7}, {miniWinKeySwitchIsOn, true}});
    post(miniWinSwitchChanged,
         {{miniWinKeyPluginID, second}, {miniWinKeyUniqueID, "counter"}, {miniWinKeySwitchIsOn, "yes"}});
    // This one names no plugin. The second script is checked right away and the first at the end,
    // where its list still holds the one earlier click.
    post(miniWinClicked, {{miniWinKeyUniqueID, "counter"}});
    EXPECT_EQ(eval(*secondEngine, "JSON.stringify(heard)"), "[]");

    post(miniWinSwitchChanged,
         {{miniWinKeyPluginID, second}, {miniWinKeyUniqueID, "counter"}, {miniWinKeySwitchIsOn, true}});
    EXPECT_EQ(eval(*secondEngine, "JSON.stringify(heard)"), R"(["switch [true]"])");
    EXPECT_EQ(eval(*firstEngine, "JSON.stringify(heard)"), R"(["click"])");

    stopPlugin(first);
    stopPlugin(second);
}

TEST(MiniWindowHandler, theOrderOfATabSurvivesMovesAndReloads) {
    TempDatabase database;
    const QStringList plugins{"mini.order.a", "mini.order.b", "mini.order.c"};
    for (const QString& identifier : plugins) {
        miniPluginRow(identifier).category("news").store();
        // The engine is only tested here, not kept; a reference held by the test could outlast the
        // reload below.
        ASSERT_TRUE(runPlugin(liveModules(), identifier, fixture("mini-window")));
    }
    // Collects the items in the fixed order a, b, c and then sorts them by their index, so any
    // other result comes from the stored places. It dereferences what `listed` gives without a
    // check, so all three plugins must be running with an item when it is called.
    const auto order = [&plugins] {
        QList<MiniWinData> items;
        for (const QString& identifier : plugins) items.append(*listed(identifier));
        MiniWinOrder::sortByIndex(items);
        QStringList identifiers;
        for (const MiniWinData& item : items) identifiers.append(item.plugin->identifier);
        return identifiers;
    };
    EXPECT_EQ(order(), plugins);

    // Index 0 is the front: a, b, c becomes c, a, b, and the two that were passed keep their
    // order.
    ASSERT_TRUE(MiniWinService::shared().moveMiniWin("mini.order.c", 0));
    EXPECT_EQ(order(), QStringList({"mini.order.c", "mini.order.a", "mini.order.b"}));

    // A reload ends the engines; the scripts send their items again when they run.
    NotificationCenter::defaultCenter().post(VxAppNotification::pluginReload,
                                             {{VxAppNotification::pluginReloadKeyIdentifier, plugins}});
    // The reload does part of its work through the main queue, so the engines are looked up only
    // after that has run.
    drainMain();
    for (const QString& identifier : plugins) EXPECT_FALSE(JSPluginCenter::shared().engine(identifier));
    // The scripts start in the order b, a, c, which differs from both the first order and the
    // moved one. Getting c, a, b afterwards therefore means the places came from the rows and not
    // from who sent first.
    for (const QString& identifier : QStringList{"mini.order.b", "mini.order.a", "mini.order.c"})
        ASSERT_TRUE(runPlugin(liveModules(), identifier, fixture("mini-window")));
    EXPECT_EQ(order(), QStringList({"mini.order.c", "mini.order.a", "mini.order.b"}));
    // The items sent again took up their old rows; new ones would have made six.
    EXPECT_EQ(WMiniWin::count(), 3);

    // The index counts places in the finished list: b goes from the end of c, a, b to place 1,
    // which pushes a to the end.
    ASSERT_TRUE(MiniWinService::shared().moveMiniWin("mini.order.b", 1));
    EXPECT_EQ(order(), QStringList({"mini.order.c", "mini.order.b", "mini.order.a"}));
    for (const QString& identifier : plugins) stopPlugin(identifier);
}

TEST(MiniWindowHandler, theCallbackHearsWhetherTheItemWasTaken) {
    TempDatabase database;
    const QString identifier = "mini.callbacks";
    miniPluginRow(identifier).category("quick").store();
    // The script requires the module but keeps no reference to it. The calls below go to the
    // native `_miniWindow` methods directly, so the refusals are those of the native side.
    TempPlugin plugin("var outcomes = []; function note(error) { outcomes.push(error); } require('mini-window');");
    auto engine = runPlugin(liveModules(), identifier, plugin.folder());
    ASSERT_TRUE(engine);

    // Only a plain object that can be written as JSON is taken. Arrays, functions and an object
    // that contains itself are refused, while an empty object passes, and so does one whose
    // accessory has the wrong type.
    const std::pair<QString, QString> cases[] = {
        {"'text'", R"(["Invalid json data."])"},
        {"42", R"(["Invalid json data."])"},
        {"null", R"(["Invalid json data."])"},
        {"undefined", R"(["Invalid json data."])"},
        {"[1, 2]", R"(["Invalid json data."])"},
        {"function () {}", R"(["Invalid json data."])"},
        {"(function () { var o = {}; o.self = o; return o; })()", R"(["Invalid json data."])"},
        {"{}", "[null]"},
        {"{title: 'x', accessory: 'no object'}", "[null]"},
    };
    for (const auto& [value, expected] : cases) {
        // A capture for each case keeps the count apart: a refusal logs exactly one line and an
        // accepted item none.
        LogCapture log;
        EXPECT_EQ(
            eval(*engine, "outcomes = []; _miniWindow._setMiniWindow(" + value + ", note); JSON.stringify(outcomes)"),
            expected)
            << value.toStdString();
        EXPECT_EQ(log.pluginLines(identifier, "Invalid json data.").size(), expected == "[null]" ? 0U : 1U);
    }
    // No callback: nothing is called back, and the item is still taken.
    EXPECT_EQ(eval(*engine, "_miniWindow._updateMiniWindow({title: 'quiet'}); 'done'"), "done");

    // Any failure of the store reads the same to the script.
    EXPECT_TRUE(WPlugin::remove({.where = WPlugin::col(u"identifier") == identifier}));
    EXPECT_EQ(eval(*engine, "outcomes = []; _miniWindow._setMiniWindow({title: 'y'}, note); JSON.stringify(outcomes)"),
              R"(["Failed to update db."])");
    stopPlugin(identifier);
}

// A title and detail of megabytes give a row that is set and kept cut as a row's text is;
// the module keeps the cut item, which the mini window reads again at each rebuild.
TEST(MiniWindowHandler, longTextsAreCutWhenSet) {
    TempDatabase database;
    const QString identifier = "mini.long.texts";
    miniPluginRow(identifier).category("quick").store();
    TempPlugin plugin(
        "var outcomes = []; function note(error) { outcomes.push(error); }\n"
        "var mini = require('mini-window'); var big;");
    auto engine = runPlugin(liveModules(), identifier, plugin.folder());
    ASSERT_TRUE(engine);
    // `made` sets `big` in the script before `mini.set` uses it. In the third case 4,095 single
    // units come before the pairs, so the first pair takes units 4,096 and 4,097 and a cut after
    // 4,096 would split it.
    for (const longtexts::LongText& c : longtexts::kCases) {
        SCOPED_TRACE(c.name);
        const QString expected = SurfaceData::shownText(longtexts::made(*engine, c));
        EXPECT_EQ(eval(*engine, "outcomes = []; mini.set({title: big, detail: big}, note); JSON.stringify(outcomes)"),
                  "[null]");
        const std::optional<MiniWinData> item = listed(identifier);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->title, expected);
        EXPECT_EQ(item->detail, expected);
        // The module's copy is held to a bound rather than to `expected`, as it may keep a little
        // more than a row shows; a text of 3 MB left whole would give 3000000 here.
        EXPECT_LE(eval(*engine, "mini.sendData().title.length").toInt(), 8192) << "the module keeps the cut item";
    }
    stopPlugin(identifier);
}

// The pull reads the item the service last accepted from the script, never the script itself
// (the mini window pulls on the main thread).
TEST(MiniWindowHandler, theDataPullNeedsARunningScriptWithTheModule) {
    TempDatabase database;
    TempPlugin bare("var x = 1;");
    auto bareEngine = runPlugin(liveModules(), "mini.pull.bare", bare.folder());
    // This script requires the module but sets no item, and puts a function of its own in place of
    // sendData. The pull still reports missing data instead of the 5, which shows that it does not
    // ask the script.
    TempPlugin unset("var mini = require('mini-window'); tavo.miniWindow.sendData = function () { return 5; };");
    auto unsetEngine = runPlugin(liveModules(), "mini.pull.unset", unset.folder());
    ASSERT_TRUE(bareEngine && unsetEngine);

    // The cases stop one step later each time: no engine at all, an engine whose script did not
    // require the module, and a module that was given no item.
    const std::pair<QString, QString> cases[] = {
        {"mini.pull.none", "No engine for (mini.pull.none found."},
        {"mini.pull.bare", "No MiniWindowHandler found."},
        {"mini.pull.unset", "this.data is undefined."},
    };
    for (const auto& [identifier, error] : cases) {
        LogCapture log;
        EXPECT_FALSE(MiniWinService::shared().getJSMiniWinData(identifier)) << identifier.toStdString();
        EXPECT_TRUE(log.errors().contains(error)) << identifier.toStdString();
    }
    stopPlugin("mini.pull.bare");
    stopPlugin("mini.pull.unset");
}
