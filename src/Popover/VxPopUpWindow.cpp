#include "Popover/VxPopUpWindow.h"

#include <QCloseEvent>
#include <QHideEvent>

#include "UI/PanelBackdrop.h"
#include "UI/VxVisualEffectView.h"

VxPopUpWindow::VxPopUpWindow()
    : QWidget(nullptr, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint),
      material_(new VxVisualEffectView(this)) {
    setAttribute(Qt::WA_TranslucentBackground);
}

void VxPopUpWindow::setContent(QWidget* view) {
    delete content_;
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
    if (content_ != nullptr) content_->resize(size());
}
