/*
 * Sends dock texts from a plugin script and checks both the answer its callback gets and what
 * DockService then shows. The answer is there as soon as the call returns, whereas the shown texts
 * are read after drainMain. The fixture stores the plugin's row before it starts the engine, since
 * an update for a plugin without a row fails. DockService is shared by the whole process, so
 * TearDown empties what a test left in it.
 */
#include <gtest/gtest.h>

#include "Plugin/JSEngine/Handler/LongTexts.h"
#include "Plugin/JSEngine/ScriptTestSupport.h"
#include "Plugin/SurfaceData/ShownText.h"
#include "Service/DockService.h"
#include "support/LogCapture.h"
#include "support/PluginRow.h"
#include "support/TempDatabase.h"

using namespace scripttest;

namespace {

constexpr const char* kPlugin = "dock.handler.plugin";

// Answers are kept as JSON so that null, the answer on success, stays distinct from a callback
// called with undefined, which is noted as the string "undefined".
const QString kScript = QStringLiteral(R"(
var dock = require('dock');
var answers = [];
function note(error) { answers.push(JSON.stringify(error === undefined ? 'undefined' : error)); }
)");

class DockHandlerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        PluginRow(kPlugin).folder(plugin.folder()).enabled().store();
        engine = runPlugin(liveModules(), kPlugin, plugin.folder());
        ASSERT_TRUE(engine);
    }
    void TearDown() override {
        stopPlugin(kPlugin);
        DockService::shared().clearData({kPlugin});
        DockService::shared().selectedIdentifier.accept(std::nullopt);
        DockService::shared().dockData.accept(std::nullopt);
    }

    // Joins every answer the expression caused, so a callback called twice would give "null,null"
    // and fail the comparison, and one never called gives an empty string.
    QString answersAfter(const QString& expression) {
        eval(*engine, "answers = []");
        eval(*engine, expression);
        return eval(*engine, "answers.join(',')");
    }

    static QString shownTexts() {
        const std::optional<WDock> shown = DockService::shared().dockData.value();
        return shown ? shown->title + " / " + shown->detail : "nothing";
    }

    // Declared first, so the database exists before the plugin and engine and is destroyed after
    // them.
    TempDatabase database;
    TempPlugin plugin{kScript};
    std::shared_ptr<JSEngine> engine;
};

}  // namespace

TEST_F(DockHandlerTest, AnswersNullOrTheReasonBeforeReturning) {
    DockService::shared().selectedIdentifier.accept(QString(kPlugin));
    const std::pair<QString, QString> cases[] = {
        {"dock.setDock(undefined, note)", "\"Invalid json data.\""},
        {"dock.setDock(null, note)", "\"Invalid json data.\""},
        {"dock.setDock('7', note)", "\"Invalid json data.\""},
        {"dock.setDock({}, note)", "null"},
        {"dock.setDock({title: '7', detail: 'unread'})", ""},
    };
    for (const auto& [expression, expected] : cases) {
        EXPECT_EQ(answersAfter(expression), expected) << expression.toStdString();
    }
    // Drained once after all the cases, so what is shown comes from the last one, which passed no
    // callback and still took effect.
    drainMain();
    EXPECT_EQ(shownTexts(), "7 / unread");

    answersAfter("dock.setDock({})");
    drainMain();
    EXPECT_EQ(shownTexts(), " / ") << "an empty object empties both";
}

// Titles and details of megabytes are kept cut as a row's text is, sent through the module,
// and so is a long one handed to the native method directly.
TEST_F(DockHandlerTest, LongTextsAreCutWhenSent) {
    DockService::shared().selectedIdentifier.accept(QString(kPlugin));
    for (const auto& [c, send] : longtexts::sentBy("dock.setDock", "_dock._setDock")) {
        const QString expected = SurfaceData::shownText(longtexts::made(*engine, c));
        SCOPED_TRACE(std::string(c.name) + " by " + send.toStdString());
        // Both ways of sending expect the same text, so without this reset a send that showed
        // nothing would pass on the text left by the one before.
        DockService::shared().dockData.accept(std::nullopt);
        EXPECT_EQ(answersAfter(send + "({title: big, detail: big}, note)"), "null");
        drainMain();
        EXPECT_EQ(shownTexts(), expected + " / " + expected);
    }
}

TEST_F(DockHandlerTest, UninstalledPluginIsToldTheUpdateFailed) {
    // Only the row goes; the engine keeps running, so the script can still call setDock.
    EXPECT_TRUE(WPlugin::remove({.where = WPlugin::col(u"identifier") == QString(kPlugin)}));
    LogCapture log;
    EXPECT_EQ(answersAfter("dock.setDock({title: 'x'}, note)"), "\"Failed to update db.\"");
    EXPECT_EQ(log.pluginLines(kPlugin, "No plugin found for dock.handler.plugin").size(), 1u);
}
