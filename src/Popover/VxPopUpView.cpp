/*
 * Turns Qt's enter, leave and resize events into a pointer state others can watch and a background
 * view that keeps the page's size.
 */
#include "Popover/VxPopUpView.h"

VxPopUpView::VxPopUpView(QWidget* parent) : QWidget(parent) {}

void VxPopUpView::setMaskView(QWidget* view) {
    maskView_ = view;
    if (view == nullptr) return;
    view->setParent(this);
    view->setGeometry(rect());
    view->lower();
    view->show();
}

void VxPopUpView::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    isMouseIn.accept(true);
}

void VxPopUpView::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    isMouseIn.accept(false);
}

void VxPopUpView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The pointer turns null by itself once the background view is deleted.
    if (maskView_ != nullptr) maskView_->setGeometry(rect());
}
