#include "Popover/VxPopUpWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QHideEvent>
#include <QKeyEvent>

#include "Platform/PointerPressMonitor.h"
#include "UI/PanelBackdrop.h"
#include "UI/VxVisualEffectView.h"

namespace {

Qt::WindowFlags flagsOf(VxPopUpWindow::Kind kind) {
    const Qt::WindowFlags frameless = Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint;
    // Not a Qt::Popup: that grabs the pointer, and a click on the panel would
    // then only close it, never reaching the status item under the pointer.
    if (kind == VxPopUpWindow::Kind::popup) {
        return Qt::Tool | Qt::X11BypassWindowManagerHint | Qt::WindowStaysOnTopHint | frameless;
    }
    return Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus | frameless;
}

}  // namespace

VxPopUpWindow::VxPopUpWindow(Kind kind)
    : QWidget(nullptr, flagsOf(kind)), material_(new VxVisualEffectView(this)), kind_(kind) {
    setAttribute(Qt::WA_TranslucentBackground);
    if (kind == Kind::besideWindow) setAttribute(Qt::WA_ShowWithoutActivating);
}

QWidget* VxPopUpWindow::content() const {
    return content_ != nullptr && content_->parentWidget() == this ? content_.data() : nullptr;
}

void VxPopUpWindow::takeContent() {
    QWidget* view = content();
    content_ = nullptr;
    if (view == nullptr) return;
    view->hide();
    view->setParent(nullptr);
}

VxPopUpWindow::~VxPopUpWindow() = default;

void VxPopUpWindow::setContent(QWidget* view) {
    delete content();
    content_ = view;
    if (view == nullptr) return;
    view->setParent(this);
    view->move(0, 0);
    resize(view->size());
    view->show();
}

void VxPopUpWindow::pointerPressed(const QPoint& globalPosition) {
    if (!isVisible()) return;
    // An open menu of ours (the page's more menu) takes its own presses: choosing
    // one of its entries must not close the popover under it first.
    if (QApplication::activePopupWidget() != nullptr) return;
    if (frameGeometry().contains(globalPosition)) {
        // Neither the window manager, which this window bypasses, nor Qt hands it the keyboard
        // on a press: a press in it takes the keyboard back from a window that took it since.
        if (!isActiveWindow()) activateWindow();
        return;
    }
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
    if (kind_ != Kind::popup) return;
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
    if (QWidget* view = content()) view->resize(size());
}

void VxPopUpWindow::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Cancel)) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
