#pragma once
// The clipboard history. Records each new copy as the clipboard announces it
// as one group of WPasteboard entries (one per item, sharing the capture
// time), keeps them 24 hours and publishes the list, oldest group first, on
// `cachedHistory`. A tick once a second drops expired entries and records a
// change the announcement missed. It also writes entries back and pastes them
// with the paste key, copies plain text and clears the latest entries.
//
// Copies are recorded whatever window is active, without a source while no
// application is known yet; never from the password managers in
// `privacyApps`, nor when they carry the password manager's secret hint. The
// list holds entries without their bytes (see WPasteboard). A copy equal to a
// listed group moves to the newest place (the old rows deleted). Pasting
// writes the group to both the clipboard and the primary selection, since
// terminals paste the latter on the paste key. Main thread only, but for the
// reading of the stored history: setup() hands it to a queue of the service's
// own and returns at once; copies recorded meanwhile are listed at once and
// again after the stored entries once these are read, and a clear asked for
// meanwhile is applied to those too. A copied picture is decoded on the picture
// pool, never on the main thread: whole when within the decoder's bound, else only
// at its thumbnail's size (its bytes kept as its file); the entry is listed at once
// and its pictures follow.
#include <QDateTime>
#include <QHash>
#include <QLatin1StringView>
#include <QList>
#include <QSet>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

#include "DataModel/WPasteboard.h"
#include "Platform/ActiveWindow.h"
#include "Platform/Clipboard.h"
#include "Platform/PasteKeystroke.h"
#include "Service/ImageCache.h"
#include "Util/PictureDecodePool.h"
#include "Util/Rx/Disposable.h"
#include "Util/Rx/Observable.h"
#include "Util/Rx/Relay.h"
#include "Util/SerialQueue.h"

class NotificationCenter;

class PasteboardService {
  public:
    struct Dependencies {
        Clipboard& clipboard;
        std::unique_ptr<ActiveWindowMonitor> activeWindows;
        std::unique_ptr<PasteKeystroke> pasteKeystroke;
        ImageCache& images;
        std::function<QDateTime()> now;
        NotificationCenter& notifications;  // told of each copy recorded
        PictureDecodePool& pictures;        // where copied pictures are decoded
    };

    static constexpr QLatin1StringView pasteboardDidChangeNotification{"pasteboardDidChangeNotification"};
    static constexpr int kRetentionHours = 24;
    static constexpr int kTickMs = 1000;
    static constexpr int kPasteDelayMs = 100;

    // Made on first use with the system clipboard, window monitor, paste key and image cache.
    static PasteboardService& shared();

    explicit PasteboardService(Dependencies dependencies);
    PasteboardService(const PasteboardService&) = delete;
    PasteboardService& operator=(const PasteboardService&) = delete;

    // Starts the watch and the reading of the stored history, and delivers true
    // without waiting for the history. What is on the clipboard already is never recorded.
    rx::Observable<bool> setup();
    // The stored history has been read and listed.
    bool historyLoaded() const { return historyLoaded_; }

    rx::Relay<QList<WPasteboard>> cachedHistory;
    // Desktop ids of password managers, compared ignoring case.
    QStringList privacyApps;

    // Puts plain text on the clipboard, which records it like any copy.
    void copy(const QString& string);
    // 0.1 s later writes the entries (one group) back to the clipboard and types the paste key.
    void paste(const QList<WPasteboard>& items);
    // Removes every entry captured within the last `minutes` and publishes the rest.
    void clear(int minutes);
    std::optional<QString> currentPasteboardString() const;

    // Records a pending change first, so a copy made just before the switch keeps its source.
    void activeAppChanged(const SourceApplication& application);
    // The tick: drops expired entries and records a change not yet recorded.
    void checkPasteboard();

  private:
    void historyDidLoad(QList<WPasteboard> stored);
    void recordChange();
    QList<WPasteboard> filteredCache();
    bool unchangedSinceLastScan(const QList<WPasteboard>& list, const QDateTime& now) const;
    void rememberScan(const QList<WPasteboard>& list);
    QList<WPasteboard> filteredCache(const QList<WPasteboard>& newEntries);
    QList<WPasteboard> makeEntries(const QMimeData& content, const QDateTime& receiveDate);
    void cacheImages(const WPasteboard& entry);
    void storeImages(const QString& imageKey, const QString& thumbnailKey, const QImage& whole, const QByteArray& bytes,
                     const QImage& thumbnail);
    void cacheSourceIcon(const WPasteboard& entry);
    void removeCachedImages(const WPasteboard& entry);
    bool publishIfChanged(const QList<WPasteboard>& list);
    void recount();
    void countListed(const QList<WPasteboard>& entries, int change);
    void clear(int minutes, const QDateTime& now);
    void pasteNow(const QList<WPasteboard>& items);
    bool isPrivate(const SourceApplication& application) const;

    Dependencies dependencies_;
    QTimer timer_;
    rx::DisposeBag disposeBag_;
    quint64 lastChangeCount_ = 0;
    std::optional<SourceApplication> currentApp_;
    std::optional<WPasteboard> cachedPastingItem_;
    // How many listed entries have each equality hash: most copies are new, and
    // a copy missing here needs no comparison with the whole list.
    QHash<size_t, int> listedKeys_;
    // What the last tick found in a list it kept whole. While the relay still
    // holds that list (its copy here keeps the data alive, so the address
    // names it), a tick only has to watch the clock pass the first expiry and
    // the files of file entries; it spares a look at every entry each second.
    struct ScannedList {
        QList<WPasteboard> list;
        QDateTime firstExpiry;
        QList<qsizetype> fileEntries;
    };
    std::optional<ScannedList> scanned_;
    bool historyLoaded_ = false;
    // Until then: the rows recorded, which the read may meet, and the clears asked for (minutes, when).
    QSet<QUuid> recordedWhileLoading_;
    QList<std::pair<int, QDateTime>> clearsWhileLoading_;
    // The image keys of copied pictures on the picture pool; one removed meanwhile is not stored.
    QSet<QString> decoding_;
    const std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    // Last, so that it ends first: its work reaches the service through the timer.
    SerialQueue historyQueue_{QStringLiteral("app.tavo.pasteboardHistory")};
};
