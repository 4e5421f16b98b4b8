/*
 * Fills the text accessories of plugin rows. Constructors create the labels and fix their order;
 * setupViews() colours and empties them, then subscribes to the display style, whose callback
 * writes the texts. The prefix and postfix cells add no logic: each hands the shared side-text
 * cell a Side that says which style, text, colour and order to use.
 */
#include "Mini/MiniPluginTextCells.h"

#include "Mini/MiniRowColors.h"

namespace {

using Kind = MiniWinDisplayStyle::Kind;

// Accessory texts keep their width and the title gives way, up to this width;
// beyond it they are cut.
constexpr int kAccessoryMaxWidth = 240;
constexpr int kMainTextPixelSize = 14;
constexpr int kSideTextPixelSize = 12;

MiniRowLabel* accessoryLabel(QWidget* cell, int pixelSize) {
    auto* label = new MiniRowLabel(cell);
    label->setMaximumWidth(kAccessoryMaxWidth);
    // Fixed holds the label to its size hint, with the maximum above still applying: a 300 pixel
    // text gets 240 and is elided when painted.
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setPixelSize(pixelSize);
    return label;
}

void styleLabel(MiniRowLabel* label, const VxColor& color) {
    label->setTextColor(color);
    // A reused cell still holds the previous row's text, which must not stay under the new model.
    label->clear();
}

}  // namespace

MiniPluginMainTextCell::MiniPluginMainTextCell(QWidget* parent)
    : MiniMainViewCell(parent), mainTextLabel_(accessoryLabel(this, kMainTextPixelSize)) {
    accessoryLayout()->addWidget(mainTextLabel_);
}

void MiniPluginMainTextCell::setupViews() {
    MiniMainViewCell::setupViews();
    if (viewModel == nullptr) return;
    styleLabel(mainTextLabel_, miniMainTextColor());
    bindDisplayStyle([this](const MiniWinDisplayStyle& style) {
        mainTextLabel_->setText(style.kind == Kind::mainText ? style.title : QString());
    });
}

MiniPluginSideTextCell::MiniPluginSideTextCell(Side side, QWidget* parent)
    : MiniMainViewCell(parent),
      side_(side),
      sideTextLabel_(accessoryLabel(this, kSideTextPixelSize)),
      mainTextLabel_(accessoryLabel(this, kMainTextPixelSize)) {
    // The layout places widgets in the order they are added, so this choice alone puts the side
    // text before or after the main one.
    accessoryLayout()->addWidget(side.beforeMainText ? sideTextLabel_ : mainTextLabel_);
    accessoryLayout()->addWidget(side.beforeMainText ? mainTextLabel_ : sideTextLabel_);
}

void MiniPluginSideTextCell::setupViews() {
    MiniMainViewCell::setupViews();
    if (viewModel == nullptr) return;
    styleLabel(sideTextLabel_, side_.color());
    styleLabel(mainTextLabel_, miniMainTextColor());
    bindDisplayStyle([this](const MiniWinDisplayStyle& style) {
        const bool shown = style.kind == side_.kind;
        // The member pointer picks the field: prefix for the prefix cell, detail for the postfix
        // cell. A style of another kind empties both labels.
        sideTextLabel_->setText(shown ? style.*side_.text : QString());
        mainTextLabel_->setText(shown ? style.title : QString());
    });
}

MiniPluginPrefixCell::MiniPluginPrefixCell(QWidget* parent)
    : MiniPluginSideTextCell({Kind::prefixText, &MiniWinDisplayStyle::prefix, miniPrefixTextColor, true}, parent) {}

MiniPluginPostfixCell::MiniPluginPostfixCell(QWidget* parent)
    : MiniPluginSideTextCell({Kind::postfixText, &MiniWinDisplayStyle::detail, miniPostfixTextColor, false}, parent) {}
