/*
 * Presents a status item through QSystemTrayIcon. The picture is wrapped in an icon engine that
 * draws when a size is requested, and clicks come back as the host's signals carrying the
 * pointer's position.
 */
#include "UI/StatusItemTrayIcon.h"

#include <QCursor>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

StatusItemTrayIcon::StatusItemTrayIcon(QObject* parent) : StatusItemHost(parent) {
    connect(&icon_, &QSystemTrayIcon::activated, this, &StatusItemTrayIcon::onActivated);
}

namespace {

// Draws the picture at each size asked for, once.
class PictureIconEngine : public QIconEngine {
  public:
    explicit PictureIconEngine(StatusItemPicture picture) : picture_(std::move(picture)) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
        // The picture is drawn square, so the shorter side counts: a request for 32 by 24 draws at
        // 24.
        const int side = std::min(size.width(), size.height());
        if (side <= 0) return {};
        auto found = drawn_.find(side);
        // Cached by side for the engine's life; a new picture brings a new engine, so old drawings
        // cannot linger.
        if (found == drawn_.end()) found = drawn_.insert(side, QPixmap::fromImage(picture_.draw(side)));
        return *found;
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (const int side : picture_.sides) sizes.append(QSize(side, side));
        return sizes;
    }
    // The copy takes the pixmaps drawn so far along with the picture, and the caller owns it.
    QIconEngine* clone() const override { return new PictureIconEngine(*this); }

  private:
    StatusItemPicture picture_;
    QHash<int, QPixmap> drawn_;
};

}  // namespace

void StatusItemTrayIcon::setPicture(StatusItemPicture picture) {
    // Without sides or a draw function the icon is cleared, so the engine never calls an empty
    // function. QIcon takes ownership of the engine.
    icon_.setIcon(picture.sides.isEmpty() || !picture.draw ? QIcon()
                                                           : QIcon(new PictureIconEngine(std::move(picture))));
}

void StatusItemTrayIcon::setToolTip(const QString& title, const QString& description) {
    // The line break is added only when there is a description, so a title alone leaves no blank
    // second line.
    icon_.setToolTip(description.isEmpty() ? title : title + QLatin1Char('\n') + description);
}

void StatusItemTrayIcon::setVisible(bool visible) { icon_.setVisible(visible); }

bool StatusItemTrayIcon::isVisible() const { return icon_.isVisible(); }

// The tray reports no click position; the pointer is where the click happened.
void StatusItemTrayIcon::onActivated(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
        case QSystemTrayIcon::Trigger: emit activated(QCursor::pos()); break;
        case QSystemTrayIcon::Context: emit contextMenuRequested(QCursor::pos()); break;
        // Other activations, such as double and middle clicks, emit nothing.
        default: break;
    }
}
