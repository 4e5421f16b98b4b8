#pragma once
// The Plugins pane on a plugin store of the test's own: rows kept in memory, saves
// written into them (or refused), toasts and service calls recorded.
#include <QHash>
#include <QStringList>
#include <QTemporaryDir>

#include "Preferences/VxPluginsViewController.h"
#include "Preferences/VxPluginsViewModel.h"
#include "Util/NotificationCenter.h"
#include "Util/UserDefaults.h"
#include "support/PluginRow.h"

namespace panetest {

// A text setting, a number setting, a pop-up and a check box, as a manifest declares them.
inline QString settingsJSON() {
    return QStringLiteral(R"([{"title":"City","type":"text","key":"city","value":"Oslo"},)"
                          R"({"title":"Size","type":"number","key":"size","value":"3"},)"
                          R"({"title":"Unit","type":"popup","key":"unit","options":["C","F"],"value":"0"},)"
                          R"({"title":"Alerts","type":"checkbox","key":"alerts","value":"1"}])");
}

struct FakePluginStore {
    rx::Relay<QList<WPlugin>> plugins;
    rx::Relay<QStringList> updateList;
    QStringList toasts;
    QStringList saved;  // identifiers, one per save
    bool refuseSaves = false;
    std::optional<QString> dockPlugin;
    QStringList toggled;
    QStringList removed;
    QStringList dockChoices;
    QList<std::pair<QString, bool>> menuBarChoices;
    bool refuseMenuBar = false;
    QStringList updated;
    int checkAllRuns = 0;
    QList<QUrl> opened;
    PluginIcons icons;  // none unless a test gives them
    Appearance appearance = Appearance::light;
    QTemporaryDir folder;
    UserDefaults settings{folder.filePath("settings.json")};
    NotificationCenter notifications;

    void publish(const QList<WPlugin>& rows) { plugins.accept(rows); }

    std::optional<WPlugin> find(const QString& identifier) const {
        for (const WPlugin& row : plugins.value()) {
            if (row.identifier == identifier) return row;
        }
        return std::nullopt;
    }

    VxPluginsViewModel::Dependencies dependencies() {
        return {
            plugins,
            updateList,
            [this](const QString& identifier) { return find(identifier); },
            [this](const QList<PrefItem>& settings, const QString& identifier) {
                saved.append(identifier);
                if (refuseSaves) return;
                QList<WPlugin> rows = plugins.value();
                for (WPlugin& row : rows) {
                    if (row.identifier == identifier) row.prefsJSON = prefItemsJSONText(settings);
                }
                plugins.accept(rows);
            },
            [this](Category category, WPlugin& plugin) {
                QList<WPlugin> rows = plugins.value();
                for (WPlugin& row : rows) {
                    if (row.identifier == plugin.identifier) row.category = caseName(category);
                }
                plugins.accept(rows);
            },
            [this] { return dockPlugin; },
            [this](const QString& message) { toasts.append(message); },
            [this](const QUrl& url) { opened.append(url); },
            icons,
            [this] { return appearance; },
        };
    }

    VxPluginsViewController::Actions actions() {
        return {
            [this](const QString& identifier) { toggled.append(identifier); },
            [this](const QString& identifier) { removed.append(identifier); },
            [this](const QString& identifier) { updated.append(identifier); },
            [this] { ++checkAllRuns; },
            [this](const QString& identifier) {
                dockChoices.append(identifier);
                return true;
            },
            [this](const QString& identifier, bool on) {
                menuBarChoices.append({identifier, on});
                return !refuseMenuBar;
            },
            [](const QUrl&) { return rx::Observable<QString>::just(QString()); },
            nullptr,
            [this](const QUrl& url) { opened.append(url); },
            [this](const QString& message) { toasts.append(message); },
            settings,
            notifications,
        };
    }
};

inline WPlugin withSettings(WPlugin row, const QString& json = settingsJSON()) {
    row.prefsJSON = json;
    return row;
}

}  // namespace panetest
