#include "MenuBar/VxMenuExtraBase.h"

#include <QPainter>
#include <algorithm>

#include "Extension/VxColor.h"
#include "UI/StatusItemFactory.h"

VxMenuExtraBase::VxMenuExtraBase(QString identifier, HostFactory factory, QObject* parent)
    : QObject(parent), identifier_(std::move(identifier)), factory_(std::move(factory)) {
    if (!factory_) factory_ = [](const QString& identifier) { return makeStatusItemHost(identifier); };
    connect(&updateTimer_, &QTimer::timeout, this, &VxMenuExtraBase::render);
}

VxMenuExtraBase::~VxMenuExtraBase() = default;

void VxMenuExtraBase::configDisplay(double interval) {
    if (!statusItem_) {
        statusItem_ = factory_(identifier_);
        statusItem_->setVisible(true);
    }
    if (interval > 0) updateTimer_.start(std::max(1, qRound(interval * 1000)));
}

void VxMenuExtraBase::willUnload() { updateTimer_.stop(); }

void VxMenuExtraBase::render() {
    if (!statusItem_) return;
    statusItem_->setPicture({pictureSides(), [this](int side) { return templateImage(picture(side)); }});
}

namespace {

QImage tinted(const QImage& shape, const QColor& colour) {
    QImage result = shape;
    QPainter painter(&result);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(result.rect(), colour);
    return result;
}

}  // namespace

QImage VxMenuExtraBase::templateImage(const QImage& image) {
    if (image.isNull()) return {};
    const bool dark = currentAppearance() == Appearance::dark;
    QImage shape = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    shape.setDevicePixelRatio(1);  // the ring is measured in pixels
    const QImage ink = tinted(shape, dark ? QColor(Qt::white) : QColor(Qt::black));
    const QImage ring = tinted(shape, dark ? QColor(0, 0, 0, 170) : QColor(255, 255, 255, 200));
    // About a pixel at the usual panel size of 22 pixels, more on larger pictures.
    const int width = std::max(1, qRound(std::min(shape.width(), shape.height()) / 22.0));

    QImage result(shape.size(), QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    // Up, down, left and right only: a full ring would clog small text.
    for (const QPoint offset : {QPoint(-width, 0), QPoint(width, 0), QPoint(0, -width), QPoint(0, width)}) {
        painter.drawImage(offset, ring);
    }
    painter.drawImage(QPoint(0, 0), ink);
    painter.end();
    result.setDevicePixelRatio(image.devicePixelRatio());
    return result;
}
