/*
 * Keeps one untinted source and derives the shown pictures from it, swapping image_ as the pointer
 * comes, goes or presses. updateImages() does the tinting, on each show and through the appearance
 * watch, so colours set before the button is shown need no extra call. Painting then picks between
 * image_ and the pressed picture.
 */
#include "UI/VxImageButton.h"

#include <QMouseEvent>

#include "Extension/ImageOps.h"
#include "UI/ImageDrawing.h"

VxImageButton::VxImageButton(QWidget* parent) : QAbstractButton(parent) {}

void VxImageButton::setImage(QImage image) {
    image_ = std::move(image);
    updateGeometry();
    update();
}

void VxImageButton::setAlternateImage(QImage image) {
    alternateImage_ = std::move(image);
    update();
}

void VxImageButton::updateImages() {
    const Appearance appearance = lockToApperance.value_or(currentAppearance());
    // Taken only while empty: image_ holds a tinted picture after the first pass, and tinting that
    // again would stack colours.
    if (origionalImage.isNull()) origionalImage = image_;
    if (normalColor) {
        normalImage = tinted(origionalImage, normalColor->resolved(appearance));
        image_ = normalImage;
    } else {
        normalImage = origionalImage;
    }
    if (hoverColor) hoverImage = tinted(origionalImage, hoverColor->resolved(appearance));
    if (activedColor) alternateImage_ = tinted(origionalImage, activedColor->resolved(appearance));
    update();
}

QSize VxImageButton::sizeHint() const { return image_.deviceIndependentSize().toSize(); }

void VxImageButton::setRotation(qreal degrees) {
    rotation_ = degrees;
    update();
}

void VxImageButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (rotation_ != 0) {
        const QPointF centre = QRectF(rect()).center();
        painter.translate(centre);
        painter.rotate(rotation_);
        // The transform written last applies first: the centre moves to the origin, the turn
        // happens there, and the centre moves back.
        painter.translate(-centre);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
    }
    // Without a pressed picture the button keeps drawing image_ while it is down.
    drawImageFitted(painter, rect(), isDown() && !alternateImage_.isNull() ? alternateImage_ : image_);
}

void VxImageButton::showEvent(QShowEvent* event) {
    QAbstractButton::showEvent(event);
    updateImages();
}

void VxImageButton::showImage(const QImage& preferred) {
    if (!preferred.isNull()) image_ = preferred;
    update();
}

void VxImageButton::enterEvent(QEnterEvent*) {
    if (!isEnabled()) return;
    showImage(hoverImage);
    mouseIn.accept(true);
}

void VxImageButton::leaveEvent(QEvent*) {
    if (!isEnabled()) return;
    showImage(normalImage);
    mouseIn.accept(false);
}

void VxImageButton::mousePressEvent(QMouseEvent* event) {
    QAbstractButton::mousePressEvent(event);
    if (isEnabled()) showImage(normalImage);
}
