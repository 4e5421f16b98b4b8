/*
 * Builds a plugin's menu entries as actions parented to the menu but not yet added to it. Lookups
 * made while building decide the header, the titles and the category mark; the work itself happens
 * in callbacks run when an entry is chosen. Those callbacks copy the identifier and refer to the
 * services directly, so the services must outlive the menu. Most callbacks run their command first
 * and then report a usage event naming the menu, which they hold through a guarded pointer in case
 * it has gone by then.
 */
#include "MenuBar/PluginContextMenu.h"

#include <QPointer>
#include <QUrl>

#include "DataModel/PluginAuthorLine.h"
#include "Mini/MiniTabIndex.h"
#include "Plugin/JSEngine/ScriptResult.h"
#include "Service/MenuBarService.h"
#include "Service/PluginService.h"
#include "Service/VxApp.h"
#include "Util/CharacterCount.h"
#include "Util/Log.h"
#include "Util/ReportingClient.h"

namespace {

constexpr qsizetype kMaxHeaderNameLength = 25;

QAction* separator(QObject* parent) {
    auto* action = new QAction(parent);
    action->setSeparator(true);
    return action;
}

// The usage-event property naming the menu an entry was chosen in.
QString menuName(const QPointer<QMenu>& menu) {
    // The guarded pointer turns null once the menu is destroyed, so a late event reports "Unknown"
    // instead of reading a deleted object. The name is read at that moment, so a caller may still
    // set it after the entries are built.
    return menu && !menu->objectName().isEmpty() ? menu->objectName() : QStringLiteral("Unknown");
}
QMap<QString, QString> fromMenu(const QPointer<QMenu>& menu) { return {{QStringLiteral("from"), menuName(menu)}}; }

// The menu becomes the parent only; the entry does not appear until someone adds it. The callback
// lives in the connection and is dropped along with the action.
QAction* entry(QMenu* menu, const QString& title, std::function<void()> action) {
    auto* item = new QAction(title, menu);
    QObject::connect(item, &QAction::triggered, std::move(action));
    return item;
}

void openWebsite(VxApp& app, const QString& address) {
    const QUrl url(address, QUrl::StrictMode);
    // Only web pages: a manifest's website must not open local files or other handlers.
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
        logError(QStringLiteral("Ilegal website URL"));
        return;
    }
    app.openURL(url);
}

QAction* header(VxApp& app, const WPlugin& plugin, QMenu* menu) {
    // Copied because `plugin` refers to the caller's local lookup result, which is gone by the
    // time an entry is chosen.
    const QString identifier = plugin.identifier;
    const QPointer<QMenu> owner(menu);
    auto* item = new QAction(pluginMenuHeaderTitle(plugin.name, plugin.version), menu);
    // The menu has to be the submenu's parent, because QAction::setMenu does not take ownership.
    auto* submenu = new QMenu(QStringLiteral("Plugin"), menu);
    submenu->addAction(entry(submenu, qtTrId("Menu-Debug"), [&app, identifier, owner] {
        logInfo(QStringLiteral("showInDebugConsole. Plugin ID: ") + identifier);
        trackEvent(VxEvent::showDebugConsole, {{QStringLiteral("from"), QStringLiteral("mini-menu")}});
        app.showDebugConsole(identifier);
        trackEvent(VxEvent::menuShowInDebugConsole, fromMenu(owner));
    }));
    submenu->addAction(entry(submenu, qtTrId("Menu-Export"),
                             [&app, identifier, owner] { app.exportPlugin(identifier, menuName(owner)); }));
    submenu->addSeparator();
    if (plugin.website) {
        const QString website = *plugin.website;
        submenu->addAction(entry(submenu, qtTrId("Menu-Website"), [&app, website] { openWebsite(app, website); }));
    } else {
        // Without a website the entry does nothing.
        submenu->addAction(new QAction(qtTrId("Menu-Website"), submenu));
    }
    auto* author = new QAction(pluginAuthorLine(plugin).value_or(QStringLiteral("No author info")), submenu);
    // Disabled, so the line serves as plain text and cannot be chosen.
    author->setEnabled(false);
    submenu->addAction(author);
    item->setMenu(submenu);
    return item;
}

// "Tab-Fav", "Tab-News" and "Tab-Quick", the plugin's current one marked.
QAction* categoryItem(PluginService& plugins, const QString& identifier, QMenu* menu) {
    auto* item = new QAction(qtTrId("Menu-Category"), menu);
    auto* submenu = new QMenu(qtTrId("Menu-Category"), menu);
    // Attached before the lookup, so that the early return for an unknown plugin still yields an
    // entry with a submenu, only an empty one.
    item->setMenu(submenu);
    const std::optional<WPlugin> plugin = plugins.plugin(identifier);
    if (!plugin) {
        logError(QStringLiteral("No plugin found for identifier: ") + identifier);
        return item;
    }
    const QPointer<QMenu> owner(menu);
    for (const auto& [tab, category] :
         {std::pair{MiniTabIndex::fav, Category::fav}, std::pair{MiniTabIndex::news, Category::news},
          std::pair{MiniTabIndex::quick, Category::quick}}) {
        // Worked out once, while the menu is being built: if the resolved category is news, only
        // the news entry gets the check mark. Choosing another category does not move the mark in
        // this menu.
        const QString mark = plugin->resolvedCategory() == category ? QStringLiteral(" \u2713") : QString();
        // Each entry keeps its own copy of the plugin as it was looked up above. The lambda is
        // mutable because a captured copy would otherwise be const when passed to setCategory.
        submenu->addAction(entry(submenu, title(tab) + mark, [&plugins, plugin = *plugin, category, owner]() mutable {
            logInfo(QStringLiteral("Will set category to: ") + caseName(category) + QStringLiteral(". Plugin ID: ") +
                    plugin.identifier);
            plugins.setCategory(category, plugin);
            trackEvent(VxEvent::menuSetCategory, fromMenu(owner));
        }));
    }
    return item;
}

