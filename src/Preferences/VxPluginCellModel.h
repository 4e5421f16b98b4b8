#pragma once
// The model of one plugin row in the Plugins, Menu Bar and Dock panes: what the
// row shows of its plugin, taken once when the row is made. Panes make a fresh
// list of models whenever their input changes. Main thread.
#include <QList>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "DataModel/Category.h"
#include "DataModel/WPlugin.h"
#include "Service/PluginIconCache.h"
#include "Util/Rx/Disposable.h"
#include "Util/Rx/Relay.h"

// Every plugin row of the three panes is this tall.
inline constexpr int pluginRowHeight = 44;

// Where the panes' icons come from: hands a plugin's icon to `shown` on the main
// thread, at once when it is kept, else once it has been decoded elsewhere; a null
// pixmap for none.
using PluginIcons = std::function<void(const WPlugin& plugin, std::function<void(const QPixmap&)> shown)>;
// The panes' icons from `icons`, which outlives every pane given them.
PluginIcons pluginIconsFrom(PluginIconCache& icons);

class VxPluginCellModel : public std::enable_shared_from_this<VxPluginCellModel> {
  public:
    // A model of that kind, configured from the plugin. `updateList`: the plugins
    // for which a newer version is known; `icons`: where the row's icon comes
    // from; `parts`: what the kind is made with besides the plugin.
    template <typename Model = VxPluginCellModel, typename... Parts>
    static std::shared_ptr<Model> make(const WPlugin& plugin, const QStringList& updateList, PluginIcons icons,
                                       Parts&&... parts) {
        auto model = std::make_shared<Model>(plugin, std::forward<Parts>(parts)...);
        static_cast<VxPluginCellModel&>(*model).icons_ = std::move(icons);
        static_cast<VxPluginCellModel&>(*model).configure(plugin, updateList);
        return model;
    }

    // Only the fields fixed for the plugin; make() configures the rest.
    explicit VxPluginCellModel(const WPlugin& plugin);
    virtual ~VxPluginCellModel() = default;
    VxPluginCellModel(const VxPluginCellModel&) = delete;
    VxPluginCellModel& operator=(const VxPluginCellModel&) = delete;

    // The check box of the Plugins pane; repeats every value of `enabled`.
    rx::Relay<bool> isChecked{false};
    // An update is known for the plugin.
    rx::Relay<bool> updateDot{false};
    const QString identifier;
    rx::Relay<bool> enabled{true};
    // Selection state kept for the Plugins pane.
    bool selected = false;
    rx::Relay<bool> rx_selected{false};
    const Category category;
    // The plugin's icon: none until asked for with requestIcon() and handed over.
    rx::Relay<QPixmap> icon;
    // Asks for the icon once, when a row first shows it.
    void requestIcon();
    QString title;
    QString pluginName;
    // The name as the search matches it: without spaces and tabs, lower-cased.
    QString searchKey;

    bool operator==(const VxPluginCellModel& other) const { return identifier == other.identifier; }

  protected:
    // Fills what the row shows; subclasses extend it and call it first.
    virtual void configure(const WPlugin& plugin, const QStringList& updateList);

    rx::DisposeBag disposeBag;

  private:
    const WPlugin plugin_;  // where the icon comes from
    PluginIcons icons_;
    bool iconRequested_ = false;
};

// A row whose radio button chooses the plugin for a surface; subclasses bind
// `radioSelected` in their `configure`.
class VxRadioPluginCellModel : public VxPluginCellModel {
  public:
    using VxPluginCellModel::VxPluginCellModel;

    rx::Relay<bool> radioSelected{false};
};

// Spaces and tabs removed, lower-cased; line breaks stay.
QString pluginSearchKey(const QString& text);

using VxPluginCellModels = QList<std::shared_ptr<VxPluginCellModel>>;
