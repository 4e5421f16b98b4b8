#include "MenuBar/MenuBarImage.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "MenuBar/MenuBarText.h"
#include "Util/Log.h"

using SurfaceData::MenuBarText;

namespace {

constexpr int kSingleLinePixelSize = 13;
constexpr int kTwoLinePixelSize = 9;
// Room after the text, so that neighbouring items do not touch it.
constexpr qreal kTrailingGap = 2;
// The icon and the single text line sit this far above the item's bottom edge.
constexpr qreal kIconBottom = 2;
constexpr qreal kSingleLineBottom = 3;
// The tile's text height is the panel's; the text shrinks to fit to no less than this share.
constexpr qreal kTileHeight = 22;
constexpr qreal kTileSmallestShrink = 0.6;

// One or two laid-out lines and where each goes, in points from the top.
struct TextBlock {
    std::unique_ptr<QTextLayout> upper;
    std::unique_ptr<QTextLayout> lower;
    qreal upperTop = 0;
    qreal lowerTop = 0;
    qreal lineHeight = 0;  // each line is clipped to it in two-line mode; 0: no clipping
    qreal width = 0;
};

std::optional<TextBlock> textBlock(const MenuBarImageParts& parts, qreal height) {
    if (!parts.title) return std::nullopt;
    const bool twoLines = parts.detail && !parts.detail->text.isEmpty();
    TextBlock block;
    if (!twoLines) {
        if (parts.title->text.isEmpty()) return std::nullopt;
        block.upper = menuBarTextLayout(menuBarSingleLineText(parts.title->text), kSingleLinePixelSize,
                                        parts.title->useMonospaceFont);
        block.width = menuBarTextWidth(*block.upper);
        block.upperTop = height - kSingleLineBottom - block.upper->lineAt(0).height();
        return block;
    }
    block.upper =
        menuBarTextLayout(menuBarCutText(parts.title->text), kTwoLinePixelSize, parts.title->useMonospaceFont);
    block.lower =
        menuBarTextLayout(menuBarCutText(parts.detail->text), kTwoLinePixelSize, parts.detail->useMonospaceFont);
    block.width = std::max(menuBarTextWidth(*block.upper), menuBarTextWidth(*block.lower));
    block.lineHeight = height * 0.5;
    // The title's half starts 1.5 points above the top edge, the detail's ends 2 points above the bottom.
    block.upperTop = -1.5;
    block.lowerTop = height - 2 - block.lineHeight;
    return block;
}

void drawLine(QPainter& painter, const QTextLayout& layout, qreal top, qreal width, qreal clipHeight) {
    painter.save();
    if (clipHeight > 0) painter.setClipRect(QRectF(0, top, width, clipHeight));
    layout.draw(&painter, QPointF(0, top));
    painter.restore();
}

}  // namespace

MenuBarComposition composeMenuBarImage(const MenuBarImageParts& parts, qreal height, qreal scale) {
    const qreal iconWidth = parts.icon.isNull() ? 0 : parts.icon.width() / scale;
    const qreal iconHeight = parts.icon.isNull() ? 0 : parts.icon.height() / scale;
    const std::optional<TextBlock> text = textBlock(parts, height);

    MenuBarComposition result;
    result.contentLength = std::round(text ? iconWidth + kTrailingGap + text->width : iconWidth);
    if (result.contentLength <= 0.01 || height <= 0.01) return result;

    result.image = QImage(QSize(qRound(result.contentLength * scale), qRound(height * scale)),
                          QImage::Format_ARGB32_Premultiplied);
    result.image.setDevicePixelRatio(scale);
    result.image.fill(Qt::transparent);
    QPainter painter(&result.image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!parts.icon.isNull()) {
        painter.drawImage(QRectF(0, height - kIconBottom - iconHeight, iconWidth, iconHeight), parts.icon);
    }
    if (text) {
        logVerbose(QStringLiteral("textSize: %1 x %2").arg(text->width).arg(height));
        painter.translate(iconWidth, 0);
        const qreal width = result.contentLength - iconWidth;
        drawLine(painter, *text->upper, text->upperTop, width, text->lineHeight);
        if (text->lower) drawLine(painter, *text->lower, text->lowerTop, width, text->lineHeight);
    }
    return result;
}

namespace {

// A one-line title cut in two at the space nearest its middle, as title and detail; none without a space.
std::optional<std::pair<MenuBarText, MenuBarText>> splitInTwoLines(const MenuBarText& title) {
    const QString text = menuBarSingleLineText(title.text);
    int best = -1;
    for (int index = text.indexOf(QLatin1Char(' ')); index > 0; index = text.indexOf(QLatin1Char(' '), index + 1)) {
        if (best < 0 || std::abs(index - text.size() / 2) < std::abs(best - text.size() / 2)) best = index;
    }
    if (best < 0) return std::nullopt;
    MenuBarText upper = title;
    MenuBarText lower = title;
    upper.text = text.left(best);
    lower.text = text.mid(best + 1);
    return std::pair{upper, lower};
}

QImage tileLines(const MenuBarImageParts& parts, int side) {
    QImage lines = composeMenuBarImage({parts.title, parts.detail, QImage()}, kTileHeight, side / kTileHeight).image;
    lines.setDevicePixelRatio(1);  // measured and placed in pixels from here on
    return lines;
}

}  // namespace

QImage composeMenuBarTile(const MenuBarImageParts& parts, int side) {
    if (side <= 0) return {};
    QImage lines = tileLines(parts, side);
    if (lines.isNull()) return {};
    // Two short lines read better in a square than one line shrunk to a sliver.
    const bool oneLine = !parts.detail || parts.detail->text.isEmpty();
    if (oneLine && lines.width() > side) {
        if (const auto halves = splitInTwoLines(*parts.title)) {
            if (QImage two = tileLines({halves->first, halves->second, QImage()}, side); two.width() < lines.width()) {
                lines = std::move(two);
            }
        }
    }
    const qreal shrink = std::clamp(qreal(side) / lines.width(), kTileSmallestShrink, 1.0);
    const QSizeF drawn(lines.width() * shrink, lines.height() * shrink);

    QImage tile(side, side, QImage::Format_ARGB32_Premultiplied);
    tile.fill(Qt::transparent);
    QPainter painter(&tile);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Centred when it fits; otherwise its start shows, which is what a reader needs first.
    const qreal left = drawn.width() <= side ? (side - drawn.width()) / 2 : 0;
    painter.drawImage(QRectF(QPointF(left, (side - drawn.height()) / 2), drawn), lines);
    return tile;
}
