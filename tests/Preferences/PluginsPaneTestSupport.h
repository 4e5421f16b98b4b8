#pragma once
// The Plugins pane on a plugin store of the test's own: rows kept in memory, saves
// written into them (or refused), toasts and service calls recorded.
#include <unistd.h>

#include <gtest/gtest.h>
#include <QHash>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include "Popover/WebPageViewMaker.h"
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

// A maker of the helper in `folder`; the web engine will not start as root with its sandbox on.
inline std::shared_ptr<WebPageViewMaker> readmeWebViews(const QString& folder) {
    if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    return std::make_shared<WebPageViewMaker>(folder);
}

// What a script run in the readme page (apart from the page's own, which are off)
// gives; nothing when no page is shown or none came.
inline QVariant readmePageValue(ReadmeView* view, const QString& script) {
    WebPageView* page = view->pageView();
    if (page == nullptr) return {};
    auto value = std::make_shared<std::optional<QVariant>>();
    page->runJavaScript(script, [value](const QVariant& result) { *value = result; });
    (void)QTest::qWaitFor([&] { return value->has_value(); }, 20'000);
    return value->value_or(QVariant());
}

// The text of the readme page shown.
inline QString readmePageText(ReadmeView* view) {
    return readmePageValue(view, QStringLiteral("document.body ? document.body.innerText : ''")).toString();
}

// Whether the readme page comes to show `text`.
inline bool readmePageShows(ReadmeView* view, const QString& text) {
    return QTest::qWaitFor([&] { return readmePageText(view).contains(text); }, 20'000);
}

// Clicks the link that reads `text` in the readme page, as the user does.
inline void clickReadmeLink(ReadmeView* view, const QString& text) {
    const QString script = QStringLiteral(
                               "(() => { const link = Array.from(document.links).find(a => a.textContent === '%1');"
                               " if (!link) return false; link.click(); return true; })()")
                               .arg(text);
    ASSERT_TRUE(readmePageValue(view, script).toBool()) << text.toStdString();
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
    // Readme pages show in a helper started from the build.
    std::shared_ptr<WebPageViewMaker> webViews = readmeWebViews(TAVO_WEBVIEW_HELPER_DIR);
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
            [maker = webViews](QWidget* parent) { return maker->makeView(parent, WebPageUse::readme); },
        };
    }
};

inline WPlugin withSettings(WPlugin row, const QString& json = settingsJSON()) {
    row.prefsJSON = json;
    return row;
}

}  // namespace panetest
