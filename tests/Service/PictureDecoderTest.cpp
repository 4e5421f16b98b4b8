#include "Service/PictureDecoder.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <QBuffer>
#include <QtEndian>

namespace {

QByteArray encoded(QSize size, const char* format) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A small PNG whose header claims `size`: what a hostile file says to make a decoder allocate.
QByteArray pngClaiming(QSize size) {
    QByteArray png = encoded(QSize(8, 8), "PNG");
    // The signature (8), the IHDR length and type (8), then width and height, then the chunk's CRC.
    qToBigEndian<quint32>(quint32(size.width()), png.data() + 16);
    qToBigEndian<quint32>(quint32(size.height()), png.data() + 20);
    const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(png.constData() + 12), 17));
    qToBigEndian<quint32>(crc, png.data() + 29);
    return png;
}

// `circles` circles drawn through nested <use> on a 4000 x 4000 canvas: 1.4 KB of text.
QByteArray slowSvg() {
    QByteArray body = R"(<defs><circle id="l0" cx="2000" cy="2000" r="1900" fill="#8a4"/>)";
    for (int level = 1; level <= 3; ++level) {
        body += "<g id=\"l" + QByteArray::number(level) + "\">";
        for (int copy = 0; copy < 10; ++copy) body += "<use href=\"#l" + QByteArray::number(level - 1) + "\"/>";
        body += "</g>";
    }
    return R"(<svg xmlns="http://www.w3.org/2000/svg" width="4000" height="4000">)" + body +
           R"(</defs><use href="#l3"/></svg>)";
}

QByteArray svgBomb() {
    QByteArray body = R"(<defs><circle id="l0" r="1"/>)";
    for (int level = 1; level <= 9; ++level) {
        body += "<g id=\"l" + QByteArray::number(level) + "\">";
        for (int copy = 0; copy < 10; ++copy) body += "<use href=\"#l" + QByteArray::number(level - 1) + "\"/>";
        body += "</g>";
    }
    return R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40">)" + body +
           R"(</defs><use href="#l9"/></svg>)";
}

}  // namespace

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
        {"small PNG", encoded({16, 16}, "PNG"), {64, 64}, {16, 16}, ""},
        {"4000 x 4000 PNG in an icon box", encoded({4000, 4000}, "PNG"), {40, 36}, {36, 36}, ""},
        {"wide JPEG", encoded({4000, 1000}, "JPEG"), {400, 400}, {400, 100}, ""},
        {"no box keeps its size", encoded({300, 200}, "PNG"), {}, {300, 200}, ""},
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
