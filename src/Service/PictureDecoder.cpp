#include "Service/PictureDecoder.h"

#include <QBuffer>
#include <QImageReader>
#include <cmath>
#include <variant>

#include "Service/EmbeddedPictures.h"
#include "Util/SvgComplexity.h"

namespace {

constexpr int kSvgWithoutSize = 128;

DecodedPicture refused(const QString& why) { return {QImage(), why}; }

qint64 pixels(QSize size) { return qint64(size.width()) * size.height(); }

QString tooLarge(QSize size) {
    return QStringLiteral("Picture too large: %1 x %2 pixels.").arg(size.width()).arg(size.height());
}

// The size to decode at: `natural` shrunk into `box` when it does not fit.
QSize decodeSize(QSize natural, QSize box) {
    if (box.isEmpty() || (natural.width() <= box.width() && natural.height() <= box.height())) return natural;
    return natural.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

qint64 bytesPerPixel(QImage::Format format) {
    const qint64 bits = format == QImage::Format_Invalid ? 0 : QImage::toPixelFormat(format).bitsPerPixel();
    return std::max<qint64>(4, bits / 8);
}

// PNG decodes straight at a smaller size only when 8-bit RGB or RGBA and not interlaced.
bool pngDecodesScaled(const QByteArray& png) {
    constexpr qsizetype kDepth = 24, kColourType = 25, kInterlace = 28;
    return pngHeaderSize(png) && png.size() > kInterlace && png[kDepth] == 8 &&
           (png[kColourType] == 2 || png[kColourType] == 6) && png[kInterlace] == 0;
}

// How a raster picture is decoded: at what size, holding how many bytes meanwhile.
struct RasterPlan {
    QSize natural;  // invalid when its header does not tell
    QSize decodeAt;
    qint64 heldBytes = 0;
};

// The plan for `bytes` read by `reader`, or why it is refused.
std::variant<RasterPlan, QString> rasterPlan(QImageReader& reader, const QByteArray& bytes, QSize box) {
    const QByteArray format = reader.format();
    RasterPlan plan;
    plan.natural = reader.size();
    if (format == "ico" || format == "cur") {
        // An entry may be a PNG far larger than the directory says; it is decoded whole.
        const std::optional<QSize> entry = largestIconEntry(bytes);
        if (!entry) return QStringLiteral("Broken icon file.");
        plan.natural = *entry;
    }
    if (!plan.natural.isValid()) return plan;
    const bool scalable = format == "jpeg" || format == "jpg" || (format == "png" && pngDecodesScaled(bytes));
    plan.decodeAt = decodeSize(plan.natural, box);
    plan.heldBytes = pixels(scalable ? plan.decodeAt : plan.natural) * bytesPerPixel(reader.imageFormat());
    if (plan.heldBytes > kMaxDecodedBytes || pixels(plan.natural) > kMaxScalableSourcePixels)
        return tooLarge(plan.natural);
    return plan;
}

// The bytes the SVG renderer holds for the document's <image> elements, which it decodes
// whole as it reads the document; or why the document is refused.
std::variant<qint64, QString> svgPictureBytes(const QByteArray& document) {
    const std::optional<QList<QString>> references = svgImageReferences(document);
    if (!references) return QStringLiteral("Broken SVG: not well-formed.");
    qint64 total = 0;
    for (const QString& reference : *references) {
        const std::optional<QByteArray> inlined = inlinePictureBytes(reference);
        if (!inlined) return QStringLiteral("SVG <image> naming a file: only inline (data:) pictures are drawn.");
        if (inlined->isEmpty()) continue;
        QBuffer buffer;
        buffer.setData(*inlined);
        QImageReader reader(&buffer);
        if (reader.format().startsWith("svg")) return QStringLiteral("SVG <image> holding an SVG.");
        const std::variant<RasterPlan, QString> plan = rasterPlan(reader, *inlined, QSize());
        if (const QString* refusal = std::get_if<QString>(&plan)) return QStringLiteral("SVG <image>: ") + *refusal;
        const RasterPlan& raster = std::get<RasterPlan>(plan);
        if (!raster.natural.isValid()) return QStringLiteral("SVG <image> of an unknown size.");
        total += raster.heldBytes;
        if (total > kMaxDecodedBytes) return QStringLiteral("SVG <image> pictures too large together.");
    }
    return total;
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
    // Before the renderer reads the document: reading it decodes the pictures it holds.
    const std::variant<qint64, QString> held = svgPictureBytes(*document);
    if (const QString* refusal = std::get_if<QString>(&held)) return refused(*refusal);
    QBuffer buffer;
    buffer.setData(*document);
    QImageReader reader(&buffer, "svg");
    QSize natural = reader.size();
    if (natural.isEmpty()) natural = QSize(kSvgWithoutSize, kSvgWithoutSize);
    QSize size = decodeSize(natural, box.isEmpty() ? QSize(4096, 4096) : box);
    const qint64 affordable =
        std::min(kSvgDrawBudget / std::max<qint64>(1, *drawn), (kMaxDecodedBytes - std::get<qint64>(held)) / 4);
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
    const std::variant<RasterPlan, QString> plan = rasterPlan(reader, bytes, box);
    if (const QString* refusal = std::get_if<QString>(&plan)) return refused(*refusal);
    const RasterPlan& raster = std::get<RasterPlan>(plan);
    if (raster.natural.isValid() && raster.decodeAt != raster.natural) reader.setScaledSize(raster.decodeAt);
    QImage image = reader.read();
    if (image.isNull()) return refused(reader.errorString());
    return {std::move(image), QString()};
}

QSize coveringBox(const QByteArray& bytes, QSize shown) {
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    // Never asked of an SVG: its renderer would read the whole document for its size.
    if (reader.format().startsWith("svg")) return shown;
    const QSize natural = reader.size();
    if (natural.isEmpty()) return shown;
    return natural.scaled(shown, Qt::KeepAspectRatioByExpanding);
}

void limitPictureAllocations() { QImageReader::setAllocationLimit(int(kMaxDecodedBytes / (1024 * 1024))); }
