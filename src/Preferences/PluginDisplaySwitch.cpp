/*
 * Joins a title and a switch in one row and forwards the switch's changes or, while the surface is
 * not offered, the presses on its area.
 */
#include "Preferences/PluginDisplaySwitch.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

#include "UI/VxSwitchView.h"

PluginDisplaySwitch::PluginDisplaySwitch(const QString& title, QWidget* parent)
    : QWidget(parent), titleLabel_(new QLabel(title, this)), switchView_(new VxSwitchView(this)) {
    switchView_->onColor = *VxColor::named(u"HL");
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(titleLabel_);
    layout->addWidget(switchView_);
    layout->addStretch();
    switchView_->valueChanged = [this](bool on) {
        if (changed) changed(on);
    };
    showOption(false, false);
}

void PluginDisplaySwitch::showOption(bool offered, bool on) {
    offered_ = offered;
    // A switch that is not offered lets presses through to this row, which shows the tip.
    switchView_->setAttribute(Qt::WA_TransparentForMouseEvents, !offered);
    switchView_->setEnabled(offered);
    switchView_->isOn = on;
    switchView_->applyState();
}

void PluginDisplaySwitch::snapBack() {
    // The switch has already flipped when its owner refuses the change, so inverting isOn restores
    // the earlier state. Called without such a change, this would show the wrong one.
    switchView_->isOn = !switchView_->isOn;
    switchView_->applyState();
}

void PluginDisplaySwitch::mousePressEvent(QMouseEvent* event) {
    // Both the press position and geometry() are in this widget's coordinates. Presses on the
    // title or the empty stretch get the default handling.
    if (!offered_ && switchView_->geometry().contains(event->position().toPoint()) && tipRequested) {
        tipRequested();
        return;
    }
    QWidget::mousePressEvent(event);
}
