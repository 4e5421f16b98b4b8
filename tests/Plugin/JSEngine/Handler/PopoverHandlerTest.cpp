/*
 * Runs the popover-rows fixture plugin in a live engine and checks both directions of the popover
 * bridge. Scripts set or update content through eval, and the tests read the outcome from the
 * shared PopoverService and from the identifiers that popoverUpdated emits. In the other
 * direction, notifications posted to the default center come back as entries in the script's
 * received array. The service and the center outlive a single test, so TearDown ends the
 * subscription, stops the plugin and clears its content.
 */
#include <gtest/gtest.h>

#include "Plugin/JSEngine/ScriptTestSupport.h"
#include "Service/PopoverService.h"
#include "Util/NotificationCenter.h"
#include "Util/VxAppNotifications.h"
#include "support/InstalledPlugin.h"
#include "support/LogCapture.h"

using namespace scripttest;
namespace note = VxAppNotification;

namespace {

const QString kPlugin = QStringLiteral("test.popover.rows");

class PopoverHandlerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine_ = runPlugin(liveModules(), kPlugin, fixture("popover-rows"));
        ASSERT_TRUE(engine_);
        // Subscribed after the fixture script has run, so announced_ holds what the test itself
        // causes and not the fixture's own first setPopover.
        announcements_ = PopoverService::shared().popoverUpdated.asObservable().subscribe(
            [this](const QString& identifier) { announced_.append(identifier); });
    }
    void TearDown() override {
        // The observer captures this while the service lives on, so the subscription must end
        // before the fixture object is destroyed.
        announcements_.dispose();
        stopPlugin(kPlugin);
        PopoverService::shared().clearData({kPlugin});
    }

    // What the callback of one call got.
    QString callBack(const QString& call) {
        // got is read as soon as the call returns, so this works for callbacks that run during the
        // call. A callback that never ran, or ran later, leaves 'no answer'.
        return eval(*engine_, QStringLiteral("(function () { var got = 'no answer'; %1; return got; })()").arg(call));
    }

    InstalledPlugin installed_{kPlugin, fixture("popover-rows")};
    std::shared_ptr<JSEngine> engine_;
    QStringList announced_;
    rx::Disposable announcements_;
};

TEST_F(PopoverHandlerTest, TheScriptsContentIsStoredAndAnswered) {
    EXPECT_EQ(eval(*engine_, "setResult"), "null");
    const auto stored = PopoverService::shared().content(kPlugin);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->listData.size(), 4);

    // Setting announces (an open popover reloads); updating stores silently.
    EXPECT_EQ(callBack("popover.setPopover({type: 'tabs', data: [{title: 'A', data: []}]}, function (e) { got = e; })"),
              "null");
    EXPECT_EQ(announced_, QStringList{kPlugin});
    EXPECT_EQ(callBack("popover.updatePopover({type: 'list', data: []}, function (e) { got = e; })"), "null");
    EXPECT_EQ(announced_, QStringList{kPlugin});
    EXPECT_EQ(PopoverService::shared().content(kPlugin)->type, SurfaceData::PopoverType::list);
    // No callback is fine.
    EXPECT_EQ(callBack("popover.setPopover({type: 'list', data: []})"), "no answer");
}

TEST_F(PopoverHandlerTest, ValuesThatAreNoPopoverAreRefused) {
    // Each entry is script source pasted into the call. An object needs both type and data: either
    // one alone is refused like a number or a function.
    const char* values[] = {"undefined", "null",           "42",         "'list'",
                            "{}",        "{type: 'list'}", "{data: []}", "function () {}"};
    for (const char* value : values) {
        LogCapture log;
        EXPECT_EQ(callBack(QStringLiteral("popover.setPopover(%1, function (e) { got = e; })").arg(value)),
                  "Invalid json data.")
            << value;
        EXPECT_EQ(log.pluginLines(kPlugin, "Invalid json data.").size(), 1U) << value;
    }
    // The four rows stored by the fixture survive all eight refusals, and no announcement goes
    // out.
    EXPECT_EQ(PopoverService::shared().content(kPlugin)->listData.size(), 4);
    EXPECT_TRUE(announced_.isEmpty());
}

TEST_F(PopoverHandlerTest, APluginWithoutARowCannotStore) {
    const QString stranger = QStringLiteral("test.popover.stranger");
    // This script calls setPopover while it loads, so got already holds the answer when runPlugin
    // returns.
    TempPlugin folder(
        QStringLiteral("var got = 'no answer'; require('popover').setPopover("
                       "{type: 'list', data: [{title: 'a'}]}, function (e) { got = e; });"));
    auto engine = runPlugin(liveModules(), stranger, folder.folder());
    ASSERT_TRUE(engine);
    EXPECT_EQ(eval(*engine, "got"), "Failed to update db.");
    EXPECT_FALSE(PopoverService::shared().content(stranger));
    stopPlugin(stranger);
}

TEST_F(PopoverHandlerTest, NotificationsForThisPluginBecomeEvents) {
    const auto info = [](std::initializer_list<std::pair<const QString, QVariant>> extra) {
        // The map starts with this plugin's identifier, and extra entries are added to it, so
        // info({}) is a notification that names the plugin and nothing else.
        QVariantMap map{{note::popoverClickedPluginID, kPlugin}};
        for (const auto& [key, value] : extra) map.insert(key, value);
        return map;
    };
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.post(note::popoverWillShow, info({}));
    center.post(note::popoverShow, info({}));
    center.post(note::popoverClicked, info({{note::popoverCellUniqueID, "uptime"}}));
    center.post(note::popoverSwitchChanged,
                info({{note::popoverACUniqueID, "wifi-switch"}, {note::popoverSwitchIsOn, false}}));
    // Ignored: another plugin, no plugin, a missing or mistyped row or switch value.
    center.post(note::popoverClicked, {{note::popoverClickedPluginID, "other"}, {note::popoverCellUniqueID, "plain"}});
    center.post(note::popoverClicked, {{note::popoverCellUniqueID, "plain"}});
    center.post(note::popoverClicked, info({}));
    center.post(note::popoverSwitchChanged, info({{note::popoverACUniqueID, "wifi-switch"}}));
    center.post(note::popoverSwitchChanged,
                info({{note::popoverACUniqueID, "wifi-switch"}, {note::popoverSwitchIsOn, "yes"}}));
    center.post(note::popoverWillClose, info({}));
    center.post(note::popoverClose, info({}));

    // Eleven notifications were posted and five of them are ignored, which leaves these six events
    // in posting order.
    EXPECT_EQ(eval(*engine_, "received.join(' ')"),
              "willShow show onClick:uptime onValueChange:wifi-switch(false) willClose close");
}

}  // namespace
