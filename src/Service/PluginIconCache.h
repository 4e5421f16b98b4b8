#pragma once
// The plugins' icons as the windows show them: each read from the plugin's icon
// file once and kept until the plugin is reloaded ("pluginReload", which may come
// from any thread), when its file may have changed. An icon is read at once when
// asked for with icon(); load() reads it a turn later instead, so that building a
// list never waits for files: the icons asked for within one turn are read
// together, and the icons of plugins a list may show next can be read ahead.
// Main thread.
#include <QHash>
#include <QImage>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "DataModel/WPlugin.h"
#include "Util/NotificationCenter.h"
#include "Util/Rx/Disposable.h"

class PluginIconCache {
  public:
    // Icons larger than `largestSide` on either side are kept scaled down to fit it, in
    // their proportions; 0 keeps them as read.
    explicit PluginIconCache(NotificationCenter& notifications, int largestSide = 0);
    ~PluginIconCache();
    PluginIconCache(const PluginIconCache&) = delete;
    PluginIconCache& operator=(const PluginIconCache&) = delete;

    // The plugin's icon when it has been read: a null image when it has no readable one.
    std::optional<QImage> cached(const QString& identifier) const;
    // The plugin's icon, read now unless kept: a null image when it names none or the file is no image.
    QImage icon(const WPlugin& plugin);
    // Reads the plugin's icon next turn, keeps it and hands it to `done`.
    void load(std::shared_ptr<const WPlugin> plugin, std::function<void(const QImage&)> done);
    // Reads next turn the icons of these plugins that are not kept yet.
    void readAhead(const QList<std::shared_ptr<const WPlugin>>& plugins);

  private:
    struct Pending {
        std::shared_ptr<const WPlugin> plugin;
        std::function<void(const QImage&)> done;
    };
    void readPending();

    const int largestSide_;
    QHash<QString, QImage> icons_;
    std::vector<Pending> pending_;
    QTimer readTurn_;
    rx::Disposable reloads_;
};
