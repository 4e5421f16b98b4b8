/*
 * Runs a plugin whose script requires the 'menu-bar' module and checks both directions of its
 * traffic. What the script sends with setMenuBar and setIcon is read back from MenuBarService
 * under the plugin's identifier, and menuBarClicked notifications posted here have to arrive at
 * the script's onClick callback. The fixture stores the plugin's row before it starts the engine;
 * the tests then read the script's `answers` and `clicks` arrays through eval. The service is
 * shared by the whole process, so each test has to leave it without this plugin's data.
 */
#include <gtest/gtest.h>

#include "Plugin/JSEngine/Handler/LongTexts.h"
#include "Plugin/JSEngine/ScriptTestSupport.h"
#include "Plugin/SurfaceData/ShownText.h"
#include "Service/MenuBarService.h"
#include "Util/NotificationCenter.h"
#include "Util/VxAppNotifications.h"
#include "support/LogCapture.h"
#include "support/PluginRow.h"
#include "support/TempDatabase.h"

using namespace scripttest;

namespace {

constexpr const char* kPlugin = "menubar.handler.plugin";

// Every callback answer lands in `answers`, as JSON text.
const QString kScript = QStringLiteral(R"(
var menuBar = require('menu-bar');
var answers = [];
function note(error) { answers.push(JSON.stringify(error === undefined ? 'undefined' : error)); }
var clicks = [];
menuBar.onClick(function () { clicks.push('item-1:' + arguments.length); }, 'item-1');
)");

class MenuBarHandlerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The row comes before the engine: without one the service refuses the data with "Failed
        // to update db.", as UninstalledPluginIsToldTheUpdateFailed shows.
        PluginRow(kPlugin).name("Handler").folder(plugin.folder()).store();
        engine = runPlugin(liveModules(), kPlugin, plugin.folder());
        ASSERT_TRUE(engine);
    }
    void TearDown() override {
        stopPlugin(kPlugin);
        // Data left here would reach the next test: SetIconReplacesOnlyTheIcon starts by expecting
        // an entry without a title.
        MenuBarService::shared().clearData({kPlugin});
    }

    // Empties `answers` first, so the result holds the callbacks of this expression alone: two
    // refusals give two quoted messages with a comma between them, and a call without a callback
    // gives an empty string.
    QString answersAfter(const QString& expression) {
        eval(*engine, "answers = []");
        eval(*engine, expression);
        return eval(*engine, "answers.join(',')");
    }

    static void click(const QVariantMap& info) {
        NotificationCenter::defaultCenter().post(VxAppNotification::menuBarClicked, info);
    }

    // Members are destroyed in reverse order, so the engine reference goes first and the script's
    // folder and the database outlive it.
    TempDatabase database;
    TempPlugin plugin{kScript};
    std::shared_ptr<JSEngine> engine;
};

TEST_F(MenuBarHandlerTest, SetMenuBarAnswersNullOrTheReason) {
    // `note` writes a missing argument as "undefined" in quotes, so a bare null in the expected
    // text means the callback was really handed null.
    const std::pair<QString, QString> cases[] = {
        {"menuBar.setMenuBar('text', note)", "\"Invalid json data.\""},
        {"menuBar.setMenuBar(42, note)", "\"Invalid json data.\""},
        {"menuBar.setMenuBar(null, note)", "\"Invalid json data.\""},
        {"menuBar.setMenuBar(undefined, note)", "\"Invalid json data.\""},
        {"menuBar.setMenuBar([1, 2], note)", "\"Invalid json data.\""},
        {"menuBar.setMenuBar({title: {text: 'Hi'}, uniqueID: 'item-1'}, note)", "null"},
        {"menuBar.setMenuBar({title: {text: 'No callback'}})", ""},
    };
    for (const auto& [expression, expected] : cases) {
        EXPECT_EQ(answersAfter(expression), expected) << expression.toStdString();
    }
    // The last case has no callback to report success, so the stored title is what shows that its
    // data was taken.
    const std::optional<SurfaceData::MenuBarData> stored = MenuBarService::shared().menuBarData(kPlugin);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->title->text, "No callback") << "refused data changed nothing";
}

