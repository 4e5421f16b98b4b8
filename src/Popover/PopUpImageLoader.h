#pragma once
// Loads the pictures of popover image rows: web addresses (http and https only)
// through the one fetch (Util/WebFetch.h) under `webRules()`, plugin files read
// on the picture pool. Every picture is decoded on the picture pool
// (Util/PictureDecodePool.h) within the decoder's bounds (Service/PictureDecoder.h),
// at the size the row shows it, never on the main thread. Loaded pictures are kept
// in memory, bounded, under their address; one address is loaded once for every
// row that asks while it loads. Redirects never go to a less safe scheme; a file or
// body over kMaxImageBytes, and a download still running at its deadline, is given
// up. Plugin files come resolved inside the plugin's folder
// (VxPopUpCellModel::resolveImageURL) and are read only as regular files within
// the picture limit (Util/PluginFile.h). Each failure is one line in the plugin's log.
#include <QCache>
#include <QHash>
#include <QImage>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Util/PictureDecodePool.h"
#include "Util/WebFetch.h"

class PopUpImageLoader : public QObject {
    Q_OBJECT
  public:
    // Larger downloads are refused: a row picture is small.
    static constexpr qint64 kMaxImageBytes = 16 * 1024 * 1024;

    // A picture a row shows.
    struct Request {
        QUrl url;
        QString pluginIdentifier;  // whose log a failure goes to
        // The size the row shows it at, in device pixels; the picture is decoded to
        // cover it in its proportions (the row crops what overflows).
        QSize shown;
    };
    using Done = std::function<void(const QImage& image, const QString& error)>;

    // A picture from the web: http or https, at most kMaxImageBytes, whole within 30 s.
    static WebFetchRules webRules();

    // Main thread. Pictures are decoded on `pool`.
    explicit PopUpImageLoader(PictureDecodePool& pool, WebFetchRules rules = webRules());

    std::optional<QImage> cachedImage(const QUrl& url) const;
    // Calls `done` on the main thread with the picture, or a null image and the
    // reason; nothing is called once `receiver` has gone.
    void load(const Request& request, QObject* receiver, Done done);

  private:
    struct Waiter {
        QPointer<QObject> receiver;
        Done done;
    };
    void loadFile(const Request& request);
    void loadRemote(const Request& request);
    // A failure not told yet: one line in the plugin's log, `shownAs` naming the picture.
    void fail(const Request& request, const QString& shownAs, const QString& error);
    void finish(const Request& request, const QImage& image, const QString& error);

    PictureDecodePool& pool_;
    WebFetchRules rules_;
    QNetworkAccessManager network_;
    QCache<QString, QImage> cache_;                // cost in KiB
    QHash<QString, std::vector<Waiter>> loading_;  // by address, with the rows waiting for it
    const std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
