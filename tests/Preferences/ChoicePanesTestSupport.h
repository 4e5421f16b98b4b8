/*
 * Stands in for the services behind two panes in which the user picks plugins. One object holds
 * the rows, the selections and the settings, and hands out both the streams a view model reads and
 * the actions a controller calls. An accepted action changes the same stores that the view models
 * observe, so a click comes back to the pane as new rows or a new selection. The object must
 * outlive what it hands out, because the actions capture its address.
 */
#pragma once
// The Dock and Menu Bar panes on stores of the test's own: plugin rows and the
// settings kept in memory and a temporary file, the services' choices stored the
// way the services store them, every call recorded.
#include <QMenu>
#include <QTemporaryDir>

#include "DataModel/Surface.h"
#include "Preferences/VxDockViewController.h"
#include "Preferences/VxMenuBarViewController.h"
#include "Util/PreferKey.h"
#include "Util/UserDefaults.h"
#include "support/PluginRow.h"

namespace choicetest {

// A real stored value that means no plugin is chosen, which is not the same as a setting with no
// value.
inline const QString kNone = QString::fromLatin1(kNoDockPluginID);

// A plugin that offers both surfaces.
inline WPlugin offering(const QString& identifier, const QString& name, bool enabled = true, qint64 selectedOn = 0) {
    // selectedOn is a set of surface bits; the default 0 means chosen nowhere.
    return PluginRow(identifier)
        .name(name)
        .enabled(enabled)
        .displayOn(Surface::dock)
        .displayOn(Surface::menubar)
        .selectedOn(selectedOn)
        .row();
}

struct FakeChoices {
    QTemporaryDir dir;
    UserDefaults defaults{dir.path() + "/settings.json"};
    rx::Relay<QList<WPlugin>> plugins;
    rx::Relay<std::optional<QString>> dockSelection;
    rx::Relay<QStringList> menuBarSelection;
    QStringList dockCalls;
    QList<std::pair<QString, bool>> menuBarCalls;
    // When true, both choice actions note the call and return false without changing a store.
    bool refuse = false;
    QList<std::pair<QString, QString>> menus;  // identifier, menu name
    QList<QUrl> opened;
    // Declared last and so destroyed first, which ends the subscription before the settings and
    // relays it uses are gone.
    rx::DisposeBag bag;

    FakeChoices() {
        // Registered before the subscription below, so an untouched setting reads as the
        // placeholder and not as missing.
        defaults.registerDefaults({{rawValue(PreferKey::dockPluginID), kNone}});
        // The Dock service follows the setting.
        bag.add(defaults.observe(rawValue(PreferKey::dockPluginID)).subscribe([this](const QVariant& stored) {
            dockSelection.accept(stored.isValid() ? std::optional(stored.toString()) : std::nullopt);
        }));
    }

    // Publishes the rows; the menu-bar service's selection follows them.
    void publish(const QList<WPlugin>& rows) {
        // Rows go out first, so the plugins named by the new selection are already there when it
        // arrives.
        plugins.accept(rows);
        QStringList chosen;
        for (const WPlugin& row : rows) {
            // A disabled plugin is left out even when its menu-bar bit is set.
            if (row.enabled && hasSurface(row.selectedOn, Surface::menubar)) chosen.append(row.identifier);
        }
        menuBarSelection.accept(chosen);
    }

    PluginChoicePane::Links links() {
        return {[this](const QString& identifier, QMenu* menu) {
                    menus.append({identifier, menu->objectName()});
                    // The menu is the action's parent and deletes it, so the caller of this link
                    // has nothing to free.
                    return QList<QAction*>{new QAction(identifier, menu)};
                },
                [this](const QUrl& url) { opened.append(url); }, defaults, [] { return Appearance::light; }};
    }

    VxDockViewModel::Dependencies dock() {
        return {plugins, dockSelection, defaults.observe(rawValue(PreferKey::dockPluginID))};
    }
    VxDockViewController::Actions dockActions() {
        return {[this](const QString& identifier) {
                    dockCalls.append(identifier);
                    if (refuse) return false;
                    // Choosing the identifier already in force succeeds without another write.
                    if (defaults.object(rawValue(PreferKey::dockPluginID)).toString() == identifier) return true;
                    return defaults.set(rawValue(PreferKey::dockPluginID), identifier);
                },
                links()};
    }

    VxMenuBarViewModel::Dependencies menuBar() { return {plugins, menuBarSelection}; }
    VxMenuBarViewController::Actions menuBarActions() {
        return {[this](const QString& identifier, bool on) {
                    menuBarCalls.append({identifier, on});
                    if (refuse) return false;
                    // Works on a copy; observers see the edit when publish() sends the whole list.
                    QList<WPlugin> rows = plugins.value();
                    for (WPlugin& row : rows) {
                        if (row.identifier != identifier) continue;
                        const auto bit = static_cast<qint64>(Surface::menubar);
                        // Changes the menu-bar bit alone, so a Dock choice in the same number
                        // survives. With a bit of 2, switching off turns 3 into 1 and switching on
                        // turns 1 back into 3.
                        row.selectedOn = on ? row.selectedOn | bit : row.selectedOn & ~bit;
                    }
                    // An identifier that matches no row still publishes the unchanged rows and
                    // reports success.
                    publish(rows);
                    return true;
                },
                links()};
    }
};

}  // namespace choicetest
