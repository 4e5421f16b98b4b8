#include "Popover/VxPopUpWindow.h"

#include <QCloseEvent>
#include <QHideEvent>

#include "UI/PanelBackdrop.h"
#include "UI/VxVisualEffectView.h"

namespace {

Qt::WindowFlags flagsOf(VxPopUpWindow::Kind kind) {
    const Qt::WindowFlags frameless = Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint;
    if (kind == VxPopUpWindow::Kind::popup) return Qt::Popup | frameless;
    return Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus | frameless;
}

}  // namespace

VxPopUpWindow::VxPopUpWindow(Kind kind) : QWidget(nullptr, flagsOf(kind)), material_(new VxVisualEffectView(this)) {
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

void VxPopUpWindow::setContent(QWidget* view) {
    delete content();
    content_ = view;
    if (view == nullptr) return;
    view->setParent(this);
    view->move(0, 0);
    resize(view->size());
    view->show();
}

void VxPopUpWindow::closeEvent(QCloseEvent* event) {
    if (isVisible() && willClose) willClose();
    QWidget::closeEvent(event);
}

void VxPopUpWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    blurBehindIfSupported(this);
}

void VxPopUpWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (!event->spontaneous() && didClose) didClose();
}

void VxPopUpWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    material_->setGeometry(rect());
    if (QWidget* view = content()) view->resize(size());
}
