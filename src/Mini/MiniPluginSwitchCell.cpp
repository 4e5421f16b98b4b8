/*
 * Joins a plugin row's switch to its model in both directions: published display styles set the
 * position drawn, and a flip goes out through postSwitchChanged.
 */
#include "Mini/MiniPluginSwitchCell.h"

MiniPluginSwitchCell::MiniPluginSwitchCell(QWidget* parent)
    : MiniMainViewCell(parent), switchView_(new VxSwitchView(this)) {
    switchView_->setFixedSize(switchView_->sizeHint());
    if (const auto highlight = VxColor::named(u"HL")) switchView_->onColor = *highlight;
    accessoryLayout()->addWidget(switchView_);
}

void MiniPluginSwitchCell::setupViews() {
    MiniMainViewCell::setupViews();
    if (viewModel == nullptr) return;
    bindDisplayStyle([this](const MiniWinDisplayStyle& style) {
        // A style of another kind shows the switch off, even when its isOn is true.
        switchView_->isOn = style.kind == MiniWinDisplayStyle::Kind::switch_ && style.isOn;
        switchView_->applyState();
    });
    const QPointer<MiniPluginSwitchCell> self(this);
    // Assigned, not added: a cell bound again reports for its new model alone.
    switchView_->valueChanged = [self, model = viewModel](bool isOn) {
        // Items without an accessory id cannot be told apart by the plugin: nothing is sent.
        if (self == nullptr || self->viewModel == nullptr || !model->acUniqueID) return;
        model->postSwitchChanged(model->identifier, isOn, *model->acUniqueID);
    };
}
