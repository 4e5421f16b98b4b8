#include "UI/StatusItemTrayIcon.h"

#include <QCursor>
#include <QPixmap>

StatusItemTrayIcon::StatusItemTrayIcon(QObject* parent) : StatusItemHost(parent) {
    connect(&icon_, &QSystemTrayIcon::activated, this, &StatusItemTrayIcon::onActivated);
}

void StatusItemTrayIcon::setImages(const QList<QImage>& sizes) {
    QIcon icon;
    for (const QImage& image : sizes) icon.addPixmap(QPixmap::fromImage(image));
    icon_.setIcon(icon);
}

void StatusItemTrayIcon::setToolTip(const QString& title, const QString& description) {
    icon_.setToolTip(description.isEmpty() ? title : title + QLatin1Char('\n') + description);
}

void StatusItemTrayIcon::setVisible(bool visible) { icon_.setVisible(visible); }

bool StatusItemTrayIcon::isVisible() const { return icon_.isVisible(); }

// The tray reports no click position; the pointer is where the click happened.
void StatusItemTrayIcon::onActivated(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
        case QSystemTrayIcon::Trigger: emit activated(QCursor::pos()); break;
        case QSystemTrayIcon::Context: emit contextMenuRequested(QCursor::pos()); break;
        default: break;
    }
}
