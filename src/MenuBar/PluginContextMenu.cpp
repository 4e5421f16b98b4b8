#include "MenuBar/PluginContextMenu.h"

#include <QDesktopServices>
#include <QPointer>
#include <QUrl>

#include "Plugin/JSEngine/ScriptResult.h"
#include "Service/PluginService.h"
#include "Service/VxApp.h"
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
QMap<QString, QString> fromMenu(const QPointer<QMenu>& menu) {
    const QString name = menu && !menu->objectName().isEmpty() ? menu->objectName() : QStringLiteral("Unknown");
    return {{QStringLiteral("from"), name}};
}

QAction* entry(QMenu* menu, const QString& title, std::function<void()> action) {
    auto* item = new QAction(title, menu);
    QObject::connect(item, &QAction::triggered, std::move(action));
    return item;
}

void openWebsite(const QString& address) {
    const QUrl url(address, QUrl::StrictMode);
    // Only web pages: a manifest's website must not open local files or other handlers.
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
        logError(QStringLiteral("Ilegal website URL"));
        return;
    }
    QDesktopServices::openUrl(url);
}

QAction* header(const WPlugin& plugin, QMenu* menu) {
    auto* item = new QAction(pluginMenuHeaderTitle(plugin.name, plugin.version), menu);
    auto* submenu = new QMenu(QStringLiteral("Plugin"), menu);
    if (plugin.website) {
        const QString website = *plugin.website;
        submenu->addAction(entry(submenu, qtTrId("Menu-Website"), [website] { openWebsite(website); }));
    } else {
        // Without a website the entry does nothing.
        submenu->addAction(new QAction(qtTrId("Menu-Website"), submenu));
    }
    // An empty author is no author: "by " alone reads as a fault.
    const bool hasAuthor = plugin.createdBy && !plugin.createdBy->trimmed().isEmpty();
    auto* author = new QAction(hasAuthor ? QStringLiteral("by ") + *plugin.createdBy : QStringLiteral("No author info"),
                               submenu);
    author->setEnabled(false);
    submenu->addAction(author);
    item->setMenu(submenu);
    return item;
}

}  // namespace

QString pluginMenuHeaderTitle(const QString& name, const QString& version) {
    const QString shown = name.size() > kMaxHeaderNameLength ? name.left(kMaxHeaderNameLength) + QChar(0x2026) : name;
    return shown + QLatin1Char(' ') + version;
}

QList<QAction*> generalPluginContextMenuItems(const QString& identifier, const OptionalMenuItems& optional,
                                              QMenu* menu) {
    QList<QAction*> items;
    const QPointer<QMenu> owner(menu);
    if (const std::optional<WPlugin> plugin = PluginService::shared().plugin(identifier)) {
        items << header(*plugin, menu) << separator(menu);
    }
    const bool settings = optional.contains(OptionalMenuItem::settings);
    const bool refresh = optional.contains(OptionalMenuItem::refresh);
    if (settings) {
        items << entry(menu, qtTrId("Menu-Options"), [identifier, owner] {
            VxApp::shared().showPluginSettings(identifier);
            trackEvent(VxEvent::menuOpenPreferences, fromMenu(owner));
        });
    }
    if (refresh) {
        items << entry(menu, qtTrId("Menu-Refresh"), [identifier, owner] {
            // Finishes by itself; nothing needs to hold the subscription.
            PluginService::shared().reloadAndRunPlugin(identifier).subscribe(
                [](const rx::Unit&) {},
                [](const VxError& error) { logError(QStringLiteral("Error: ") + describeError(error)); },
                [] { logInfo(QStringLiteral("Reloaded.")); });
            trackEvent(VxEvent::menuRefresh, fromMenu(owner));
        });
    }
    if (settings || refresh) items << separator(menu);
    items << entry(menu, qtTrId("Menu-OpenInFinder"), [identifier, owner] {
        if (const std::optional<WPlugin> plugin = PluginService::shared().plugin(identifier);
            plugin && !plugin->folder.isEmpty()) {
            QDesktopServices::openUrl(QUrl::fromLocalFile(plugin->folder));
        }
        trackEvent(VxEvent::menuOpenInFinder, fromMenu(owner));
    });
    return items;
}
