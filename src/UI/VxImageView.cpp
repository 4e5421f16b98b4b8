/*
 * Holds one image and draws it over the base view's background; its size hint is the image's size
 * in device-independent pixels, so a 200-pixel-wide image at ratio 2 asks for 100.
 */
#include "UI/VxImageView.h"

#include "UI/ImageDrawing.h"

VxImageView::VxImageView(QWidget* parent) : VxView(parent) {}

void VxImageView::setImage(QImage image) {
    image_ = std::move(image);
    updateGeometry();
    update();
}

QSize VxImageView::sizeHint() const { return image_.deviceIndependentSize().toSize(); }

void VxImageView::paintEvent(QPaintEvent* event) {
    VxView::paintEvent(event);
    if (image_.isNull()) return;
    QPainter painter(this);
    drawImageFitted(painter, rect(), image_);
}
