#include "Popover/MainTextPopUpCell.h"

#include <QFontDatabase>

#include "Mini/MiniRowColors.h"
#include "Util/Log.h"

namespace {
constexpr int kMainTextPointSize = 13;
const QString kMainTextFamily = QStringLiteral("Roboto Mono");

// The preferred monospaced face, else the system's fixed font.
QFont mainTextFont() {
    if (QFontDatabase::hasFamily(kMainTextFamily)) {
        QFont font(kMainTextFamily);
        font.setPointSize(kMainTextPointSize);
        return font;
    }
    static const bool logged = [] {
        logError(QStringLiteral("Failed to init Roboto Mono"));
        return true;
    }();
    (void)logged;
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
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
