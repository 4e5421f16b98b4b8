#pragma once
// Icons from plugin folders for the status items: resolved inside the plugin's
// folder, decoded, fitted into the panel's icon box and kept in memory, so that
// redraws do not read the file again. A plugin's icons are dropped when it is
// reloaded. Loading happens on the main thread; dropping on any thread.
#include <QHash>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <mutex>
#include <optional>

#include "Util/Rx/Disposable.h"

class NotificationCenter;

class MenuBarIconLoader {
  public:
    // A plugin-supplied path as a file inside the plugin's folder; nothing for one outside it.
    using Sandboxed = std::function<std::optional<QString>(const QString& path, const QString& identifier)>;

    // Follows the "pluginReload" notification of `notifications` for as long as it lives.
    MenuBarIconLoader(NotificationCenter& notifications, Sandboxed sandboxed);
    ~MenuBarIconLoader();
    MenuBarIconLoader(const MenuBarIconLoader&) = delete;
    MenuBarIconLoader& operator=(const MenuBarIconLoader&) = delete;

    // The icon at `path` in the plugin's folder, in pixels of `scale`; nothing
    // (and a line in the plugin's log) when it cannot be had.
    std::optional<QImage> menuBarIcon(const QString& path, const QString& identifier, qreal scale);
    // Forgets every icon of these plugins.
    void invalidate(const QStringList& identifiers);

    // The icon box in pixels: 20 x 18 points.
    static QSize iconBox(qreal scale);
    // The size an image of `size` pixels is shown at: unchanged when it fits the
    // box, else shrunk to fit, aspect ratio kept.
    static QSize fittedSize(QSize size, QSize box);

  private:
    // Two plugins' icons never share a key, whatever their identifiers and paths.
    struct Key {
        QString identifier;
        QString path;
        qreal scale;
        bool operator==(const Key&) const = default;
        friend size_t qHash(const Key& key, size_t seed = 0) {
            return qHashMulti(seed, key.identifier, key.path, key.scale);
        }
    };

    std::optional<QImage> load(const QString& file, QSize box, const QString& identifier) const;

    const Sandboxed sandboxed_;
    std::mutex mutex_;  // guards cache_
    QHash<Key, QImage> cache_;
    rx::Disposable reloadSubscription_;
};