// Titles and details of megabytes are kept cut as a row's text is, sent through the module,
// and so is a long one handed to the native method directly.
TEST_F(MenuBarHandlerTest, LongTextsAreCutWhenSent) {
    for (const auto& [c, send] : longtexts::sentBy("menuBar.setMenuBar", "_menuBar._setMenuBar")) {
        // This also sets the script's `big`, which the expression sent below refers to, so it has
        // to run first.
        const QString expected = SurfaceData::shownText(longtexts::made(*engine, c));
        SCOPED_TRACE(std::string(c.name) + " by " + send.toStdString());
        EXPECT_EQ(answersAfter(send + "({title: {text: big}, detail: {text: big}}, note)"), "null");
        const std::optional<SurfaceData::MenuBarData> stored = MenuBarService::shared().menuBarData(kPlugin);
        ASSERT_TRUE(stored && stored->title && stored->detail);
        EXPECT_EQ(stored->title->text, expected);
        EXPECT_EQ(stored->detail->text, expected);
    }
}

// Sets an icon twice: with nothing stored, which makes an entry holding the icon alone, and over a
// full entry, whose title, detail, ID and click flag have to survive.
TEST_F(MenuBarHandlerTest, SetIconReplacesOnlyTheIcon) {
    EXPECT_EQ(answersAfter("menuBar.setIcon('first.png', note)"), "null");
    std::optional<SurfaceData::MenuBarData> stored = MenuBarService::shared().menuBarData(kPlugin);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->icon, "first.png");
    EXPECT_FALSE(stored->title.has_value());
    EXPECT_EQ(stored->jsID, "");
    EXPECT_FALSE(stored->registeredOnClick);

    answersAfter(
        "menuBar.setMenuBar({title: {text: 'T'}, detail: {text: 'D'}, uniqueID: 'u', registeredOnClick: true})");
    EXPECT_EQ(answersAfter("menuBar.setIcon('second.png', note)"), "null");
    stored = MenuBarService::shared().menuBarData(kPlugin);
    EXPECT_EQ(stored->icon, "second.png");
    EXPECT_EQ(stored->title->text, "T");
    EXPECT_EQ(stored->detail->text, "D");
    EXPECT_EQ(stored->jsID, "u");
    EXPECT_TRUE(stored->registeredOnClick);
}

TEST_F(MenuBarHandlerTest, UninstalledPluginIsToldTheUpdateFailed) {
    // The row goes while the engine keeps running, so the script can still call the module but the
    // service finds no plugin to update.
    EXPECT_TRUE(WPlugin::remove({.where = WPlugin::col(u"identifier") == QString(kPlugin)}));
    LogCapture log;

    EXPECT_EQ(answersAfter("menuBar.setMenuBar({title: {text: 'x'}}, note); menuBar.setIcon('i.png', note)"),
              "\"Failed to update db.\",\"Failed to update db.\"");
    EXPECT_FALSE(log.pluginLines(kPlugin, "No plugin found for menubar.handler.plugin").empty());
}

TEST_F(MenuBarHandlerTest, ClicksOfThisPluginsItemReachTheScript) {
    // One of the five matches. The others name another plugin, leave out the item's ID, give it as
    // a number, or name an item without a callback.
    const QVariantMap cases[] = {
        {{VxAppNotification::menuBarPluginID, "other.plugin"}, {VxAppNotification::menuBarUniqueID, "item-1"}},
        {{VxAppNotification::menuBarPluginID, kPlugin}},
        {{VxAppNotification::menuBarPluginID, kPlugin}, {VxAppNotification::menuBarUniqueID, 7}},
        {{VxAppNotification::menuBarPluginID, kPlugin}, {VxAppNotification::menuBarUniqueID, "item-2"}},
        {{VxAppNotification::menuBarPluginID, kPlugin}, {VxAppNotification::menuBarUniqueID, "item-1"}},
    };
    for (const QVariantMap& info : cases) click(info);

    EXPECT_EQ(eval(*engine, "clicks.join(',')"), "item-1:0") << "one click, no parameters";

    // With the engine gone, a click that would have matched has no script to reach; posting it
    // must simply return.
    stopPlugin(kPlugin);
    engine.reset();
    click({{VxAppNotification::menuBarPluginID, kPlugin}, {VxAppNotification::menuBarUniqueID, "item-1"}});
}

}  // namespace
