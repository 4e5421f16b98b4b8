/*
 * Reads plugin icons in batches and keeps them by plugin identifier. Requests from load and
 * readAhead wait in one queue, and a timer empties it on a later pass of the event loop. A reload
 * drops the kept icons, so the next request reads the file again.
 */
#include "Mini/MiniPluginIcons.h"

#include "Util/NotificationCenter.h"
#include "Util/VxAppNotifications.h"

MiniPluginIcons::MiniPluginIcons() {
    readTurn_.setSingleShot(true);
    readTurn_.setInterval(0);
    QObject::connect(&readTurn_, &QTimer::timeout, [this] { readPending(); });
    reloads_ = NotificationCenter::defaultCenter()
                   .notifications(VxAppNotification::pluginReload)
                   .observeOnMain()
                   .subscribe([this](const Notification& notification) {
                       const auto reload = VxAppNotification::PluginReload::from(notification);
                       // A notification that cannot be read as a plugin reload leaves the kept
                       // icons alone.
                       if (!reload) return;
                       for (const QString& identifier : reload->identifiers) icons_.remove(identifier);
                   });
}

// The subscription captures this object, so it is ended before the members go.
MiniPluginIcons::~MiniPluginIcons() { reloads_.dispose(); }

std::optional<QImage> MiniPluginIcons::cached(const QString& identifier) const {
    const auto found = icons_.constFind(identifier);
    if (found == icons_.constEnd()) return std::nullopt;
    return *found;
}

// The plugin must not be null, as readPending dereferences it unchecked.
void MiniPluginIcons::load(std::shared_ptr<const WPlugin> plugin, std::function<void(const QImage&)> done) {
    pending_.push_back({std::move(plugin), std::move(done)});
    if (!readTurn_.isActive()) readTurn_.start();
}

void MiniPluginIcons::readAhead(const QList<std::shared_ptr<const WPlugin>>& plugins) {
    for (const std::shared_ptr<const WPlugin>& plugin : plugins) {
        // A kept null image counts as read, so an unreadable icon is not tried again before a
        // reload.
        if (plugin && !icons_.contains(plugin->identifier)) load(plugin, {});
    }
}

void MiniPluginIcons::readPending() {
    // The queue is emptied before the loop, so a callback may call load: its request waits for the
    // next turn and does not disturb this iteration.
    for (const Pending& pending : std::exchange(pending_, {})) {
        const QString& identifier = pending.plugin->identifier;
        // Two requests for one plugin in the same turn read its data once.
        if (!icons_.contains(identifier)) {
            const std::optional<QByteArray> data = pending.plugin->iconImageData();
            icons_.insert(identifier, data ? QImage::fromData(*data) : QImage());
        }
        if (pending.done) pending.done(icons_.value(identifier));
    }
}
