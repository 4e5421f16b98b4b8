// How a plugin's item enters the store, and where a new item first stands.
#include "DataModel/MainDB.h"
#include "DataModel/WMiniWin.h"
#include "Plugin/Output.h"
#include "Service/MiniWinService.h"
#include "Service/PluginService.h"
#include "Util/MainThread.h"

namespace {

// The content of an item as its row record holds it.
std::optional<WMiniWin> rowRecord(const SurfaceData::MiniWinData& item) {
    Output output;
    output.miniWinData = item;
    return WMiniWin::fromOutput(output);
}

}  // namespace

rx::Observable<rx::Unit> MiniWinService::update(const MiniWinData& miniWinData, const QString& identifier,
                                                bool noUpdateEmits, const SurfaceWriter& writer) {
    const std::optional<WPlugin> plugin = dependencies_.plugins.plugin(identifier);
    if (!plugin)
        return rx::Observable<rx::Unit>::error(VxError::db(QStringLiteral("No plugin found for ") + identifier));
    if (!plugin->dbID) {
        return rx::Observable<rx::Unit>::error(VxError::db(QStringLiteral("No plugin id for ") + plugin->identifier));
    }
    const auto outcome = storedChange(miniWinData, *plugin);
    if (const auto* refused = std::get_if<VxError>(&outcome)) return rx::Observable<rx::Unit>::error(*refused);
    if (const auto* change = std::get_if<DBEvent<MiniWinData>>(&outcome)) {
        if (hold(identifier, *change->obj, writer) && !noUpdateEmits) {
            // The change carries the item: one its writer made before it was replaced must not
            // land after its successor's.
            postToMain([this, batch = DBEventBatch<MiniWinData>{*change}, writer, identifier] {
                if (writer.keeps(identifier)) miniWinChanges.onNext(batch);
            });
        }
    }
    return rx::Observable<rx::Unit>::just(rx::Unit{});
}

std::variant<std::monostate, DBEvent<SurfaceData::MiniWinData>, VxError> MiniWinService::storedChange(
    MiniWinData item, const WPlugin& plugin) {
    std::optional<WMiniWin> record = rowRecord(item);
    if (!record) return VxError::db(QStringLiteral("Invalid mini win data. ") + plugin.identifier);
    item.plugin = std::make_shared<const WPlugin>(plugin);
    item.pluginID = plugin.dbID;
    record->plugin = item.plugin;
    record->pluginID = plugin.dbID;

    std::variant<std::monostate, DBEvent<MiniWinData>, VxError> outcome;
    const auto ofPlugin = WMiniWin::col(u"pluginID") == *plugin.dbID;
    try {
        // One transaction, so that two threads cannot both give the plugin a first row.
        dependencies_.db.run([&](SQLite::Database&) {
            if (const std::optional<WMiniWin> row = WMiniWin::findOne({.where = ofPlugin})) {
                item.miniID = row->miniID;
                item.miniIndex = row->miniIndex;
                // The row stores no content, so only the item held in memory
                // tells whether anything changed.
                const std::optional<MiniWinData> held = heldItem(plugin.identifier);
                const std::optional<WMiniWin> heldRecord = held ? rowRecord(*held) : std::nullopt;
                if (heldRecord && heldRecord->isSameContent(*record)) return;
                outcome = DBEvent<MiniWinData>::updated(item, {});
                return;
            }
            record->miniIndex = firstPlace(plugin);
            if (!WMiniWin::insert(*record)) throw std::runtime_error("insert failed");
            const std::optional<WMiniWin> inserted = WMiniWin::findOne({.where = ofPlugin});
            item.miniID = inserted ? inserted->miniID : std::nullopt;
            item.miniIndex = record->miniIndex;
            outcome = DBEvent<MiniWinData>::added(item);
        });
    } catch (const std::exception&) {
        // The table helper or the database has logged the cause.
        return VxError::db(QStringLiteral("Failed to insert mini win data. ") + plugin.identifier);
    }
    return outcome;
}

qint64 MiniWinService::firstPlace(const WPlugin& plugin) const {
    const Category category = plugin.resolvedCategory();
    MiniWinOrder::OnboardingSource onboarding;
    {
        std::lock_guard guard(lock_);
        onboarding = onboarding_;
    }
    const QList<OOBEList> lists = onboarding ? onboarding() : QList<OOBEList>();
    return MiniWinOrder::firstPlace(plugin.identifier, category, lists, [&category] {
        return WPlugin::count({.where = WPlugin::col(u"category") == caseName(category)});
    });
}
