/*
 * Serves plugin icons from memory and leaves reading and decoding to a pool. A request goes
 * through ask, which looks up the path, and startRead, which queues the file; finish takes in the
 * result on the main thread and emits `loaded`, so that items can ask again. An icon once read
 * stays until its plugin is reloaded or keepNewest drops it. A failed file is remembered by its
 * stamp and watched, and an undecodable one is refused only after the settle time. The entries are
 * shared under mutex_, which startRead, finish and watchFailed lock themselves, so they are called
 * with it released.
 */
#include "MenuBar/MenuBarIconLoader.h"

#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTimer>
#include <algorithm>

#include "Service/PictureDecoder.h"
#include "Util/Log.h"
#include "Util/MainThread.h"
#include "Util/NotificationCenter.h"
#include "Util/PictureDecodePool.h"
#include "Util/PluginFile.h"
#include "Util/VxAppNotifications.h"

namespace {

// The icon box at scale 1; iconBox multiplies it by the screen's scale, and pictures are shrunk to
// fit it but not enlarged.
constexpr qreal kBoxWidth = 20;
constexpr qreal kBoxHeight = 18;

}  // namespace

MenuBarIconLoader::MenuBarIconLoader(NotificationCenter& notifications, Sandboxed sandboxed, PictureDecodePool& pool,
                                     std::chrono::milliseconds settleTime)
    : sandboxed_(std::move(sandboxed)), settleTime_(settleTime), pool_(pool) {
    // A reload drops the plugin's entries, so the next request for the same path resolves and
    // reads it anew.
    reloadSubscription_ = notifications.notifications(VxAppNotification::pluginReload)
                              .subscribe([this](const Notification& notification) {
                                  const auto reload = VxAppNotification::PluginReload::from(notification);
                                  if (reload) invalidate(reload->identifiers);
                              });
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &MenuBarIconLoader::pathChanged);
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &MenuBarIconLoader::pathChanged);
}

// The reload callback captures `this`, so it must end before the members it uses are destroyed.
MenuBarIconLoader::~MenuBarIconLoader() { reloadSubscription_.dispose(); }

// An empty result means either still reading or failed; awaitingFirstRead tells the two apart.
std::optional<QImage> MenuBarIconLoader::menuBarIcon(const QString& path, const QString& identifier, qreal scale) {
    return ask(path, identifier, scale).icon;
}

// Asking may itself start the read. No scale is given, so no sized copy is made.
bool MenuBarIconLoader::awaitingFirstRead(const QString& path, const QString& identifier) {
    return ask(path, identifier, std::nullopt).firstRead;
}

MenuBarIconLoader::Asked MenuBarIconLoader::ask(const QString& path, const QString& identifier,
                                                std::optional<qreal> scale) {
    const Key key{identifier, path};
    std::optional<Entry> before;
    {
        std::lock_guard lock(mutex_);
        if (const auto found = entries_.find(key); found != entries_.end()) {
            Entry& entry = *found;
            entry.used = ++uses_;
            if (entry.icon) return {scale ? std::optional(sizedIcon(entry, *scale)) : entry.icon, false};
            // A read is under way or a verdict is still open, so no second read is started. The
            // caller counts as waiting only until the first outcome has come in.
            if (entry.reading || entry.refusalPending) return {std::nullopt, !entry.settled};
            // Failed or refused, with nothing since to justify another try.
            if (entry.retry == Retry::no) return {};
            before = entry;
        }
    }
    return {std::nullopt, startRead(key, before)};
}

