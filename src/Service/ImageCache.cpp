/*
 * Turns each text key into one path and uses that path twice: as the place on disk and as the name
 * in the shared picture cache. store() updates memory before queuing the file work, so a picture
 * can be read back before its file exists. Reads through image() try memory first, then the file,
 * and writes and removals pass through one background queue.
 */
#include "Service/ImageCache.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include "Util/Log.h"
#include "Util/MainThread.h"

namespace {

const QFileDevice::Permissions kOwnerFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Writes the file with `write`, readable by the user only.
void writeFile(const QString& path, const std::function<bool(QIODevice&)>& write) {
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so when
    // opening, writing or committing fails, the key's earlier file stays as it was.
    if (!file.open(QIODevice::WriteOnly) || !write(file) || !file.commit()) {
        logError(QStringLiteral("Failed to write a cached image: ") + file.errorString());
        return;
    }
    QFile::setPermissions(path, kOwnerFile);
}

}  // namespace

ImageCache::ImageCache(QString folder, PictureCache& pictures) : folder_(std::move(folder)), pictures_(pictures) {
    QDir().mkpath(folder_);
    QFile::setPermissions(folder_, kOwnerFile | QFileDevice::ExeOwner);
    // One thread makes the pool a queue: a store() followed by a remove() of the same key ends
    // with the file gone, which two threads could not guarantee.
    disk_.setMaxThreadCount(1);
    disk_.setObjectName(QStringLiteral("app.tavo.imagecache"));
}

ImageCache::~ImageCache() { disk_.waitForDone(); }

QString ImageCache::filePathOf(const QString& key) const {
    // Hashing lets a key hold any characters, slashes included, and gives every file name the same
    // length: 64 hex digits plus the extension.
    const QByteArray name = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex();
    return folder_ + QLatin1Char('/') + QString::fromLatin1(name) + QStringLiteral(".png");
}

// Each key's file holds one picture, kept at the size it was stored at: the box is left
// open, the file itself telling the whole picture from its thumbnail.
PictureKey ImageCache::pictureKeyOf(const QString& key) const { return {QString(), filePathOf(key), QSize()}; }

void ImageCache::store(const QString& key, const QImage& image, Completion done) {
    pictures_.keep(pictureKeyOf(key), image);
    runOnDisk(
        [path = filePathOf(key), image] { writeFile(path, [&](QIODevice& file) { return image.save(&file, "PNG"); }); },
        std::move(done));
}

void ImageCache::storeEncoded(const QString& key, const QByteArray& encoded, Completion done) {
    // An earlier picture under this key must leave memory, or image() would keep returning it
    // instead of the new file.
    pictures_.forget(pictureKeyOf(key));
    runOnDisk([path = filePathOf(key),
               encoded] { writeFile(path, [&](QIODevice& file) { return file.write(encoded) == encoded.size(); }); },
              std::move(done));
}

std::optional<QImage> ImageCache::image(const QString& key) {
    if (std::optional<QImage> kept = imageInMemory(key)) return kept;
    // A file still being written is not there yet; the memory copy covers that time.
    QImage loaded(filePathOf(key));
    if (loaded.isNull()) return std::nullopt;
    pictures_.keep(pictureKeyOf(key), loaded);
    return loaded;
}

std::optional<QImage> ImageCache::imageInMemory(const QString& key) const {
    const std::optional<DecodedPicture> kept = pictures_.cached(pictureKeyOf(key));
    if (!kept || kept->image.isNull()) return std::nullopt;
    return kept->image;
}

bool ImageCache::contains(const QString& key) const { return imageInMemory(key) || QFile::exists(filePathOf(key)); }

void ImageCache::load(const QString& key, QSize box, Decode decode, std::function<void(const QImage&)> done) {
    // The memory copy is looked up at call time and travels with the job, so the decode function
    // gets it even if the key is removed meanwhile.
    pictures_.decode(
        {QString(), filePathOf(key), box}, PictureCache::Keep::pictures(),
        [decode = std::move(decode), kept = imageInMemory(key), file = filePathOf(key)] {
            return DecodedPicture{decode(kept, file), {}};
        },
        [done = std::move(done)](const DecodedPicture& shown) {
            if (done) done(shown.image);
        });
}

void ImageCache::remove(const QString& key, Completion done) {
    pictures_.forget(pictureKeyOf(key));
    runOnDisk([path = filePathOf(key)] { QFile::remove(path); }, std::move(done));
}

void ImageCache::runOnDisk(std::function<void()> work, Completion done) {
    disk_.start([work = std::move(work), done = std::move(done)] {
        work();
        // Posted whether or not the write succeeded: a failure is logged by writeFile() and not
        // passed on.
        if (done) postToMain(done);
    });
}
