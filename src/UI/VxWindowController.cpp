/*
 * Swaps the view that fills a window: the old view goes while its controller still lives, then the
 * new controller's view is parented, fitted and shown.
 */
#include "UI/VxWindowController.h"

#include "UI/FitToSuperview.h"

VxWindowController::VxWindowController(std::unique_ptr<QWidget> window, QObject* parent)
    : QObject(parent), window_(std::move(window)) {}

VxWindowController::~VxWindowController() = default;

void VxWindowController::setContentViewController(std::unique_ptr<VxViewController> controller, QWidget* host) {
    if (content_ != nullptr && content_->isViewLoaded()) {
        // Hidden first, so the leaving pane sees itself go while its controls still exist.
        content_->view()->hide();
        // Deleting the view clears the controller's QPointer, so the old controller's destructor,
        // run by the assignment below, finds null and deletes nothing.
        delete content_->view();
    }
    content_ = std::move(controller);
    if (content_ == nullptr) return;
    QWidget* view = content_->view();
    view->setParent(host != nullptr ? host : window_.get());
    fitToSuperview(view);
    // Needed because setParent() leaves a widget hidden.
    view->show();
}

void VxWindowController::showWindow() {
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void VxWindowController::close() { window_->close(); }
