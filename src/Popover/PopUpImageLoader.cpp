#include "Popover/PopUpImageLoader.h"

#include <QBuffer>
#include <QImageReader>

#include "Service/PictureDecoder.h"
#include "Util/Log.h"
#include "Util/LoggableURL.h"
#include "Util/MainThread.h"
#include "Util/PluginFile.h"

namespace {

constexpr int kCacheKiB = 48 * 1024;
constexpr int kSilenceTimeoutMs = 20'000;
constexpr int kDeadlineMs = 30'000;

QString readFailure(FileRefusal refusal) {
    switch (refusal) {
        case FileRefusal::missing: return QStringLiteral("No such image file.");
        case FileRefusal::notRegular: return QStringLiteral("Not a regular file.");
        case FileRefusal::tooLarge: return QStringLiteral("Image file too large.");
        case FileRefusal::unreadable: break;
    }
    return QStringLiteral("Failed to read the image file.");
}

// The box that, filled in the picture's proportions, covers `shown`: a row crops a
// wide picture's sides rather than showing it small. Read from the header alone; an
// SVG, which has no pixels of its own to keep, is drawn into `shown`.
QSize coveringBox(const QByteArray& bytes, QSize shown) {
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    if (reader.format().startsWith("svg")) return shown;
    const QSize natural = reader.size();
    if (natural.isEmpty()) return shown;
    return natural.scaled(shown, Qt::KeepAspectRatioByExpanding);
}

// Any thread: the picture decoded to cover the row, a refusal told to the plugin.
DecodedPicture decodedToCover(const QByteArray& bytes, const PopUpImageLoader::Request& request,
                              const QString& shownAs) {
    DecodedPicture decoded = decodePicture(bytes, coveringBox(bytes, request.shown));
    if (decoded.image.isNull()) {
        logPluginFileRefusal(PluginFileKind::picture, shownAs, decoded.refusal, request.pluginIdentifier);
    }
    return decoded;
}

}  // namespace

WebFetchRules PopUpImageLoader::webRules() {
    WebFetchRules rules = downloadRules(QStringLiteral("picture"), kMaxImageBytes, kSilenceTimeoutMs, kDeadlineMs);
    rules.httpsOnly = false;
    return rules;
}

PopUpImageLoader::PopUpImageLoader(PictureDecodePool& pool, WebFetchRules rules)
    : pool_(pool), rules_(std::move(rules)), cache_(kCacheKiB) {}

std::optional<QImage> PopUpImageLoader::cachedImage(const QUrl& url) const {
    const QImage* image = cache_.object(url.toString(QUrl::FullyEncoded));
    if (image == nullptr) return std::nullopt;
    return *image;
}

void PopUpImageLoader::load(const Request& request, QObject* receiver, Done done) {
    const QString key = request.url.toString(QUrl::FullyEncoded);
    const bool underWay = loading_.contains(key);
    loading_[key].push_back({receiver, std::move(done)});
    if (underWay) return;
    if (request.url.isLocalFile()) {
        loadFile(request);
    } else if (request.url.scheme() == u"http" || request.url.scheme() == u"https") {
        loadRemote(request);
    } else {
        fail(request, loggableURL(request.url.toString()), QStringLiteral("Unsupported image address."));
    }
}

void PopUpImageLoader::loadFile(const Request& request) {
    pool_.start([this, alive = std::weak_ptr(alive_), request] {
        const QString path = request.url.toLocalFile();
        FileRefusal refusal = FileRefusal::unreadable;
        const std::optional<QByteArray> bytes =
            readPluginFile(path, PluginFileKind::picture, request.pluginIdentifier, &refusal);
        const bool told = refusalTold(refusal);
        const bool read = bytes.has_value();
        const DecodedPicture decoded = read ? decodedToCover(*bytes, request, path) : DecodedPicture{};
        postToMain([this, alive, request, decoded, path, read, told, error = readFailure(refusal)] {
            if (!alive.lock()) return;
            if (read) return finish(request, decoded.image, decoded.refusal);
            if (told) return finish(request, QImage(), error);
            fail(request, path, error);
        });
    });
}

void PopUpImageLoader::loadRemote(const Request& request) {
    startDocumentFetch(network_, request.url, rules_,
                       [this, alive = std::weak_ptr(alive_), request](FetchResult fetched) {
                           if (!alive.lock()) return;
                           const QString address = loggableURL(request.url.toString());
                           if (fetched.error) return fail(request, address, *fetched.error);
                           pool_.start([this, alive, request, body = std::move(fetched.body), address] {
                               const DecodedPicture decoded = decodedToCover(body, request, address);
                               postToMain([this, alive, request, decoded] {
                                   if (alive.lock()) finish(request, decoded.image, decoded.refusal);
                               });
                           });
                       });
}

void PopUpImageLoader::fail(const Request& request, const QString& shownAs, const QString& error) {
    pluginError(QStringLiteral("The picture %1 was not shown: %2").arg(shownAs, error), request.pluginIdentifier);
    finish(request, QImage(), error);
}

void PopUpImageLoader::finish(const Request& request, const QImage& image, const QString& error) {
    const QString key = request.url.toString(QUrl::FullyEncoded);
    if (!image.isNull()) {
        const int costKiB = std::max(1, int(image.sizeInBytes() / 1024));
        cache_.insert(key, new QImage(image), costKiB);
    }
    for (const Waiter& waiter : loading_.take(key)) {
        if (waiter.receiver != nullptr) waiter.done(image, error);
    }
}
