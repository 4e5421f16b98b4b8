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
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
    return label;
}

void styleLabel(MiniRowLabel* label, const VxColor& color) {
    label->setTextColor(color);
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

MiniPluginPrefixCell::MiniPluginPrefixCell(QWidget* parent)
    : MiniMainViewCell(parent),
      prefixTextLabel_(accessoryLabel(this, kSideTextPixelSize)),
      mainTextLabel_(accessoryLabel(this, kMainTextPixelSize)) {
    accessoryLayout()->addWidget(prefixTextLabel_);
    accessoryLayout()->addWidget(mainTextLabel_);
}

void MiniPluginPrefixCell::setupViews() {
    MiniMainViewCell::setupViews();
    if (viewModel == nullptr) return;
    styleLabel(prefixTextLabel_, miniPrefixTextColor());
    styleLabel(mainTextLabel_, miniMainTextColor());
    bindDisplayStyle([this](const MiniWinDisplayStyle& style) {
        const bool shown = style.kind == Kind::prefixText;
        prefixTextLabel_->setText(shown ? style.prefix : QString());
        mainTextLabel_->setText(shown ? style.title : QString());
    });
}

MiniPluginPostfixCell::MiniPluginPostfixCell(QWidget* parent)
    : MiniMainViewCell(parent),
      mainTextLabel_(accessoryLabel(this, kMainTextPixelSize)),
      postfixTextLabel_(accessoryLabel(this, kSideTextPixelSize)) {
    accessoryLayout()->addWidget(mainTextLabel_);
    accessoryLayout()->addWidget(postfixTextLabel_);
}

void MiniPluginPostfixCell::setupViews() {
    MiniMainViewCell::setupViews();
    if (viewModel == nullptr) return;
    styleLabel(postfixTextLabel_, miniPostfixTextColor());
    styleLabel(mainTextLabel_, miniMainTextColor());
    bindDisplayStyle([this](const MiniWinDisplayStyle& style) {
        const bool shown = style.kind == Kind::postfixText;
        postfixTextLabel_->setText(shown ? style.detail : QString());
        mainTextLabel_->setText(shown ? style.title : QString());
    });
}
