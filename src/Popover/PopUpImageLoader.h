#pragma once
// Loads the pictures of popover image rows: web addresses (http and https only)
// through the one fetch (Util/WebFetch.h) under `webRules()`, plugin files on a
// worker thread. Loaded pictures are kept in memory, bounded, under their
// address. Redirects never go to a less safe scheme; a file or body over
// kMaxImageBytes, and a download still running at its deadline, is given up,
// with a reason safe to log. Plugin files come resolved inside the plugin's
// folder (VxPopUpCellModel::resolveImageURL) and are read only as regular files
// within the picture limit (Util/PluginFile.h).
#include <QCache>
#include <QImage>
#include <QNetworkAccessManager>
#include <QObject>
#include <QUrl>
#include <functional>
#include <optional>

#include "Util/WebFetch.h"

class PopUpImageLoader : public QObject {
    Q_OBJECT
  public:
    // Larger downloads are refused: a row picture is small.
    static constexpr qint64 kMaxImageBytes = 16 * 1024 * 1024;

    // A picture from the web: http or https, at most kMaxImageBytes, whole within 30 s.
    static WebFetchRules webRules();

    // Main thread.
    explicit PopUpImageLoader(WebFetchRules rules = webRules());

    std::optional<QImage> cachedImage(const QUrl& url) const;
    // Calls `done` on the main thread with the picture, or a null image and the
    // reason; nothing is called once `receiver` has gone.
    void load(const QUrl& url, QObject* receiver, std::function<void(const QImage&, const QString& error)> done);

  private:
    void loadFile(const QUrl& url, QObject* receiver, std::function<void(const QImage&, const QString&)> done);
    void loadRemote(const QUrl& url, QObject* receiver, std::function<void(const QImage&, const QString&)> done);
    void finish(const QUrl& url, const QImage& image);

    WebFetchRules rules_;
    QNetworkAccessManager network_;
    QCache<QString, QImage> cache_;  // cost in KiB
};
