#pragma once
// The state of the Dock pane: the enabled plugins that can draw the Dock tile, as
// row models in name order, each with its radio state following the stored choice.
// The pane stores nothing itself. Main thread.
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

#include "DataModel/WPlugin.h"
#include "Preferences/VxPluginCellModel.h"
#include "Util/Rx/Disposable.h"
#include "Util/Rx/Observable.h"
#include "Util/Rx/Relay.h"

// One Dock pane row: on exactly while its plugin is the Dock choice.
class VxDockCellModel : public VxRadioPluginCellModel {
  public:
    VxDockCellModel(const WPlugin& plugin, rx::Relay<std::optional<QString>>& selectedIdentifier);

  protected:
    void configure(const WPlugin& plugin, const QStringList& updateList) override;

  private:
    rx::Relay<std::optional<QString>>& selectedIdentifier_;
    rx::DisposeBag selectedSub_;
};

using VxDockCellModels = QList<std::shared_ptr<VxDockCellModel>>;

class VxDockViewModel {
  public:
    struct Dependencies {
        rx::Relay<QList<WPlugin>>& plugins;                     // the installed plugins
        rx::Relay<std::optional<QString>>& selectedIdentifier;  // the stored choice as the Dock follows it
        rx::Observable<QVariant> dockPluginID;                  // the stored choice, current value first
        PluginIcons pluginIcon;                                 // the rows' icons

        // The plugin and Dock services of the application.
        static Dependencies live();
    };

    explicit VxDockViewModel(Dependencies dependencies);
    VxDockViewModel(const VxDockViewModel&) = delete;
    VxDockViewModel& operator=(const VxDockViewModel&) = delete;

    rx::Relay<VxDockCellModels> cellModels;

    // The enabled plugins that offer the Dock, by name; equal names keep their order.
    static QList<WPlugin> listed(const QList<WPlugin>& plugins);

  private:
    Dependencies dependencies_;
    rx::DisposeBag disposeBag_;
};
