/*
 * Combines the plugin list, the data scripts send and two settings into the one state the menu bar
 * shows. Changes to the list or the settings arrive on the main thread through the subscriptions
 * of setup(); script data is stored by update() under lock_, and its redraw is posted to the main
 * thread. These paths end in publish(), which rebuilds the whole state from what is stored. Clicks
 * take another route, to a notification and the popover service.
 */
#include "Service/MenuBarService.h"

#include <algorithm>

#include "DataModel/Surface.h"
#include "Service/PluginService.h"
#include "Service/PopoverService.h"
#include "Util/Log.h"
#include "Util/MainThread.h"
#include "Util/NotificationCenter.h"
#include "Util/PreferKey.h"
#include "Util/ReportingClient.h"
#include "Util/VxAppNotifications.h"

using SurfaceData::MenuBarData;
using SurfaceData::PopOver;
using SurfaceData::PopoverType;

namespace {

// Content that fills a popover: rows, tabs, or a web page with its data.
bool hasPopoverToShow(const PopOver& content) {
    switch (content.type) {
        case PopoverType::list: return !content.listData.isEmpty();
        case PopoverType::tabs: return !content.tabsData.isEmpty();
        case PopoverType::webView: return content.webViewData.has_value();
    }
    return false;
}

}  // namespace

rx::Observable<bool> MenuBarService::setup() {
    // Filtering by the menu bar bit happens before the hop to the main thread; disabled plugins
    // are still in the list there and are dropped by refreshSelection().
    disposeBag_.add(dependencies_.plugins.plugins.asObservable()
                        .map([](const QList<WPlugin>& plugins) {
                            QList<WPlugin> chosen;
                            for (const WPlugin& plugin : plugins) {
                                if (hasSurface(plugin.selectedOn, Surface::menubar)) chosen.append(plugin);
                            }
                            return chosen;
                        })
                        .observeOnMain()
                        .subscribe([this](const QList<WPlugin>& chosen) { refreshSelection(chosen); }));
    disposeBag_.add(dependencies_.plugins.pluginChanges.asObservable().observeOnMain().subscribe(
        [this](const DBEventBatch<WPlugin>& batch) { applyEnabledChanges(batch); }));
    // A missing value counts as off for both settings; the application registers both as on.
    disposeBag_.add(observePrefer(dependencies_.settings, PreferKey::showMenuBar)
                        .observeOnMain()
                        .subscribe([this](const QVariant& value) { setShouldShowMenuBar(value.toBool()); }));
    // The value itself is ignored because publish() reads the setting again.
    disposeBag_.add(observePrefer(dependencies_.settings, PreferKey::showTavoIconMenuBar)
                        .observeOnMain()
                        .subscribe([this](const QVariant&) { publish(); }));
    logInfo(QStringLiteral("Setup"));
    return rx::Observable<bool>::just(true);
}

rx::Observable<rx::Unit> MenuBarService::update(MenuBarData data, const QString& identifier,
                                                const SurfaceWriter& writer) {
    return rx::Observable<rx::Unit>::create(
        [this, data = std::move(data), identifier, writer](rx::EmitterPtr<rx::Unit> emitter) {
            if (!isKnownPlugin(identifier)) {
                emitter->onError(VxError::db(QStringLiteral("No plugin found for ") + identifier));
                return rx::Disposable();
            }
            // A script that sends again what it sent last (a ticking title that did not
            // change) changes nothing on the panel: nothing to redraw.
            bool kept = false;
            bool changed = false;
            {
                // The question to the writer and the insert share one lock with clearData(), so a
                // clear cannot fall between them and be undone by this write.
                std::lock_guard lock(lock_);
                kept = writer.keeps(identifier);
                const auto stored = menuBarData_.constFind(identifier);
                // A first write counts as changed, an equal repeat does not, and a write the
                // writer does not keep is dropped. The end check must come before the dereference.
                changed = kept && (stored == menuBarData_.cend() || *stored != data);
                if (changed) menuBarData_.insert(identifier, data);
            }
            // The data of a plugin without an item waits until the plugin is chosen. The redraw
            // reads the stored data, which holds only kept writes.
            if (changed) {
                // The task may run after the service is destroyed, so it tests lifetime_ through a
                // weak pointer before touching any member.
                postToMain([this, alive = std::weak_ptr<void>(lifetime_), identifier] {
                    if (alive.expired()) return;
                    if (selectedIdentifiers.value().contains(identifier)) publish();
                });
            } else if (kept && data.icon && !data.icon->isEmpty()) {
                // Equal data that carries an icon is still announced, without rebuilding the
                // state.
                postToMain([this, alive = std::weak_ptr<void>(lifetime_), identifier] {
                    if (!alive.expired()) iconResent.onNext(identifier);
                });
            }
            // Reached for a write that was not kept too: only an unknown plugin gives the caller
            // an error.
            emitter->onNext(rx::Unit{});
            emitter->onCompleted();
            return rx::Disposable();
        });
}