QAction* updateItem(PluginService& plugins, const QString& identifier, QMenu* menu) {
    // A pending update changes only the title; the entry makes the same updatePlugin call either
    // way.
    const bool pending = plugins.pluginUpdateList.value().contains(identifier);
    const QString title =
        pending ? QStringLiteral("\u2764\uFE0F") + qtTrId("Menu-PluginsNeedUpdate") : qtTrId("Menu-CheckPluginUpdate");
    const QPointer<QMenu> owner(menu);
    return entry(menu, title, [&plugins, identifier, owner] {
        plugins.updatePlugin(identifier);
        trackEvent(VxEvent::menuCheckForPluginUpdates, fromMenu(owner));
    });
}

}  // namespace

QString pluginMenuHeaderTitle(const QString& name, const QString& version) {
    // Only the name is cut. The version is appended afterwards, so a long name cannot push it out
    // of the title.
    return cutToCharacters(name, kMaxHeaderNameLength, u"\u2026") + QLatin1Char(' ') + version;
}

// `optional` is only asked what it contains, so its order and any duplicates make no difference.
// The order of the blocks below is the order of the entries. Opening the folder and updating are
// not optional and are added for every identifier.
QList<QAction*> generalPluginContextMenuItems(const MenuServices& services, const QString& identifier,
                                              const OptionalMenuItems& optional, QMenu* menu) {
    VxApp& app = services.app;
    PluginService& plugins = services.plugins;
    MenuBarService& menuBar = services.menuBar;
    QList<QAction*> items;
    const QPointer<QMenu> owner(menu);
    // The header brings its own separator, so an unknown plugin's list does not start with a stray
    // line.
    if (const std::optional<WPlugin> plugin = plugins.plugin(identifier)) {
        items << header(app, *plugin, menu) << separator(menu);
    }
    const bool settings = optional.contains(OptionalMenuItem::settings);
    const bool refresh = optional.contains(OptionalMenuItem::refresh);
    if (settings) {
        items << entry(menu, qtTrId("Menu-Options"), [&app, identifier, owner] {
            app.showPluginSettings(identifier);
            trackEvent(VxEvent::menuOpenPreferences, fromMenu(owner));
        });
    }
    if (refresh) {
        items << entry(menu, qtTrId("Menu-Refresh"), [&plugins, identifier, owner] {
            // Finishes by itself; nothing needs to hold the subscription.
            plugins.reloadAndRunPlugin(identifier)
                .subscribe([](const rx::Unit&) {},
                           [](const VxError& error) { logError(QStringLiteral("Error: ") + describeError(error)); },
                           [] { logInfo(QStringLiteral("Reloaded.")); });
            // Reported once the reload has been subscribed to, whether or not it succeeds; the
            // outcome goes only to the log.
            trackEvent(VxEvent::menuRefresh, fromMenu(owner));
        });
    }
    // Closes the settings and refresh group. With neither present it would directly follow the
    // header's separator.
    if (settings || refresh) items << separator(menu);
    if (optional.contains(OptionalMenuItem::category)) items << categoryItem(plugins, identifier, menu);
    if (optional.contains(OptionalMenuItem::removeFromMenubar)) {
        items << entry(menu, qtTrId("Menu-HideThisMenuBarIcon"), [&menuBar, identifier, owner] {
            menuBar.setPlugin(identifier, false);
            trackEvent(VxEvent::menuHideThisIcon, fromMenu(owner));
        });
    }
    if (optional.contains(OptionalMenuItem::disable)) {
        // The same title whether the plugin is enabled or not.
        items << entry(menu, qtTrId("Menu-Disable"), [&app, identifier, owner] {
            // Passes the menu's plain object name, so a menu that is unnamed or gone gives an
            // empty string here, not "Unknown".
            app.toggleEnabled(identifier, owner ? owner->objectName() : QString());
        });
    }
    items << entry(menu, qtTrId("Menu-OpenInFinder"), [&app, &plugins, identifier, owner] {
        // Looked up again on choosing, so the folder is the current one. If the plugin has gone or
        // has no folder nothing opens, yet the event below is still reported.
        if (const std::optional<WPlugin> plugin = plugins.plugin(identifier); plugin && !plugin->folder.isEmpty()) {
            app.openURL(QUrl::fromLocalFile(plugin->folder));
        }
        trackEvent(VxEvent::menuOpenInFinder, fromMenu(owner));
    });
    if (optional.contains(OptionalMenuItem::remove)) {
        items << entry(menu, qtTrId("Menu-Delete"), [&plugins, identifier, owner] {
            plugins.removePluginWithConfirm(identifier);
            trackEvent(VxEvent::menuUninstall, fromMenu(owner));
        });
    }
    items << updateItem(plugins, identifier, menu);
    return items;
}
