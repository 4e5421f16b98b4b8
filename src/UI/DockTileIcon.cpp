#include "UI/DockTileIcon.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "UI/DefaultDockTile.h"

namespace {

// Texts use this share of the tile's width, and shrink to fit it down to the smallest share of its side.
constexpr qreal kTextWidthShare = 0.92;
constexpr qreal kLargestTextShare = 0.56;
constexpr qreal kSmallestTextShare = 0.22;
// From this side on, the detail has room below the title.
constexpr int kSideWithDetail = 48;

QColor accent(Appearance appearance) {
    const std::optional<VxColor> color = VxColor::named(u"HL");
    return color ? color->resolved(appearance) : QColor(0x2F80ED);
}

// A bold font of the largest pixel size, from `largest` down to `smallest`, at which the text fits `width`.
QFont fittingFont(const QString& text, qreal width, int largest, int smallest) {
    QFont font;
    font.setBold(true);
    for (int size = largest; size >= smallest; --size) {
        font.setPixelSize(std::max(1, size));
        if (QFontMetricsF(font).horizontalAdvance(text) <= width || size == smallest) break;
    }
    return font;
}

void drawText(QPainter& painter, const QString& text, const QRectF& area, int largest, int smallest) {
    const QFont font = fittingFont(text, area.width(), largest, smallest);
    painter.setFont(font);
    // Still too wide at the smallest size: its start shows, cut with an ellipsis.
    const QString shown = QFontMetricsF(font).elidedText(text, Qt::ElideRight, area.width());
    painter.drawText(area, Qt::AlignCenter, shown);
}

}  // namespace

QImage DockTileIcon::compactTile(const DockTileContent& content, int side, Appearance appearance) {
    QImage tile(side, side, QImage::Format_ARGB32_Premultiplied);
    tile.fill(Qt::transparent);
    QPainter painter(&tile);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath face;
    face.addRoundedRect(QRectF(0, 0, side, side), side * 0.2, side * 0.2);
    painter.fillPath(face, accent(appearance));

    const QString title = content.title.trimmed().isEmpty() ? content.detail.trimmed() : content.title.trimmed();
    const QString detail = content.title.trimmed().isEmpty() ? QString() : content.detail.trimmed();
    if (title.isEmpty()) {
        // Nothing to read: the plugin's icon stands for it.
        if (!content.icon.isNull()) {
            const qreal inset = side * 0.18;
            painter.drawImage(QRectF(inset, inset, side - 2 * inset, side - 2 * inset), content.icon);
        }
        return tile;
    }
    painter.setPen(Qt::white);
    const qreal width = side * kTextWidthShare;
    const qreal left = (side - width) / 2;
    const int largest = qRound(side * kLargestTextShare);
    const int smallest = std::max(6, qRound(side * kSmallestTextShare));
    if (side < kSideWithDetail || detail.isEmpty()) {
        drawText(painter, title, QRectF(left, 0, width, side), largest, smallest);
    } else {
        drawText(painter, title, QRectF(left, side * 0.08, width, side * 0.5), qRound(side * 0.4), smallest);
        painter.setOpacity(0.85);
        drawText(painter, detail, QRectF(left, side * 0.54, width, side * 0.36), qRound(side * 0.26),
                 qRound(side * 0.2));
    }
    return tile;
}

QIcon DockTileIcon::icon(const DockTileContent& content, Appearance appearance, qreal devicePixelRatio) {
    QIcon icon;
    for (const int side : kSides) {
        if (side >= DefaultDockTile::kSide) {
            DefaultDockTile tile(QSize(side, side), appearance);
            tile.setIcon(content.icon, devicePixelRatio);
            tile.mainLabel->setText(content.title);
            tile.secondaryLabel->setText(content.detail);
            icon.addPixmap(QPixmap::fromImage(tile.render(devicePixelRatio)));
        } else {
            QImage compact = compactTile(content, qRound(side * devicePixelRatio), appearance);
            compact.setDevicePixelRatio(devicePixelRatio);
            icon.addPixmap(QPixmap::fromImage(compact));
        }
    }
    return icon;
}
