#pragma once
// The mini window's header strip: the tab bar in the tab state or the input
// field in the input state, the clipboard button (tab state only) and the
// settings button with its update dot. The settings button turns backwards
// while the pointer is on it and stops at the end of the turn during which
// the pointer left. A press on the strip moves the window.
#include <QPointer>
#include <QVariantAnimation>

#include "Mini/MiniSearchField.h"
#include "Mini/MiniTabView.h"
#include "UI/VxHoverActionView.h"
#include "UI/VxImageButton.h"
#include "Util/Rx/Disposable.h"

class MiniHeaderView : public VxHoverActionView {
    Q_OBJECT
  public:
    explicit MiniHeaderView(QWidget* parent = nullptr);

    MiniTabView* tabView() const { return tabView_; }
    MiniSearchField* inputContainer() const { return inputContainer_; }
    VxImageButton* showMainContextMenuButton() const { return showMainContextMenuButton_; }
    VxImageButton* pasteboardButton() const { return pasteboardButton_; }

    // The input state shows the field; the tab state the tab bar and the clipboard button.
    void showInputState(bool inputIsActivated);
    // The settings button lit as under the pointer, or at rest.
    void showSettingsImage(bool highlighted);
    void setDotShown(bool shown);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    QPointer<MiniTabView> tabView_;
    QPointer<MiniSearchField> inputContainer_;
    QPointer<VxImageButton> showMainContextMenuButton_;
    QPointer<VxView> dotView_;
    QPointer<VxImageButton> pasteboardButton_;
    // One backward turn of the settings button, repeated while the pointer stays on it.
    QVariantAnimation settingsSpin_{this};
    rx::DisposeBag disposeBag_;
};
