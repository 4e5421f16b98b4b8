/*
 * Turns clipboard changes into table rows and a published list. The announcement and the tick both
 * end in recordChange(), where the change count lets only the first of them record a copy. A new
 * group goes to the table, filteredCache() takes out an equal older group, and publishIfChanged()
 * hands the result to subscribers. The key counts have to follow the list: countListed() adjusts
 * them by group, recount() rebuilds them. Until the stored history arrives, recorded row ids and
 * clears are noted for historyDidLoad(). Nothing is watched before setup() is called.
 */
#include "Service/PasteboardService.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMimeData>
#include <QSet>

#include "DataModel/PasteboardItem.h"
#include "Service/PasteboardImages.h"
#include "Service/PictureDecoder.h"
#include "Util/Log.h"
#include "Util/MainThread.h"
#include "Util/NotificationCenter.h"

namespace {

// Linux password managers by desktop id; the flatpak ids are listed beside the packaged ones.
const QStringList kPrivacyApps{
    QStringLiteral("org.keepassxc.KeePassXC"),
    QStringLiteral("keepassxc"),
    QStringLiteral("keepass2"),
    QStringLiteral("bitwarden"),
    QStringLiteral("com.bitwarden.desktop"),
    QStringLiteral("1password"),
    QStringLiteral("seahorse"),
    QStringLiteral("org.gnome.seahorse.Application"),
    QStringLiteral("org.kde.kwalletmanager5"),
    QStringLiteral("com.lastpass.LastPass"),
};

// The entries of one copy, told by their shared capture time. Two absent times compare equal, so
// entries without one form a group together.
QList<WPasteboard> groupOf(const QList<WPasteboard>& list, const std::optional<QDateTime>& timestamp) {
    QList<WPasteboard> group;
    for (const WPasteboard& entry : list) {
        if (entry.timestamp == timestamp) group.append(entry);
    }
    return group;
}

// Goes by row id, not by equality, so an equal entry from another copy stays. The order is kept.
QList<WPasteboard> without(const QList<WPasteboard>& list, const QList<WPasteboard>& removed) {
    QSet<QUuid> gone;
    for (const WPasteboard& entry : removed) gone.insert(entry.entryID);
    QList<WPasteboard> kept;
    for (const WPasteboard& entry : list) {
        if (!gone.contains(entry.entryID)) kept.append(entry);
    }
    return kept;
}

std::optional<QString> present(const QString& text) { return text.isEmpty() ? std::nullopt : std::optional(text); }

// A copied picture as the history keeps it: whole when the decoder's bound allows,
// its thumbnail always (decoded at that size when the whole picture is not).
struct CopiedPicture {
    // Null when the picture could not be decoded at full size; storeImages() then writes the
    // copied bytes instead.
    QImage whole;
    QImage thumbnail;
    QString refusal;
};

// Runs on the picture pool and so touches nothing of the service. Only when the first decode gives
// no picture is a second made, at a box worked out from the 200 × 200 square; the refusal reported
// is that of the second.
CopiedPicture decodeCopiedPicture(const QByteArray& bytes) {
    DecodedPicture whole = decodePicture(bytes, QSize());
    if (!whole.image.isNull()) return {whole.image, PasteboardImages::thumbnail(whole.image), {}};
    const DecodedPicture small =
        decodePicture(bytes, coveringBox(bytes, QSize(PasteboardImages::kSide, PasteboardImages::kSide)));
    return {QImage(), PasteboardImages::thumbnail(small.image), small.refusal};
}

// A failed delete is only logged: callers go on to publish the list without these entries.
void deleteRows(const QList<WPasteboard>& entries) {
    if (entries.isEmpty()) return;
    if (!WPasteboard::removeEntries(entries)) logError(QStringLiteral("Failed to delete pasteboard items."));
}

}  // namespace

// The timer is a member, so its connection ends with the service. It is set up here but runs only
// from setup() on.
PasteboardService::PasteboardService(Dependencies dependencies)
    : cachedHistory(QList<WPasteboard>{}), privacyApps(kPrivacyApps), dependencies_(std::move(dependencies)) {
    timer_.setInterval(kTickMs);
    QObject::connect(&timer_, &QTimer::timeout, [this] { checkPasteboard(); });
}

