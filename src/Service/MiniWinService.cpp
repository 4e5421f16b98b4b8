/*
 * Holds the latest item of each plugin and turns item and plugin changes into new lists on
 * miniWinUpdated. setup connects both change streams to their handlers, so changes published
 * before it reach neither. An item is held under lock_ before its change goes out on
 * miniWinChanges, because itemsDidChange builds its list from that same map. pluginsDidChange
 * starts instead from the listing pulled from the running scripts. moveMiniWin renumbers the
 * stored rows of a category first and publishes only after that write succeeded.
 */
#include "Service/MiniWinService.h"

#include <stdexcept>

#include "DataModel/MainDB.h"
#include "DataModel/Surface.h"
#include "DataModel/WMiniWin.h"
#include "Service/PluginService.h"
#include "Util/Log.h"

rx::Observable<bool> MiniWinService::setup() {
    logInfo(QStringLiteral("Setup"));
    // Once only, so that no change is reacted to twice. The service is never
    // destroyed, so the reactions may refer to it directly.
    std::call_once(setUp_, [this] {
        disposeBag_.add(miniWinChanges.asObservable().subscribe(
            [this](const DBEventBatch<MiniWinData>& batch) { itemsDidChange(batch); }));
        disposeBag_.add(dependencies_.plugins.pluginChanges.asObservable().subscribe(
            [this](const DBEventBatch<WPlugin>& batch) { pluginsDidChange(batch); }));
    });
    // A repeated call connects nothing more but still delivers true, so the start-up chain goes
    // on.
    return rx::Observable<bool>::just(true);
}

void MiniWinService::setOnboardingSource(MiniWinOrder::OnboardingSource source) {
    // firstPlace copies the source under the same lock while an update runs, possibly on a script
    // thread.
    std::lock_guard guard(lock_);
    onboarding_ = std::move(source);
}

// Returns a copy, so the caller can work on the item after the lock is released; nothing is
// returned for a plugin that has sent no item.
std::optional<MiniWinService::MiniWinData> MiniWinService::heldItem(const QString& identifier) const {
    std::lock_guard guard(lock_);
    const auto found = allMiniWin_.constFind(identifier);
    if (found == allMiniWin_.constEnd()) return std::nullopt;
    return *found;
}

bool MiniWinService::hold(const QString& identifier, const MiniWinData& item, const SurfaceWriter& writer) {
    std::lock_guard guard(lock_);
    // Checked under the same lock as the insert, so that a writer which passes the check cannot be
    // overtaken by its successor and then overwrite the successor's item.
    if (!writer.keeps(identifier)) return false;
    allMiniWin_.insert(identifier, item);
    return true;
}

void MiniWinService::itemsDidChange(const DBEventBatch<MiniWinData>& batch) {
    QList<MiniWinData> items;
    {
        // The lock covers only the copy. It is not recursive, and a subscriber to miniWinUpdated
        // may call back into methods that take it.
        std::lock_guard guard(lock_);
        items = allMiniWin_.values();
    }
    // The map yields its values in identifier order, and the sort is stable, so items with equal
    // miniIndex stay ordered by identifier.
    MiniWinOrder::sortByIndex(items);
    const auto sameRow = [](const MiniWinData& a, const MiniWinData& b) { return a.miniID == b.miniID; };
    bool changed = false;
    for (const DBEvent<MiniWinData>& change : batch) {
        if (!change.obj) continue;
        const MiniWinData& item = *change.obj;
        const auto match = std::find_if(items.begin(), items.end(),
                                        [&](const MiniWinData& candidate) { return sameRow(candidate, item); });
        switch (change.kind) {
            case DBEvent<MiniWinData>::Kind::added:
                // An item stored by update is already in the copied list, since it was held before
                // its change was posted. The list is still published, because the item is new to
                // the subscribers.
                if (match == items.end()) {
                    items.append(item);
                    MiniWinOrder::sortByIndex(items);
                }
                changed = true;
                break;
            case DBEvent<MiniWinData>::Kind::updated:
                if (change.keys.contains(u"miniIndex")) {
                    logDebug(QStringLiteral("xxx Index changes: ") + QString::number(item.miniIndex));
                    MiniWinOrder::sortByIndex(items);
                } else if (match != items.end()) {
                    *match = item;
                } else {
                    items.append(item);
                    MiniWinOrder::sortByIndex(items);
                }
                changed = true;
                break;
            case DBEvent<MiniWinData>::Kind::deleted:
                if (match != items.end()) {
                    items.erase(match);
                    changed = true;
                }
                break;
            case DBEvent<MiniWinData>::Kind::unknown: break;
        }
    }
    // One publication covers the whole batch; a batch of only unknown kinds, or deletions of items
    // not in the list, publishes nothing.
    if (changed) miniWinUpdated.accept(items);
}

