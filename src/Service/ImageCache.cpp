#include "Service/ImageCache.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include "Util/Log.h"
#include "Util/MainThread.h"
#include "Util/Path.h"

namespace {

constexpr qsizetype kMemoryLimitKiB = 64 * 1024;
const QFileDevice::Permissions kOwnerFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

qsizetype costOf(const QImage& image) { return std::max<qsizetype>(1, image.sizeInBytes() / 1024); }

// Writes the file with `write`, readable by the user only.
void writeFile(const QString& path, const std::function<bool(QIODevice&)>& write) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !write(file) || !file.commit()) {
        logError(QStringLiteral("Failed to write a cached image: ") + file.errorString());
        return;
    }
    QFile::setPermissions(path, kOwnerFile);
}

}  // namespace

ImageCache& ImageCache::shared() {
    static ImageCache* cache = [] {
        auto* made = new ImageCache((Path::cacheRoot() + QStringLiteral("images")).string());
        // The shared cache is never destroyed: writes still queued when the application
        // object goes would otherwise run into Qt's teardown (image plugins unloading).
        qAddPostRoutine([] { cache->disk_.waitForDone(); });
        return made;
    }();
    return *cache;
}

ImageCache::ImageCache(QString folder) : folder_(std::move(folder)), memory_(kMemoryLimitKiB) {
    QDir().mkpath(folder_);
    QFile::setPermissions(folder_, kOwnerFile | QFileDevice::ExeOwner);
    disk_.setMaxThreadCount(1);
    disk_.setObjectName(QStringLiteral("app.tavo.imagecache"));
}

ImageCache::~ImageCache() { disk_.waitForDone(); }

QString ImageCache::filePathOf(const QString& key) const {
    const QByteArray name = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex();
    return folder_ + QLatin1Char('/') + QString::fromLatin1(name) + QStringLiteral(".png");
}

void ImageCache::store(const QString& key, const QImage& image, Completion done) {
    memory_.insert(key, new QImage(image), costOf(image));
    runOnDisk(
        [path = filePathOf(key), image] { writeFile(path, [&](QIODevice& file) { return image.save(&file, "PNG"); }); },
        std::move(done));
}

void ImageCache::storeEncoded(const QString& key, const QByteArray& encoded, Completion done) {
    memory_.remove(key);
    runOnDisk([path = filePathOf(key),
               encoded] { writeFile(path, [&](QIODevice& file) { return file.write(encoded) == encoded.size(); }); },
              std::move(done));
}

std::optional<QImage> ImageCache::image(const QString& key) {
    if (const QImage* kept = memory_.object(key)) return *kept;
    // A file still being written is not there yet; the memory copy covers that time.
    QImage loaded(filePathOf(key));
    if (loaded.isNull()) return std::nullopt;
    memory_.insert(key, new QImage(loaded), costOf(loaded));
    return loaded;
}

std::optional<QImage> ImageCache::imageInMemory(const QString& key) const {
    if (const QImage* kept = memory_.object(key)) return *kept;
    return std::nullopt;
}

bool ImageCache::contains(const QString& key) const { return memory_.contains(key) || QFile::exists(filePathOf(key)); }

void ImageCache::remove(const QString& key, Completion done) {
    memory_.remove(key);
    runOnDisk([path = filePathOf(key)] { QFile::remove(path); }, std::move(done));
}

void ImageCache::runOnDisk(std::function<void()> work, Completion done) {
    disk_.start([work = std::move(work), done = std::move(done)] {
        work();
        if (done) postToMain(done);
    });
}
