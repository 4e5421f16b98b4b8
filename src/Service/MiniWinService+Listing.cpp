// The listing the mini window reads: rows of running plugins, content pulled
// from their scripts.
#include <QHash>

#include "DataModel/WMiniWin.h"
#include "Plugin/JSEngine/JSEngine.h"
#include "Plugin/JSEngine/JSPluginCenter.h"
#include "Plugin/JSEngine/PluginCurrentItem.h"
#include "Service/MiniWinService.h"
#include "Util/Log.h"

QList<SurfaceData::MiniWinData> MiniWinService::allMiniWinData() const {
    // Content can come only from a running engine, so the engines' identifiers limit which plugins
    // are loaded at all.
    QStringList running;
    for (const std::shared_ptr<JSEngine>& engine : JSPluginCenter::shared().engines()) running.append(engine->identifier());

    QHash<qint64, std::shared_ptr<const WPlugin>> plugins;
    // Keyed by database id, because a mini-window row refers to its plugin by pluginID and not by
    // identifier.
    for (const WPlugin& plugin : WPlugin::find({.where = WPlugin::col(u"identifier").in(running)})) {
        if (plugin.dbID) plugins.insert(*plugin.dbID, std::make_shared<const WPlugin>(plugin));
    }
    QList<MiniWinData> items;
    for (const WMiniWin& row : WMiniWin::find({.where = WMiniWin::col(u"pluginID").in(plugins.keys())})) {
        const std::shared_ptr<const WPlugin> plugin = row.pluginID ? plugins.value(*row.pluginID) : nullptr;
        // A row with no pluginID, or one whose plugin is not in the map, is left out of the
        // listing.
        if (!plugin) continue;
        std::optional<MiniWinData> item = getJSMiniWinData(plugin->identifier);
        if (!item) continue;
        // The script supplies the content; the plugin, the ids and the place are set from the
        // database, replacing any values the script's item carried.
        item->plugin = plugin;
        item->pluginID = row.pluginID;
        item->miniID = row.miniID;
        item->miniIndex = row.miniIndex;
        items.append(*item);
    }
    logDebug(QStringLiteral("retList count: ") + QString::number(items.size()));
    return items;
}

// Asks the engine anew on each call and does not consult the item held in memory. A missing engine
// or current item is logged as an error.
std::optional<SurfaceData::MiniWinData> MiniWinService::getJSMiniWinData(const QString& identifier) const {
    const std::shared_ptr<JSEngine> engine = JSPluginCenter::shared().engine(identifier);
    if (!engine) {
        logError(QStringLiteral("No engine for (") + identifier + QStringLiteral(" found."));
        return std::nullopt;
    }
    const std::shared_ptr<const PluginCurrentItem> item = engine->currentItem();
    if (!item) {
        logError(QStringLiteral("No MiniWindowHandler found."));
        return std::nullopt;
    }
    return item->getJSData();
}
