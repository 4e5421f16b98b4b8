/*
 * Lays out the header's tabs, search field and two buttons, and animates the settings button. The
 * tabs and the search field share the same space on the left, and the input state decides which of
 * them is in use. Hovering over the settings button starts a spin that repeats, turn by turn,
 * until a turn ends with the pointer elsewhere.
 */
#include "Mini/MiniHeaderView.h"

#include "Extension/NamedImage.h"
#include "Mini/MiniSearchField.h"
#include "Mini/MiniTabView.h"
#include "UI/VxImageButton.h"

namespace {
constexpr qreal kSettingsSpinDegrees = -360.0;
constexpr int kSettingsSpinMs = 1840;
constexpr int kButtonSize = 24;
constexpr int kButtonSpacing = 8;
constexpr int kMargin = 12;
constexpr int kDotSize = 6;
}  // namespace

MiniHeaderView::MiniHeaderView(QWidget* parent) : VxHoverActionView(parent) {
    setObjectName(QStringLiteral("headerView"));
    canMoveWindow = true;
    tabView_ = new MiniTabView(this);
    inputContainer_ = new MiniSearchField(this);
    showMainContextMenuButton_ = new VxImageButton(this);
    showMainContextMenuButton_->setObjectName(QStringLiteral("settingsButton"));
    showMainContextMenuButton_->hoverImage = namedImage(u"icon-tavo-setting_hover");
    // Created after the settings button, so it is stacked above it and stays visible where the two
    // overlap.
    dotView_ = new VxView(this);
    dotView_->setObjectName(QStringLiteral("dotView"));
    dotView_->setCornerRadius(kDotSize / 2.0);
    dotView_->setBackgroundColor(QColor(Qt::red));
    pasteboardButton_ = new VxImageButton(this);
    pasteboardButton_->setObjectName(QStringLiteral("pasteboardButton"));
    pasteboardButton_->setImage(namedImage(u"pasteboard"));

    settingsSpin_.setStartValue(0.0);
    settingsSpin_.setEndValue(kSettingsSpinDegrees);
    settingsSpin_.setDuration(kSettingsSpinMs);
    connect(&settingsSpin_, &QVariantAnimation::valueChanged, showMainContextMenuButton_,
            [this](const QVariant& degrees) { showMainContextMenuButton_->setRotation(degrees.toReal()); });
    // The pointer is checked only at the end of a turn, so leaving midway lets the turn finish. A
    // full turn ends at the angle where it began, so neither stopping nor repeating makes the
    // picture jump.
    connect(&settingsSpin_, &QVariantAnimation::finished, this, [this] {
        if (showMainContextMenuButton_->mouseIn.value()) settingsSpin_.start();
    });
    disposeBag_.add(showMainContextMenuButton_->mouseIn.asObservable().observeOnMain().subscribe([this](bool mouseIn) {
        // Coming back during a turn starts nothing new; the handler above sees the pointer when
        // that turn ends.
        if (mouseIn && settingsSpin_.state() != QAbstractAnimation::Running) settingsSpin_.start();
    }));
}

// Only visibility and the field's active state change here. Positions come from resizeEvent alone,
// so the field does not grow into the hidden pasteboard button's place.
void MiniHeaderView::showInputState(bool inputIsActivated) {
    inputContainer_->setActive(inputIsActivated);
    tabView_->setVisible(!inputIsActivated);
    pasteboardButton_->setVisible(!inputIsActivated);
}

void MiniHeaderView::showSettingsImage(bool highlighted) {
    const QImage image = namedImage(highlighted ? u"icon-tavo-setting_hover" : u"icon-tavo-setting_normal");
    VxImageButton& button = *showMainContextMenuButton_;
    // The source of the button's tints follows too, so a later re-tint keeps this picture.
    button.origionalImage = image;
    button.setImage(image);
    button.updateImages();
}

void MiniHeaderView::setDotShown(bool shown) { dotView_->setVisible(shown); }

// Places everything from the right edge inwards. At 300 by 40 the buttons' top is (40 - 24) / 2 =
// 8, the settings button starts at 300 - 12 - 24 = 264 and the pasteboard button at 264 - 8 - 24 =
// 232. The tabs then run from 12 to 224, and the search field from 0 to 224.
void MiniHeaderView::resizeEvent(QResizeEvent* event) {
    VxHoverActionView::resizeEvent(event);
    const int header = height();
    const int buttonTop = (header - kButtonSize) / 2;
    const int settingsLeft = width() - kMargin - kButtonSize;
    showMainContextMenuButton_->setGeometry(settingsLeft, buttonTop, kButtonSize, kButtonSize);
    // Sits in the settings button's top right corner: at a left edge of 264 the dot starts at 264
    // + 24 - 6 = 282.
    dotView_->setGeometry(settingsLeft + kButtonSize - kDotSize, buttonTop, kDotSize, kDotSize);
    const int pasteboardLeft = settingsLeft - kButtonSpacing - kButtonSize;
    pasteboardButton_->setGeometry(pasteboardLeft, buttonTop, kButtonSize, kButtonSize);
    tabView_->setGeometry(kMargin, 0, pasteboardLeft - kButtonSpacing - kMargin, header);
    inputContainer_->setGeometry(0, 0, pasteboardLeft - kButtonSpacing, header);
}
