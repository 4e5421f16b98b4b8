#include "Service/PluginIconCache.h"

#include "Service/PictureDecoder.h"
#include "Util/MainThread.h"
#include "Util/VxAppNotifications.h"

PluginIconCache::PluginIconCache(NotificationCenter& notifications, PictureDecodePool& pool, int largestSide)
    : pool_(pool), largestSide_(largestSide) {
    reloads_ = notifications.notifications(VxAppNotification::pluginReload)
                   .observeOnMain()
                   .subscribe([this](const Notification& notification) {
                       const auto reload = VxAppNotification::PluginReload::from(notification);
                       if (!reload) return;
                       ++generation_;
                       for (const QString& identifier : reload->identifiers) icons_.remove(identifier);
                   });
}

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

std::optional<QImage> PluginIconCache::cached(const QString& identifier) const {
    const auto found = icons_.constFind(identifier);
    if (found == icons_.constEnd()) return std::nullopt;
    return *found;
}

void PluginIconCache::load(std::shared_ptr<const WPlugin> plugin, Done done) {
    if (const std::optional<QImage> known = cached(plugin->identifier)) {
        if (done) done(*known);
        return;
    }
    // A read started before a reload may be the old file's: it is not joined.
    const std::pair key(plugin->identifier, generation_);
    const auto waiting = reading_.find(key);
    if (waiting != reading_.end()) {
        if (done) waiting->push_back(std::move(done));
        return;
    }
    std::vector<Done>& waiters = reading_[key];
    if (done) waiters.push_back(std::move(done));
    pool_.start([plugin = std::move(plugin), side = largestSide_, generation = generation_,
                 alive = std::weak_ptr(alive_), this] {
        QImage image = read(*plugin, side);
        postToMain([alive, this, identifier = plugin->identifier, generation, image = std::move(image)] {
            if (alive.lock()) finish(identifier, generation, image);
        });
    });
}

void PluginIconCache::finish(const QString& identifier, quint64 generation, const QImage& image) {
    // An icon read before a reload may be the old file's: it is shown, not kept.
    if (generation == generation_) icons_.insert(identifier, image);
    for (const Done& done : reading_.take({identifier, generation})) done(image);
}

void PluginIconCache::readAhead(const QList<std::shared_ptr<const WPlugin>>& plugins) {
    for (const std::shared_ptr<const WPlugin>& plugin : plugins) {
        if (plugin && !icons_.contains(plugin->identifier)) load(plugin, {});
    }
}
