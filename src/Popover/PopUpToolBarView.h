#pragma once
// The strip of controls at the bottom of a popover page: the page's status text,
// a loading indicator, a refresh button and a more button. It has no actions
// of its own; each page connects the buttons and the label's click.
#include <QLabel>
#include <functional>

#include "Popover/PopUpLoadingIndicator.h"
#include "UI/VxImageButton.h"
#include "UI/VxView.h"

class PopUpToolBarView : public VxView {
    Q_OBJECT
  public:
    explicit PopUpToolBarView(QWidget* parent = nullptr);

    VxImageButton* refreshButton() const { return refreshButton_; }
    PopUpLoadingIndicator* loadingIndicator() const { return loadingIndicator_; }
    VxImageButton* moreButton() const { return moreButton_; }
    QLabel* label() const { return label_; }
    // Called when the label is clicked.
    std::function<void()> labelClicked;

    // The starting state every page begins from: loading shown, refresh hidden.
    void setup();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void applyColors();

    VxImageButton* refreshButton_;
    PopUpLoadingIndicator* loadingIndicator_;
    VxImageButton* moreButton_;
    QLabel* label_;
    AppearanceWatch appearance_{[this] { applyColors(); }};
};
