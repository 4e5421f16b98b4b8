/*
 * Checks how clipboard entries become a row: its key, title, detail and icon. The tests build
 * entries by hand and pass them as one group to pasteboardRow, then read the finished model. Tests
 * that need pictures put them into the fake services under the cache keys that the entry names.
 * The icon tests look at single pixels, since a badge or crop shows up nowhere else in the model.
 */
#include <gtest/gtest.h>

#include "Mini/FakeMiniSources.h"

namespace {

WPasteboard entryAt(qint64 milliseconds) {
    WPasteboard entry;
    entry.timestamp = QDateTime::fromMSecsSinceEpoch(milliseconds);
    return entry;
}

WPasteboard fileEntry(const QString& path, std::optional<QString> text = {}) {
    WPasteboard entry = entryAt(1'700'000'000'000);
    entry.filePath = path;
    entry.string = std::move(text);
    return entry;
}

// Uses thresholds instead of one exact colour, so a slightly different red or some smoothing does
// not fail the test.
bool isRed(QRgb pixel) { return qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60; }

}  // namespace

TEST(MiniClipboardRow, NoEntriesNoRow) {
    // An empty group gives a null pointer, not an empty row, so callers have to check the result
    // before using it.
    EXPECT_EQ(MiniMainViewCellModel::pasteboardRow({}, 0, quietRowServices()), nullptr);
}

