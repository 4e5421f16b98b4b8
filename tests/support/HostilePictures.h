#pragma once
// Pictures a hostile plugin may hand over, as file bytes: a PNG whose header claims
// any size, an SVG slow to draw and an SVG that would draw a billion circles, and
// pictures hiding others (an SVG's <image>, an icon file's entry).
#include <zlib.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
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

// A real PNG of `size` black pixels (8-bit RGB), compressed row by row: a few KB that
// decode to whatever `size` asks.
inline QByteArray blankPng(QSize size) {
    const auto chunk = [](const char* type, const QByteArray& data) {
        QByteArray out(4, '\0');
        qToBigEndian<quint32>(quint32(data.size()), out.data());
        const QByteArray typed = QByteArray(type) + data;
        out += typed;
        QByteArray crc(4, '\0');
        qToBigEndian<quint32>(quint32(crc32(0, reinterpret_cast<const Bytef*>(typed.constData()), uInt(typed.size()))),
                              crc.data());
        return out + crc;
    };
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(quint32(size.width()), header.data());
    qToBigEndian<quint32>(quint32(size.height()), header.data() + 4);
    header[8] = 8;  // bits a channel
    header[9] = 2;  // RGB
    z_stream stream{};
    deflateInit(&stream, 9);
    const QByteArray row(1 + 3 * qsizetype(size.width()), '\0');
    QByteArray compressed;
    QByteArray out(64 * 1024, '\0');
    for (int line = 0; line <= size.height(); ++line) {
        const bool last = line == size.height();
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(row.constData()));
        stream.avail_in = last ? 0 : uInt(row.size());
        do {
            stream.next_out = reinterpret_cast<Bytef*>(out.data());
            stream.avail_out = uInt(out.size());
            deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            compressed.append(out.constData(), out.size() - qsizetype(stream.avail_out));
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", compressed) + chunk("IEND", {});
}

// A 64 x 64 SVG drawing one <image> that names `reference` (a file, or a data: URI).
inline QByteArray svgWithImage(const QByteArray& reference) {
    return R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="64" )"
           R"(height="64"><rect width="64" height="64" fill="#48a"/><image x="8" y="8" width="48" height="48" )"
           R"(xlink:href=")" +
           reference + R"("/></svg>)";
}

inline QByteArray dataUri(const QByteArray& png) { return "data:image/png;base64," + png.toBase64(); }

// An icon file whose one entry says it is 256 x 256 (a 0 in its directory) and holds `png`.
inline QByteArray iconHolding(const QByteArray& png) {
    QByteArray icon(6 + 16, '\0');
    icon[2] = 1;       // type: icon
    icon[4] = 1;       // one entry
    icon[6 + 4] = 1;   // planes
    icon[6 + 6] = 32;  // bits a pixel
    qToLittleEndian<quint32>(quint32(png.size()), icon.data() + 6 + 8);
    qToLittleEndian<quint32>(quint32(icon.size()), icon.data() + 6 + 12);
    return icon + png;
}