rx::Observable<bool> PasteboardService::setup() {
    // Taken before the subscription and the timer exist, so their first call of recordChange()
    // finds the present content already seen.
    lastChangeCount_ = dependencies_.clipboard.changeCount();
    // Only the table read happens on the queue. The result comes back as a queued call in the
    // timer's thread, so the list and the counts need no lock.
    historyQueue_.async([this] {
        QList<WPasteboard> stored = WPasteboard::storedHistory();
        // Dropped unread when the service has gone, with its timer.
        QMetaObject::invokeMethod(
            &timer_, [this, stored = std::move(stored)]() mutable { historyDidLoad(std::move(stored)); },
            Qt::QueuedConnection);
    });
    disposeBag_.add(dependencies_.clipboard.changes().subscribe([this](const rx::Unit&) { recordChange(); }));
    timer_.start();
    dependencies_.activeWindows->start([this](const SourceApplication& application) { activeAppChanged(application); });
    return rx::Observable<bool>::just(true);
}

void PasteboardService::historyDidLoad(QList<WPasteboard> stored) {
    // A row inserted while the table was being read may be in both lists. The stored one is
    // dropped, since the recorded one is appended again below.
    stored.removeIf([this](const WPasteboard& entry) { return recordedWhileLoading_.contains(entry.entryID); });
    const QList<WPasteboard> recorded = cachedHistory.value();
    historyLoaded_ = true;
    recordedWhileLoading_.clear();
    // The stored list must be in the relay and counted before the loop, because
    // filteredCache(group) searches the relay's list and trusts the counts.
    cachedHistory.accept(stored);
    recount();
    // Each group recorded meanwhile follows as its copy would have: an equal stored group makes way.
    for (qsizetype first = 0, end; first < recorded.size(); first = end) {
        // `end` stops one past the group: capture times t1, t1, t2 give the ranges 0 to 2 and 2 to
        // 3.
        end = first + 1;
        while (end < recorded.size() && recorded[end].timestamp == recorded[first].timestamp) ++end;
        const QList<WPasteboard> group = recorded.mid(first, end - first);
        QList<WPasteboard> list = filteredCache(group);
        list.append(group);
        countListed(group, 1);
        publishIfChanged(list);
    }
    for (const auto& [minutes, at] : std::exchange(clearsWhileLoading_, {})) clear(minutes, at);
}

void PasteboardService::activeAppChanged(const SourceApplication& application) {
    recordChange();
    currentApp_ = application;
}

bool PasteboardService::isPrivate(const SourceApplication& application) const {
    return privacyApps.contains(application.identifier, Qt::CaseInsensitive);
}

void PasteboardService::checkPasteboard() {
    // filteredCache() leaves the key counts alone when it drops entries. They are rebuilt here,
    // before recordChange() looks a new copy up in them, and only when the list did change.
    if (publishIfChanged(filteredCache())) recount();
    recordChange();
}

void PasteboardService::recordChange() {
    const quint64 count = dependencies_.clipboard.changeCount();
    if (count == lastChangeCount_) return;
    const QMimeData* content = dependencies_.clipboard.content();
    // Returns before the count is stored, so the next tick or announcement tries this change
    // again.
    if (content == nullptr) return;
    // Stored before the privacy test, so a copy from a password manager counts as seen and is not
    // recorded by a later tick, when another window is active.
    lastChangeCount_ = count;
    if ((currentApp_ && isPrivate(*currentApp_)) || carriesSecretHint(*content)) return;

    // Posted for a copy that passed the privacy test, even if no entry can be made of it.
    dependencies_.notifications.post(pasteboardDidChangeNotification,
                                     {{QStringLiteral("formats"), content->formats()}});
    const QList<WPasteboard> entries = makeEntries(*content, dependencies_.now());
    // makeEntries() has just read the pasted item. It serves one change only, so that the next
    // copy gets its own source.
    cachedPastingItem_.reset();
    if (entries.isEmpty()) return;

    if (!WPasteboard::insert(entries)) logError(QStringLiteral("Failed to insert pasteboard items."));
    if (!historyLoaded_) {
        for (const WPasteboard& entry : entries) recordedWhileLoading_.insert(entry.entryID);
    }
    // Every copy publishes a new list, so it is made to its size: room to grow would only be kept.
    const QList<WPasteboard> kept = filteredCache(entries);
    QList<WPasteboard> list;
    list.reserve(kept.size() + entries.size());
    list.append(kept);
    for (const WPasteboard& entry : entries) list.append(entry.summary());
    // Counted from the full entries here but from the listed summaries in recount(), so
    // equalityHash() has to give the same value for both.
    countListed(entries, 1);
    publishIfChanged(list);
}

