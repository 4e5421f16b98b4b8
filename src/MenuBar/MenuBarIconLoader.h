#pragma once
// Icons from plugin folders for the status items. Each file is read and decoded
// once, on the picture decode pool (the main thread never opens a plugin's file),
// fitted into the icon box of the largest picture an item draws; the smaller sizes
// are drawn from that and kept beside it, so that redraws read nothing. The path is
// checked against the plugin's folder when a file is read, not on every redraw.
// An icon that cannot be had is reported once and remembered with the state of its
// file: it is tried again at the next redraw (read again only when its file changed),
// and its items are told to redraw when its file or folder changes (a watch of at most
// kMaxWatchedPaths paths in all), so a picture written late shows. A path refused as
// leading out of the folder is resolved again only when the plugin sends its item
// again. A file that is no picture may still be being written: it is read again when
// it changes, and refused (and told) only once it stood unchanged for the settle time.
// A plugin's icons are dropped when it is reloaded, and each plugin keeps those
// of its kKeptPerPlugin files asked for last. The icons are kept here, not in the
// picture cache (Service/PictureCache.h), whose memory bound may let go of one that an
// item draws again at any time. Asking happens on the main thread; dropping on any thread.
#include <QFileSystemWatcher>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>
#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "Util/Rx/Disposable.h"

class NotificationCenter;
class PictureDecodePool;

class MenuBarIconLoader : public QObject {
    Q_OBJECT
  public:
    // A plugin-supplied path as a file inside the plugin's folder; nothing for one outside it.
    using Sandboxed = std::function<std::optional<QString>(const QString& path, const QString& identifier)>;

    // The most pixels per point an icon is asked at: 64-pixel squares for a 22-point panel.
    static constexpr qreal kLargestScale = 64.0 / 22;
    // A plugin that shows a new file now and then keeps the icons of this many files.
    static constexpr int kKeptPerPlugin = 64;
    // The files and folders of icons that could not be had that are watched, in all plugins.
    static constexpr int kMaxWatchedPaths = 128;
    // How long a file that is no picture must stay unchanged before it is refused: long
    // enough for a writer that pauses between its parts.
    static constexpr std::chrono::milliseconds kSettleTime{1000};

    // Follows the "pluginReload" notification of `notifications` for as long as it lives;
    // decodes on `pool`.
    MenuBarIconLoader(NotificationCenter& notifications, Sandboxed sandboxed, PictureDecodePool& pool,
                      std::chrono::milliseconds settleTime = kSettleTime);
    ~MenuBarIconLoader() override;

    // The icon at `path` in the plugin's folder, in pixels of `scale`, once read;
    // nothing while it is read (loaded() follows) and when it cannot be had (with
    // a line in the plugin's log).
    std::optional<QImage> menuBarIcon(const QString& path, const QString& identifier, qreal scale);
    // Asks for the icon as menuBarIcon() does; whether it is being read for the first time.
    bool awaitingFirstRead(const QString& path, const QString& identifier);
    // Whether an icon of the plugin is being read, or waits for its file to settle.
    bool reading(const QString& identifier) const;
    // The plugin sent its item again: its icons that could not be had are tried again when
    // next asked for, their paths resolved again, and read again when their file changed.
    void retryFailed(const QString& identifier);
    // Forgets every icon of these plugins.
    void invalidate(const QStringList& identifiers);

    // The icon box in pixels: 20 x 18 points.
    static QSize iconBox(qreal scale);
    // The size an image of `size` pixels is shown at: unchanged when it fits the
    // box, else shrunk to fit, aspect ratio kept.
    static QSize fittedSize(QSize size, QSize box);

  signals:
    // An icon of the plugin was read for the first time (or found unusable), or read
    // after it could not be had before, or the file of one that could not be had
    // changed: its items draw again.
    void loaded(const QString& identifier);

  private:
    // Two plugins' icons never share a key, whatever their identifiers and paths.
    struct Key {
        QString identifier;
        QString path;
        bool operator==(const Key&) const = default;
        friend size_t qHash(const Key& key, size_t seed = 0) { return qHashMulti(seed, key.identifier, key.path); }
    };
    // A file's identity, size, type and modification time; all -1 when it is missing.
    using FileStamp = std::array<qint64, 6>;
    // What a read on the pool found.
    struct ReadResult {
        std::optional<QImage> icon;  // fitted into the largest box
        FileStamp stamp{};           // of the file that was read
        bool unchanged = false;      // the file is as it was when it failed: not read again
        bool undecodable = false;    // read, but no picture: maybe still being written
        QString refusal;             // why it is no picture; told once the file settled
    };
    // How an icon that could not be had is tried again when next asked for.
    enum class Retry { no, reread, resolve };
    struct Entry {
        std::optional<QImage> icon;  // fitted into the largest box; nothing: not (yet) had
        QHash<qreal, QImage> sized;  // drawn from `icon`, by scale
        QString file;                // resolved inside the plugin's folder; empty: refused
        bool reading = false;
        bool refusalPending = false;  // no picture yet: read again until it stood unchanged long enough
        bool settled = false;         // read at least once
        bool askedAgain = false;      // the file changed or the item was sent again while it was read
        Retry retry = Retry::no;
        std::optional<FileStamp> failedFile;  // the file when it could not be had; nothing: the path was refused
        QString refusal;                      // while its refusal is pending: why it is no picture
        std::chrono::steady_clock::time_point settlesAt;  // while its refusal is pending: told if unchanged until then
        quint64 generation = 0;                           // of the read under way
        quint64 used = 0;                                 // when last asked for
    };
    struct Asked {
        std::optional<QImage> icon;
        bool firstRead = false;
    };

    Asked ask(const QString& path, const QString& identifier, std::optional<qreal> scale);
    // Reads the file, unless its path is refused; whether this is its first read. `before`:
    // the icon's entry when it could not be had before.
    bool startRead(const Key& key, const std::optional<Entry>& before);
    // Reads and decodes the file on the calling thread, logging why it cannot be had.
    static ReadResult read(const QString& file, const std::optional<FileStamp>& failedAs, const QString& identifier);
    static FileStamp stampOf(const QString& file);
    void finish(const Key& key, quint64 generation, const ReadResult& result);
    // Reads an icon whose refusal is pending again once its settle time is over, unless a read is under way.
    void checkSettled(const Key& key, std::chrono::milliseconds after);
    // Drops the plugin's icon asked for longest ago while it keeps more than kKeptPerPlugin.
    void keepNewest(const QString& identifier);
    static QImage sizedIcon(Entry& entry, qreal scale);
    // Watches the files and folders of the icons that could not be had, and only those. Main thread.
    void watchFailed();
    void pathChanged(const QString& path);

    const Sandboxed sandboxed_;
    const std::chrono::milliseconds settleTime_;
    PictureDecodePool& pool_;
    mutable std::mutex mutex_;  // guards entries_, generation_ and uses_
    QHash<Key, Entry> entries_;
    quint64 generation_ = 0;  // counts invalidations: reads started before one are not kept
    quint64 uses_ = 0;
    const std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    QFileSystemWatcher watcher_;
    rx::Disposable reloadSubscription_;
};
