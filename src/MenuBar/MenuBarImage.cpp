#include "MenuBar/MenuBarImage.h"

#include <QHash>
#include <QPainter>
#include <QPair>
#include <algorithm>

#include "MenuBar/MenuBarText.h"

using SurfaceData::MenuBarText;

namespace {

// Squares are laid out at this side in points, then scaled to their pixels.
constexpr qreal kTileSide = 22;
// Each text line, and the icon above a line, takes half the square.
constexpr qreal kRowHeight = kTileSide / 2;
// Text keeps off the square's edges by half a point, so that neighbours do not touch.
constexpr qreal kTextWidth = kTileSide - 1;
// Below this share of the text size, a line is no longer readable.
constexpr qreal kSmallestShrink = 0.7;

// The one text size: the largest at which four fixed-width characters ("100%") fit.
int textPixelSize() {
    static const int size = [] {
        int candidate = 10;
        while (candidate > 6 &&
               menuBarTextWidth(*menuBarTextLayout(QStringLiteral("100%"), candidate, true)) > kTextWidth)
            --candidate;
        return candidate;
    }();
    return size;
}

// Each line laid out once while the texts are set: laying out is the costly part, and the
// same line is measured several times over.
class LineLayouts {
  public:
    std::shared_ptr<const QTextLayout> of(const MenuBarText& line) {
        std::shared_ptr<const QTextLayout>& layout = laidOut_[{line.text, line.useMonospaceFont}];
        if (!layout) layout = menuBarTextLayout(line.text, textPixelSize(), line.useMonospaceFont);
        return layout;
    }
    qreal width(const MenuBarText& line) { return menuBarTextWidth(*of(line)); }

  private:
    QHash<QPair<QString, bool>, std::shared_ptr<const QTextLayout>> laidOut_;
};

// The share of the text size at which every line fits the square's width.
qreal fittingShrink(const QList<MenuBarText>& lines, LineLayouts& layouts) {
    qreal widest = 0;
    for (const MenuBarText& line : lines) widest = std::max(widest, layouts.width(line));
    return widest <= kTextWidth ? 1.0 : kTextWidth / widest;
}

// The text for one line: line feeds removed, cut at a hundred characters.
MenuBarText oneLine(MenuBarText text) {
    text.text = menuBarSingleLineText(text.text);
    return text;
}

// A title cut in two at the space nearest its middle; none without a space.
std::optional<QList<MenuBarText>> splitInTwoLines(const MenuBarText& title) {
    const QString& text = title.text;
    qsizetype best = -1;
    for (qsizetype index = text.indexOf(u' '); index > 0; index = text.indexOf(u' ', index + 1)) {
        if (best < 0 || std::abs(index - text.size() / 2) < std::abs(best - text.size() / 2)) best = index;
    }
    if (best < 0) return std::nullopt;
    MenuBarText upper = title;
    MenuBarText lower = title;
    upper.text = text.left(best);
    lower.text = text.mid(best + 1);
    return QList<MenuBarText>{upper, lower};
}

// Whole words off the end until the line fits at the smallest size; its first word stays.
MenuBarText cutToWholeWords(MenuBarText line, LineLayouts& layouts) {
    while (layouts.width(line) * kSmallestShrink > kTextWidth) {
        const qsizetype space = line.text.lastIndexOf(u' ');
        if (space <= 0) break;
        line.text = line.text.left(space).trimmed();
    }
    return line;
}

}  // namespace

MenuBarTileText menuBarTileText(const MenuBarImageParts& parts) {
    if (!parts.title) return {};
    const MenuBarText title = oneLine(*parts.title);
    const bool hasDetail = parts.detail && !parts.detail->text.isEmpty();
    if (!hasDetail && title.text.isEmpty()) return {};

    // A detail needs the whole square; the icon shows above a lone title only.
    const bool withIcon = !parts.icon.isNull() && !hasDetail;
    LineLayouts laidOut;
    QList<MenuBarText> lines{title};
    if (hasDetail) {
        lines.append(oneLine(*parts.detail));
        if (fittingShrink(lines, laidOut) < kSmallestShrink) lines = {title};
    } else if (!withIcon && fittingShrink(lines, laidOut) < 1) {
        if (const auto halves = splitInTwoLines(title);
            halves && fittingShrink(*halves, laidOut) > fittingShrink(lines, laidOut)) {
            lines = *halves;
        }
    }
    if (fittingShrink(lines, laidOut) < kSmallestShrink) {
        for (MenuBarText& line : lines) line = cutToWholeWords(line, laidOut);
    }
    QList<MenuBarTileLine> glyphLines;
    for (const MenuBarText& line : lines) {
        const std::shared_ptr<const QTextLayout> layout = laidOut.of(line);
        glyphLines.append({layout->glyphRuns(), QSizeF(laidOut.width(line), layout->boundingRect().height())});
    }
    return {lines, std::max(kSmallestShrink, fittingShrink(lines, laidOut)), withIcon, glyphLines};
}

QImage composeMenuBarTile(const MenuBarImageParts& parts, int side) {
    return composeMenuBarTile(menuBarTileText(parts), parts.icon, side);
}

QImage composeMenuBarTile(const MenuBarTileText& text, const QImage& icon, int side) {
    if (side <= 0 || text.lines.isEmpty()) return {};

    QImage tile(side, side, QImage::Format_ARGB32_Premultiplied);
    tile.fill(Qt::transparent);
    QPainter painter(&tile);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.scale(side / kTileSide, side / kTileSide);
    painter.setClipRect(QRectF(0, 0, kTileSide, kTileSide));

    qreal top = (kTileSide - kRowHeight * text.lines.size()) / 2;
    if (text.withIcon) {
        const QSizeF drawn = QSizeF(icon.size()).scaled(kTileSide, kRowHeight - 1, Qt::KeepAspectRatio);
        painter.drawImage(QRectF(QPointF((kTileSide - drawn.width()) / 2, 0.5), drawn), icon);
        top = kRowHeight;
    }
    // The glyphs themselves: drawing the layout would go through its formats again at every size.
    for (const MenuBarTileLine& line : text.glyphLines) {
        const QSizeF size = line.size * text.shrink;
        painter.save();
        // Centred when it fits; otherwise its start shows, which is what a reader needs first.
        painter.translate(std::max(0.0, (kTileSide - size.width()) / 2), top + (kRowHeight - size.height()) / 2);
        painter.scale(text.shrink, text.shrink);
        for (const QGlyphRun& glyphs : line.glyphs) painter.drawGlyphRun(QPointF(0, 0), glyphs);
        painter.restore();
        top += kRowHeight;
    }
    return tile;
}
