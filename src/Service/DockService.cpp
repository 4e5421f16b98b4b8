/*
 * Decides which plugin's content the dock tile shows. Content is kept per plugin identifier in
 * allDockData_, under lock_; the selected plugin's content is published on dockData, whose
 * subscription in setup() redraws the tile. The stored setting drives the selection: setPlugin()
 * writes it, and its observer leads through acceptChoice() to the update() that publishes. A write
 * from a plugin goes into the store first and reaches the tile through a task on the main thread,
 * if that plugin is selected by then.
 */
#include "Service/DockService.h"

#include "DataModel/Surface.h"
#include "Service/PluginService.h"
#include "Util/Log.h"
#include "Util/MainThread.h"
#include "Util/PreferKey.h"
#include "Util/ReportingClient.h"
#include "Util/UserDefaults.h"

rx::Observable<bool> DockService::setup() {
    logInfo(QStringLiteral("Setup"));
    observeDockPluginSettingChanges();
    // Both relays replay their value on subscription, so this draws the tile once now.
    disposeBag_.add(
        rx::combineLatest(dockData.asObservable(), dependencies_.darkMode.asObservable())
            .subscribe([this](const std::tuple<std::optional<WDock>, bool>&) { refreshDock(dockData.value()); }));
    return rx::Observable<bool>::just(true);
}

// Both streams are moved to the main thread, so a change of choice and a change of plugin are
// handled one after the other.
void DockService::observeDockPluginSettingChanges() {
    disposeBag_.add(dependencies_.defaults.observe(rawValue(PreferKey::dockPluginID))
                        .observeOnMain()
                        .subscribe([this](const QVariant& stored) { acceptChoice(stored); }));
    disposeBag_.add(dependencies_.plugins.pluginChanges.asObservable().observeOnMain().subscribe(
        [this](const DBEventBatch<WPlugin>& batch) { applyEnabledChange(batch); }));
}

void DockService::acceptChoice(const QVariant& stored) {
    // An invalid value means the setting is not stored. The placeholder for no plugin is a stored
    // text, so it passes as a choice, and update() clears the tile when no plugin has that
    // identifier.
    const std::optional<QString> choice = stored.isValid() ? std::optional(stored.toString()) : std::nullopt;
    selectedIdentifier.accept(choice);
    if (!choice) {
        logInfo(QStringLiteral("No dock plugin."));
        clearDockData();
        return;
    }
    pluginID_ = choice;
    update(dependencies_.plugins.plugin(*choice));
}

void DockService::applyEnabledChange(const DBEventBatch<WPlugin>& batch) {
    if (!pluginID_) return;
    for (const DBEvent<WPlugin>& event : batch) {
        if (event.kind != DBEvent<WPlugin>::Kind::updated || !event.obj) continue;
        // Looks for a change of the chosen plugin's enabled flag; updates of its other fields are
        // passed over, and the first match ends the search.
        if (event.obj->identifier != *pluginID_ || !event.keys.contains(QStringLiteral("enabled"))) continue;
        if (event.obj->enabled) {
            update(event.obj);
        } else {
            clearDockData();
            // Disabling gives up the choice itself: once the placeholder is stored, enabling the
            // plugin again does not bring its content back.
            setPlugin(QString::fromLatin1(kNoDockPluginID));
        }
        return;
    }
}

void DockService::update(const std::optional<WPlugin>& plugin) {
    if (!plugin || !plugin->enabled) {
        clearDockData();
        return;
    }
    // Copied out under the lock and published after its release, so subscribers do not run while
    // it is held.
    std::optional<WDock> data;
    {
        std::lock_guard lock(lock_);
        const auto found = allDockData_.constFind(plugin->identifier);
        if (found != allDockData_.cend()) data = *found;
    }
    if (!data) {
        // Nothing sent yet: the tile keeps what it shows until the plugin sends content.
        logDebug(QStringLiteral("dock nil."));
        return;
    }
    dockData.accept(data);
}

void DockService::clearDockData() {
    logDebug(QStringLiteral("dock nil."));
    dockData.accept(std::nullopt);
}

rx::Observable<rx::Unit> DockService::update(const QString& title, const QString& detail, const QString& identifier,
                                             const SurfaceWriter& writer) {
    // Nothing happens until someone subscribes, and each subscription does the write again.
    return rx::Observable<rx::Unit>::create(
        [this, title, detail, identifier, writer](rx::EmitterPtr<rx::Unit> emitter) {
            std::optional<WPlugin> plugin = dependencies_.plugins.plugin(identifier);
            if (!plugin) {
                emitter->onError(VxError::db(QStringLiteral("No plugin found for ") + identifier));
                return rx::Disposable();
            }
            bool kept = false;
            {
                std::lock_guard lock(lock_);
                // Asked under the lock that clearData() also takes, so no clearing can fall
                // between the answer and the insert.
                kept = writer.keeps(identifier);
                if (kept)
                    allDockData_.insert(identifier, WDock(title, detail, std::make_shared<const WPlugin>(*plugin)));
            }
            // The redraw reads the stored content, which holds only kept writes.
            if (kept) {
                postToMain([this, alive = std::weak_ptr<void>(lifetime_), plugin = std::move(plugin)] {
                    if (alive.expired()) return;
                    // Compared when the task runs, since the choice may have changed after the
                    // write.
                    if (selectedIdentifier.value() == plugin->identifier) update(plugin);
                });
            }
            // A write that was not kept completes the same way; the caller gets no sign of it.
            emitter->onNext(rx::Unit{});
            emitter->onCompleted();
            return rx::Disposable();
        });
}

bool DockService::setPlugin(const QString& identifier) {
    logInfo(QStringLiteral("setPlugin identifier: ") + identifier);
    trackEvent(VxEvent::prefDockSetPlugin, {{QStringLiteral("identifier"), identifier}});
    const QString current = dependencies_.defaults.object(rawValue(PreferKey::dockPluginID)).toString();
    if (current == identifier) return true;
    const QString placeholder = QString::fromLatin1(kNoDockPluginID);
    if (current == placeholder) {
        dependencies_.setDockIconShown(true);
        if (const std::optional<WDock> data = dockData.value()) refreshDock(data);
    }
    if (identifier == placeholder) dependencies_.setDockIconShown(false);
    if (const std::optional<WDock> data = dockData.value()) refreshDock(data);
    // The observation of the setting then makes the new choice's content current.
    if (!dependencies_.defaults.set(rawValue(PreferKey::dockPluginID), identifier)) {
        logError(QStringLiteral("Failed to save the Dock plugin choice."));
        return false;
    }
    return true;
}

QList<WPlugin> DockService::dockPlugins(const QList<WPlugin>& plugins) {
    QList<WPlugin> offered;
    for (const WPlugin& plugin : plugins) {
        if (hasSurface(plugin.displayOn, Surface::dock)) offered.append(plugin);
    }
    return offered;
}

// Drops stored content only; dockData is left alone, so a tile already drawn stays.
void DockService::clearData(const QStringList& identifiers) {
    std::lock_guard lock(lock_);
    for (const QString& identifier : identifiers) allDockData_.remove(identifier);
}

void DockService::refreshDock(const std::optional<WDock>& data) {
    logDebug(QStringLiteral("refreshDock: ") +
             (data ? QStringLiteral("title: ") + data->title : QStringLiteral("nil")));
    if (data) {
        logDebug(QStringLiteral("dockData.title: ") + data->title);
        logDebug(QStringLiteral("dockData.detail: ") + data->detail);
    }
    // An empty value is passed on too, so the tile is told when there is nothing to show.
    dependencies_.showDockTile(data);
}
