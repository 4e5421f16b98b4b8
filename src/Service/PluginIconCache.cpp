#include "Service/PluginIconCache.h"

#include "Util/VxAppNotifications.h"

PluginIconCache::PluginIconCache(NotificationCenter& notifications, int largestSide) : largestSide_(largestSide) {
    readTurn_.setSingleShot(true);
    readTurn_.setInterval(0);
    QObject::connect(&readTurn_, &QTimer::timeout, [this] { readPending(); });
    reloads_ = notifications.notifications(VxAppNotification::pluginReload)
                   .observeOnMain()
                   .subscribe([this](const Notification& notification) {
                       const auto reload = VxAppNotification::PluginReload::from(notification);
                       if (!reload) return;
                       for (const QString& identifier : reload->identifiers) icons_.remove(identifier);
                   });
}

PluginIconCache::~PluginIconCache() { reloads_.dispose(); }

std::optional<QImage> PluginIconCache::cached(const QString& identifier) const {
    const auto found = icons_.constFind(identifier);
    if (found == icons_.constEnd()) return std::nullopt;
    return *found;
}

QImage PluginIconCache::icon(const WPlugin& plugin) {
    const auto found = icons_.constFind(plugin.identifier);
    if (found != icons_.constEnd()) return *found;
    const std::optional<QByteArray> data = plugin.iconImageData();
    QImage image = data ? QImage::fromData(*data) : QImage();
    if (largestSide_ > 0 && (image.width() > largestSide_ || image.height() > largestSide_)) {
        image = image.scaled(largestSide_, largestSide_, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    icons_.insert(plugin.identifier, image);
    return image;
}

void PluginIconCache::load(std::shared_ptr<const WPlugin> plugin, std::function<void(const QImage&)> done) {
    pending_.push_back({std::move(plugin), std::move(done)});
    if (!readTurn_.isActive()) readTurn_.start();
}

void PluginIconCache::readAhead(const QList<std::shared_ptr<const WPlugin>>& plugins) {
    for (const std::shared_ptr<const WPlugin>& plugin : plugins) {
        if (plugin && !icons_.contains(plugin->identifier)) load(plugin, {});
    }
}

void PluginIconCache::readPending() {
    for (const Pending& pending : std::exchange(pending_, {})) {
        const QImage image = icon(*pending.plugin);
        if (pending.done) pending.done(image);
    }
}
