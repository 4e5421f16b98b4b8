/*
 * Stores a picture in one ImageCache, then opens a second over the same folder to show that the
 * file outlives the first and can be removed.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "Service/ImageCache.h"

TEST(ImageCache, keepsImagesOnDiskForTheUserOnlyAndRemovesThem) {
    QTemporaryDir root;
    const QString folder = root.filePath("images");
    QImage image(8, 4, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    const QString key = QStringLiteral("PasteboardImage 1700000000.5");
    bool stored = false;
    QString path;
    {
        // The inner scope destroys both caches, so the later one starts with an empty
        // PictureCache.
        PictureCache pictures(PictureDecodePool::shared());
        ImageCache cache(folder, pictures);
        cache.store(key, image, [&] { stored = true; });
        EXPECT_EQ(cache.image(key)->size(), image.size());
        EXPECT_TRUE(pictures.cached({QString(), cache.filePathOf(key), QSize()})) << "kept in the picture cache";
        // The callback reports the finished write; the picture was already readable before it.
        QTRY_VERIFY(stored);
        path = cache.filePathOf(key);
    }
    // In Qt's permission flags this mask covers the group and other bits.
    EXPECT_EQ(QFileInfo(path).permissions() & 0x0077, 0);
    EXPECT_EQ(QFile::permissions(folder) & 0x0077, 0);

    // A later launch reads it from disk.
    PictureCache laterPictures(PictureDecodePool::shared());
    ImageCache later(folder, laterPictures);
    ASSERT_TRUE(later.contains(key));
    EXPECT_EQ(later.image(key)->pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_TRUE(later.imageInMemory(key));
    bool removed = false;
    later.remove(key, [&] { removed = true; });
    // Memory is emptied at once, while the file's removal is awaited below.
    EXPECT_FALSE(later.imageInMemory(key));
    QTRY_VERIFY(removed);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(later.image(key));
}
