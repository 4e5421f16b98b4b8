#include "Popover/PopUpBaseViewController.h"

#include "Popover/VxPopUpView.h"
#include "Service/AppAppearance.h"

VxPopUpView* PopUpBaseViewController::popUpView() { return qobject_cast<VxPopUpView*>(view()); }

QWidget* PopUpBaseViewController::loadView() {
    auto* root = new VxPopUpView();
    bgMaskView_ = new VxView(root);
    return root;
}

void PopUpBaseViewController::viewDidLoad() {
    VxViewController::viewDidLoad();
    if (auto* root = qobject_cast<VxPopUpView*>(view())) root->setMaskView(bgMaskView_);
    const QPointer<PopUpBaseViewController> self(this);
    disposeBag_.add(AppAppearance::shared().isDarkMode.asObservable().observeOnMain().subscribe([self](bool dark) {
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
    menu->addActions(generalPluginContextMenuItems(identifier, optional, menu));
    return menu;
}
