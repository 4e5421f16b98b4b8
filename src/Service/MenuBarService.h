#pragma once
// The plugins' status items in the panel: which plugins get one, the data their
// scripts send, and where a click goes. The service holds the state and
// publishes it on the main thread; the items themselves (MenuBar/) observe it.
#include <QHash>
#include <QList>
#include <QPoint>
#include <QStringList>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "DataModel/DBEvent.h"
#include "DataModel/WPlugin.h"
#include "Plugin/SurfaceData/MenuBarData.h"
#include "Service/SurfaceWriter.h"
#include "Util/Rx/Disposable.h"
#include "Util/Rx/Observable.h"
#include "Util/Rx/Relay.h"
#include "Util/Rx/Subject.h"

// How an item answers a primary click: with its menu, or by handing the click
// to the plugin (script event and popover).
enum class MenuBarClickBehavior { standardMenu, mouseEvents };

// One plugin item as it should be drawn: the data always carries the plugin row.
struct MenuBarItemState {
    QString identifier;
    SurfaceData::MenuBarData data;
};

// Everything the panel should show, published whole on every refresh.
struct MenuBarState {
    bool showsPlaceholder = false;  // the application's own item
    QList<MenuBarItemState> items;  // in the plugin list's order
};

class NotificationCenter;
class PluginService;
class PopoverService;
class UserDefaults;

class MenuBarService {
  public:
    struct Dependencies {
        PluginService& plugins;                  // the plugin list and the installed rows
        PopoverService& popovers;                // where clicks on a plugin with content go
        std::function<void()> toggleMiniWindow;  // the menu's toggle entry
        NotificationCenter& notifications;       // told of each click on a plugin's item
        UserDefaults& settings;                  // whether items and the application's own show
    };

    // The application's own item, keyed like a plugin.
    static constexpr const char* kPlaceholderIdentifier = "app.tavo.preverved.none";

    static MenuBarService& shared();
    // Tests make their own; the application uses shared().
    explicit MenuBarService(Dependencies dependencies) : dependencies_(std::move(dependencies)) {}
    MenuBarService(const MenuBarService&) = delete;
    MenuBarService& operator=(const MenuBarService&) = delete;

    // Enabled plugins chosen for the menu bar, in the plugin list's order.
    rx::Relay<QStringList> selectedIdentifiers;
    // What the panel shows. Published on the main thread only.
    rx::Relay<MenuBarState> state;
    // Plugins whose script sent again, unchanged, data that names an icon: their item tries
    // again an icon it could not read (the file may be there now). On the main thread.
    rx::Subject<QString> iconResent;

    // The start-up step: follows the plugin list, the plugins' enabled changes and
    // the two settings; delivers true.
    rx::Observable<bool> setup();

    // Stores what a plugin's script sent and has its item redrawn on the main
    // thread; data equal to what the plugin sent last changes nothing (an icon it names is tried again, see
    // iconResent). Fails with "No plugin found for <identifier>"
    // for an unknown plugin, storing nothing. Data from a writer no longer its plugin's
    // (SurfaceWriter.h) is dropped and the sequence delivers as for a kept one. Any thread.
    rx::Observable<rx::Unit> update(SurfaceData::MenuBarData data, const QString& identifier,
                                    const SurfaceWriter& writer = {});
    // The data the plugin sent last, as sent. Any thread.
    std::optional<SurfaceData::MenuBarData> menuBarData(const QString& identifier) const;
    // Drops the data of these plugins (their folders were reloaded); no redraw. Any thread.
    void clearData(const QStringList& identifiers);

    // The plugins whose manifest offers the menu bar, order kept.
    static QList<WPlugin> menuBarPlugins(const QList<WPlugin>& plugins);

    // Whether a primary click on the plugin's item goes to the plugin: it asked for
    // clicks, or its popover content has something to show (rows, tabs, or a web
    // page with its data). Main thread.
    MenuBarClickBehavior clickBehavior(const QString& identifier) const;
    // A primary click on an item that hands clicks to its plugin. A click on the
    // item whose popover is open only closes it; otherwise an open popover closes,
    // "menuBarClicked" is posted and the plugin's popover opens at the item when
    // its content has something to show. Main thread.
    void statusItemClicked(const QString& identifier, const QPoint& anchor);
    // Any other click on an item (its menu opens): an open popover closes. Main thread.
    void closeOpenPopover();
    // Puts the plugin's item on the panel or takes it off, storing the choice;
    // false for an unknown plugin or a failed write. Main thread.
    bool setPlugin(const QString& identifier, bool onMenuBar);
    // The menu's toggle entry.
    void menuToggle();

  private:
    void refreshSelection(const QList<WPlugin>& chosen);
    void applyEnabledChanges(const DBEventBatch<WPlugin>& batch);
    void setShouldShowMenuBar(bool show);
    // Recomputes and publishes `state`. Main thread.
    void publish();
    bool isKnownPlugin(const QString& identifier) const;
    SurfaceData::MenuBarData displayData(const std::shared_ptr<const WPlugin>& plugin) const;
    static bool qualifies(const WPlugin& plugin);

    Dependencies dependencies_;
    rx::DisposeBag disposeBag_;
    // Redraws queued for the main thread check it, so that they never outlive the service.
    std::shared_ptr<void> lifetime_ = std::make_shared<int>(0);
    // Main thread only. One row object per plugin, so an item's data compares
    // equal while neither the plugin nor what its script sent changed.
    QList<std::shared_ptr<const WPlugin>> chosenPlugins_;
    bool shouldShowMenuBar_ = true;

    mutable std::mutex lock_;  // guards menuBarData_
    QHash<QString, SurfaceData::MenuBarData> menuBarData_;
};
