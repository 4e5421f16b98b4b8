#pragma once
// The state of the Plugins pane: the installed plugins as ordered row models, the
// search filter, the selected plugin's information and settings, the settings
// typed but not yet saved, and the selected plugin's readme. Plugin data is
// written only through the dependencies. Main thread, except the readme work.
#include <QList>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "DataModel/Category.h"
#include "DataModel/WPlugin.h"
#include "Extension/VxColor.h"
#include "Plugin/PrefItem.h"
#include "Preferences/ReadmeDocument.h"
#include "Preferences/VxPluginCellModel.h"
#include "Util/Rx/Disposable.h"
#include "Util/Rx/Observable.h"
#include "Util/Rx/Relay.h"

enum class VxPluginsTabIndex { settings = 0, readme = 1 };

class VxPluginsViewModel {
  public:
    struct Dependencies {
        rx::Relay<QList<WPlugin>>& plugins;        // the installed plugins
        rx::Relay<QStringList>& pluginUpdateList;  // plugins with a newer version known
        // The stored row of an identifier, read anew.
        std::function<std::optional<WPlugin>(const QString&)> plugin;
        std::function<void(const QList<PrefItem>&, const QString&)> saveSettings;
        std::function<void(Category, WPlugin&)> setCategory;
        // The plugin that draws the Dock tile; nothing when none is chosen.
        std::function<std::optional<QString>()> dockPluginID;
        std::function<void(const QString&)> showToast;
        std::function<void(const QUrl&)> openUrl;
        // The rows' and the info area's icons.
        PluginIcons pluginIcon;
        // The appearance the author line and the rows are coloured for.
        std::function<Appearance()> appearance;

        // The plugin, Dock and toast services of the application.
        static Dependencies live();
    };

    struct ItemState {
        bool has = false;  // the manifest offers the surface
        bool on = false;   // the plugin is shown there
        bool operator==(const ItemState&) const = default;
    };
    struct DisplayOption {
        ItemState menubar;
        ItemState dock;
        bool operator==(const DisplayOption&) const = default;
    };

    // Values typed in the settings form and the plugin they belong to.
    struct CachedChanges {
        QString id;
        QList<PrefItem> pref;
    };

    explicit VxPluginsViewModel(Dependencies dependencies);
    VxPluginsViewModel(const VxPluginsViewModel&) = delete;
    VxPluginsViewModel& operator=(const VxPluginsViewModel&) = delete;

    rx::Relay<QString> selectedID;
    rx::Relay<VxPluginCellModels> allModels;
    rx::Relay<VxPluginsTabIndex> curTabIndex{VxPluginsTabIndex::settings};
    rx::Relay<VxPluginCellModels> filteredModels;
    rx::Relay<bool> inSearch{false};
    rx::Relay<VxPluginCellModels> currentModels;
    CachedChanges cachedChanges;
    // A snapshot of the plugin whose information is shown, taken when it was selected.
    std::optional<WPlugin> selectedPlugin;

    // The selected plugin's icon: none until it has been decoded.
    rx::Relay<QPixmap> infoLogoImage;
    rx::Relay<QString> infoNameText;
    rx::Relay<QString> infoDesc;
    rx::Relay<QString> identifier;
    rx::Relay<QString> websiteText;
    rx::Relay<QString> authorText;
    // The author line as rich text: its first "by" dimmed, the rest in "Text-Highlight".
    rx::Relay<QString> authorAttributedText;
    rx::Relay<Category> selectedPluginCategory{Category::fav};
    rx::Relay<bool> needsUpdate{false};
    rx::Relay<DisplayOption> selectedPluginDisplayOption;
    rx::Relay<QList<PrefItem>> selectedSettings;

    // The place of the plugin's row among `currentModels`.
    std::optional<int> indexOf(const QString& identifier) const;
    // Shows and stores the category of the selected plugin.
    void setSelectedPluginCategory(Category category);
    // Publishes the information of `selectedPlugin`.
    void updateSelectedPluginInfo();
    // Opens the selected plugin's website when it is a web address.
    void openWebsite() const;

    // Stores the form's values for the plugin unless they are stored already, then
    // confirms: the toast "Pref-PluginSettingsSaved" once the stored values equal the
    // form's (only with `confirm`), "Plugin-General-Error" when storing failed.
    void saveSettings(const QList<PrefItem>& current, const QString& identifier, bool confirm);

    // The selected plugin's readme, read and rendered on a readme thread
    // (Preferences/ReadmeReading.h); one value or a failure.
    rx::Observable<ReadmeDocument> readmeHTML() const;
    // A page of the plugin's folder that its readme links to, read the same way.
    static rx::Observable<ReadmeDocument> readmePage(const QString& identifier, const QString& folder, const QUrl& url);

    // The rows whose name, with spaces and tabs removed, contains the query in any
    // letter case; an empty query matches nothing.
    static VxPluginCellModels filtered(const VxPluginCellModels& models, const QString& searchText);

  private:
    void rebuildRows();
    void select(const QString& identifier);

    Dependencies dependencies_;
    rx::DisposeBag disposeBag_;
    // Icons come after a decode elsewhere: those for a model gone are dropped.
    const std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
