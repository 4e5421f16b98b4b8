#pragma once
// The plugins' icons as the windows show them: each read from the plugin's icon
// file and decoded once, fitted into the largest side a window draws it at, and
// kept until the plugin is reloaded ("pluginReload", which may come from any
// thread), when its file may have changed. Icons are kept in the picture cache it
// is handed (Service/PictureCache.h) and read and decoded on its picture pool, never
// on the main thread: a window shows none until load() hands the icon over; the
// icons of plugins a list may show next can be read ahead. Main thread.
#include <QHash>
#include <QImage>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "DataModel/WPlugin.h"
#include "Service/PictureCache.h"
#include "Util/NotificationCenter.h"
#include "Util/Rx/Disposable.h"

// The largest side, in pixels, the windows draw a plugin's icon at (the Plugins
// pane's logo and alerts the largest): no larger one need be decoded.
inline constexpr int kPluginIconSide = 64;

class PluginIconCache {
  public:
    // The application's one memo of plugin icons, in the shared picture cache.
    static PluginIconCache& shared();

    // Icons are kept in `pictures`, fitted into `largestSide` × `largestSide` in their proportions.
    PluginIconCache(NotificationCenter& notifications, PictureCache& pictures, int largestSide = kPluginIconSide);
    ~PluginIconCache();
    PluginIconCache(const PluginIconCache&) = delete;
    PluginIconCache& operator=(const PluginIconCache&) = delete;

    // The plugin's icon read and decoded on the calling thread, never the main one,
    // within the icon limits (Util/PluginFile.h, Service/PictureDecoder.h): a null
    // image when it names none or it is refused, with one line in the plugin's log.
    static QImage read(const WPlugin& plugin, int largestSide = kPluginIconSide);

    // The plugin's icon when it has been read: a null image when it has no readable one.
    std::optional<QImage> cached(const QString& identifier) const;
    // Hands the plugin's icon to `done` on the main thread: at once when kept, else
    // once read on the picture pool, read once for everyone waiting, and kept. A caller
    // that starts waiting after a reload waits for a read started after it.
    void load(std::shared_ptr<const WPlugin> plugin, std::function<void(const QImage&)> done);
    // Reads on the picture pool the icons of these plugins that are not kept yet.
    void readAhead(const QList<std::shared_ptr<const WPlugin>>& plugins);

  private:
    PictureKey keyOf(const WPlugin& plugin) const;

    PictureCache& pictures_;
    const int largestSide_;
    QHash<QString, PictureKey> keys_;  // by plugin: the key its icon was last asked under
    rx::Disposable reloads_;
};
