/*
 * Draws a popover row whose accessory is a picture. Each new view model first resets the picture
 * and opacity, then loadImage() either shows a cached picture at once or puts up a dimmed
 * placeholder until the loader calls back. Since cells are reused, the callback compares its URL
 * with the current view model's.
 */
#include "Popover/MainImagePopUpCell.h"

#include <QGuiApplication>
#include <QScreen>

#include "Extension/VxColor.h"
#include "Popover/PopUpImageLoader.h"
#include "UI/FitToSuperview.h"
#include "Util/Log.h"

namespace {
// Radii up to this are treated as square corners.
constexpr float kSquareCornerLimit = 0.1F;

// The picture is decoded for the sharpest screen the popover may open on.
qreal largestDevicePixelRatio() {
    // Starting at 1.0 also covers an empty screen list. Screens at 1.0 and 2.0 give 2.0.
    qreal largest = 1.0;
    for (const QScreen* screen : QGuiApplication::screens()) largest = std::max(largest, screen->devicePixelRatio());
    return largest;
}

QImage swatch(const QColor& color) {
    QImage image(MainImagePopUpCell::kImageSize, MainImagePopUpCell::kImageSize, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}
}  // namespace

MainImagePopUpCell::MainImagePopUpCell(PopUpImageLoader* images, std::function<Appearance()> appearance,
                                       QWidget* parent)
    : MiniPopUpCell(parent),
      images_(images),
      appearance_(std::move(appearance)),
      imageContainer_(new VxView(this)),
      mainImageView_(new AspectFillImageView(imageContainer_)),
      opacity_(new QGraphicsOpacityEffect(imageContainer_)) {
    imageContainer_->setFixedSize(kImageSize, kImageSize);
    // Lets clicks on the picture reach the cell beneath.
    imageContainer_->setAttribute(Qt::WA_TransparentForMouseEvents);
    imageContainer_->setGraphicsEffect(opacity_);
    fitToSuperview(mainImageView_);
    accessoryLayout()->addWidget(imageContainer_);
}

const QImage& MainImagePopUpCell::placeholder(bool dark) {
    // Both swatches are made once and shared by the cells, so the returned reference stays valid
    // after the call.
    static const QImage light = swatch(QColor(Qt::white));
    static const QImage black = swatch(QColor(Qt::black));
    return dark ? black : light;
}

void MainImagePopUpCell::viewModelDidSet() {
    // The reset comes before the early return and the URL check; otherwise a reused cell could
    // keep the previous row's picture or its dimming.
    mainImageView_->setImage(QImage());
    opacity_->setOpacity(1.0);
    const auto& display = viewModel()->displayStyle;
    if (display.kind != SurfaceData::PopOverItemDisplay::Kind::mainImage) return;
    if (viewModel()->imageURL && images_ != nullptr) loadImage(*viewModel()->imageURL);
    // A radius of 0.05 counts as square and 8 as rounded. Radius and masking are set in both
    // cases, so nothing carries over from an earlier row.
    const bool rounded = display.cornerRadius > kSquareCornerLimit;
    imageContainer_->setCornerRadius(rounded ? display.cornerRadius : 0);
    imageContainer_->setMasksToBounds(rounded);
}

void MainImagePopUpCell::loadImage(const QUrl& url) {
    opacity_->setOpacity(kLoadingAlpha);
    logDebug(QStringLiteral("Loading image from url: ") + url.toString(QUrl::RemoveQuery));
    PopUpImageLoader& loader = *images_;
    const QSize shown = QSize(kImageSize, kImageSize) * largestDevicePixelRatio();
    // The cache is asked for the same pixel size as the load below. A hit returns before the
    // placeholder is set, so the row goes straight to its picture.
    if (const std::optional<QImage> cached = loader.cachedImage(url, shown)) {
        opacity_->setOpacity(1.0);
        mainImageView_->setImage(*cached);
        return;
    }
    mainImageView_->setImage(placeholder(appearance_() == Appearance::dark));
    // The loader tells the plugin why a picture failed.
    loader.load({url, viewModel()->pluginIdentifier, shown}, this, [this, url](const QImage& image, const QString&) {
        opacity_->setOpacity(1.0);
        // A cell reused for another row keeps that row's picture.
        if (!viewModel() || viewModel()->imageURL != url || image.isNull()) return;
        // A failed load brings a null image and does not get here, which leaves the placeholder in
        // place at full opacity.
        mainImageView_->setImage(image);
        logVerbose(QStringLiteral("Image loaded. url: ") + url.toString(QUrl::RemoveQuery));
    });
}