// Asked on every update a script sends: the published list answers without a database query;
// the database only for a plugin the list does not hold (yet).
bool MenuBarService::isKnownPlugin(const QString& identifier) const {
    const QList<WPlugin> listed = dependencies_.plugins.plugins.value();
    const bool found = std::any_of(listed.cbegin(), listed.cend(),
                                   [&](const WPlugin& plugin) { return plugin.identifier == identifier; });
    return found || dependencies_.plugins.plugin(identifier).has_value();
}

std::optional<MenuBarData> MenuBarService::menuBarData(const QString& identifier) const {
    // The copy is made under the lock, so the caller can use it while scripts go on writing.
    std::lock_guard lock(lock_);
    const auto found = menuBarData_.constFind(identifier);
    if (found == menuBarData_.cend()) return std::nullopt;
    return *found;
}

// Does not redraw: a plugin still on the menu bar falls back to its manifest's icon at the next
// publish().
void MenuBarService::clearData(const QStringList& identifiers) {
    std::lock_guard lock(lock_);
    for (const QString& identifier : identifiers) menuBarData_.remove(identifier);
}

// Goes by displayOn, unlike the selection in setup(), which goes by selectedOn, so a plugin can be
// offered here without having an item.
QList<WPlugin> MenuBarService::menuBarPlugins(const QList<WPlugin>& plugins) {
    QList<WPlugin> offered;
    for (const WPlugin& plugin : plugins) {
        if (hasSurface(plugin.displayOn, Surface::menubar)) offered.append(plugin);
    }
    return offered;
}

// A registered click handler alone is enough for mouse events; otherwise the popover must have
// content. A tabs popover with no tabs, for example, leaves the standard menu.
MenuBarClickBehavior MenuBarService::clickBehavior(const QString& identifier) const {
    const std::optional<MenuBarData> data = menuBarData(identifier);
    if (data && data->registeredOnClick) return MenuBarClickBehavior::mouseEvents;
    const std::optional<PopOver> content = dependencies_.popovers.content(identifier);
    return content && hasPopoverToShow(*content) ? MenuBarClickBehavior::mouseEvents
                                                 : MenuBarClickBehavior::standardMenu;
}

// With the popover of A open, a click on B closes it and goes on to B's own notification and
// popover; a click on A stops after closing.
void MenuBarService::statusItemClicked(const QString& identifier, const QPoint& anchor) {
    // A click on the item whose popover is open only closes it.
    if (dependencies_.popovers.closeOpenPopover() == identifier) return;
    const std::optional<MenuBarData> data = menuBarData(identifier);
    // Posted whether or not a popover follows; the script id is empty when the plugin has sent no
    // data.
    VxAppNotification::MenuBarClicked{identifier, data ? data->jsID : QString()}.post(dependencies_.notifications);
    const std::optional<PopOver> content = dependencies_.popovers.content(identifier);
    // A web page opens even without its data: only the choice of click behaviour asks for it.
    if (content && (content->type == PopoverType::webView || hasPopoverToShow(*content))) {
        dependencies_.popovers.showPopover(identifier, anchor);
    }
}

void MenuBarService::closeOpenPopover() { dependencies_.popovers.closeOpenPopover(); }

bool MenuBarService::setPlugin(const QString& identifier, bool onMenuBar) {
    logInfo(QStringLiteral("setPlugin identifier: ") + identifier);
    trackEvent(VxEvent::prefMenuSetPlugin,
               {{QStringLiteral("identifier"), identifier},
                {QStringLiteral("onMenuBar"), onMenuBar ? QStringLiteral("true") : QStringLiteral("false")}});
    std::optional<WPlugin> plugin = dependencies_.plugins.plugin(identifier);
    if (!plugin) return false;
    const auto bit = static_cast<qint64>(Surface::menubar);
    // Touches only the menu bar bit and keeps the other surfaces. Were that bit 4, a value of 1
    // would become 5 when added, and 5 would go back to 1 when removed.
    plugin->selectedOn = onMenuBar ? plugin->selectedOn | bit : plugin->selectedOn & ~bit;
    // The item follows the republished plugin list.
    return dependencies_.plugins.setSelectedOn(*plugin);
}

