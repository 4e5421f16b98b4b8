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

// Ten <use> of the level below, `levels` deep above one circle, on a canvas of `side`
// pixels: 10^levels circles drawn from about a kilobyte of text.
QByteArray nestedUses(int levels, int side) {
    const QByteArray half = QByteArray::number(side / 2);
    QByteArray body = "<defs><circle id=\"l0\" cx=\"" + half + "\" cy=\"" + half + "\" r=\"" + half + "\"/>";
    for (int level = 1; level <= levels; ++level) {
        body += "<g id=\"l" + QByteArray::number(level) + "\">";
        for (int copy = 0; copy < 10; ++copy) body += "<use href=\"#l" + QByteArray::number(level - 1) + "\"/>";
        body += "</g>";
    }
    const QByteArray size = QByteArray::number(side);
    return R"(<svg xmlns="http://www.w3.org/2000/svg" width=")" + size + "\" height=\"" + size + "\">" + body +
           "</defs><use href=\"#l" + QByteArray::number(levels) + "\"/></svg>";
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
        {"slow SVG drawn at the box", nestedUses(3, 4000), {40, 36}, {36, 36}, ""},
        {"slow SVG without a box drawn within its budget", nestedUses(3, 4000), {}, {462, 462}, ""},
        {"a billion circles", nestedUses(9, 40), {40, 40}, {}, "too complex"},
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
