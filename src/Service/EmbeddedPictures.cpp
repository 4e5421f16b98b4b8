/*
 * Reads sizes and references from a picture's raw bytes, so that a caller can judge it before
 * decoding. largestIconEntry walks an icon's directory and passes entries that start as PNG to
 * pngHeaderSize, whose answer replaces the directory's. For an SVG, svgImageReferences lists the
 * references and inlinePictureBytes turns one into the bytes it carries. The functions share no
 * state.
 */
#include "Service/EmbeddedPictures.h"

#include <QXmlStreamReader>
#include <QtEndian>

namespace {

constexpr char kPngSignature[] = "\x89PNG\r\n\x1a\n";
constexpr qsizetype kIconDirectorySize = 6;
constexpr qsizetype kIconEntrySize = 16;

// Checks no bounds, like the two readers below: callers first make sure that the bytes exist.
quint32 bigEndian32(const QByteArray& bytes, qsizetype at) {
    return qFromBigEndian<quint32>(reinterpret_cast<const uchar*>(bytes.constData() + at));
}

quint32 littleEndian32(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<quint32>(reinterpret_cast<const uchar*>(bytes.constData() + at));
}

quint16 littleEndian16(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<quint16>(reinterpret_cast<const uchar*>(bytes.constData() + at));
}

// Multiplied in 64 bits, since two large sides overflow an int.
qint64 area(QSize size) { return qint64(size.width()) * size.height(); }

// A directory side: 0 stands for 256.
int directorySide(char side) { return side == 0 ? 256 : int(uchar(side)); }

}  // namespace

std::optional<QSize> pngHeaderSize(const QByteArray& png) {
    // The signature (8), the IHDR chunk's length and type (8), then width and height.
    if (png.size() < 24 || !png.startsWith(QByteArrayView(kPngSignature, 8)) || png.mid(12, 4) != "IHDR")
        return std::nullopt;
    const quint32 width = bigEndian32(png, 16);
    const quint32 height = bigEndian32(png, 20);
    // QSize holds ints; a larger value would turn negative in the cast.
    if (width > quint32(INT_MAX) || height > quint32(INT_MAX)) return std::nullopt;
    return QSize(int(width), int(height));
}

std::optional<QSize> largestIconEntry(const QByteArray& icon) {
    if (icon.size() < kIconDirectorySize || littleEndian16(icon, 0) != 0) return std::nullopt;
    const int count = littleEndian16(icon, 4);
    // Two entries need 6 + 2 * 16 = 38 bytes; after this check the directory fields can be read
    // without further tests.
    if (count == 0 || icon.size() < kIconDirectorySize + count * kIconEntrySize) return std::nullopt;
    QSize largest;
    for (int index = 0; index < count; ++index) {
        const qsizetype entry = kIconDirectorySize + index * kIconEntrySize;
        QSize size(directorySide(icon[entry]), directorySide(icon[entry + 1]));
        const quint32 offset = littleEndian32(icon, entry + 12);
        if (offset >= quint32(icon.size())) return std::nullopt;
        // A view without a copy, valid only while `icon` lives; it runs to the end of the file,
        // not of the entry.
        const QByteArray data = QByteArray::fromRawData(icon.constData() + offset, icon.size() - qsizetype(offset));
        if (data.startsWith(QByteArrayView(kPngSignature, 8))) {
            const std::optional<QSize> png = pngHeaderSize(data);
            if (!png) return std::nullopt;
            size = *png;
        }
        if (area(size) > area(largest)) largest = size;
    }
    return largest;
}

std::optional<QList<QString>> svgImageReferences(const QByteArray& svg) {
    QList<QString> references;
    QXmlStreamReader reader(svg);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement) continue;
        if (reader.name() != u"image") continue;
        for (const QXmlStreamAttribute& attribute : reader.attributes()) {
            if (attribute.name() == u"href") references.append(attribute.value().toString());
        }
    }
    // A parse error also ends the loop; the references found before it are dropped, so that a
    // partial list never passes for a whole one.
    if (reader.hasError()) return std::nullopt;
    return references;
}

std::optional<QByteArray> inlinePictureBytes(const QString& reference) {
    // As the renderer reads it: trimmed, "data" at the start, the content after the last "base64,".
    const QString trimmed = reference.trimmed();
    if (!trimmed.startsWith(QLatin1String("data"))) return std::nullopt;
    const qsizetype content = trimmed.lastIndexOf(QLatin1String("base64,"));
    if (content < 0) return QByteArray();
    // Skips the 7 characters of "base64,": "data:image/png;base64,QUJD" gives "ABC".
    return QByteArray::fromBase64(trimmed.mid(content + 7).toLatin1());
}
