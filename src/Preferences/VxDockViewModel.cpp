/*
 * Turns the plugin list and the stored Dock choice into row models. Either input changing builds a
 * new set of rows on the main thread and publishes it through cellModels; between rebuilds, each
 * row follows selectedIdentifier by itself.
 */
#include "Preferences/VxDockViewModel.h"

#include "Preferences/PluginListOrder.h"
#include "Service/DockService.h"
#include "Util/PreferKey.h"
#include "Util/UserDefaults.h"

VxDockCellModel::VxDockCellModel(const WPlugin& plugin, rx::Relay<std::optional<QString>>& selectedIdentifier)
    : VxRadioPluginCellModel(plugin), selectedIdentifier_(selectedIdentifier) {}

void VxDockCellModel::configure(const WPlugin& plugin, const QStringList& updateList) {
    VxRadioPluginCellModel::configure(plugin, updateList);
    // Ending the earlier subscription first keeps a repeated configure from leaving two. With no
    // choice the optional is empty and equals no identifier, so the row is off.
    selectedSub_.dispose();
    // The bag goes with the model, so the subscription never outlives it.
    selectedSub_.add(selectedIdentifier_.asObservable().subscribe(
        [this](const std::optional<QString>& chosen) { radioSelected.accept(chosen == identifier); }));
}

VxDockViewModel::VxDockViewModel(Dependencies dependencies) : dependencies_(std::move(dependencies)) {
    // A new choice remakes the rows too, so no row outlives a plugin the choice dropped.
    disposeBag_.add(rx::combineLatest(dependencies_.plugins.asObservable(), dependencies_.dockPluginID)
                        .observeOnMain()
                        .subscribe([this](const std::tuple<QList<WPlugin>, QVariant>& input) {
                            VxDockCellModels rows;
                            for (const WPlugin& plugin : listed(std::get<0>(input))) {
                                // The relay is handed on by reference and kept so in the row, so
                                // it must outlive the rows.
                                rows.append(VxPluginCellModel::make<VxDockCellModel>(
                                    plugin, {}, dependencies_.pluginIcon, dependencies_.selectedIdentifier));
                            }
                            cellModels.accept(rows);
                        }));
}

QList<WPlugin> VxDockViewModel::listed(const QList<WPlugin>& plugins) {
    // Filtering comes before sorting: plugins for the Dock, then the enabled ones among them, then
    // by name.
    return pluginsByName(enabledOnly(DockService::dockPlugins(plugins)));
}
