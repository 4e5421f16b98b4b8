#include <gtest/gtest.h>

#include <functional>

#include "Plugin/JSEngine/ScriptTestSupport.h"
#include "Service/DockService.h"
#include "Service/MenuBarService.h"
#include "Service/MiniWinService.h"
#include "Service/PopoverService.h"
#include "Util/NotificationCenter.h"
#include "Util/VxAppNotifications.h"
#include "support/LogCapture.h"
#include "support/PluginRow.h"
#include "support/TempDatabase.h"

using namespace scripttest;

namespace {

const QString kPlugin = QStringLiteral("replaced.engine.writes");

// One surface a script writes to: how it sends a text there, and the text the surface holds.
struct WrittenSurface {
    const char* name;
    QString send;  // the body of `show(text)`
    std::function<QString()> held;
};

// Each engine shows the generation named in the plugin folder when it starts; the old one
// shows its own again from its "unload", which runs beside its successor's entry script.
QString pluginScript(const QString& send) {
    return QStringLiteral(R"(
var generation = require('generation.json').name;
function show(text) { %1; }
show(generation);
tavo.on('unload', function () {
    var end = Date.now() + 300;
    while (Date.now() < end) {}
    show(generation + ' unloading');
    console.info('unloaded ' + generation);
});
)")
        .arg(send);
}

}  // namespace

// After a reload, what the old engine still sends (here from its "unload", busy long enough
// that its successor's entry script has run) leaves the new engine's content in place.
TEST(ReplacedEngineWrites, TheNewEnginesContentStaysAfterTheOldOnesUnload) {
    // The mini window's items are announced as changes on the main thread.
    QString announcedItem = "nothing";
    rx::DisposeBag bag;
    bag.add(MiniWinService::shared().miniWinChanges.asObservable().subscribe(
        [&](const DBEventBatch<SurfaceData::MiniWinData>& batch) {
            for (const DBEvent<SurfaceData::MiniWinData>& change : batch) {
                if (change.obj && change.obj->plugin && change.obj->plugin->identifier == kPlugin)
                    announcedItem = change.obj->title;
            }
        }));
    DockService::shared().selectedIdentifier.accept(kPlugin);

    const WrittenSurface surfaces[] = {
        {"menu bar", "require('menu-bar').setMenuBar({title: {text: text}})",
         [] {
             const auto data = MenuBarService::shared().menuBarData(kPlugin);
             return data && data->title ? data->title->text : QString("nothing");
         }},
        {"popover", "require('popover').setPopover({type: 'list', data: [{title: text}]})",
         [] {
             const auto content = PopoverService::shared().content(kPlugin);
             return content && !content->listData.isEmpty() ? content->listData.first().title : QString("nothing");
         }},
        {"mini window", "require('mini-window').set({title: text})", [&announcedItem] { return announcedItem; }},
        {"Dock", "require('dock').setDock({title: text})",
         [] {
             const std::optional<WDock> shown = DockService::shared().dockData.value();
             return shown ? shown->title : QString("nothing");
         }},
    };
    for (const WrittenSurface& surface : surfaces) {
        SCOPED_TRACE(surface.name);
        TempDatabase database;
        TempPlugin plugin(pluginScript(surface.send));
        plugin.write("generation.json", R"({"name": "first"})");
        PluginRow(kPlugin).folder(plugin.folder()).enabled().displayOn(Surface::mini).store();
        LogCapture log;

        std::weak_ptr<JSEngine> first = runPlugin(liveModules(), kPlugin, plugin.folder());
        ASSERT_FALSE(first.expired());
        drainMain();
        EXPECT_EQ(surface.held().toStdString(), "first");

        plugin.write("generation.json", R"({"name": "second"})");
        NotificationCenter::defaultCenter().post(
            VxAppNotification::pluginReload, {{VxAppNotification::pluginReloadKeyIdentifier, QStringList{kPlugin}}});
        ASSERT_TRUE(runPlugin(liveModules(), kPlugin, plugin.folder()));
        ASSERT_TRUE(waitFor([&] { return first.expired(); }));
        EXPECT_EQ(log.pluginLines(kPlugin, "unloaded first").size(), 1u) << "the old engine's unload sent its content";
        drainMain();
        EXPECT_EQ(surface.held().toStdString(), "second");

        stopPlugin(kPlugin);
        MenuBarService::shared().clearData({kPlugin});
        PopoverService::shared().clearData({kPlugin});
        DockService::shared().clearData({kPlugin});
        DockService::shared().dockData.accept(std::nullopt);
        announcedItem = "nothing";
    }
    DockService::shared().selectedIdentifier.accept(std::nullopt);
}
