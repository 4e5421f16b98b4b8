#pragma once
// Loads the pictures of popover image rows: web addresses (http and https only)
// through the one fetch (Util/WebFetch.h) under `webRules()`, plugin files read
// on the picture pool. Every picture is decoded on the picture pool
// (Util/PictureDecodePool.h) within the decoder's bounds (Service/PictureDecoder.h),
// at the size the row shows it, never on the main thread. Loaded pictures are kept
// in the picture cache it is handed (Service/PictureCache.h) under their address and
// the size shown; one picture is loaded once for every row that asks while it loads. A web picture that could not be
// had keeps its refusal there for kFailureKept, so that opening the popover again does not fetch it again (a plugin's
// file is read again, as the plugin may have written it meanwhile). Redirects never go to a less safe
// scheme; a file or body over kMaxImageBytes, and a download still running at its deadline, is given up. Plugin files
// come resolved inside the plugin's folder (VxPopUpCellModel::resolveImageURL) and are read only as regular files
// within the picture limit (Util/PluginFile.h). Each failure is one line in the log of every plugin that waited for the
// picture, in the words of every picture refusal (logPluginFileRefusal, Util/PluginFile.h).
#include <QHash>
#include <QImage>
#include <QNetworkAccessManager>
#include <QObject>
#include <QSet>
#include <QSize>
#include <QUrl>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "Service/PictureCache.h"
#include "Util/WebFetch.h"

class PopUpImageLoader : public QObject {
    Q_OBJECT
  public:
    // Larger downloads are refused: a row picture is small.
    static constexpr qint64 kMaxImageBytes = 16 * 1024 * 1024;
    static constexpr std::chrono::seconds kFailureKept{300};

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

    // Main thread. Pictures are kept in `pictures` and decoded on its pool.
    explicit PopUpImageLoader(PictureCache& pictures, WebFetchRules rules = webRules());

    // The picture at `url` shown at `shown` device pixels, when loaded (not when refused).
    std::optional<QImage> cachedImage(const QUrl& url, QSize shown) const;
    // Calls `done` on the main thread with the picture, or a null image and the
    // reason; nothing is called once `receiver` has gone.
    void load(const Request& request, QObject* receiver, Done done);

  private:
    static PictureKey keyOf(const QUrl& url, QSize shown);
    // Reads the picture, handing the outcome to `deliver`.
    void start(const Request& request, const PictureCache::Deliver& deliver);
    void loadFile(const Request& request, const PictureCache::Deliver& deliver);
    void loadRemote(const Request& request, const PictureCache::Deliver& deliver);
    // The plugin waited for the picture and was handed it: a refusal not told to it yet
    // is one line in its log.
    void handed(const Request& request, const QString& refusal);

    PictureCache& pictures_;
    WebFetchRules rules_;
    QNetworkAccessManager network_;
    // The plugins waiting for a picture under way that were not told how it ended.
    QHash<PictureKey, QSet<QString>> untold_;
    const std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
