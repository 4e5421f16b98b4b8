#pragma once
// Helpers of the preferences tests: the addresses the panes open, the properties
// of the usage events they send, and the General pane over private settings with
// a hot-key service on a fake registry.
#include <QJsonArray>
#include <QJsonObject>
#include <QUrl>
#include <memory>

#include "Platform/XdgOpen.h"
#include "Preferences/GeneralViewController.h"
#include "Service/HotKeyService.h"
#include "Service/WebSearchService.h"
#include "Util/EventQueue.h"
#include "Util/Path.h"
#include "support/FakeHotKeyRegistry.h"
#include "support/HotKeyUserDefaults.h"
#include "support/SentEvents.h"

namespace preferencestest {

// Receives every address opened with the desktop while it lives; nothing starts.
class OpenedUrls {
  public:
    OpenedUrls() : saved_(desktopStandIn()) {
        desktopStandIn() = [this](const QUrl& url) {
            urls << url;
            return true;
        };
    }
    ~OpenedUrls() { desktopStandIn() = saved_; }

    QList<QUrl> urls;

  private:
    std::function<bool(const QUrl&)> saved_;
};

// A General pane whose settings, hot keys and login start are the test's own.
struct GeneralPane {
    GeneralPane() {
        auto fake = std::make_unique<FakeHotKeyRegistry>();
        registry = fake.get();
        hotKeys = std::make_unique<HotKeyService>(HotKeyService::Dependencies{std::move(fake), settings.defaults});
        hotKeys->setActions({{},
                             {},
                             [this](const QString& name, const QMap<QString, QString>& properties) {
                                 events << name;
                                 eventProperties = properties;
                             },
                             {}});
        hotKeys->installGlobalToggleHotkeyObserver();
        pane = std::make_unique<GeneralViewController>(
            GeneralViewController::Services{settings.defaults, *hotKeys, webSearch,
                                            [this](bool enabled) {
                                                loginRequests << enabled;
                                                return loginStartWorks;
                                            },
                                            [this] { ++restores; }, [this] { ++quits; }});
        pane->view();
    }

    HotKeyUserDefaults settings;
    FakeHotKeyRegistry* registry = nullptr;
    std::unique_ptr<HotKeyService> hotKeys;
    WebSearchService webSearch{{[this] { return settings.defaults.object("searchEngine").toString(); },
                                [this](const QString& raw) { (void)settings.defaults.set("searchEngine", raw); }},
                               [](const QUrl&) { return true; }};
    QStringList events;
    QMap<QString, QString> eventProperties;
    QList<bool> loginRequests;
    bool loginStartWorks = true;
    int restores = 0;
    int quits = 0;
    std::unique_ptr<GeneralViewController> pane;
};

}  // namespace preferencestest
