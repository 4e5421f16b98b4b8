#include "UI/StatusItemTrayIcon.h"

#include <QCursor>
#include <QPixmap>

StatusItemTrayIcon::StatusItemTrayIcon(QObject* parent) : StatusItemHost(parent) {
    connect(&icon_, &QSystemTrayIcon::activated, this, &StatusItemTrayIcon::onActivated);
}

void StatusItemTrayIcon::setImage(const QImage& image) { icon_.setIcon(QIcon(QPixmap::fromImage(image))); }

void StatusItemTrayIcon::setToolTip(const QString& toolTip) { icon_.setToolTip(toolTip); }

void StatusItemTrayIcon::setVisible(bool visible) { icon_.setVisible(visible); }

bool StatusItemTrayIcon::isVisible() const { return icon_.isVisible(); }

// The tray reports no click position; the pointer is where the click happened.
void StatusItemTrayIcon::onActivated(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        emit activated(QCursor::pos());
        break;
    case QSystemTrayIcon::Context:
        emit contextMenuRequested(QCursor::pos());
        break;
    default:
        break;
    }
}
