#pragma once
// The plugins' icons as the windows show them: each read from the plugin's icon
// file once and kept until the plugin is reloaded ("pluginReload", which may come
// from any thread), when its file may have changed. load() reads and decodes an
// icon on a worker of the global pool, so that neither building a list nor start-up
// ever waits for a plugin's file; the icons of plugins a list may show next can be
// read ahead. Main thread.
#include <QHash>
#include <QImage>
#include <QString>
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

    // The plugin's icon read and decoded on the calling thread, within the icon limit
    // (Util/PluginFile.h): a null image when it names none or the file is refused or no image.
    static QImage read(const WPlugin& plugin, int largestSide = 0);

    // The plugin's icon when it has been read: a null image when it has no readable one.
    std::optional<QImage> cached(const QString& identifier) const;
    // The plugin's icon, read now on this thread unless kept: for the preference
    // panes, which the user opens, never for what start-up shows.
    QImage icon(const WPlugin& plugin);
    // Reads the plugin's icon on a worker, keeps it and hands it to `done` on the main thread.
    void load(std::shared_ptr<const WPlugin> plugin, std::function<void(const QImage&)> done);
    // Reads on a worker the icons of these plugins that are not kept yet.
    void readAhead(const QList<std::shared_ptr<const WPlugin>>& plugins);

  private:
    using Done = std::function<void(const QImage&)>;
    void finish(const QString& identifier, quint64 generation, const QImage& image);

    const int largestSide_;
    QHash<QString, QImage> icons_;
    QHash<QString, std::vector<Done>> reading_;  // the icons on a worker, with who waits for them
    quint64 generation_ = 0;                     // counts reloads: an icon read before one is not kept
    const std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    rx::Disposable reloads_;
};
