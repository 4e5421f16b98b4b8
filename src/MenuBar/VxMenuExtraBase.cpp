#include "MenuBar/VxMenuExtraBase.h"

#include <QPainter>

#include "Service/AppAppearance.h"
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
    // Handing the canvas over (not a copy) lets a same-size redraw paint into it in place.
    canvas_ = updateCanvas(std::move(canvas_), image());
    // Installed every time: a canvas redrawn in place must still reach the panel.
    statusItem_->setImage(canvas_);
}

QImage VxMenuExtraBase::updateCanvas(QImage old, const QImage& newImage) const {
    QImage canvas = std::move(old);
    if (canvas.size() != newImage.size()) {
        canvas = QImage(newImage.size(), QImage::Format_ARGB32_Premultiplied);
    }
    if (canvas.width() == 0 || canvas.height() == 0) return {};
    canvas.setDevicePixelRatio(newImage.devicePixelRatio());
    QPainter painter(&canvas);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(0, 0), newImage);
    // A template image keeps only the shape (alpha) and takes the appearance's colour.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(canvas.rect(), templateTint());
    return canvas;
}

QColor VxMenuExtraBase::templateTint() {
    return AppAppearance::shared().isDarkMode.value() ? QColor(Qt::white) : QColor(Qt::black);
}
