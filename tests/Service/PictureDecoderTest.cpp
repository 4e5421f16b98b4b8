#include "Service/PictureDecoder.h"

#include <gtest/gtest.h>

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
