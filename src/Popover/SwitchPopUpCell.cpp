/*
 * Ties a popover row's switch to the delegate: a new view model sets the switch's state and the
 * callback that reports later changes, and a click on the row toggles that same switch.
 */
#include "Popover/SwitchPopUpCell.h"

#include <QPointer>

#include "Extension/VxColor.h"
#include "Popover/MiniPopUpCellDelegate.h"
#include "Util/MainThread.h"

SwitchPopUpCell::SwitchPopUpCell(QWidget* parent) : MiniPopUpCell(parent), switchView_(new VxSwitchView(this)) {
    switchView_->setFixedSize(switchView_->sizeHint());
    if (const auto highlight = VxColor::named(u"HL")) switchView_->onColor = *highlight;
    accessoryLayout()->addWidget(switchView_);
}

void SwitchPopUpCell::viewModelDidSet() {
    const VxPopUpCellModel model = *viewModel();
    const auto& display = model.displayStyle;
    switchView_->isOn = display.kind == SurfaceData::PopOverItemDisplay::Kind::switchControl && display.isOn;
    switchView_->applyState();
    // The callback holds its own copy of the model, so a change is reported with the identifiers
    // of the row it was set for. The guarded pointer covers a cell that is already gone.
    const QPointer<SwitchPopUpCell> self(this);
    switchView_->valueChanged = [self, model](bool isOn) {
        if (self != nullptr && self->delegate != nullptr) {
            self->delegate->popUpCellSwitchChanged(model.pluginIdentifier, isOn, model.acUniqueID);
        }
    };
}

bool SwitchPopUpCell::handleClick() {
    const QPointer<VxSwitchView> target(switchView_);
    postToMain([target] {
        if (target != nullptr) target->toggle();
    });
    return true;
}