// Returns whether this is the first read of the path. `before` is a copy of the entry as it was,
// or empty for a new path; its stamp lets the read stop early when the file has not changed.
bool MenuBarIconLoader::startRead(const Key& key, const std::optional<Entry>& before) {
    // Resolved once per file, after the look-up: resolving the path asks the file system. A
    // file that could not be had is read again as it was resolved, until the plugin sends its item.
    const bool reread = before && before->retry == Retry::reread && !before->file.isEmpty();
    const std::optional<QString> file = reread ? std::optional(before->file) : sandboxed_(key.path, key.identifier);
    quint64 generation = 0;
    {
        std::lock_guard lock(mutex_);
        Entry& entry = entries_[key];
        entry.used = ++uses_;
        entry.retry = Retry::no;
        entry.file = file.value_or(QString());
        if (!file) {
            entry.settled = true;
            entry.failedFile.reset();
        } else {
            entry.reading = true;
            // Marks which reload period the read belongs to. If it starts at generation 4 and a
            // reload makes that 5, the entry made afterwards carries 5 and finish drops the late
            // result.
            entry.generation = generation = generation_;
            // May erase from the hash, so `entry` must not be used after it. The new entry is
            // marked as reading by now and cannot be the one erased.
            keepNewest(key.identifier);
        }
    }
    if (!file) {
        // Refused again as before: already told.
        const bool told = before && before->settled && !before->failedFile;
        if (!told) logPluginFileOutsideFolder(PluginFileKind::menuBarIcon, key.path, key.identifier);
        return false;
    }
    const std::optional<FileStamp> failedAs = before ? before->failedFile : std::nullopt;
    // The read works on copies and touches no members, so it needs no lock. Its result is dropped
    // if the loader is gone by the time the main thread gets to it.
    pool_.start([this, alive = std::weak_ptr(alive_), key, generation, file = *file, failedAs] {
        ReadResult result = read(file, failedAs, key.identifier);
        postToMain([this, alive, key, generation, result = std::move(result)] {
            if (alive.lock()) finish(key, generation, result);
        });
    });
    return !before;
}

MenuBarIconLoader::ReadResult MenuBarIconLoader::read(const QString& file, const std::optional<FileStamp>& failedAs,
                                                      const QString& identifier) {
    ReadResult result;
    // Stamped before the file is opened: a write that comes during the read leaves a newer stamp
    // on disk, so the next look sees a change instead of taking the file for the failed one.
    result.stamp = stampOf(file);
    if (failedAs && *failedAs == result.stamp) {
        result.unchanged = true;
        return result;
    }
    FileRefusal refusal = FileRefusal::unreadable;
    const std::optional<QByteArray> bytes = readPluginFile(file, PluginFileKind::menuBarIcon, identifier, &refusal);
    if (!bytes) {
        // The reader itself tells of a file that is no regular file or is too large.
        if (refusal == FileRefusal::missing) pluginError(QStringLiteral("No such file: ") + file, identifier);
        if (refusal == FileRefusal::unreadable) pluginError(QStringLiteral("Failed to read file: ") + file, identifier);
        return result;
    }
    // Decoded for the largest scale; sizedIcon derives the smaller sizes from this one picture.
    DecodedPicture decoded = decodePicture(*bytes, iconBox(kLargestScale));
    if (decoded.image.isNull()) {
        result.undecodable = true;
        result.refusal = std::move(decoded.refusal);
        return result;
    }
    decoded.image.setDevicePixelRatio(1);
    result.icon = std::move(decoded.image);
    return result;
}

MenuBarIconLoader::FileStamp MenuBarIconLoader::stampOf(const QString& file) {
    struct stat status {};
    // A missing file gets a stamp of its own, so one that is still missing compares as unchanged
    // and is not reported a second time.
    if (::stat(QFile::encodeName(file).constData(), &status) != 0) return {-1, -1, -1, -1, -1, -1};
    return {qint64(status.st_dev),  qint64(status.st_ino),         qint64(status.st_mode),
            qint64(status.st_size), qint64(status.st_mtim.tv_sec), qint64(status.st_mtim.tv_nsec)};
}

