/*
 * Composes a tile from four child labels and paints them into an image. The constructor places and
 * colours the labels, the caller then fills in the texts and icon, and render supplies the
 * background for the requested pixel ratio before painting. Background pixmaps are shared by all
 * tiles through a static cache.
 */
#include "UI/DefaultDockTile.h"

#include <QHash>
#include <QLabel>
#include <QPixmap>

#include "Extension/ImageOps.h"
#include "Extension/NamedImage.h"

namespace {
constexpr int kIconSide = 24;
constexpr int kMainFontPixels = 24;
constexpr int kSecondaryFontPixels = 20;

QLabel* makeLabel(QWidget* parent, int pixelSize, QFont::Weight weight, const QColor& color) {
    auto* label = new QLabel(parent);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    // Texts are shown as sent: one line, cut by the label's edge, never shortened.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(false);
    QPalette palette = label->palette();
    // QLabel draws plain text in the WindowText colour. It is fixed here, so another appearance
    // needs a new tile.
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

// Drawn once per appearance and scale: every redraw of the tile needs it again.
const QPixmap& background(Appearance appearance, qreal devicePixelRatio) {
    static QHash<std::pair<bool, qreal>, QPixmap> drawn;
    const std::pair key{appearance == Appearance::dark, devicePixelRatio};
    auto found = drawn.find(key);
    if (found == drawn.end()) {
        const QImage image = namedImage(key.first ? u"DockTile-Dark" : u"DockTile-Default", devicePixelRatio);
        found = drawn.insert(key, QPixmap::fromImage(image));
    }
    // The reference points into the hash and a later insertion may move the entry, so use it at
    // once, as render does.
    return *found;
}

QColor namedColor(QStringView name, Appearance appearance) {
    const std::optional<VxColor> color = VxColor::named(name);
    return color ? color->resolved(appearance) : QColor(Qt::red);
}
}  // namespace

DefaultDockTile::Layout DefaultDockTile::layout(QSize size) {
    // The tile is laid out from its bottom edge up; these are those frames turned top-down.
    const int width = size.width();
    const int height = size.height();
    // In a tile 128 high, the icon's bottom offset of 84 and height of 24 give a top of 20. The
    // title then starts at 48 and the detail at 78, right where the title ends.
    auto fromBottom = [height](int x, int y, int w, int h) { return QRect(x, height - y - h, w, h); };
    return {
        QRect(QPoint(0, 0), size),
        fromBottom(84, 84, kIconSide, kIconSide),
        fromBottom(12, 50, width - 24, 30),
        fromBottom(12, 25, width - 24, 25),
    };
}

// Siblings stack in creation order, so the background label must be created first to lie beneath
// the others.
DefaultDockTile::DefaultDockTile(QSize size, Appearance appearance)
    : imageView(new QLabel(this)),
      iconView(new QLabel(this)),
      mainLabel(makeLabel(this, kMainFontPixels, QFont::Medium, namedColor(u"HL", appearance))),
      secondaryLabel(makeLabel(this, kSecondaryFontPixels, QFont::Normal, namedColor(u"FG_1", appearance))),
      appearance_(appearance) {
    resize(size);
    const Layout frames = layout(size);
    imageView->setGeometry(frames.image);
    imageView->setScaledContents(true);
    iconView->setGeometry(frames.icon);
    mainLabel->setGeometry(frames.mainLabel);
    secondaryLabel->setGeometry(frames.secondaryLabel);
}

void DefaultDockTile::setIcon(const QImage& icon, qreal devicePixelRatio) {
    if (icon.isNull()) {
        iconView->clear();
        return;
    }
    // Works in pixels: at ratio 2 the 24-point side is 48, and a 100 by 50 icon becomes 48 by 24.
    const qreal side = kIconSide * devicePixelRatio;
    QImage fitted = icon.scaled(QSize(qRound(side), qRound(side)), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    fitted.setDevicePixelRatio(devicePixelRatio);
    QPixmap pixmap = QPixmap::fromImage(circleCropped(fitted));
    pixmap.setDevicePixelRatio(devicePixelRatio);
    iconView->setAlignment(Qt::AlignCenter);
    iconView->setPixmap(pixmap);
}

QImage DefaultDockTile::render(qreal devicePixelRatio) {
    imageView->setPixmap(background(appearance_, devicePixelRatio));

    // A 128-point tile at ratio 2 needs 256 by 256 pixels; setting the ratio before painting lets
    // the labels keep their coordinates in points.
    QImage image(size() * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    // DrawChildren alone leaves out the widget's own window background, so uncovered parts stay
    // transparent. The class name is required because this render hides QWidget's.
    QWidget::render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}
