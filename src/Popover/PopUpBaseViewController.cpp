/*
 * Builds the page's root view with a background view inside it, then ties the page to the
 * dark-mode value once the view is loaded. loadView() has to run before viewDidLoad(), which hands
 * the background view to the root as its mask view.
 */
#include "Popover/PopUpBaseViewController.h"

#include <utility>

#include "Popover/VxPopUpView.h"

PopUpBaseViewController::PopUpBaseViewController(std::shared_ptr<const PopoverServices> services, QObject* parent)
    : VxViewController(parent), services_(std::move(services)) {}

VxPopUpView* PopUpBaseViewController::popUpView() { return qobject_cast<VxPopUpView*>(view()); }

QWidget* PopUpBaseViewController::loadView() {
    auto* root = new VxPopUpView();
    bgMaskView_ = new VxView(root);
    return root;
}

void PopUpBaseViewController::viewDidLoad() {
    VxViewController::viewDidLoad();
    if (auto* root = qobject_cast<VxPopUpView*>(view())) root->setMaskView(bgMaskView_);
    // The guarded pointer becomes null when the page is destroyed, so a theme change delivered
    // after that does nothing instead of calling into a dead object.
    const QPointer<PopUpBaseViewController> self(this);
    disposeBag_.add(services_->darkMode.observeOnMain().subscribe([self](bool dark) {
        if (self != nullptr) self->applyTheme(dark);
    }));
}

QMenu* PopUpBaseViewController::makeMoreMenu(const QString& identifier) {
    auto* menu = new QMenu(view());
    menu->setObjectName(QStringLiteral("popup"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const OptionalMenuItems optional =
        OptionalMenuItems{OptionalMenuItem::settings, OptionalMenuItem::refresh, OptionalMenuItem::disable} +
        additionalMenuItems;
    if (services_->pluginMenuItems) menu->addActions(services_->pluginMenuItems(identifier, optional, menu));
    return menu;
}