void MiniWinService::pluginsDidChange(const DBEventBatch<WPlugin>& batch) {
    QList<MiniWinData> items = allMiniWinData();
    // Captures the list by reference, so each search sees what earlier changes in the batch added
    // or removed.
    const auto ofPlugin = [&items](const QString& identifier) {
        return std::find_if(items.begin(), items.end(), [&](const MiniWinData& item) {
            return item.plugin != nullptr && item.plugin->identifier == identifier;
        });
    };
    bool changed = false;
    for (const DBEvent<WPlugin>& change : batch) {
        // Plugins that do not display on the mini window cannot affect its list.
        if (!change.obj || !hasSurface(change.obj->displayOn, Surface::mini)) continue;
        const WPlugin& plugin = *change.obj;
        switch (change.kind) {
            case DBEvent<WPlugin>::Kind::added:
                // A plugin that has not yet sent an item is skipped here; its first update
                // publishes the item through miniWinChanges.
                if (const std::optional<MiniWinData> held = heldItem(plugin.identifier)) {
                    changed = true;
                    if (ofPlugin(plugin.identifier) == items.end()) {
                        items.append(*held);
                        MiniWinOrder::sortByIndex(items);
                    }
                }
                break;
            case DBEvent<WPlugin>::Kind::updated:
                // Only these two keys matter to the listing here; for other keys the loop goes on
                // to the next change.
                if (!change.keys.contains(u"enabled") && !change.keys.contains(u"category")) break;
                {
                    // A refreshed record gives the next move the plugin's new category.
                    std::lock_guard guard(lock_);
                    const auto held = allMiniWin_.find(plugin.identifier);
                    if (held != allMiniWin_.end()) held->plugin = std::make_shared<const WPlugin>(plugin);
                }
                // The lock's block has ended by now, so subscribers may call methods that lock.
                // The listing is read again, and the copy edited so far is dropped.
                miniWinUpdated.accept(allMiniWinData());
                return;
            case DBEvent<WPlugin>::Kind::deleted:
                if (const auto found = ofPlugin(plugin.identifier); found != items.end()) {
                    items.erase(found);
                    changed = true;
                }
                break;
            case DBEvent<WPlugin>::Kind::unknown: break;
        }
    }
    if (changed) miniWinUpdated.accept(items);
}

bool MiniWinService::moveMiniWin(const QString& identifier, qint64 index) {
    std::optional<MiniWinData> item = heldItem(identifier);
    if (!item) {
        logError(QStringLiteral("No mini win data found for ") + identifier);
        return false;
    }
    if (!item->plugin) {
        logError(QStringLiteral("No category found."));
        return false;
    }
    const Category category = item->plugin->resolvedCategory();
    QList<qint64> tabPluginIDs;
    // The category is compared after resolvedCategory has run on each plugin, so the query filters
    // by enabled alone and the loop picks out the tab.
    for (const WPlugin& plugin : WPlugin::all({.where = WPlugin::col(u"enabled") == true})) {
        if (plugin.dbID && plugin.resolvedCategory() == category) tabPluginIDs.append(*plugin.dbID);
    }
    // The order is essential: both the row's current position and the target index count places in
    // this list.
    QList<WMiniWin> rows = WMiniWin::find(
        {.where = WMiniWin::col(u"pluginID").in(tabPluginIDs), .orderBy = {WMiniWin::col(u"miniIndex").ascending()}});
    const auto found =
        std::find_if(rows.begin(), rows.end(), [&](const WMiniWin& row) { return row.miniID == item->miniID; });
    // Also the outcome for a disabled plugin, whose row is not among those loaded.
    if (found == rows.end()) {
        logError(QStringLiteral("No mini win data found for ") + identifier);
        return false;
    }
    MiniWinOrder::move(rows, found - rows.begin(), index);
    // Renumbering closes gaps and ties: stored places 0, 0, 5 become 0, 1, 2. An index outside the
    // list leaves the order as it was, but the rows are still renumbered and stored.
    for (qsizetype position = 0; position < rows.size(); ++position) rows[position].miniIndex = position;
    try {
        dependencies_.db.run([&rows](SQLite::Database&) {
            for (const WMiniWin& row : rows) {
                if (!WMiniWin::update(row, {QStringLiteral("miniIndex")},
                                      {.where = WMiniWin::col(u"miniID") == row.miniID}))
                    throw std::runtime_error("a row's place could not be written");
            }
        });
    } catch (const std::exception& error) {
        logError(QStringLiteral("Failed to update mini win index. Error: ") + QString::fromUtf8(error.what()));
        return false;
    }

    // Read again so that the held item carries the plugin's current record. If the plugin's row is
    // gone, the item is held without a plugin, and a further move is refused for want of a
    // category.
    const std::optional<WPlugin> plugin =
        item->pluginID ? WPlugin::findOne({.where = WPlugin::col(u"dbID") == *item->pluginID}) : std::nullopt;
    item->plugin = plugin ? std::make_shared<const WPlugin>(*plugin) : nullptr;
    item->pluginID = plugin ? plugin->dbID : std::nullopt;
    // Must come before the publication, which runs itemsDidChange on the map this fills.
    hold(identifier, *item);
    miniWinChanges.onNext({DBEvent<MiniWinData>::updated(*item, {QStringLiteral("miniIndex")})});
    return true;
}
