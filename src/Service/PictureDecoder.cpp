#include "Service/PictureDecoder.h"

#include <QBuffer>
#include <QImageReader>
#include <cmath>

#include "Util/SvgComplexity.h"

namespace {

constexpr int kSvgWithoutSize = 128;

DecodedPicture refused(const QString& why) { return {QImage(), why}; }

qint64 pixels(QSize size) { return qint64(size.width()) * size.height(); }

// The size to decode at: `natural` shrunk into `box` when it does not fit.
QSize decodeSize(QSize natural, QSize box) {
    if (box.isEmpty() || (natural.width() <= box.width() && natural.height() <= box.height())) return natural;
    return natural.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

// An SVG's document, unpacked when compressed; nothing when it is too large or broken.
std::optional<QByteArray> svgDocument(const QByteArray& bytes, const QByteArray& format) {
    if (format == "svgz") return gunzippedSvg(bytes, kMaxSvgBytes);
    return bytes;
}

DecodedPicture decodeSvg(const QByteArray& bytes, const QByteArray& format, QSize box) {
    const std::optional<QByteArray> document = svgDocument(bytes, format);
    if (!document) return refused(QStringLiteral("Broken or oversized compressed SVG."));
    const std::optional<qint64> drawn = svgDrawnElements(*document, kMaxSvgDrawnElements);
    if (!drawn) return refused(QStringLiteral("Broken SVG: not well-formed, nested too deep or a <use> of itself."));
    if (*drawn > kMaxSvgDrawnElements) {
        return refused(QStringLiteral("SVG too complex: it draws more than %1 elements.").arg(kMaxSvgDrawnElements));
    }
    QBuffer buffer;
    buffer.setData(*document);
    QImageReader reader(&buffer, "svg");
    QSize natural = reader.size();
    if (natural.isEmpty()) natural = QSize(kSvgWithoutSize, kSvgWithoutSize);
    QSize size = decodeSize(natural, box.isEmpty() ? QSize(4096, 4096) : box);
    const qint64 affordable = kSvgDrawBudget / std::max<qint64>(1, *drawn);
    if (pixels(size) > affordable) {
        const qreal shrink = std::sqrt(qreal(affordable) / qreal(pixels(size)));
        size = (QSizeF(size) * shrink).toSize().expandedTo(QSize(1, 1));
    }
    reader.setScaledSize(size);
    QImage image = reader.read();
    if (image.isNull()) return refused(reader.errorString());
    return {std::move(image), QString()};
}

}  // namespace

DecodedPicture decodePicture(const QByteArray& bytes, QSize box) {
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    const QByteArray format = reader.format();
    if (format.isEmpty()) return refused(QStringLiteral("Not a picture in a known format."));
    if (format == "svg" || format == "svgz") return decodeSvg(bytes, format, box);
    const QSize natural = reader.size();
    if (natural.isValid()) {
        // Only JPEG decodes straight at a smaller size; other formats that take a scaled size
        // (PNG among them) decode whole first.
        const bool scalable = format == "jpeg" || format == "jpg";
        const QSize size = decodeSize(natural, box);
        const qint64 held = scalable ? pixels(size) : pixels(natural);
        if (held > kMaxDecodedPixels || pixels(natural) > kMaxScalableSourcePixels) {
            return refused(
                QStringLiteral("Picture too large: %1 x %2 pixels.").arg(natural.width()).arg(natural.height()));
        }
        if (size != natural) reader.setScaledSize(size);
    }
    QImage image = reader.read();
    if (image.isNull()) return refused(reader.errorString());
    return {std::move(image), QString()};
}
