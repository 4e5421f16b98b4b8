#pragma once
// Sources and row actions for the mini window's state object that tests drive
// by hand: relays in place of the services, recorders in place of the
// clipboard, the browser and the application launcher.
#include <QHash>
#include <QSet>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "DataModel/WPlugin.h"
#include "Mini/MiniMainViewModel.h"
#include "Util/NotificationCenter.h"
#include "Util/Rx/Subject.h"
#include "Util/UserDefaults.h"

// What the rows asked of the world.
struct RecordedRowActions {
    QStringList copied;
    QStringList toasts;
    QList<QUrl> opened;
    QStringList launched;  // paths
    QList<SearchItem> webSearches;
    QList<QList<WPasteboard>> pasted;
    bool launchSucceeds = true;

    std::shared_ptr<const MiniRowActions> actions() {
        return std::make_shared<const MiniRowActions>(MiniRowActions{
            [this](const QString& text) { copied.append(text); },
            [this](const QString& text) { toasts.append(text); },
            [this](const QUrl& url) { opened.append(url); },
            [this](const MDSearchItem& item) {
                launched.append(item.path);
                return launchSucceeds;
            },
            [this](const SearchItem& item) { webSearches.append(item); },
            [this](const QList<WPasteboard>& items) { pasted.append(items); },
            nullptr,
            NotificationCenter::defaultCenter(),
        });
    }
};

// What rows read, held by the test: which plugins have popover content and the stored images.
struct FakeRowSources {
    rx::Subject<QString> popoverUpdated;
    QSet<QString> withPopover;
    QHash<QString, QImage> images;       // by cache key
    QHash<QString, QString> imagePaths;  // by cache key
    PictureCache pictures{PictureDecodePool::shared()};
    std::shared_ptr<PluginIconCache> pluginIcons =
        std::make_shared<PluginIconCache>(NotificationCenter::defaultCenter(), pictures);

    std::shared_ptr<const MiniRowSources> sources() {
        return std::make_shared<const MiniRowSources>(MiniRowSources{
            popoverUpdated.asObservable(),
            [this](const QString& identifier) { return withPopover.contains(identifier); },
            [this](const QString& key) -> std::optional<QImage> {
                if (!images.contains(key)) return std::nullopt;
                return images.value(key);
            },
            [this](const QString& key) { return imagePaths.value(key); },
            pluginIcons,
        });
    }
};

// Recorded actions over the test's own sources: what a list hands its rows.
struct FakeRowServices {
    RecordedRowActions recorded;
    FakeRowSources read;

    MiniRowServices services() { return {recorded.actions(), read.sources()}; }
};

// Services for rows whose actions a test never runs: recorders over empty sources.
inline MiniRowServices quietRowServices() {
    static FakeRowServices quiet;
    return quiet.services();
}

struct FakeMiniSources {
    rx::Relay<QList<SurfaceData::MiniWinData>> miniWinUpdated;
    QList<SurfaceData::MiniWinData> items;  // what allMiniWinData() answers
    rx::Relay<std::vector<MDSearchItem>> apps;
    bool answersSearches = true;  // false: the test publishes on `apps` itself, later
    rx::Relay<std::optional<Decimal>> calculatorResult{std::nullopt};
    std::optional<Decimal> calculation;  // what the calculator publishes for every text
    rx::Relay<QList<WPasteboard>> history;
    rx::Relay<QStringList> pluginUpdates;
    SearchEngine engine = SearchEngine::google;
    QStringList searched;
    QStringList calculated;
    std::vector<std::pair<QString, qint64>> moves;
    bool moveAccepted = true;
    RecordedRowActions rows;
    FakeRowSources rowSources;
    int hides = 0;
    NotificationCenter notifications;
    QTemporaryDir folder;
    UserDefaults settings{folder.filePath("settings.json")};

    MiniMainViewModel::Sources sources() {
        return {
            miniWinUpdated.asObservable(),
            [this] { return items; },
            [this](const QString& identifier, qint64 index) {
                moves.emplace_back(identifier, index);
                return moveAccepted;
            },
            apps.asObservable(),
            [this](const QString& terms) {
                // The search service answers every text; here with the results set beforehand.
                searched.append(terms);
                if (answersSearches) apps.accept(apps.value());
            },
            [](const MDSearchItem&) { return QImage(); },
            calculatorResult.asObservable(),
            [this](const QString& text) {
                calculated.append(text);
                calculatorResult.accept(calculation);
            },
            history.asObservable(),
            pluginUpdates.asObservable(),
            [this] { return engine; },
            {rows.actions(), rowSources.sources()},
            [this] { ++hides; },
            notifications,
            settings,
        };
    }

    // Lists the items anew, as the mini-window service does after a change.
    void publishItems(QList<SurfaceData::MiniWinData> newItems) {
        items = std::move(newItems);
        miniWinUpdated.accept(items);
    }
};

struct PluginTraits {
    QString identifier;
    QString name;
    std::optional<QString> category;
    std::optional<QString> defaultCategory;
    bool enabled = true;
    QStringList queryKeywords;
};

inline SurfaceData::MiniWinData pluginItem(const PluginTraits& traits, qint64 miniIndex = 0, QString title = "title") {
    auto plugin = std::make_shared<WPlugin>();
    plugin->identifier = traits.identifier;
    plugin->name = traits.name;
    plugin->category = traits.category;
    plugin->defaultCategory = traits.defaultCategory;
    plugin->enabled = traits.enabled;
    plugin->queryKeywords = traits.queryKeywords;
    plugin->interpreter = QStringLiteral("javascript");
    SurfaceData::MiniWinData item;
    item.plugin = plugin;
    item.miniIndex = miniIndex;
    item.jsID = traits.identifier + QStringLiteral(".item");
    item.title = std::move(title);
    return item;
}

inline MDSearchItem appResult(const QString& name, std::optional<QString> bundleID) {
    MDSearchItem item;
    item.displayName = name;
    item.bundleID = std::move(bundleID);
    item.path = QStringLiteral("/usr/share/applications/") + name + QStringLiteral(".desktop");
    return item;
}

inline QStringList identifiersOf(const QList<MiniMainViewCellModelPtr>& models) {
    QStringList identifiers;
    for (const auto& model : models) identifiers.append(model->identifier);
    return identifiers;
}