void MenuBarService::menuToggle() {
    trackEvent(VxEvent::menuToggle);
    dependencies_.toggleMiniWindow();
}

void MenuBarService::refreshSelection(const QList<WPlugin>& chosen) {
    QStringList identifiers;
    // Both lists are rebuilt from scratch in the order of the plugin list, without disabled
    // plugins; publish() keeps that order for the items.
    chosenPlugins_.clear();
    for (const WPlugin& plugin : chosen) {
        if (!plugin.enabled) continue;
        identifiers.append(plugin.identifier);
        chosenPlugins_.append(std::make_shared<const WPlugin>(plugin));
    }
    selectedIdentifiers.accept(identifiers);
    publish();
    const MenuBarState shown = state.value();
    logDebug(
        QStringLiteral("menubaritem selected count: %1").arg(shown.items.size() + (shown.showsPlaceholder ? 1 : 0)));
}

// A plugin on the menu bar was enabled or disabled: only the first such change of a
// batch is redrawn. A disabled plugin's item goes with the plugin list's next refresh.
void MenuBarService::applyEnabledChanges(const DBEventBatch<WPlugin>& batch) {
    if (!shouldShowMenuBar_) return;
    const QStringList selected = selectedIdentifiers.value();
    // Inserted and deleted plugins are left to the list subscription; an event counts here only if
    // it is an update with enabled among its keys.
    const auto change = std::find_if(batch.cbegin(), batch.cend(), [&](const DBEvent<WPlugin>& event) {
        return event.kind == DBEvent<WPlugin>::Kind::updated && event.obj && selected.contains(event.obj->identifier) &&
               event.keys.contains(QStringLiteral("enabled"));
    });
    if (change == batch.cend()) return;
    if (!change->obj->enabled) {
        logError(QStringLiteral("plugin is nil."));
        return;
    }
    // The plugins pointed to are const and may be shared with published items, so the entry is
    // replaced, not edited.
    for (std::shared_ptr<const WPlugin>& plugin : chosenPlugins_) {
        if (plugin->identifier == change->obj->identifier) plugin = std::make_shared<const WPlugin>(*change->obj);
    }
    publish();
}

void MenuBarService::setShouldShowMenuBar(bool show) {
    shouldShowMenuBar_ = show;
    publish();
}

void MenuBarService::publish() {
    MenuBarState next;
    // Read before the visibility check: the placeholder setting is passed on even when the items
    // are hidden.
    next.showsPlaceholder = preferBool(dependencies_.settings, PreferKey::showTavoIconMenuBar);
    if (!shouldShowMenuBar_) {
        logDebug(QStringLiteral("shouldShowMenuBar == false. removed all items."));
    } else {
        for (const std::shared_ptr<const WPlugin>& plugin : chosenPlugins_) {
            if (!qualifies(*plugin)) {
                logError(QStringLiteral("Invalid plugin for menu bar (%1)").arg(plugin->identifier));
                continue;
            }
            next.items.append({plugin->identifier, displayData(plugin)});
        }
    }
    state.accept(next);
}

MenuBarData MenuBarService::displayData(const std::shared_ptr<const WPlugin>& plugin) const {
    MenuBarData data;
    if (std::optional<MenuBarData> sent = menuBarData(plugin->identifier)) {
        data = std::move(*sent);
        // The database id comes from the current plugin record and overwrites whatever the stored
        // data held.
        data.pluginID = plugin->dbID;
    } else {
        // A plugin that has sent nothing shows its manifest's icon.
        data.icon = plugin->menuBarIcon;
    }
    data.plugin = plugin;
    return data;
}

// refreshSelection() has already dropped disabled plugins, but applyEnabledChanges() can swap in a
// newer record, and only here is a plugin without a database id turned away.
bool MenuBarService::qualifies(const WPlugin& plugin) {
    return plugin.enabled && hasSurface(plugin.selectedOn, Surface::menubar) && plugin.dbID.has_value();
}
