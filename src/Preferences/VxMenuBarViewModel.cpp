/*
 * Makes a new set of row models whenever the plugin list changes and publishes it through
 * cellModels. The radio states follow selectedIdentifiers separately, so a changed choice alone
 * updates the buttons without remaking or reordering the rows here.
 */
#include "Preferences/VxMenuBarViewModel.h"

#include "DataModel/Surface.h"
#include "Preferences/PluginListOrder.h"
#include "Service/MenuBarService.h"
#include "Util/Log.h"

VxMenuBarCellModel::VxMenuBarCellModel(const WPlugin& plugin, rx::Relay<QStringList>& selectedIdentifiers)
    : VxRadioPluginCellModel(plugin), selectedIdentifiers_(selectedIdentifiers) {}

void VxMenuBarCellModel::configure(const WPlugin& plugin, const QStringList& updateList) {
    VxRadioPluginCellModel::configure(plugin, updateList);
    // Emptied first, so configuring the row again replaces the subscription instead of adding a
    // second one.
    selectedSub_.dispose();
    // The bag goes with the model, so the subscription never outlives it.
    selectedSub_.add(selectedIdentifiers_.asObservable().subscribe(
        [this](const QStringList& chosen) { radioSelected.accept(chosen.contains(identifier)); }));
}

VxMenuBarViewModel::VxMenuBarViewModel(Dependencies dependencies) : dependencies_(std::move(dependencies)) {
    disposeBag_.add(
        dependencies_.plugins.asObservable().observeOnMain().subscribe([this](const QList<WPlugin>& plugins) {
            VxMenuBarCellModels rows;
            for (const WPlugin& plugin : listed(plugins)) {
                // The row keeps a reference to the selectedIdentifiers relay, which therefore must
                // outlive it.
                rows.append(VxPluginCellModel::make<VxMenuBarCellModel>(plugin, {}, dependencies_.pluginIcon,
                                                                        dependencies_.selectedIdentifiers));
            }
            cellModels.accept(rows);
            logDebug(QStringLiteral("VxMenuBarCellModel count: %1").arg(rows.size()));
        }));
}

QList<WPlugin> VxMenuBarViewModel::listed(const QList<WPlugin>& plugins) {
    // The grouping reads the plugin's own selectedOn and not the relay, so a row moves between the
    // groups when the plugin list is published again.
    return pluginsGroupedByName(enabledOnly(MenuBarService::menuBarPlugins(plugins)),
                                [](const WPlugin& plugin) { return hasSurface(plugin.selectedOn, Surface::menubar); });
}
