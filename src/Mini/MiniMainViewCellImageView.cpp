/*
 * Draws a row's picture and lays three children over it, from back to front a round background, a
 * spinner and the refresh button. The pointer entering and leaving switches the visibility of
 * button and background, while the spinner follows calls from outside: startIndicator() shows it,
 * restartIndicatorHideTimer() delays its end and stopIndicator() ends it at once. A click goes to
 * the delegate; nothing here starts the spinner by itself.
 */
#include "Mini/MiniMainViewCellImageView.h"

#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "Extension/NamedImage.h"
#include "Extension/VxColor.h"
#include "Popover/PopUpLoadingIndicator.h"
#include "UI/ImageDrawing.h"
#include "UI/VxImageButton.h"
#include "UI/VxView.h"

namespace {

constexpr qreal kBackgroundScale = 0.8;
constexpr qreal kRefreshImageScale = 2.0;  // sharp on high-density screens as well

QImage refreshImage() {
    // Loaded on the first call and then shared: the returned copies refer to the same pixels.
    static const QImage image = namedImage(u"icon-refresh_hover", kRefreshImageScale);
    return image;
}

// The picture fitted into `size`, with everything outside the rounded outline cut away
// (edges smoothed, which a clip path would not do).
QImage clippedIcon(const QImage& image, QSize size, qreal radius, qreal scale) {
    // The layer is sized in device pixels, so a 32-pixel icon at a scale of 1.5 gets 48 by 48;
    // with the ratio set below, the painting still uses logical coordinates.
    QImage layer(size * scale, QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(scale);
    layer.fill(Qt::transparent);
    QImage outline = layer;
    const QRectF bounds(QPointF(0, 0), QSizeF(size));
    {
        // The inner scope ends this painter before the outline is read as an image.
        QPainter painter(&outline);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(bounds, radius, radius);
        painter.fillPath(path, Qt::black);
    }
    QPainter painter(&layer);
    drawImageFitted(painter, bounds, image);
    // DestinationIn multiplies the picture by the outline's alpha: the inside stays, the outside
    // turns transparent, and an edge pixel half covered by the outline keeps half its opacity.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.drawImage(bounds, outline);
    return layer;
}

}  // namespace

MiniMainViewCellImageView::MiniMainViewCellImageView(QWidget* parent)
    : QWidget(parent),
      buttonBackground_(new VxView(this)),
      updateIndicator_(new PopUpLoadingIndicator(this)),
      refreshButton_(new VxImageButton(this)),
      refreshOpacity_(new QGraphicsOpacityEffect(refreshButton_)) {
    buttonBackground_->setBackgroundColor(VxColor::named(u"BG_1").value());
    buttonBackground_->hide();

    updateIndicator_->hide();  // shown only while it turns
    applyIndicatorTint();

    // Added last, so it lies above the spinner and the background.
    refreshButton_->setImage(refreshImage());
    if (const auto tint = VxColor::named(u"FG_3")) refreshButton_->normalColor = *tint;
    refreshButton_->setCursor(Qt::PointingHandCursor);
    refreshButton_->hide();
    refreshOpacity_->setOpacity(1.0);
    refreshButton_->setGraphicsEffect(refreshOpacity_);
    connect(refreshButton_, &QAbstractButton::clicked, this, [this] {
        if (delegate != nullptr) delegate->didClickRefreshButton();
    });

    indicatorHideTimer_.setSingleShot(true);
    indicatorHideTimer_.setInterval(kIndicatorHideDelayMs);
    connect(&indicatorHideTimer_, &QTimer::timeout, this, &MiniMainViewCellImageView::stopIndicator);
}

void MiniMainViewCellImageView::setImage(QImage image) {
    image_ = std::move(image);
    update();
}

void MiniMainViewCellImageView::setCornerStyle(qreal radius, bool clips) {
    cornerRadius_ = radius;
    clipsToBounds_ = clips;
    update();
}

void MiniMainViewCellImageView::startIndicator() {
    indicatorHideTimer_.stop();
    updateIndicator_->show();
    updateIndicator_->startAnimation();
    // Opacity instead of hide(), because the pointer controls the visibility: entering during a
    // run shows the button again, and it must not cover the spinner.
    refreshOpacity_->setOpacity(0.0);
}

// A repeated call starts the whole delay anew: called at 0 and 600 ms, the spinner stops at 1600
// ms.
void MiniMainViewCellImageView::restartIndicatorHideTimer() { indicatorHideTimer_.start(); }

void MiniMainViewCellImageView::stopIndicator() {
    indicatorHideTimer_.stop();
    updateIndicator_->stopAnimation();
    updateIndicator_->hide();
    refreshOpacity_->setOpacity(1.0);
}

qreal MiniMainViewCellImageView::refreshButtonOpacity() const { return refreshOpacity_->opacity(); }

void MiniMainViewCellImageView::applyIndicatorTint() {
    // The spinner gets a colour resolved for the present appearance, so the appearance watch in
    // the header calls this again.
    if (const auto tint = VxColor::named(u"FG_3")) updateIndicator_->setTint(tint->current());
}

void MiniMainViewCellImageView::setFloatButtonHidden(bool hidden) {
    isHideFloatButton_ = hidden;
    refreshButton_->setHidden(hidden);
    buttonBackground_->setHidden(hidden);
}

void MiniMainViewCellImageView::paintEvent(QPaintEvent*) {
    if (image_.isNull()) return;
    QPainter painter(this);
    // The cut picture is built anew on each paint, so a changed size, radius or screen ratio needs
    // no cache to be cleared.
    if (clipsToBounds_ && cornerRadius_ > 0) {
        painter.drawImage(QPointF(0, 0), clippedIcon(image_, size(), cornerRadius_, devicePixelRatioF()));
    } else {
        drawImageFitted(painter, rect(), image_);
    }
}

void MiniMainViewCellImageView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // For a 32-pixel icon the side is 25.6 and the radius 12.8; only the geometry is rounded to
    // whole pixels.
    QRectF background(QPointF(0, 0), QSizeF(size()) * kBackgroundScale);
    background.moveCenter(QRectF(rect()).center());
    buttonBackground_->setGeometry(background.toRect());
    buttonBackground_->setCornerRadius(background.width() / 2);  // a circle
    QRect spinner(QPoint(0, 0), updateIndicator_->size());
    spinner.moveCenter(rect().center());
    updateIndicator_->setGeometry(spinner);
    refreshButton_->setGeometry(rect());
}

void MiniMainViewCellImageView::enterEvent(QEnterEvent*) {
    if (!disableRefresh) setFloatButtonHidden(false);
}

// Hides whatever disableRefresh says, so a button shown before the flag was set still goes away.
void MiniMainViewCellImageView::leaveEvent(QEvent*) { setFloatButtonHidden(true); }

// Qt passes an ignored mouse event on to the parent widget; accepting press, release and double
// click ends each of them here.
void MiniMainViewCellImageView::mousePressEvent(QMouseEvent* event) { event->accept(); }

void MiniMainViewCellImageView::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }

void MiniMainViewCellImageView::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }
