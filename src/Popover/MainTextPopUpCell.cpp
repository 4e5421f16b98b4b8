/*
 * Adds a right-aligned label after the title, in the row layout inherited from MiniPopUpCell, and
 * fills it when a model arrives. The text is taken only from a display of kind mainText, and the
 * label is re-coloured together with the title.
 */
#include "Popover/MainTextPopUpCell.h"

#include "Mini/MiniRowColors.h"
#include "UI/MonospaceFont.h"

namespace {
constexpr int kMainTextPointSize = 13;

QFont mainTextFont() {
    QFont font = monospaceFont();
    font.setPointSize(kMainTextPointSize);
    return font;
}
}  // namespace

MainTextPopUpCell::MainTextPopUpCell(QWidget* parent) : MiniPopUpCell(parent), mainTextLabel_(new QLabel(this)) {
    mainTextLabel_->setTextFormat(Qt::PlainText);
    mainTextLabel_->setAutoFillBackground(false);
    mainTextLabel_->setFont(mainTextFont());
    mainTextLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
    mainTextLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    accessoryLayout()->addWidget(mainTextLabel_);
    // The base constructor's own applyColors() call cannot reach this override, because virtual
    // calls made during base construction stay in the base. The new label gets its first colour
    // here.
    applyColors();
}

void MainTextPopUpCell::viewModelDidSet() {
    const auto& display = viewModel()->displayStyle;
    if (display.kind == SurfaceData::PopOverItemDisplay::Kind::mainText) mainTextLabel_->setText(display.title);
}

void MainTextPopUpCell::applyColors() {
    MiniPopUpCell::applyColors();
    QPalette palette = mainTextLabel_->palette();
    palette.setColor(QPalette::WindowText, miniDetailColor().current());
    mainTextLabel_->setPalette(palette);
}
