#pragma once
// The state of the Menu Bar pane: the enabled plugins that can show in the menu
// bar, as row models, those chosen for it first, each group in name order, each
// row's radio state following the plugin's stored choice. Main thread.
#include <QList>
#include <QStringList>

#include "DataModel/WPlugin.h"
#include "Preferences/VxPluginCellModel.h"
#include "Util/Rx/Disposable.h"
#include "Util/Rx/Relay.h"

// One Menu Bar pane row: on while its plugin is chosen for the menu bar.
class VxMenuBarCellModel : public VxRadioPluginCellModel {
  public:
    VxMenuBarCellModel(const WPlugin& plugin, rx::Relay<QStringList>& selectedIdentifiers);

  protected:
    void configure(const WPlugin& plugin, const QStringList& updateList) override;

  private:
    rx::Relay<QStringList>& selectedIdentifiers_;
    rx::DisposeBag selectedSub_;
};

using VxMenuBarCellModels = QList<std::shared_ptr<VxMenuBarCellModel>>;

class VxMenuBarViewModel {
  public:
    struct Dependencies {
        rx::Relay<QList<WPlugin>>& plugins;           // the installed plugins
        rx::Relay<QStringList>& selectedIdentifiers;  // the enabled plugins chosen for the menu bar
        PluginIcons pluginIcon;                       // the rows' icons

        // The plugin and menu-bar services of the application.
        static Dependencies live();
    };

    explicit VxMenuBarViewModel(Dependencies dependencies);
    VxMenuBarViewModel(const VxMenuBarViewModel&) = delete;
    VxMenuBarViewModel& operator=(const VxMenuBarViewModel&) = delete;

    rx::Relay<VxMenuBarCellModels> cellModels;

    // The enabled plugins that offer the menu bar, those chosen for it first, each
    // group by name; equal names keep their order.
    static QList<WPlugin> listed(const QList<WPlugin>& plugins);

  private:
    Dependencies dependencies_;
    rx::DisposeBag disposeBag_;
};
