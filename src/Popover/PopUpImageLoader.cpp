#include "Popover/PopUpImageLoader.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QNetworkReply>
#include <QPointer>
#include <QtConcurrent>

#include "Util/MainThread.h"

namespace {

constexpr int kCacheKiB = 48 * 1024;
constexpr int kTransferTimeoutMs = 20000;

QImage decoded(const QByteArray& bytes, QString* error) {
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    QImage image = reader.read();
    if (image.isNull()) *error = reader.errorString();
    return image;
}

}  // namespace

PopUpImageLoader::PopUpImageLoader() : cache_(kCacheKiB) {
    network_.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    network_.setTransferTimeout(kTransferTimeoutMs);
}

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
        QFile file(url.toLocalFile());
        QString error;
        QImage image;
        if (file.size() > kMaxImageBytes) {
            error = QStringLiteral("Image file too large.");
        } else if (!file.open(QIODevice::ReadOnly)) {
            error = file.errorString();
        } else {
            image = decoded(file.readAll(), &error);
        }
        postToMain([this, url, guard, done, image, error] {
            if (!image.isNull()) finish(url, image);
            if (guard != nullptr) done(image, error);
        });
    });
}

void PopUpImageLoader::loadRemote(const QUrl& url, QObject* receiver,
                                  std::function<void(const QImage&, const QString&)> done) {
    QNetworkReply* reply = network_.get(QNetworkRequest(url));
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64 total) {
        if (received > kMaxImageBytes || total > kMaxImageBytes) reply->abort();
    });
    const QPointer<QObject> guard(receiver);
    connect(reply, &QNetworkReply::finished, this, [this, reply, url, guard, done = std::move(done)] {
        reply->deleteLater();
        QString error;
        QImage image;
        if (reply->error() != QNetworkReply::NoError) {
            error = reply->errorString();
        } else {
            image = decoded(reply->readAll(), &error);
        }
        if (!image.isNull()) finish(url, image);
        if (guard != nullptr) done(image, error);
    });
}

void PopUpImageLoader::finish(const QUrl& url, const QImage& image) {
    const int costKiB = std::max(1, int(image.sizeInBytes() / 1024));
    cache_.insert(url.toString(QUrl::FullyEncoded), new QImage(image), costKiB);
}
