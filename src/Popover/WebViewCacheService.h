#pragma once
// The web popover pages kept between openings, one per plugin, so that
// reopening a popover soon shows the page already loaded, with its scroll
// position and history. At most kCapacity pages are kept: storing another
// drops the one shown least recently, never one on screen. A page no popover
// has held for the idle time is dropped too, so the web engine (and the
// helper process that runs it, which ends with the last page) gives its
// memory back; a later opening loads the page again. The script engine
// registry drops a plugin's page when its engine is replaced or removed and
// when the plugin is reloaded. Main thread, except drop(), which may be
// called from any thread and takes effect on the main thread.
#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QString>
#include <QTimer>
#include <chrono>
#include <memory>

class PopUpWebViewController;

class WebViewCacheService {
  public:
    static constexpr int kCapacity = 4;
    static constexpr std::chrono::milliseconds kIdleTime{60000};

    WebViewCacheService();

    // The plugin's page, now counted as the most recently shown and in use; nothing on a miss.
    std::shared_ptr<PopUpWebViewController> page(const QString& identifier);
    // Stores the page as in use.
    void store(const QString& identifier, std::shared_ptr<PopUpWebViewController> page);
    // The popover showing the plugin's page let go of it: the idle time starts.
    void release(const QString& identifier);
    // When the plugin's page was stored.
    std::optional<QDateTime> cacheTime(const QString& identifier) const;
    // Any thread: posts the removal to the main thread and returns.
    void drop(const QString& identifier);
    void removeAll();
    int count() const { return int(cache_.size()); }

    // How long a page nobody holds is kept; tests and benchmarks shorten it.
    void setIdleTime(std::chrono::milliseconds idleTime) { idleTime_ = idleTime; }

  private:
    struct Entry {
        std::shared_ptr<PopUpWebViewController> page;
        QDateTime cacheTime;
        quint64 lastShown = 0;
        QElapsedTimer unused;  // running from the release until the page is used again
    };
    void evictBeyondCapacity();
    void dropIdlePages();
    void scheduleIdleDrop();

    QHash<QString, Entry> cache_;
    quint64 showCounter_ = 0;
    std::chrono::milliseconds idleTime_ = kIdleTime;
    QTimer idleTimer_;
};
