#pragma once
// Every plugin's one mini-window item. The item's place in its category tab is
// its stored WMiniWin row; what it shows is the latest item the plugin sent,
// kept in memory, and is asked of the plugin's script again for every listing.
//
// Changes travel in batches on `miniWinChanges`; each changed batch republishes
// the item list on `miniWinUpdated`, which the mini window takes as a signal to
// re-read `allMiniWinData()`. Updates arrive on script threads; their changes
// are published on the main thread.
#include <QList>
#include <QMap>
#include <QString>
#include <mutex>
#include <optional>
#include <variant>

#include "DataModel/DBEvent.h"
#include "DataModel/WPlugin.h"
#include "Plugin/SurfaceData/MiniWinData.h"
#include "Service/MiniWinOrder.h"
#include "Service/SurfaceWriter.h"
#include "Util/Rx/Disposable.h"
#include "Util/Rx/Observable.h"
#include "Util/Rx/Relay.h"
#include "Util/Rx/Subject.h"
#include "Util/VxError.h"

class JSPluginCenter;
class MainDB;
class PluginService;

class MiniWinService {
  public:
    using MiniWinData = SurfaceData::MiniWinData;

    struct Dependencies {
        PluginService& plugins;   // the installed rows and their changes
        JSPluginCenter& engines;  // the running scripts asked for their items
        MainDB& db;               // where rows are placed
    };

    static MiniWinService& shared();
    // The application uses `shared()`; tests make services of their own.
    explicit MiniWinService(Dependencies dependencies) : dependencies_(dependencies) {}
    MiniWinService(const MiniWinService&) = delete;
    MiniWinService& operator=(const MiniWinService&) = delete;

    // The item list after each change; a signal to re-read `allMiniWinData()`.
    rx::Relay<QList<MiniWinData>> miniWinUpdated;
    // Item changes, one change per batch.
    rx::Subject<DBEventBatch<MiniWinData>> miniWinChanges;

    // Starts the reactions to item changes, plugin changes and reloads.
    // Delivers true and completes.
    rx::Observable<bool> setup();

    // Stores a plugin's item (replacing its earlier one) and, unless
    // `noUpdateEmits`, publishes the change on the main thread. The plugin's
    // first item gets a row and its first place. All work is done during the
    // call; the sequence then emits once, or fails with VxError::db. An item from a writer no
    // longer its plugin's (SurfaceWriter.h) is dropped, also when its change lands on the main
    // thread; the sequence emits as for a kept one.
    rx::Observable<rx::Unit> update(const MiniWinData& miniWinData, const QString& identifier, bool noUpdateEmits,
                                    const SurfaceWriter& writer = {});

    // Moves the plugin's row to stand before the row at `index` among the
    // enabled rows of its category, renumbers those rows 0, 1, 2... and stores
    // them in one transaction; true when stored. Publishes the move at once.
    bool moveMiniWin(const QString& identifier, qint64 index);

    // The items of the plugins that have a row and a running engine, their
    // content pulled from each script now, their place from the rows. Unsorted.
    QList<MiniWinData> allMiniWinData() const;

    // The plugin's current item, asked of its running script; nothing when the
    // plugin has no engine, never required the module or has no item.
    std::optional<MiniWinData> getJSMiniWinData(const QString& identifier) const;

    // Where a new item's first place is looked up: the onboarding lists in
    // force. `shared()` sets the shipped ones; without a source, none.
    void setOnboardingSource(MiniWinOrder::OnboardingSource source);

  private:
    std::optional<MiniWinData> heldItem(const QString& identifier) const;
    // False, holding nothing, when the writer is no longer the plugin's.
    bool hold(const QString& identifier, const MiniWinData& item, const SurfaceWriter& writer = {});
    // The change an update makes: none (same content), added or updated, or why it is refused.
    std::variant<std::monostate, DBEvent<MiniWinData>, VxError> storedChange(MiniWinData item, const WPlugin& plugin);
    qint64 firstPlace(const WPlugin& plugin) const;

    void itemsDidChange(const DBEventBatch<MiniWinData>& batch);
    void pluginsDidChange(const DBEventBatch<WPlugin>& batch);
    void publish(const DBEvent<MiniWinData>& change);

    Dependencies dependencies_;
    mutable std::mutex lock_;  // guards the members below
    QMap<QString, MiniWinData> allMiniWin_;
    MiniWinOrder::OnboardingSource onboarding_;
    std::once_flag setUp_;
    rx::DisposeBag disposeBag_;
};
