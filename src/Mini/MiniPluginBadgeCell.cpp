/*
 * Adds a badge to the right of a plugin item's row and keeps its text in step with the model's
 * display style. The cell puts the badge view into the accessory layout of its base class once,
 * and setupViews then resets and binds it for the current model.
 */
#include "Mini/MiniPluginBadgeCell.h"

#include "Mini/MiniRowColors.h"

namespace {
constexpr int kBadgeHeight = 20;
constexpr int kBadgePadding = 8;
constexpr int kBadgeMaxWidth = 200;
constexpr int kBadgePixelSize = 12;
}  // namespace

PluginBadgeView::PluginBadgeView(QWidget* parent) : VxView(parent), label_(new MiniRowLabel(this)) {
    setFixedHeight(kBadgeHeight);
    setMaximumWidth(kBadgeMaxWidth);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);  // the title gives way, not the badge
    setMasksToBounds(true);
    setBackgroundColor(miniBadgeBackgroundColor());
    label_->setAlignment(Qt::AlignCenter);
    label_->setPixelSize(kBadgePixelSize);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(kBadgePadding, 0, kBadgePadding, 0);
    layout->addWidget(label_);
}

void PluginBadgeView::resizeEvent(QResizeEvent* event) {
    VxView::resizeEvent(event);
    // Half the height makes the ends full semicircles: 10 at the fixed height of 20.
    setCornerRadius(height() / 2.0);
}

MiniPluginBadgeCell::MiniPluginBadgeCell(QWidget* parent)
    : MiniMainViewCell(parent), badgeView_(new PluginBadgeView(this)) {
    accessoryLayout()->addWidget(badgeView_);
}

void MiniPluginBadgeCell::setupViews() {
    MiniMainViewCell::setupViews();
    badgeView_->label()->setTextColor(miniBadgeTextColor());
    // Cleared before the model is checked, so a cell left without a model does not keep the badge
    // of the one before.
    badgeView_->label()->clear();
    if (viewModel == nullptr) return;
    bindDisplayStyle([this](const MiniWinDisplayStyle& style) {
        // Any other kind of style empties the label, so a badge disappears when its row changes to
        // a different style.
        badgeView_->label()->setText(style.kind == MiniWinDisplayStyle::Kind::badgeText ? style.title : QString());
    });
}