QList<WPasteboard> PasteboardService::makeEntries(const QMimeData& content, const QDateTime& receiveDate) {
    const PasteboardSource source = currentApp_
                                        ? PasteboardSource{present(currentApp_->name), present(currentApp_->identifier),
                                                           !currentApp_->icon.isNull()}
                                        : PasteboardSource{};
    QList<WPasteboard> entries;
    for (const PasteboardItem& item : pasteboardItems(content)) {
        std::optional<WPasteboard> entry = WPasteboard::make(item, source, receiveDate, dependencies_.now());
        // An item that yields no entry is left out, so the group may be shorter than the
        // clipboard's items, or empty.
        if (!entry) continue;
        // Must come before the source is replaced below: it stores the icon of `currentApp_` under
        // the entry's key, which may afterwards name another application.
        cacheSourceIcon(*entry);
        cacheImages(*entry);
        // A group pasted from the history keeps the application it was first copied from.
        if (cachedPastingItem_) {
            entry->sourceAppName = cachedPastingItem_->sourceAppName;
            entry->sourceAppId = cachedPastingItem_->sourceAppId;
            entry->sourceAppIconCacheKey = cachedPastingItem_->sourceAppIconCacheKey;
        }
        entries.append(std::move(*entry));
    }
    return entries;
}

// An icon key presupposes a known application: `currentApp_` is read here without a test.
void PasteboardService::cacheSourceIcon(const WPasteboard& entry) {
    // One icon serves every entry of its application.
    if (!entry.sourceAppIconCacheKey || dependencies_.images.contains(*entry.sourceAppIconCacheKey)) return;
    dependencies_.images.store(*entry.sourceAppIconCacheKey, PasteboardImages::icon(currentApp_->icon),
                               [] { logInfo(QStringLiteral("Pasteboard image cached.")); });
}

void PasteboardService::cacheImages(const WPasteboard& entry) {
    if (!entry.imageCacheKey) return;
    const QString imageKey = *entry.imageCacheKey;
    const QString thumbnailKey = entry.thumbnailCacheKey.value_or(WPasteboard::thumbnailKeyOf(imageKey));
    // Marks the decode as wanted. removeCachedImages() takes the key out again, which is how a
    // removal reaches a decode already under way.
    decoding_.insert(imageKey);
    // The bytes travel with the work, since the entry is only a reference and may be gone by the
    // time the pool gets to it.
    dependencies_.pictures.start(
        [this, alive = std::weak_ptr(alive_), imageKey, thumbnailKey, bytes = entry.imageData()] {
            const CopiedPicture picture = decodeCopiedPicture(bytes);
            postToMain([this, alive, imageKey, thumbnailKey, bytes, picture] {
                // The order matters: `decoding_` may be touched only once the service is known to
                // exist. remove() gives false when the entry was removed meanwhile, and its
                // pictures are then not written.
                if (!alive.lock() || !decoding_.remove(imageKey)) return;
                if (picture.thumbnail.isNull()) {
                    logWarning(QStringLiteral("A copied picture is listed without its picture: ") + picture.refusal);
                    return;
                }
                storeImages(imageKey, thumbnailKey, picture.whole, bytes, picture.thumbnail);
            });
        });
}

void PasteboardService::storeImages(const QString& imageKey, const QString& thumbnailKey, const QImage& whole,
                                    const QByteArray& bytes, const QImage& thumbnail) {
    const auto cached = [] { logInfo(QStringLiteral("Pasteboard image cached.")); };
    // A picture too large to keep decoded keeps its own bytes, which a preview decodes at its size.
    if (whole.isNull()) {
        dependencies_.images.storeEncoded(imageKey, bytes, cached);
    } else {
        dependencies_.images.store(imageKey, whole, cached);
    }
    dependencies_.images.store(thumbnailKey, thumbnail, cached);
}

