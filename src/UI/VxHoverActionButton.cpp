/*
 * Entering starts a single-shot timer whose timeout runs the ordinary click(), so a hover reaches
 * the same handlers as a press, and leaving before the timeout cancels it.
 */
#include "UI/VxHoverActionButton.h"

VxHoverActionButton::VxHoverActionButton(QWidget* parent) : QPushButton(parent) {
    hoverCushionTimer_.setSingleShot(true);
    hoverCushionTimer_.setInterval(kHoverCushionMs);
    connect(&hoverCushionTimer_, &QTimer::timeout, this, &QAbstractButton::click);
}

void VxHoverActionButton::enterEvent(QEnterEvent* event) {
    QPushButton::enterEvent(event);
    if (isEnabled()) hoverCushionTimer_.start();  // restarts a pending cushion
}

void VxHoverActionButton::leaveEvent(QEvent* event) {
    QPushButton::leaveEvent(event);
    if (isEnabled()) hoverCushionTimer_.stop();
}