TEST(MiniClipboardRow, KeyIsTheCaptureTimeWithAFraction) {
    // The key is in seconds and keeps at least one decimal: 1250 ms becomes 1.25, and a whole
    // second still ends in .0.
    const struct {
        qint64 milliseconds;
        QString key;
    } cases[] = {{1'700'000'000'000, "1700000000.0"}, {1'700'000'000'500, "1700000000.5"}, {1'250, "1.25"}};
    for (const auto& c : cases) {
        const auto row = MiniMainViewCellModel::pasteboardRow({entryAt(c.milliseconds)}, 3, quietRowServices());
        EXPECT_EQ(row->identifier, c.key);
        EXPECT_EQ(row->uniqueID, c.key);
        EXPECT_EQ(row->index, 3);
        EXPECT_EQ(row->category, Category::paste);
        EXPECT_EQ(row->displayStyle.value(),
                  MiniWinDisplayStyle::of(MiniWinDisplayStyle::Kind::singleLineSearchResult));
    }
}

TEST(MiniClipboardRow, TextShowsItsFirstHundredCharactersOnOneLineAndCountsAll) {
    WPasteboard entry = entryAt(1000);
    QString text = QStringLiteral("  first\nsecond ");
    while (text.size() < 150) text += QStringLiteral("x\ny");
    // The start is 15 characters long and each pass adds 3, so 45 passes reach exactly 150. The
    // cut matters only if the start text changes.
    text.truncate(150);
    entry.string = text;
    const auto row = MiniMainViewCellModel::pasteboardRow({entry}, 0, quietRowServices());
    // The hundred characters are taken before trimming, so the two leading spaces use up two of
    // them and the title is 98 long.
    QString expected = text.left(100);
    expected.replace(u'\n', u' ');
    EXPECT_EQ(row->title.value(), expected.trimmed());
    EXPECT_EQ(row->detail.value(), "150 characters");
    EXPECT_EQ(row->iconStyle, MiniMainViewCellModel::IconStyle::default_);

    // Characters as a reader counts them: an emoji and a letter with its accent are one each.
    entry.string = QStringLiteral("\U0001F600e\u0301");
    // Both characters take two UTF-16 units, so QString::size() would say 4 where the row has to
    // say 2.
    EXPECT_EQ(MiniMainViewCellModel::pasteboardRow({entry}, 0, quietRowServices())->detail.value(), "2 characters");

    // The history holds a preview of long texts; the count is the whole text's.
    entry.string = QString(WPasteboard::kPreviewLength, u'x');
    // When a full length is stored with the entry, it wins over the length of the text that is
    // held.
    entry.stringLength = 5000;
    EXPECT_EQ(MiniMainViewCellModel::pasteboardRow({entry}, 0, quietRowServices())->detail.value(), "5000 characters");
}

TEST(MiniClipboardRow, FileRowsNameTheFileAndItsFolder) {
    const struct {
        QString path;
        QString title;
        QString detail;
    } cases[] = {
        {"/x/y/z.txt", "File: z.txt", "/x/y"},
        {"/x/y/", "File: ", "/x/y"},
        {"plain", "File: plain", ""},
    };
    // The path is split at its last slash. With a slash at the end the name is empty and the
    // folder is /x/y; without any slash the folder is empty.
    for (const auto& c : cases) {
        // A text beside the file is not shown: the file wins.
        const auto row = MiniMainViewCellModel::pasteboardRow({fileEntry(c.path, "also text")}, 0, quietRowServices());
        EXPECT_EQ(row->title.value(), c.title) << c.path.toStdString();
        EXPECT_EQ(row->detail.value(), c.detail) << c.path.toStdString();
    }
}

TEST(MiniClipboardRow, SeveralFilesShowTheFirstWithACountAndABadgedIcon) {
    const auto row = MiniMainViewCellModel::pasteboardRow(
        {fileEntry("/x/y/z.txt"), fileEntry("/x/y/b.txt"), fileEntry("/x/y/c.txt")}, 0, quietRowServices());
    EXPECT_EQ(row->title.value(), "z.txt etc.");
    EXPECT_EQ(row->detail.value(), "3 files copied");
    const QImage icon = row->icon.value();
    ASSERT_FALSE(icon.isNull());
    // pixel() counts device pixels, so the position is worked out in logical units and multiplied
    // by the ratio. Otherwise it would miss the badge on a scaled icon.
    const QSizeF side = icon.deviceIndependentSize();
    const qreal ratio = icon.devicePixelRatio();
    // Inside the badge circle, clear of the figure: right of its centre, below the digits.
    const QPoint inBadge(static_cast<int>(side.width() * 0.9 * ratio), static_cast<int>(side.width() * 0.25 * ratio));
    EXPECT_TRUE(isRed(icon.pixel(inBadge)));
}

// The thumbnail key finds nothing, so the icon comes from the full image, cut to its shorter side:
// 640 by 512 gives 512 by 512. The 2048 bytes of data give the 2 KB in the title.
TEST(MiniClipboardRow, ImageWithoutThumbnailShowsTheSquareCropAndItsSize) {
    QImage image(640, 512, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    FakeRowServices rows;
    rows.read.images.insert("PasteboardImage 5.0", image);
    WPasteboard entry = entryAt(5000);
    entry.imageCacheKey = "PasteboardImage 5.0";
    entry.thumbnailCacheKey = "PasteboardImage 5.0_w200";  // nothing cached under it
    entry.cachedData = {{"image/png", QByteArray(2048, 'x')}};

    const auto row = MiniMainViewCellModel::pasteboardRow({entry}, 0, rows.services());
    EXPECT_EQ(row->title.value(), QStringLiteral("Image: 640 \u00D7 512 (2 KB)"));
    EXPECT_EQ(row->detail.value(), QStringLiteral("Size 640.0 \u00D7 512.0"));
    EXPECT_EQ(row->iconStyle, MiniMainViewCellModel::IconStyle::rounded);
    EXPECT_EQ(row->icon.value().size(), QSize(512, 512));
}

// A text entry brings no picture of its own, so the icon found under the source application's key
// has to remain.
TEST(MiniClipboardRow, SourceApplicationIconStaysWhenNothingReplacesIt) {
    QImage appIcon(32, 32, QImage::Format_ARGB32);
    appIcon.fill(Qt::green);
    FakeRowServices rows;
    rows.read.images.insert("App icon org.example.editor", appIcon);
    WPasteboard entry = entryAt(7000);
    entry.string = "hello";
    entry.sourceAppIconCacheKey = "App icon org.example.editor";
    EXPECT_EQ(MiniMainViewCellModel::pasteboardRow({entry}, 0, rows.services())->icon.value().pixel(5, 5),
              QColor(Qt::green).rgb());
}

TEST(MiniClipboardRow, BadgeIsDrawnIntoTheUpperRightQuarter) {
    QImage image(256, 256, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const QImage badged = MiniMainViewCellModel::badgedImage(image, 3);
    // In a 256 pixel image the upper right quarter spans x from 128 and y below 128. This point
    // lies near its right edge, beside the figure.
    EXPECT_TRUE(isRed(badged.pixel(240, 64)));
    EXPECT_EQ(qAlpha(badged.pixel(64, 192)), 0);  // lower-left untouched
    EXPECT_EQ(qAlpha(badged.pixel(64, 64)), 0);   // upper-left untouched
    // Where the strokes of the figure fall depends on the font, so the whole quarter is searched
    // for one near-white pixel.
    bool hasWhite = false;
    for (int x = 128; x < 256 && !hasWhite; ++x) {
        for (int y = 0; y < 128 && !hasWhite; ++y)
            hasWhite = qRed(badged.pixel(x, y)) > 240 && qGreen(badged.pixel(x, y)) > 240;
    }
    EXPECT_TRUE(hasWhite);
}