// The source icon is left in the cache, as other entries of that application may use it.
void PasteboardService::removeCachedImages(const WPasteboard& entry) {
    if (!entry.imageCacheKey) return;
    // Done first, so that a decode finishing later does not store the pictures again.
    decoding_.remove(*entry.imageCacheKey);
    dependencies_.images.remove(*entry.imageCacheKey, [] { logInfo(QStringLiteral("Cached image removed.")); });
    // Entries read back from the table have no thumbnail key, but their thumbnail is on disk all the same.
    dependencies_.images.remove(entry.thumbnailCacheKey.value_or(WPasteboard::thumbnailKeyOf(*entry.imageCacheKey)),
                                [] { logInfo(QStringLiteral("Cached thumbnail removed.")); });
}

namespace {

// An invalid time when the entry has no capture time.
QDateTime expiryOf(const WPasteboard& entry) {
    return entry.timestamp ? entry.timestamp->addSecs(PasteboardService::kRetentionHours * 3600) : QDateTime();
}

// The limit itself counts as expired: a copy expires exactly 24 × 3600 = 86400 seconds after its
// capture. An entry without a capture time is expired at once.
bool isExpired(const WPasteboard& entry, const QDateTime& now) { return !entry.timestamp || expiryOf(entry) <= now; }

// Asks the file system, so it costs a lookup for each entry with a path; entries without one are
// never gone.
bool isGone(const WPasteboard& entry) { return entry.filePath && !QFileInfo::exists(*entry.filePath); }

}  // namespace

// The list without expired entries and those whose file is gone. It publishes nothing and does not
// adjust the key counts; both are left to checkPasteboard().
QList<WPasteboard> PasteboardService::filteredCache() {
    const QDateTime now = dependencies_.now();
    const QList<WPasteboard> list = cachedHistory.value();
    if (unchangedSinceLastScan(list, now)) return list;
    // Most ticks change nothing: the list is then handed back without copying an entry.
    if (std::none_of(list.begin(), list.end(),
                     [&](const WPasteboard& entry) { return isExpired(entry, now) || isGone(entry); })) {
        rememberScan(list);
        return list;
    }

    QList<WPasteboard> kept;
    QList<WPasteboard> expired;
    // An expired entry loses its row and its pictures, while one whose file is gone merely leaves
    // the list.
    for (const WPasteboard& entry : list) {
        if (isExpired(entry, now)) {
            removeCachedImages(entry);
            expired.append(entry);
        } else if (!isGone(entry)) {
            kept.append(entry);
        }
    }
    deleteRows(expired);
    // No scan is remembered here, because this shorter list is not in the relay yet. The next tick
    // finds other data there and looks at each entry once.
    return kept;
}

bool PasteboardService::unchangedSinceLastScan(const QList<WPasteboard>& list, const QDateTime& now) const {
    if (!scanned_ || scanned_->list.constData() != list.constData() || scanned_->list.size() != list.size())
        return false;
    // An invalid first expiry comes from an empty list, where nothing can expire.
    if (scanned_->firstExpiry.isValid() && scanned_->firstExpiry <= now) return false;
    // The remembered positions still fit, since the list was found above to be the same one.
    return std::none_of(scanned_->fileEntries.begin(), scanned_->fileEntries.end(),
                        [&](qsizetype index) { return isGone(list[index]); });
}

// Called only with a list in which nothing has expired, so each entry has a capture time and a
// valid expiry to compare.
void PasteboardService::rememberScan(const QList<WPasteboard>& list) {
    ScannedList scan{list, {}, {}};
    for (qsizetype index = 0; index < list.size(); ++index) {
        const QDateTime expiry = expiryOf(list[index]);
        if (!scan.firstExpiry.isValid() || expiry < scan.firstExpiry) scan.firstExpiry = expiry;
        if (list[index].filePath) scan.fileEntries.append(index);
    }
    scanned_ = std::move(scan);
}

// Has side effects when it finds an equal group: the old rows are deleted and their keys counted
// off, so the caller has to publish the result. Otherwise the list comes back whole.
QList<WPasteboard> PasteboardService::filteredCache(const QList<WPasteboard>& newEntries) {
    const QList<WPasteboard> list = cachedHistory.value();
    for (const WPasteboard& newEntry : newEntries) {
        if (!listedKeys_.contains(newEntry.equalityHash())) continue;
        // An equal hash is only a hint; the entries themselves decide.
        const auto equal = std::find(list.begin(), list.end(), newEntry);
        if (equal == list.end()) continue;
        const QList<WPasteboard> group = groupOf(list, equal->timestamp);
        // The groups must match item by item and in order: a listed group of A and B does not make
        // way for a copy of A alone.
        if (group != newEntries) continue;
        // The same copy again: it moves to the newest place, images stay with the new entries.
        deleteRows(group);
        countListed(group, -1);
        return without(list, group);
    }
    return list;
}

