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
        ImageCache cache(folder);
        cache.store(key, image, [&] { stored = true; });
        EXPECT_EQ(cache.image(key)->size(), image.size());
        QTRY_VERIFY(stored);
        path = cache.filePathOf(key);
    }
    EXPECT_EQ(QFileInfo(path).permissions() & 0x0077, 0);
    EXPECT_EQ(QFile::permissions(folder) & 0x0077, 0);

    ImageCache later(folder);
    ASSERT_TRUE(later.contains(key));
    EXPECT_EQ(later.image(key)->pixelColor(0, 0), QColor(Qt::blue));
    bool removed = false;
    later.remove(key, [&] { removed = true; });
    QTRY_VERIFY(removed);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(later.image(key));
}
