#pragma once
// Icons from plugin folders for the status items: resolved inside the plugin's
// folder, then read, decoded and fitted into the panel's icon box on a worker of
// the global pool (the main thread never opens a plugin's file), and kept in
// memory, so that redraws do not read the file again; an icon that cannot be had
// is remembered as such, and reported once. A plugin's icons are dropped when it
// is reloaded. Asking happens on the main thread; dropping on any thread.
#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "Util/Rx/Disposable.h"

class NotificationCenter;

class MenuBarIconLoader : public QObject {
    Q_OBJECT
  public:
    // A plugin-supplied path as a file inside the plugin's folder; nothing for one outside it.
    using Sandboxed = std::function<std::optional<QString>(const QString& path, const QString& identifier)>;

    // Follows the "pluginReload" notification of `notifications` for as long as it lives.
    MenuBarIconLoader(NotificationCenter& notifications, Sandboxed sandboxed);
    ~MenuBarIconLoader() override;

    // The icon at `path` in the plugin's folder, in pixels of `scale`, once read;
    // nothing while it is read (loaded() follows) and when it cannot be had (with
    // a line in the plugin's log).
    std::optional<QImage> menuBarIcon(const QString& path, const QString& identifier, qreal scale);
    // Whether an icon of the plugin is being read.
    bool reading(const QString& identifier) const;
    // Forgets every icon of these plugins.
    void invalidate(const QStringList& identifiers);

    // The icon box in pixels: 20 x 18 points.
    static QSize iconBox(qreal scale);
    // The size an image of `size` pixels is shown at: unchanged when it fits the
    // box, else shrunk to fit, aspect ratio kept.
    static QSize fittedSize(QSize size, QSize box);

  signals:
    // An icon of the plugin was read, or found unusable: its items draw again.
    void loaded(const QString& identifier);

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

    // Reads and fits the file on the calling thread; nothing, logged, when that fails.
    static std::optional<QImage> load(const QString& file, QSize box, const QString& identifier);
    void finish(const Key& key, quint64 generation, const std::optional<QImage>& icon);

    const Sandboxed sandboxed_;
    mutable std::mutex mutex_;                 // guards cache_, reading_ and generation_
    QHash<Key, std::optional<QImage>> cache_;  // nothing: the icon cannot be had
    QSet<Key> reading_;                        // on a worker now
    quint64 generation_ = 0;                   // counts invalidations: older reads are not kept
    const std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    rx::Disposable reloadSubscription_;
};
