#pragma once
// The web popover pages kept between openings, one per plugin, so that
// reopening a popover shows the page already loaded, with its scroll position
// and history. At most kCapacity pages are kept: storing another drops the
// one shown least recently, never one on screen. The script engine registry
// drops a plugin's page when its engine is replaced or removed and when the
// plugin is reloaded. Main thread, except drop(), which may be called from
// any thread and takes effect on the main thread.
#include <QDateTime>
#include <QHash>
#include <QString>
#include <memory>

class PopUpWebViewController;

class WebViewCacheService {
  public:
    static constexpr int kCapacity = 4;

    static WebViewCacheService& shared();

    // The plugin's page, now counted as the most recently shown; nothing on a miss.
    std::shared_ptr<PopUpWebViewController> page(const QString& identifier);
    void store(const QString& identifier, std::shared_ptr<PopUpWebViewController> page);
    // When the plugin's page was stored.
    std::optional<QDateTime> cacheTime(const QString& identifier) const;
    // Any thread: posts the removal to the main thread and returns.
    void drop(const QString& identifier);
    void removeAll();
    int count() const { return int(cache_.size()); }

    // Makes the engine registry drop pages through drop(), and empties the
    // cache at quit, before the web engine's profile goes.
    static void install();

  private:
    struct Entry {
        std::shared_ptr<PopUpWebViewController> page;
        QDateTime cacheTime;
        quint64 lastShown = 0;
    };
    void evictBeyondCapacity();

    QHash<QString, Entry> cache_;
    quint64 showCounter_ = 0;
};
