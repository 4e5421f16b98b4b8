#pragma once
// Which plugin draws the application's Dock tile, and what each plugin's script
// sent for it. Content is kept in memory only; the tile itself is drawn by the
// application layer through the dependencies.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "DataModel/DBEvent.h"
#include "DataModel/WDock.h"
#include "DataModel/WPlugin.h"
#include "Service/SurfaceWriter.h"
#include "Util/Rx/Disposable.h"
#include "Util/Rx/Observable.h"
#include "Util/Rx/Relay.h"

class PluginService;
class UserDefaults;

class DockService {
  public:
    struct Dependencies {
        PluginService& plugins;     // the installed rows and their changes
        UserDefaults& defaults;     // the choice, stored under "dockPluginID"
        rx::Relay<bool>& darkMode;  // every appearance change redraws the tile
        // Draws the tile from that content; nothing clears it and its badge.
        std::function<void(const std::optional<WDock>&)> showDockTile;
        // Shown: the application gets its Dock icon back; hidden: it goes.
        std::function<void(bool)> setDockIconShown;
    };

    static DockService& shared();
    // The application uses `shared()`; tests make services of their own.
    explicit DockService(Dependencies dependencies) : dependencies_(std::move(dependencies)) {}
    DockService(const DockService&) = delete;
    DockService& operator=(const DockService&) = delete;

    // The content the tile shows now; nothing when none applies. Set on the main thread.
    rx::Relay<std::optional<WDock>> dockData{std::nullopt};
    // The stored choice as last read; nothing until set-up reads it.
    rx::Relay<std::optional<QString>> selectedIdentifier{std::nullopt};

    // The start-up step, main thread: follows the choice, the chosen plugin's
    // enabling and the appearance, draws the tile once; delivers true.
    rx::Observable<bool> setup();

    // Keeps a plugin's title and detail, and shows them at once when it is the
    // chosen one. Fails with "No plugin found for <identifier>" for an unknown
    // plugin, storing nothing. Any thread; the redraw happens on the main thread. Content from
    // a writer no longer its plugin's (SurfaceWriter.h) is dropped and the sequence delivers as
    // for kept content.
    rx::Observable<rx::Unit> update(const QString& title, const QString& detail, const QString& identifier,
                                    const SurfaceWriter& writer = {});
    // Makes that plugin (or the placeholder `kNoDockPluginID`) the one that draws the
    // tile; false when the choice could not be stored. Main thread.
    bool setPlugin(const QString& identifier);
    // The plugins whose manifest offers the Dock, order kept.
    static QList<WPlugin> dockPlugins(const QList<WPlugin>& plugins);
    // Drops the content of these plugins (their folders were reloaded); no redraw. Any thread.
    void clearData(const QStringList& identifiers);

  private:
    void observeDockPluginSettingChanges();
    void acceptChoice(const QVariant& stored);
    void applyEnabledChange(const DBEventBatch<WPlugin>& batch);
    // Makes the plugin's last content current; clears it for no plugin or a disabled one.
    void update(const std::optional<WPlugin>& plugin);
    void clearDockData();
    void refreshDock(const std::optional<WDock>& data);

    Dependencies dependencies_;
    rx::DisposeBag disposeBag_;
    // Redraws queued for the main thread check it, so that they never outlive the service.
    std::shared_ptr<void> lifetime_ = std::make_shared<int>(0);
    std::optional<QString> pluginID_;  // main thread only

    mutable std::mutex lock_;  // guards allDockData_
    QHash<QString, WDock> allDockData_;
};
