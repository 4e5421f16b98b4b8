#include "MenuBar/MenuBarIconLoader.h"

#include <QThreadPool>

#include "Extension/ImageOps.h"
#include "Util/Log.h"
#include "Util/MainThread.h"
#include "Util/NotificationCenter.h"
#include "Util/PluginFile.h"
#include "Util/VxAppNotifications.h"

namespace {

constexpr qreal kBoxWidth = 20;
constexpr qreal kBoxHeight = 18;

}  // namespace

MenuBarIconLoader::MenuBarIconLoader(NotificationCenter& notifications, Sandboxed sandboxed)
    : sandboxed_(std::move(sandboxed)) {
    reloadSubscription_ = notifications.notifications(VxAppNotification::pluginReload)
                              .subscribe([this](const Notification& notification) {
                                  const auto reload = VxAppNotification::PluginReload::from(notification);
                                  if (reload) invalidate(reload->identifiers);
                              });
}

MenuBarIconLoader::~MenuBarIconLoader() { reloadSubscription_.dispose(); }

std::optional<QImage> MenuBarIconLoader::menuBarIcon(const QString& path, const QString& identifier, qreal scale) {
    const std::optional<QString> file = sandboxed_(path, identifier);
    if (!file) {
        pluginError(QStringLiteral("Invalid icon path"), identifier);
        return std::nullopt;
    }
    const Key key{identifier, path, scale};
    quint64 generation = 0;
    {
        std::lock_guard lock(mutex_);
        if (const auto cached = cache_.constFind(key); cached != cache_.cend()) return *cached;
        if (reading_.contains(key)) return std::nullopt;
        reading_.insert(key);
        generation = generation_;
    }
    QThreadPool::globalInstance()->start(
        [this, alive = std::weak_ptr(alive_), key, generation, file = *file, box = iconBox(scale)] {
            std::optional<QImage> icon = load(file, box, key.identifier);
            postToMain([this, alive, key, generation, icon = std::move(icon)] {
                if (alive.lock()) finish(key, generation, icon);
            });
        });
    return std::nullopt;
}

void MenuBarIconLoader::finish(const Key& key, quint64 generation, const std::optional<QImage>& icon) {
    {
        std::lock_guard lock(mutex_);
        reading_.remove(key);
        // Read before its plugin was reloaded: maybe the old file, so asked for again.
        if (generation == generation_) cache_.insert(key, icon);
    }
    emit loaded(key.identifier);
}

bool MenuBarIconLoader::reading(const QString& identifier) const {
    std::lock_guard lock(mutex_);
    return std::any_of(reading_.cbegin(), reading_.cend(),
                       [&](const Key& key) { return key.identifier == identifier; });
}

std::optional<QImage> MenuBarIconLoader::load(const QString& file, QSize box, const QString& identifier) {
    FileRefusal refusal = FileRefusal::unreadable;
    const std::optional<QByteArray> bytes = readPluginFile(file, PluginFileKind::menuBarIcon, identifier, &refusal);
    if (!bytes) {
        if (refusal == FileRefusal::missing) pluginError(QStringLiteral("No such file: ") + file, identifier);
        if (refusal == FileRefusal::unreadable) pluginError(QStringLiteral("Failed to read file: ") + file, identifier);
        return std::nullopt;
    }
    QImage image = QImage::fromData(*bytes);
    if (image.isNull()) {
        pluginError(QStringLiteral("Invalid image file: ") + file, identifier);
        return std::nullopt;
    }
    image.setDevicePixelRatio(1);
    const QSize target = fittedSize(image.size(), box);
    if (target == image.size()) return image;
    std::optional<QImage> fitted = resized(image, target);
    if (!fitted) pluginError(QStringLiteral("Failed to resize menu bar icon image."), identifier);
    return fitted;
}

void MenuBarIconLoader::invalidate(const QStringList& identifiers) {
    std::lock_guard lock(mutex_);
    ++generation_;
    cache_.removeIf([&](const QHash<Key, std::optional<QImage>>::iterator& entry) {
        return identifiers.contains(entry.key().identifier);
    });
}

QSize MenuBarIconLoader::iconBox(qreal scale) { return QSize(qRound(kBoxWidth * scale), qRound(kBoxHeight * scale)); }

QSize MenuBarIconLoader::fittedSize(QSize size, QSize box) {
    if (size.width() <= box.width() && size.height() <= box.height()) return size;
    QSizeF target(size);
    if (target.height() > box.height()) {
        target = QSizeF(size.width() * qreal(box.height()) / size.height(), box.height());
    }
    if (target.width() > box.width()) {
        target = QSizeF(box.width(), size.height() * qreal(box.width()) / size.width());
    }
    return QSize(std::max(1, qRound(target.width())), std::max(1, qRound(target.height())));
}
