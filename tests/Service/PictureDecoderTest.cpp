#include "Service/PictureDecoder.h"

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include "support/HostilePictures.h"

// Pictures are decoded at the size shown, never larger than they are; what would take too
// many pixels or too much drawing is refused with a reason, without decoding it.
TEST(PictureDecoder, DecodesAtTheShownSizeWithinItsBounds) {
    const struct {
        const char* name;
        QByteArray bytes;
        QSize box;
        QSize decoded;        // empty: refused
        const char* refusal;  // part of the reason
    } cases[] = {
        {"small PNG", encodedPicture({16, 16}, "PNG"), {64, 64}, {16, 16}, ""},
        {"4000 x 4000 PNG in an icon box", encodedPicture({4000, 4000}, "PNG"), {40, 36}, {36, 36}, ""},
        {"wide JPEG", encodedPicture({4000, 1000}, "JPEG"), {400, 400}, {400, 100}, ""},
        {"no box keeps its size", encodedPicture({300, 200}, "PNG"), {}, {300, 200}, ""},
        {"header claiming 60000 x 60000", pngClaiming({60000, 60000}), {40, 40}, {}, "too large"},
        {"header claiming 5000 x 5000 kept whole", pngClaiming({5000, 5000}), {}, {}, "too large"},
        {"4100 x 4100 RGB PNG read row by row into a thumbnail", blankPng({4100, 4100}), {200, 200}, {200, 200}, ""},
        {"slow SVG drawn at the box", slowSvg(), {40, 36}, {36, 36}, ""},
        {"slow SVG without a box drawn within its budget", slowSvg(), {}, {462, 462}, ""},
        {"a billion circles", svgBomb(), {40, 40}, {}, "too complex"},
        {"text", "no picture at all", {40, 40}, {}, "known format"},
    };
    for (const auto& example : cases) {
        const DecodedPicture picture = decodePicture(example.bytes, example.box);
        EXPECT_EQ(picture.image.isNull() ? QSize() : picture.image.size(), example.decoded) << example.name;
        EXPECT_TRUE(picture.refusal.contains(QLatin1String(example.refusal)))
            << example.name << ": " << qPrintable(picture.refusal);
        EXPECT_EQ(picture.refusal.isEmpty(), !example.decoded.isEmpty()) << example.name;
    }
}

namespace {

// Counts the opens of one file while it lives.
class OpenWatch {
  public:
    explicit OpenWatch(const QString& path) : fd_(inotify_init1(IN_NONBLOCK)) {
        inotify_add_watch(fd_, QFile::encodeName(path).constData(), IN_OPEN);
    }
    ~OpenWatch() { ::close(fd_); }
    bool opened() const {
        char events[4096];
        return ::read(fd_, events, sizeof events) > 0;
    }

  private:
    int fd_;
};

}  // namespace

// A picture may hide another that Qt decodes whole behind the decoder's back: an SVG's
// <image> (inline, or a file it opens from anywhere) and an icon file's entry. Each is
// refused or drawn within the budget, and no file an <image> names is opened.
TEST(PictureDecoder, PicturesInsidePicturesCountAgainstTheBudget) {
    QTemporaryDir outside;
    const QString secret = outside.filePath(QStringLiteral("outside.png"));
    QFile file(secret);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(encodedPicture({16, 16}, "PNG"));
    file.close();
    const OpenWatch opens(secret);

    const QByteArray huge = blankPng({5600, 5600});
    const struct {
        const char* name;
        QByteArray bytes;
        const char* refusal;  // part of the reason; empty: shown at 64 x 64
    } cases[] = {
        {"SVG with a 5600 x 5600 data: picture", svgWithImage(dataUri(huge)), "too large"},
        {"SVG with two data: pictures of 3000 x 3000",
         QByteArray(svgWithImage(dataUri(blankPng({3000, 3000})))).replace("</svg>", "") +
             "<image width=\"8\" height=\"8\" xlink:href=\"" + dataUri(blankPng({3000, 3000})) + "\"/></svg>",
         "too large together"},
        {"SVG with an <image> by absolute path", svgWithImage(QFile::encodeName(secret)), "naming a file"},
        {"SVG with an <image> by file: URL", svgWithImage("file://" + QFile::encodeName(secret)), "naming a file"},
        {"SVG with an SVG inside", svgWithImage("data:image/svg+xml;base64," + svgWithImage("x.png").toBase64()),
         "holding an SVG"},
        {"icon whose directory says 256 holding a 5600 x 5600 PNG", iconHolding(huge), "too large"},
        {"SVG icon with a small data: picture", svgWithImage(dataUri(encodedPicture({16, 16}, "PNG"))), ""},
        {"icon holding a 48 x 48 PNG", iconHolding(encodedPicture({48, 48}, "PNG")), ""},
    };
    for (const auto& example : cases) {
        const DecodedPicture picture = decodePicture(example.bytes, {64, 64});
        const bool shown = QByteArrayView(example.refusal).isEmpty();
        EXPECT_EQ(picture.image.isNull(), !shown) << example.name << ": " << qPrintable(picture.refusal);
        if (shown) {
            EXPECT_LE(picture.image.width(), 64) << example.name;
        }
        if (!shown) {
            EXPECT_TRUE(picture.refusal.contains(QLatin1String(example.refusal)))
                << example.name << ": " << qPrintable(picture.refusal);
        }
    }
    EXPECT_FALSE(opens.opened()) << "a file an <image> names was opened";
}

// Whatever Qt decodes in the process, with or without the decoder, holds at most the
// decoder's bound once the limit is set.
TEST(PictureDecoder, TheAllocationLimitBoundsEveryDecodeInTheProcess) {
    const int before = QImageReader::allocationLimit();
    limitPictureAllocations();
    EXPECT_TRUE(QImage::fromData(iconHolding(blankPng({5600, 5600}))).isNull());
    EXPECT_TRUE(QImage::fromData(blankPng({4200, 4200})).isNull());
    EXPECT_EQ(QImage::fromData(blankPng({4096, 4096})).size(), QSize(4096, 4096));
    QImageReader::setAllocationLimit(before);
}
