// The clipboard tab's rows: one row per clipboard change, showing its first entry.
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

#include "Extension/ImageOps.h"
#include "Mini/MiniMainViewCellModel.h"
#include "Mini/MiniText.h"
#include "Util/TextFormatting.h"

namespace {

constexpr qsizetype kTitleCharacters = 100;
constexpr int kFileIconPixels = 256;
// The badge's figure is 80 high on a 256 icon and keeps that proportion on smaller ones.
constexpr qreal kBadgeFontSize = 80;
constexpr qreal kBadgeIconSide = 256;

// "640 × 512" with the given way of writing each side.
template <typename Number>
QString sizeText(Number width, Number height, QString (*write)(Number)) {
    return write(width) + QStringLiteral(" \u00D7 ") + write(height);
}

QString integerText(int value) { return QString::number(value); }

// The bytes the copy held. Entries of the history keep no bytes, so for them the
// stored image file stands in.
qint64 imageByteCount(const WPasteboard& entry, const MiniRowSources& sources) {
    qint64 total = 0;
    for (const QByteArray& data : entry.cachedData) total += data.size();
    if (total == 0 && entry.imageCacheKey) total = QFileInfo(sources.cachedImagePath(*entry.imageCacheKey)).size();
    return total;
}

}  // namespace

std::shared_ptr<MiniMainViewCellModel> MiniMainViewCellModel::pasteboardRow(const QList<WPasteboard>& items,
                                                                            qint64 index,
                                                                            const MiniRowServices& services) {
    if (items.isEmpty()) return nullptr;
    const WPasteboard& entry = items.first();
    const double seconds = entry.timestamp ? static_cast<double>(entry.timestamp->toMSecsSinceEpoch()) / 1000.0 : 0;
    const QString key = shortestDecimalText(seconds);
    auto model = std::make_shared<MiniMainViewCellModel>(key, key, index, Category::paste, services);
    model->iconStyle = IconStyle::default_;
    model->pasteboardItems = items;

    const MiniRowSources& cache = *model->sources;
    if (entry.sourceAppIconCacheKey) {
        if (const std::optional<QImage> appIcon = cache.cachedImage(*entry.sourceAppIconCacheKey))
            model->icon.accept(*appIcon);
    }
    if (entry.string) model->showPasteboardText(*entry.string, entry.stringLength);
    if (entry.imageCacheKey) {
        if (const std::optional<QImage> image = cache.cachedImage(*entry.imageCacheKey))
            model->showPasteboardImage(entry, *image);
    }
    if (entry.filePath) model->showPasteboardFiles(*entry.filePath, items.size());
    model->displayStyle.accept(MiniWinDisplayStyle::of(MiniWinDisplayStyle::Kind::singleLineSearchResult));
    return model;
}

// The history keeps a preview of long texts only; the whole text's length is stored
// with the entry (entries recorded before it was stored count their preview).
void MiniMainViewCellModel::showPasteboardText(const QString& text, std::optional<qint64> wholeLength) {
    QString shown = leadingCharacters(text, kTitleCharacters);
    shown.replace(u'\n', u' ');
    title.accept(trimmedSpacesAndTabs(shown));
    detail.accept(QString::number(wholeLength.value_or(characterCount(text))) + u' ' + qtTrId("characters"));
}

void MiniMainViewCellModel::showPasteboardImage(const WPasteboard& entry, const QImage& image) {
    const std::optional<QImage> thumbnail =
        entry.thumbnailCacheKey ? sources->cachedImage(*entry.thumbnailCacheKey) : std::nullopt;
    const std::optional<QImage> shown = thumbnail ? thumbnail : croppedToSquare(image);
    if (shown) icon.accept(*shown);
    iconStyle = IconStyle::rounded;
    const QSizeF points = image.deviceIndependentSize();
    title.accept(qtTrId("Image:") + u' ' +
                 sizeText<int>(static_cast<int>(points.width()), static_cast<int>(points.height()), integerText) +
                 QStringLiteral(" (") + formatBytes(imageByteCount(entry, *sources)) + u')');
    detail.accept(qtTrId("Size") + u' ' + sizeText<double>(points.width(), points.height(), shortestDecimalText));
}

void MiniMainViewCellModel::showPasteboardFiles(const QString& path, qsizetype count) {
    const qsizetype slash = path.lastIndexOf(u'/');
    const QString fileName = path.mid(slash + 1);
    const QString folder = slash < 0 ? QString() : path.left(slash);
    if (count == 1) {
        title.accept(qtTrId("File:") + u' ' + fileName);
        detail.accept(folder);
    } else {
        title.accept(fileName + u' ' + qtTrId("etc."));
        detail.accept(QString::number(count) + u' ' + qtTrId("files copied"));
    }
    // A file that is gone, or has no themed icon, shows the generic file icon.
    static const QFileIconProvider provider;
    QIcon fileIcon = provider.icon(QFileInfo(path));
    if (fileIcon.isNull()) fileIcon = provider.icon(QAbstractFileIconProvider::File);
    const QPixmap pixmap = fileIcon.pixmap(QSize(kFileIconPixels, kFileIconPixels));
    if (pixmap.isNull()) return;
    const QImage image = pixmap.toImage();
    icon.accept(count > 1 ? badgedImage(image, static_cast<int>(count)) : image);
}

QImage MiniMainViewCellModel::badgedImage(QImage image, int count) {
    if (image.isNull()) return image;
    if (image.format() != QImage::Format_ARGB32_Premultiplied) {
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    const qreal side = image.deviceIndependentSize().width();
    const QRectF badge(side / 2, 0, side / 2, side / 2);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::red);
    painter.drawEllipse(badge);

    QFont font;
    font.setPixelSize(std::max(1, qRound(kBadgeFontSize * side / kBadgeIconSide)));
    font.setWeight(QFont::Medium);
    const QFontMetricsF metrics(font);
    const QString digits = QString::number(count);
    // Centred on the circle by the digits' cap height, so the figure sits in the middle.
    const QPointF baseline(badge.center().x() - metrics.horizontalAdvance(digits) / 2,
                           badge.center().y() + metrics.capHeight() / 2);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(baseline, digits);
    return image;
}