void MenuBarIconLoader::finish(const Key& key, quint64 generation, const ReadResult& result) {
    // Set by the first outcome, good or bad, so that items stop waiting, and by an icon. A
    // repeated failure must not set it: the redraw would ask again, read again and go round
    // without end.
    bool redraw = false;
    bool watched = false;  // whether the watched paths may change
    std::optional<Entry> readAgain;
    std::optional<std::chrono::milliseconds> settleCheck;
    std::optional<Entry> refused;  // stood unchanged for the settle time and still no picture
    {
        std::lock_guard lock(mutex_);
        const auto found = entries_.find(key);
        // Started before its plugin was reloaded: maybe the old file, and asked for again since.
        if (found == entries_.end() || !found->reading || found->generation != generation) return;
        Entry& entry = *found;
        entry.reading = false;
        const bool askedAgain = std::exchange(entry.askedAgain, false);
        // A file that still cannot be had changes nothing on the panel.
        redraw = !entry.settled || result.icon;
        // The watched paths change when a read failed, or when a file that had failed gives its
        // icon at last and can be let go. A first read that succeeds was not being watched.
        watched = !result.icon || (entry.settled && !entry.icon);
        entry.settled = true;
        const auto now = std::chrono::steady_clock::now();
        if (result.icon) {
            entry.icon = result.icon;
            entry.failedFile.reset();
            entry.refusalPending = false;
        } else {
            // Tried again at the next redraw; read again only once the file changed.
            entry.retry = Retry::reread;
            // The next read gets this stamp and compares it before opening the file.
            if (!result.unchanged) entry.failedFile = result.stamp;
            if (result.undecodable) {
                // Maybe read halfway through a write: refused only if it stays as it is.
                entry.refusalPending = true;
                entry.refusal = result.refusal;
                entry.settlesAt = now + settleTime_;
                settleCheck = settleTime_;
            } else if (entry.refusalPending && result.unchanged) {
                if (now >= entry.settlesAt) {
                    entry.refusalPending = false;
                    refused = entry;
                } else {
                    // Too early: wait for the rest, rounded up. With 2.3 ms left the check comes
                    // after 3, since rounding down would bring it back before the time is over.
                    settleCheck = std::chrono::ceil<std::chrono::milliseconds>(entry.settlesAt - now);
                }
            } else {
                entry.refusalPending = false;  // gone or unreadable now, as the read told
            }
            // The read may have looked before a write it was told of: a half-written file.
            if (askedAgain) readAgain = entry;
        }
    }
    // From here on the lock is released: watchFailed and startRead take it again, and so does a
    // slot of `loaded` that asks for the icon.
    if (refused) logPluginFileRefusal(PluginFileKind::menuBarIcon, refused->file, refused->refusal, key.identifier);
    if (watched) watchFailed();
    if (redraw) emit loaded(key.identifier);
    // A read asked for meanwhile replaces the settle check. If it finds the file unchanged, finish
    // schedules the check again for the time that remains.
    if (readAgain) {
        startRead(key, readAgain);
    } else if (settleCheck) {
        checkSettled(key, *settleCheck);
    }
}

void MenuBarIconLoader::checkSettled(const Key& key, std::chrono::milliseconds after) {
    // A check made stale by a later read finds the file changed, or its time not yet over.
    QTimer::singleShot(after, this, [this, key] {
        std::optional<Entry> pending;
        {
            std::lock_guard lock(mutex_);
            const auto found = entries_.find(key);
            if (found == entries_.end() || !found->refusalPending || found->reading) return;
            pending = *found;
        }
        startRead(key, pending);
    });
}

// An undecodable file whose settle time is not over counts as being read, as its outcome is still
// open.
bool MenuBarIconLoader::reading(const QString& identifier) const {
    std::lock_guard lock(mutex_);
    for (auto entry = entries_.cbegin(); entry != entries_.cend(); ++entry) {
        if ((entry->reading || entry->refusalPending) && entry.key().identifier == identifier) return true;
    }
    return false;
}

// Entries with an icon are left alone. One that is being read or settling is only marked, and
// finish starts the further read if there is still no icon.
void MenuBarIconLoader::retryFailed(const QString& identifier) {
    std::lock_guard lock(mutex_);
    for (auto entry = entries_.begin(); entry != entries_.end(); ++entry) {
        if (entry.key().identifier != identifier || entry->icon) continue;
        if (entry->reading || entry->refusalPending) {
            entry->askedAgain = true;
        } else if (entry->settled) {
            // Sends the next request through sandboxed_ again, the only way back for a path that
            // was refused and so has no resolved file to read or watch.
            entry->retry = Retry::resolve;
        }
    }
}

// Drops the plugin's least recently used entry when it has more than kKeptPerPlugin; the caller
// holds the mutex. Entries still reading or settling are counted but not dropped, so the number
// may exceed the limit for a while.
void MenuBarIconLoader::keepNewest(const QString& identifier) {
    qsizetype kept = 0;
    auto oldest = entries_.end();
    for (auto entry = entries_.begin(); entry != entries_.end(); ++entry) {
        if (entry.key().identifier != identifier) continue;
        ++kept;
        if (!entry->reading && !entry->refusalPending && (oldest == entries_.end() || entry->used < oldest->used))
            oldest = entry;
    }
    if (kept > kKeptPerPlugin && oldest != entries_.end()) entries_.erase(oldest);
}

