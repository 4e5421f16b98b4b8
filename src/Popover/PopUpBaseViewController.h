#pragma once
// The base of the pages shown in a plugin popup: ties the page to its plugin,
// puts a background view behind it and re-colours it when the application
// switches between light and dark.
#include <QMenu>
#include <QPointer>
#include <memory>

#include "MenuBar/PluginContextMenu.h"
#include "Popover/PopoverServices.h"
#include "UI/VxView.h"
#include "UI/VxViewController.h"
#include "Util/Rx/Disposable.h"

class VxPopUpView;

class PopUpBaseViewController : public VxViewController {
    Q_OBJECT
  public:
    explicit PopUpBaseViewController(std::shared_ptr<const PopoverServices> services, QObject* parent = nullptr);

    // Set by the popup right after the page becomes its content.
    QString pluginIdentifier;
    // Entries the popup adds to the end of the page's more menu.
    OptionalMenuItems additionalMenuItems;

    VxView* bgMaskView() const { return bgMaskView_; }
    VxPopUpView* popUpView();

  protected:
    // The page's more menu: the plugin's entries (settings, refresh, disable)
    // and the popup's additional ones; it deletes itself when closed.
    QMenu* makeMoreMenu(const QString& identifier);
    // A VxPopUpView holding the background view; pages add their views to it.
    QWidget* loadView() override;
    void viewDidLoad() override;
    // Called with the dark-mode flag at once and on every switch.
    virtual void applyTheme(bool /*dark*/) {}

    const std::shared_ptr<const PopoverServices> services_;
    rx::DisposeBag disposeBag_;

  private:
    QPointer<VxView> bgMaskView_;
};
