#pragma once
// The strip of controls at the bottom of a popover page: the page's status text,
// a loading indicator, a refresh button and a more button, and for web pages
// back and forward (hidden unless a page shows them). It has no actions of its
// own; each page connects the buttons and the label's click.
#include <QLabel>
#include <functional>

#include "Extension/VxColor.h"
#include "Popover/PopUpLoadingIndicator.h"
#include "UI/VxImageButton.h"
#include "UI/VxView.h"

class PopUpToolBarView : public VxView {
    Q_OBJECT
  public:
    // Drawn for the appearance `appearance` tells, unless locked to one by applyAppearance().
    explicit PopUpToolBarView(std::function<Appearance()> appearance, QWidget* parent = nullptr);

    VxImageButton* refreshButton() const { return refreshButton_; }
    PopUpLoadingIndicator* loadingIndicator() const { return loadingIndicator_; }
    VxImageButton* moreButton() const { return moreButton_; }
    VxImageButton* backButton() const { return backButton_; }
    VxImageButton* forwardButton() const { return forwardButton_; }
    QLabel* label() const { return label_; }
    // Called when the label is clicked.
    std::function<void()> labelClicked;

    // The starting state every page begins from: loading shown, refresh hidden.
    void setup();
    // Draws the strip for a light or a dark background whatever the
    // application's appearance (a web page paints its own background).
    void applyAppearance(bool isLight);
    // Colours the label, the indicator and the buttons with one colour, at the
    // alphas of the named colours "FG_3" (normal) and "FG_2" (hover).
    void applyTint(const QColor& color);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void applyColors();
    QList<VxImageButton*> buttons() const;

    VxImageButton* refreshButton_;
    PopUpLoadingIndicator* loadingIndicator_;
    VxImageButton* moreButton_;
    VxImageButton* backButton_;
    VxImageButton* forwardButton_;
    std::function<Appearance()> appearance_;
    std::optional<Appearance> lockedAppearance_;
    std::optional<QColor> tint_;
    QLabel* label_;
    AppearanceWatch appearanceWatch_{[this] { applyColors(); }};
};
