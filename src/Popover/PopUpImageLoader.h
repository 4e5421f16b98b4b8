#pragma once
// Loads the pictures of popover image rows: web addresses (http and https only)
// through one shared network access manager, plugin files on a worker thread.
// Loaded pictures are kept in memory, bounded, under their address. Redirects
// never go to a less safe scheme; a file or body over kMaxImageBytes is given
// up. Plugin files come resolved inside the plugin's folder
// (VxPopUpCellModel::resolveImageURL).
#include <QCache>
#include <QImage>
#include <QNetworkAccessManager>
#include <QObject>
#include <QUrl>
#include <functional>
#include <optional>

class PopUpImageLoader : public QObject {
    Q_OBJECT
  public:
    // Larger downloads and files are refused: a row picture is small.
    static constexpr qint64 kMaxImageBytes = 16 * 1024 * 1024;

    // Main thread.
    PopUpImageLoader();

    std::optional<QImage> cachedImage(const QUrl& url) const;
    // Calls `done` on the main thread with the picture, or a null image and the
    // reason; nothing is called once `receiver` has gone.
    void load(const QUrl& url, QObject* receiver, std::function<void(const QImage&, const QString& error)> done);

  private:
    void loadFile(const QUrl& url, QObject* receiver, std::function<void(const QImage&, const QString&)> done);
    void loadRemote(const QUrl& url, QObject* receiver, std::function<void(const QImage&, const QString&)> done);
    void finish(const QUrl& url, const QImage& image);

    QNetworkAccessManager network_;
    QCache<QString, QImage> cache_;  // cost in KiB
};
