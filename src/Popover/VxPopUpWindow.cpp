#include "Popover/VxPopUpWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QHideEvent>
#include <QKeyEvent>

#include "Platform/PointerPressMonitor.h"
#include "UI/PanelBackdrop.h"
#include "UI/VxVisualEffectView.h"

// Not a popup window: a popup grabs the pointer, and a click on the panel would
// then only close it, never reaching the status item under the pointer.
VxPopUpWindow::VxPopUpWindow()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint | Qt::WindowStaysOnTopHint |
                           Qt::NoDropShadowWindowHint),
      material_(new VxVisualEffectView(this)) {
    setAttribute(Qt::WA_TranslucentBackground);
}

VxPopUpWindow::~VxPopUpWindow() = default;

void VxPopUpWindow::setContent(QWidget* view) {
    delete content_;
    content_ = view;
    if (view == nullptr) return;
    view->setParent(this);
    view->move(0, 0);
    resize(view->size());
    view->show();
}

void VxPopUpWindow::pointerPressed(const QPoint& globalPosition) {
    if (!isVisible() || frameGeometry().contains(globalPosition)) return;
    // An open menu of ours (the page's more menu) takes its own presses: choosing
    // one of its entries must not close the popover under it first.
    if (QApplication::activePopupWidget() != nullptr) return;
    if (pressedOutside) pressedOutside();
    close();
}

void VxPopUpWindow::closeEvent(QCloseEvent* event) {
    if (isVisible() && willClose) willClose();
    QWidget::closeEvent(event);
}

void VxPopUpWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    blurBehindIfSupported(this);
    if (presses_ == nullptr) {
        presses_ = new PointerPressMonitor(this);
        connect(presses_, &PointerPressMonitor::pressed, this, [this] { pointerPressed(QCursor::pos()); });
    }
    // The page takes the keyboard, as a popover does.
    activateWindow();
}

void VxPopUpWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Later: the press that closes the window is still being reported by it.
    if (presses_ != nullptr) presses_->deleteLater();
    presses_ = nullptr;
    if (!event->spontaneous() && didClose) didClose();
}

void VxPopUpWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    material_->setGeometry(rect());
    if (content_ != nullptr) content_->resize(size());
}

void VxPopUpWindow::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Cancel)) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
