/*
 * Serves icons from a hash keyed by plugin identifier: the first request fills an entry, and a
 * reload notification naming the plugin drops it.
 */
#include "Preferences/PluginIconCache.h"

#include <QImage>

#include "Util/VxAppNotifications.h"

PluginIconCache::PluginIconCache() {
    reloads_ = NotificationCenter::defaultCenter().addObserver(
        VxAppNotification::pluginReload, [this](const Notification& notification) {
            const auto reload = VxAppNotification::PluginReload::from(notification);
            if (!reload) return;
            for (const QString& identifier : reload->identifiers) icons_.remove(identifier);
        });
}

// The observer's lambda captures this, so it must not outlive the object.
PluginIconCache::~PluginIconCache() { NotificationCenter::defaultCenter().removeObserver(reloads_); }

QPixmap PluginIconCache::icon(const WPlugin& plugin) {
    const auto cached = icons_.constFind(plugin.identifier);
    if (cached != icons_.constEnd()) return *cached;
    QPixmap pixmap;
    if (const std::optional<QByteArray> data = plugin.iconImageData()) {
        QImage image = QImage::fromData(*data);
        if (!image.isNull()) {
            // Only larger images are scaled: 128 by 32 becomes 64 by 16, while 32 by 32 stays as
            // it is.
            if (image.width() > kIconSize || image.height() > kIconSize) {
                image = image.scaled(kIconSize, kIconSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            }
            pixmap = QPixmap::fromImage(image);
        }
    }
    // Null pixmaps are stored too, so a missing or unreadable icon is not tried again until the
    // plugin reloads.
    icons_.insert(plugin.identifier, pixmap);
    return pixmap;
}
