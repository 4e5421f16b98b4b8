#pragma once
// Images kept under a text key on disk (one PNG file per key in a folder
// readable by the user only), so the clipboard history finds its images,
// thumbnails and application icons again after a restart. In memory they are
// kept in the picture cache it is handed (Service/PictureCache.h), under their
// file and the size they were stored at, each at its own key (a thumbnail is
// stored made to its box); a picture shown at another size is decoded on the
// cache's picture pool and kept there under its file and that box. Main thread only; files are written and removed in
// order on a background queue of the cache's own, and each completion runs on
// the main thread when its file work is done.
#include <QImage>
#include <QString>
#include <QThreadPool>
#include <functional>
#include <optional>

#include "Service/PictureCache.h"

class ImageCache {
  public:
    using Completion = std::function<void()>;
    // Makes, on the picture pool, the picture shown from the one kept in memory if any, else from the file.
    using Decode = std::function<QImage(const std::optional<QImage>& kept, const QString& file)>;

    // The cache in the "images" folder of the application's cache folder, over the shared picture cache.
    static ImageCache& shared();

    ImageCache(QString folder, PictureCache& pictures);
    ~ImageCache();  // waits for the file work still queued
    ImageCache(const ImageCache&) = delete;
    ImageCache& operator=(const ImageCache&) = delete;

    void store(const QString& key, const QImage& image, Completion done = {});
    // Keeps the encoded picture itself as the key's file, none in memory: for a picture
    // too large to keep decoded, which image() then leaves to the limits of Qt's decoding.
    void storeEncoded(const QString& key, const QByteArray& encoded, Completion done = {});
    // From memory, else from disk; none when the key holds no image.
    std::optional<QImage> image(const QString& key);
    // From memory only: never reads the disk, so it never holds up the caller.
    std::optional<QImage> imageInMemory(const QString& key) const;
    bool contains(const QString& key) const;
    // Hands `done`, on the main thread, the key's picture as `decode` makes it for `box`
    // (device pixels): kept under its file and that box, so it is made once.
    void load(const QString& key, QSize box, Decode decode, std::function<void(const QImage&)> done);
    void remove(const QString& key, Completion done = {});

    QString filePathOf(const QString& key) const;

  private:
    PictureKey pictureKeyOf(const QString& key) const;
    void runOnDisk(std::function<void()> work, Completion done);

    QString folder_;
    PictureCache& pictures_;
    QThreadPool disk_;
};
