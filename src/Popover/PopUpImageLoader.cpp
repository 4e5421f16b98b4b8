#include "Popover/PopUpImageLoader.h"

#include <QBuffer>
#include <QImageReader>
#include <QPointer>
#include <QtConcurrent>

#include "Util/MainThread.h"
#include "Util/PluginFile.h"

namespace {

constexpr int kCacheKiB = 48 * 1024;
constexpr int kSilenceTimeoutMs = 20'000;
constexpr int kDeadlineMs = 30'000;

QString refusalReason(FileRefusal refusal) {
    switch (refusal) {
        case FileRefusal::missing: return QStringLiteral("No such image file.");
        case FileRefusal::notRegular: return QStringLiteral("Not a regular file.");
        case FileRefusal::tooLarge: return QStringLiteral("Image file too large.");
        case FileRefusal::unreadable: break;
    }
    return QStringLiteral("Failed to read the image file.");
}

QImage decoded(const QByteArray& bytes, QString* error) {
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    QImage image = reader.read();
    if (image.isNull()) *error = reader.errorString();
    return image;
}

}  // namespace

WebFetchRules PopUpImageLoader::webRules() {
    WebFetchRules rules = downloadRules(QStringLiteral("picture"), kMaxImageBytes, kSilenceTimeoutMs, kDeadlineMs);
    rules.httpsOnly = false;
    return rules;
}

PopUpImageLoader::PopUpImageLoader(WebFetchRules rules) : rules_(std::move(rules)), cache_(kCacheKiB) {}

std::optional<QImage> PopUpImageLoader::cachedImage(const QUrl& url) const {
    const QImage* image = cache_.object(url.toString(QUrl::FullyEncoded));
    if (image == nullptr) return std::nullopt;
    return *image;
}

void PopUpImageLoader::load(const QUrl& url, QObject* receiver,
                            std::function<void(const QImage&, const QString&)> done) {
    if (url.isLocalFile()) {
        loadFile(url, receiver, std::move(done));
    } else if (url.scheme() == u"http" || url.scheme() == u"https") {
        loadRemote(url, receiver, std::move(done));
    } else {
        done(QImage(), QStringLiteral("Unsupported image address."));
    }
}

void PopUpImageLoader::loadFile(const QUrl& url, QObject* receiver,
                                std::function<void(const QImage&, const QString&)> done) {
    const QPointer<QObject> guard(receiver);
    (void)QtConcurrent::run([this, url, guard, done = std::move(done)] {
        QString error;
        QImage image;
        FileRefusal refusal = FileRefusal::unreadable;
        if (const auto bytes = readPluginFile(url.toLocalFile(), PluginFileKind::picture, QString(), &refusal)) {
            image = decoded(*bytes, &error);
        } else {
            error = refusalReason(refusal);
        }
        postToMain([this, url, guard, done, image, error] {
            if (!image.isNull()) finish(url, image);
            if (guard != nullptr) done(image, error);
        });
    });
}

void PopUpImageLoader::loadRemote(const QUrl& url, QObject* receiver,
                                  std::function<void(const QImage&, const QString&)> done) {
    const QPointer<QObject> guard(receiver);
    startDocumentFetch(network_, url, rules_, [this, url, guard, done = std::move(done)](FetchResult fetched) {
        QString error;
        QImage image;
        if (fetched.error) {
            error = *fetched.error;
        } else {
            image = decoded(fetched.body, &error);
        }
        if (!image.isNull()) finish(url, image);
        if (guard != nullptr) done(image, error);
    });
}

void PopUpImageLoader::finish(const QUrl& url, const QImage& image) {
    const int costKiB = std::max(1, int(image.sizeInBytes() / 1024));
    cache_.insert(url.toString(QUrl::FullyEncoded), new QImage(image), costKiB);
}