// Returns whether a new list was published; subscribers hear nothing of a list with the same rows
// in the same order.
bool PasteboardService::publishIfChanged(const QList<WPasteboard>& list) {
    // Entries are compared by their rows, so the list always names the rows the table holds.
    const QList<WPasteboard> current = cachedHistory.value();
    const auto sameRow = [](const WPasteboard& a, const WPasteboard& b) { return a.entryID == b.entryID; };
    if (std::equal(list.begin(), list.end(), current.begin(), current.end(), sameRow)) return false;
    cachedHistory.accept(list);
    return true;
}

void PasteboardService::recount() {
    listedKeys_.clear();
    countListed(cachedHistory.value(), 1);
}

// Two listed entries with one hash count 2; taking one away leaves 1, and the key is still found.
// At zero the key goes, as filteredCache() asks only whether it is there. Counting off an unknown
// key leaves no trace.
void PasteboardService::countListed(const QList<WPasteboard>& entries, int change) {
    for (const WPasteboard& entry : entries) {
        const size_t key = entry.equalityHash();
        auto listed = listedKeys_.find(key);
        if (listed == listedKeys_.end()) listed = listedKeys_.insert(key, 0);
        *listed += change;
        if (*listed <= 0) listedKeys_.erase(listed);
    }
}

void PasteboardService::clear(int minutes) {
    const QDateTime now = dependencies_.now();
    if (!historyLoaded_) clearsWhileLoading_.append({minutes, now});
    clear(minutes, now);
}

// With 5 minutes at 10:00:00 an entry of 9:54:59 is kept and one of 9:55:00 removed, since its
// limit is not before now. An entry without a capture time is removed whatever the minutes. The
// product is taken in 64 bits, as an int would overflow above 35791394 minutes.
void PasteboardService::clear(int minutes, const QDateTime& now) {
    QList<WPasteboard> kept;
    QList<WPasteboard> removed;
    for (const WPasteboard& entry : cachedHistory.value()) {
        const QDateTime limit = entry.timestamp ? entry.timestamp->addSecs(qint64(minutes) * 60) : now;
        if (limit < now) {
            kept.append(entry);
        } else {
            removeCachedImages(entry);
            removed.append(entry);
        }
    }
    deleteRows(removed);
    // Published even when nothing was removed, unlike the lists that go through
    // publishIfChanged().
    cachedHistory.accept(kept);
    recount();
}

void PasteboardService::copy(const QString& string) {
    auto* content = new QMimeData();
    content->setText(string);
    dependencies_.clipboard.setContent(content);
}

// The entries are copied into the delayed call, so the caller's list may change or go in the
// meantime.
void PasteboardService::paste(const QList<WPasteboard>& items) {
    QTimer::singleShot(kPasteDelayMs, QCoreApplication::instance(), [this, items] { pasteNow(items); });
}

void PasteboardService::pasteNow(const QList<WPasteboard>& items) {
    // Set before the clipboard is written, because that write is itself seen as a change, and
    // makeEntries() then takes the source from this item.
    cachedPastingItem_ = items.isEmpty() ? std::nullopt : std::optional(items.first());
    QList<QMap<QString, QByteArray>> contents;
    for (const WPasteboard& item : items) {
        // Listed entries carry no bytes, so these are read from the table; an entry that already
        // has them is used as it is.
        const std::optional<WPasteboard> stored = item.cachedData.isEmpty() ? item.withContent() : item;
        if (!stored) {
            logWarning(QStringLiteral("A pasted clipboard entry is no longer stored; left out."));
            continue;
        }
        contents.append(stored->cachedData);
    }
    // Terminals paste the primary selection with the paste key, fields the clipboard:
    // both hold the entry, each in a copy of its own.
    dependencies_.clipboard.setPrimarySelection(mimeDataOf(contents));
    dependencies_.clipboard.setContent(mimeDataOf(contents));
    // Sent last, when both selections hold the entries.
    dependencies_.pasteKeystroke->send();
}

// Absent when the clipboard offers no text.
std::optional<QString> PasteboardService::currentPasteboardString() const {
    const QMimeData* content = dependencies_.clipboard.content();
    if (content == nullptr || !content->hasText()) return std::nullopt;
    return content->text();
}
