/*
 * Looks plugin icons up in, and loads them through, a picture cache shared with other users.
 * load() records the key it asks under and leaves the reading to that cache; cached() later finds
 * the picture from the identifier alone, through the recorded key. A reload notification, brought
 * to the main thread first because keys_ has no lock, drops both the key and the kept picture, so
 * the next load() starts afresh.
 */
#include "Service/PluginIconCache.h"

#include "Util/VxAppNotifications.h"

PluginIconCache::PluginIconCache(NotificationCenter& notifications, PictureCache& pictures, int largestSide)
    : pictures_(pictures), largestSide_(largestSide) {
    reloads_ = notifications.notifications(VxAppNotification::pluginReload)
                   .observeOnMain()
                   .subscribe([this](const Notification& notification) {
                       const auto reload = VxAppNotification::PluginReload::from(notification);
                       if (!reload) return;
                       for (const QString& identifier : reload->identifiers) {
                           keys_.remove(identifier);
                           pictures_.forget(identifier);
                       }
                   });
}

// The subscription's callback captures this, so it must end before the members it uses are gone.
PluginIconCache::~PluginIconCache() { reloads_.dispose(); }

QImage PluginIconCache::read(const WPlugin& plugin, int largestSide) {
    const std::optional<QByteArray> data = plugin.iconImageData();
    if (!data) return {};
    DecodedPicture decoded = decodePicture(*data, QSize(largestSide, largestSide));
    if (decoded.image.isNull()) {
        logPluginFileRefusal(PluginFileKind::icon, plugin.icon.value_or(QString()), decoded.refusal, plugin.identifier);
    }
    return std::move(decoded.image);
}

PictureKey PluginIconCache::keyOf(const WPlugin& plugin) const {
    return {plugin.identifier, plugin.icon.value_or(QString()), QSize(largestSide_, largestSide_)};
}

// Nothing is returned both for an icon not asked for yet and for one the picture cache does not
// hold under its key. A kept refusal gives a null image instead, which readAhead() counts as
// cached and so does not load again.
std::optional<QImage> PluginIconCache::cached(const QString& identifier) const {
    const auto key = keys_.constFind(identifier);
    if (key == keys_.constEnd()) return std::nullopt;
    const std::optional<DecodedPicture> kept = pictures_.cached(*key);
    if (!kept) return std::nullopt;
    return kept->image;
}

void PluginIconCache::load(std::shared_ptr<const WPlugin> plugin, std::function<void(const QImage&)> done) {
    // Built before the plugin is moved into the read below.
    const PictureKey key = keyOf(*plugin);
    keys_.insert(plugin->identifier, key);
    // A plugin without a readable icon is not read again until it is reloaded.
    pictures_.decode(
        key, PictureCache::Keep::picturesAndRefusals(),
        [plugin = std::move(plugin), side = largestSide_] {
            // The refusal text stays empty: read() has already logged it.
            return DecodedPicture{read(*plugin, side), {}};
        },
        [done = std::move(done)](const DecodedPicture& icon) {
            if (done) done(icon.image);
        });
}

void PluginIconCache::readAhead(const QList<std::shared_ptr<const WPlugin>>& plugins) {
    for (const std::shared_ptr<const WPlugin>& plugin : plugins) {
        if (plugin && !cached(plugin->identifier)) load(plugin, {});
    }
}
