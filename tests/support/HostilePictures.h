#pragma once
// Pictures a hostile plugin may hand over, as file bytes: a PNG whose header claims
// any size, an SVG slow to draw and an SVG that would draw a billion circles.
#include <zlib.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QtEndian>

inline QByteArray encodedPicture(QSize size, const char* format) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A small PNG whose header claims `size`: what a hostile file says to make a decoder allocate.
inline QByteArray pngClaiming(QSize size) {
    QByteArray png = encodedPicture(QSize(8, 8), "PNG");
    // The signature (8), the IHDR length and type (8), then width and height, then the chunk's CRC.
    qToBigEndian<quint32>(quint32(size.width()), png.data() + 16);
    qToBigEndian<quint32>(quint32(size.height()), png.data() + 20);
    const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(png.constData() + 12), 17));
    qToBigEndian<quint32>(crc, png.data() + 29);
    return png;
}

// Ten <use> of the level below, `levels` deep above one circle, on a canvas of `side`.
inline QByteArray nestedUseSvg(int levels, int side) {
    const QByteArray centre = QByteArray::number(side / 2);
    QByteArray body = R"(<defs><circle id="l0" cx=")" + centre + R"(" cy=")" + centre + R"(" r=")" +
                      QByteArray::number(side * 19 / 40) + R"(" fill="#8a4"/>)";
    for (int level = 1; level <= levels; ++level) {
        body += "<g id=\"l" + QByteArray::number(level) + "\">";
        for (int copy = 0; copy < 10; ++copy) body += "<use href=\"#l" + QByteArray::number(level - 1) + "\"/>";
        body += "</g>";
    }
    const QByteArray sideText = QByteArray::number(side);
    return R"(<svg xmlns="http://www.w3.org/2000/svg" width=")" + sideText + R"(" height=")" + sideText + R"(">)" +
           body + R"(</defs><use href="#l)" + QByteArray::number(levels) + R"("/></svg>)";
}

// 1,000 circles drawn through nested <use> on a 4000 x 4000 canvas: 1.4 KB of text.
inline QByteArray slowSvg() { return nestedUseSvg(3, 4000); }

// A billion circles on a small canvas.
inline QByteArray svgBomb() { return nestedUseSvg(9, 40); }