void MenuBarIconLoader::invalidate(const QStringList& identifiers) {
    {
        std::lock_guard lock(mutex_);
        // Raised together with the removal, so that results of reads already under way no longer
        // match.
        ++generation_;
        entries_.removeIf(
            [&](const QHash<Key, Entry>::iterator& entry) { return identifiers.contains(entry.key().identifier); });
    }
    // Runs at once when called on the loader's own thread and is queued to it otherwise, because
    // the watcher may be used only there.
    QMetaObject::invokeMethod(this, &MenuBarIconLoader::watchFailed);
}

void MenuBarIconLoader::watchFailed() {
    QSet<QString> wanted;
    {
        std::lock_guard lock(mutex_);
        for (const Entry& entry : std::as_const(entries_)) {
            if (entry.icon || entry.file.isEmpty() || !entry.settled) continue;
            wanted.insert(QFileInfo(entry.file).absolutePath());
            wanted.insert(entry.file);
        }
    }
    QStringList unwanted = watcher_.files() + watcher_.directories();
    // Strikes out what both sides share: with a and b watched and b and c wanted, a stays in
    // `unwanted` to be dropped and c stays in `wanted` to be added.
    unwanted.removeIf([&](const QString& path) { return wanted.remove(path); });
    if (!unwanted.isEmpty()) watcher_.removePaths(unwanted);
    // A file not there yet cannot be watched: its folder tells when it comes.
    const qsizetype room = kMaxWatchedPaths - watcher_.files().size() - watcher_.directories().size();
    QStringList added;
    for (const QString& path : std::as_const(wanted)) {
        // Paths beyond the room left go unwatched; their files are still tried again when an item
        // asks.
        if (added.size() < room && QFileInfo::exists(path)) added.append(path);
    }
    // Also picks up again a file that the watcher let go of because it was removed or replaced.
    if (!added.isEmpty()) watcher_.addPaths(added);
}

void MenuBarIconLoader::pathChanged(const QString& path) {
    // Read again at once (when the file changed): its items draw only once it can be had.
    QList<std::pair<Key, Entry>> changed;
    {
        std::lock_guard lock(mutex_);
        for (auto entry = entries_.begin(); entry != entries_.end(); ++entry) {
            if (entry->icon || entry->file.isEmpty()) continue;
            if (entry->file != path && QFileInfo(entry->file).absolutePath() != path) continue;
            if (entry->reading) {
                entry->askedAgain = true;
                continue;
            }
            if (!entry->settled) continue;
            if (entry->retry == Retry::no) entry->retry = Retry::reread;
            // Copied, because startRead locks the mutex itself and changes the entries.
            changed.append({entry.key(), *entry});
        }
    }
    // The file is watched before it is read: a write after the read's look is told too.
    watchFailed();
    // A folder also tells of its other files; then the stamp matches the failed one and the read
    // ends after a single stat.
    for (const auto& [key, entry] : changed) startRead(key, entry);
}

// Scales once for each scale factor and keeps the copy in the entry, so the caller must hold the
// mutex.
QImage MenuBarIconLoader::sizedIcon(Entry& entry, qreal scale) {
    QImage& sized = entry.sized[scale];
    if (sized.isNull()) {
        const QSize target = fittedSize(entry.icon->size(), iconBox(scale));
        sized = target == entry.icon->size()
                    ? *entry.icon
                    : entry.icon->scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return sized;
}

// Rounded to whole pixels: scale 1.5 gives 30 by 27, and 1.25 gives 25 by 23, from 22.5.
QSize MenuBarIconLoader::iconBox(qreal scale) { return QSize(qRound(kBoxWidth * scale), qRound(kBoxHeight * scale)); }

// Shrinks to the box with the proportions kept; a picture that already fits is returned as it is.
// For 200x100 in 20x18, the height step gives 36x18, which is still too wide, and the width step
// then gives 20x10.
QSize MenuBarIconLoader::fittedSize(QSize size, QSize box) {
    if (size.width() <= box.width() && size.height() <= box.height()) return size;
    QSizeF target(size);
    if (target.height() > box.height()) {
        target = QSizeF(size.width() * qreal(box.height()) / size.height(), box.height());
    }
    // Worked out from the original size again, not from the height step's result.
    if (target.width() > box.width()) {
        target = QSizeF(box.width(), size.height() * qreal(box.width()) / size.width());
    }
    // A very flat or narrow picture would round to nothing: 1000x2 in 20x18 comes to a height of
    // 0.04, which is raised to 1.
    return QSize(std::max(1, qRound(target.width())), std::max(1, qRound(target.height())));
}
