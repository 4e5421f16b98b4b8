#include "Popover/PopUpImageLoader.h"

#include <QDateTime>
#include <QSet>

#include "Service/PictureDecoder.h"
#include "Util/Log.h"
#include "Util/LoggableURL.h"
#include "Util/MainThread.h"
#include "Util/PluginFile.h"

namespace {

constexpr int kCacheKiB = 48 * 1024;
constexpr int kSilenceTimeoutMs = 20'000;
constexpr int kDeadlineMs = 30'000;
constexpr int kFailuresKept = 256;

QString readFailure(FileRefusal refusal) {
    switch (refusal) {
        case FileRefusal::missing: return QStringLiteral("No such image file.");
        case FileRefusal::notRegular: return QStringLiteral("Not a regular file.");
        case FileRefusal::tooLarge: return QStringLiteral("Image file too large.");
        case FileRefusal::unreadable: break;
    }
    return QStringLiteral("Failed to read the image file.");
}

// Any thread: the picture decoded to cover the row.
DecodedPicture decodedToCover(const QByteArray& bytes, QSize shown) {
    return decodePicture(bytes, coveringBox(bytes, shown));
}

}  // namespace

WebFetchRules PopUpImageLoader::webRules() {
    WebFetchRules rules = downloadRules(QStringLiteral("picture"), kMaxImageBytes, kSilenceTimeoutMs, kDeadlineMs);
    rules.httpsOnly = false;
    return rules;
}

PopUpImageLoader::PopUpImageLoader(PictureDecodePool& pool, WebFetchRules rules)
    : pool_(pool), rules_(std::move(rules)), cache_(kCacheKiB), failed_(kFailuresKept) {}

QString PopUpImageLoader::keyOf(const QUrl& url, QSize shown) {
    return QStringLiteral("%1x%2 ").arg(shown.width()).arg(shown.height()) + url.toString(QUrl::FullyEncoded);
}

std::optional<QImage> PopUpImageLoader::cachedImage(const QUrl& url, QSize shown) const {
    const QImage* image = cache_.object(keyOf(url, shown));
    if (image == nullptr) return std::nullopt;
    return *image;
}

void PopUpImageLoader::load(const Request& request, QObject* receiver, Done done) {
    const QString key = keyOf(request.url, request.shown);
    const QString address = request.url.toString(QUrl::FullyEncoded);
    if (const Failure* failure = failed_.object(address)) {
        if (QDateTime::currentMSecsSinceEpoch() - failure->atMs < kFailureKeptSeconds * 1000LL) {
            if (done) done(QImage(), failure->error);
            return;
        }
        failed_.remove(address);
    }
    const bool underWay = loading_.contains(key);
    loading_[key].push_back({receiver, request.pluginIdentifier, std::move(done)});
    if (underWay) return;
    if (request.url.isLocalFile()) {
        loadFile(request);
    } else if (request.url.scheme() == u"http" || request.url.scheme() == u"https") {
        loadRemote(request);
    } else {
        finish(request, QImage(), QStringLiteral("Unsupported image address."), loggableURL(request.url.toString()));
    }
}

void PopUpImageLoader::loadFile(const Request& request) {
    pool_.start([this, alive = std::weak_ptr(alive_), request] {
        const QString path = request.url.toLocalFile();
        FileRefusal refusal = FileRefusal::unreadable;
        // The reader tells the first plugin of a file that is no regular file or too large.
        const std::optional<QByteArray> bytes =
            readPluginFile(path, PluginFileKind::picture, request.pluginIdentifier, &refusal);
        const QString told = bytes || !refusalTold(refusal) ? QString() : request.pluginIdentifier;
        const DecodedPicture decoded =
            bytes ? decodedToCover(*bytes, request.shown) : DecodedPicture{QImage(), readFailure(refusal)};
        postToMain([this, alive, request, decoded, path, told] {
            if (alive.lock()) finish(request, decoded.image, decoded.refusal, path, told);
        });
    });
}

void PopUpImageLoader::loadRemote(const Request& request) {
    startDocumentFetch(network_, request.url, rules_,
                       [this, alive = std::weak_ptr(alive_), request](FetchResult fetched) {
                           if (!alive.lock()) return;
                           const QString address = loggableURL(request.url.toString());
                           if (fetched.error) {
                               failed_.insert(request.url.toString(QUrl::FullyEncoded),
                                              new Failure{*fetched.error, QDateTime::currentMSecsSinceEpoch()});
                               return finish(request, QImage(), *fetched.error, address);
                           }
                           pool_.start([this, alive, request, body = std::move(fetched.body), address] {
                               const DecodedPicture decoded = decodedToCover(body, request.shown);
                               postToMain([this, alive, request, decoded, address] {
                                   if (alive.lock()) finish(request, decoded.image, decoded.refusal, address);
                               });
                           });
                       });
}

void PopUpImageLoader::finish(const Request& request, const QImage& image, const QString& error, const QString& shownAs,
                              const QString& told) {
    const QString key = keyOf(request.url, request.shown);
    if (!image.isNull()) {
        const int costKiB = std::max(1, int(image.sizeInBytes() / 1024));
        cache_.insert(key, new QImage(image), costKiB);
    }
    const std::vector<Waiter> waiters = loading_.take(key);
    if (image.isNull()) {
        QSet<QString> plugins{told};
        for (const Waiter& waiter : waiters) {
            if (plugins.contains(waiter.pluginIdentifier)) continue;
            plugins.insert(waiter.pluginIdentifier);
            logPluginFileRefusal(PluginFileKind::picture, shownAs, error, waiter.pluginIdentifier);
        }
    }
    for (const Waiter& waiter : waiters) {
        if (waiter.receiver != nullptr && waiter.done) waiter.done(image, error);
    }
}
